// furbish in a browser page. The page hands over its options (from its address or its
// script) before the game starts; see shell.html.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "browser_game.h"
#include "script.h"

namespace {

// One of Module.furbishOptions as text ("" when not given).
EM_JS(char*, furbish_page_option, (const char* name), {
    const options = Module.furbishOptions || {};
    const value = options[UTF8ToString(name)];
    return stringToNewUTF8(value === undefined || value === null ? "" : String(value));
});

EM_JS(void, furbish_page_error, (const char* what), {
    const s = Module.furbishState || (Module.furbishState = {firstFrameMs: -1});
    s.error = UTF8ToString(what);
    console.error("furbish: " + s.error);
});

// The page's side allocates the text on the C heap, so it is copied and then freed here.
std::string option(const char* name) {
    char* raw = furbish_page_option(name);
    std::string value = raw ? raw : "";
    std::free(raw);
    return value;
}

// Stops at the first bad option and leaves the reason in error; main() then starts no game.
bool readOptions(web::PageOptions& out, std::string& error) {
    out.start = option("start");
    // Only the exact text "false" turns the gate off; "0", "no" or a missing option leave it on.
    out.parentalGate = option("parentalGate") != "false";
    if (const std::string speed = option("speed"); !speed.empty()) {
        char* end = nullptr;
        const long v = std::strtol(speed.c_str(), &end, 10);
        // Trailing characters fail the test on *end, so "2x" is refused. A number too large for
        // long is clamped by strtol and fails the upper limit.
        if (*end || v < 1 || v > 10000) return error = "speed must be a whole number from 1 to 10000", false;
        out.speed = static_cast<int>(v);
    }
    std::stringstream holds(option("holds"));
    for (std::string item; std::getline(holds, item, ',');) {
        char* end = nullptr;
        const double s = std::strtod(item.c_str(), &end);
        // Written as !(s >= 0) so that NaN is refused along with negatives. "1,,2" fails on its
        // empty item, while an empty option gives no items and so no holds.
        if (item.empty() || *end || !(s >= 0)) return error = "holds must be game seconds separated by commas", false;
        out.holds.push_back(s);
    }
    if (const std::string text = option("script"); !text.empty()) {
        auto commands = sim::parseScript(text);
        if (!commands) return error = commands.error().message(), false;
        out.script = std::move(*commands);
    }
    return true;
}

}  // namespace

extern "C" {

// The page's calls (see shell.html): 1 when done, 0 with the reason printed.
EMSCRIPTEN_KEEPALIVE int furbish_play(const char* text, int speed) {
    std::string error;
    // A null text is treated as an empty script.
    if (web::playScript(text ? text : "", speed, error)) return 1;
    furbish_page_error(error.c_str());
    return 0;
}

EMSCRIPTEN_KEEPALIVE void furbish_release_hold() { web::releaseHold(); }

EMSCRIPTEN_KEEPALIVE int furbish_write_frame_stats() { return web::writeFrameStats() ? 1 : 0; }

}

// Returning 0 does not end the game: startGame has only set it going, and browser callbacks carry
// it on.
int main() {
    web::PageOptions options;
    std::string error;
    if (!readOptions(options, error)) {
        furbish_page_error(error.c_str());
        return 2;
    }
    web::startGame(std::move(options));
    return 0;
}
