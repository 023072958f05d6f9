#include "options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace window {

const char* const kUsage =
    "usage: furbish [--data DIR] [--settings FILE] [--fullscreen] [--window WxH] [--start SCENE]\n"
    "               [--no-parental-gate] [--ad-delay SECONDS] [--keep-aspect]\n"
    "               [--no-assists] [--photos DIR | --no-photos]\n"
    "               [--script FILE] [--screenshot SECONDS FILE.png]... [--help]\n"
    "Plays Furbish in a window; the left mouse button or a finger touches, Escape or\n"
    "Backspace is the back key.\n"
    "  --data DIR        the game's data folder (default: the asset pack beside the build)\n"
    "  --settings FILE   the saved game (default: the user's data directory)\n"
    "  --fullscreen      fill the screen\n"
    "  --window WxH      window size in pixels (default 1096x640)\n"
    "  --start SCENE     begin at one of the game's scenes (Home, Play1, Play3, ...)\n"
    "  --no-parental-gate\n"
    "                    open store links without asking a grown-up's sum first\n"
    "  --ad-delay SECONDS\n"
    "                    time a house ad takes to load after it is asked for (default 1)\n"
    "  --keep-aspect     keep the game's shape, with bars beside or above it\n"
    "  --no-assists      no helping hand, photo, pause cover or guard after panels\n"
    "  --photos DIR      save the photo of each finished look in DIR\n"
    "                    (default: the pictures folder's Furbish folder)\n"
    "  --no-photos       take no photos\n"
    "  --script FILE     play the commands of a furbish-sim script on the frame clock\n"
    "  --screenshot SECONDS FILE.png\n"
    "                    save what the window shows at that time of the game clock\n"
    "                    (repeatable)\n"
    "With --script or --screenshot the run ends after the last command and picture, and it\n"
    "needs no display: without one it draws offscreen with the software renderer.\n";

namespace {

bool parseInt(const std::string& s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    if (!parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

bool parseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return *end == '\0' && std::isfinite(out) && out >= 0 && out <= 24 * 3600;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto need = [&](size_t n) {
            if (i + n < args.size()) return true;
            error = a + " needs " + (n == 1 ? "a value" : "two values");
            return false;
        };
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--fullscreen") {
            out.fullscreen = true;
        } else if (a == "--no-parental-gate") {
            out.parentalGate = false;
        } else if (a == "--keep-aspect" || a == "--no-assists" || a == "--no-photos") {
            (a == "--keep-aspect" ? out.keepAspect : a == "--no-assists" ? out.assists : out.photos) = a == "--keep-aspect";
        } else if (a == "--photos") {
            if (!need(1)) return false;
            out.photoFolder = args[++i];
            if (out.photoFolder.empty()) {
                error = "--photos needs a folder";
                return false;
            }
        } else if (a == "--ad-delay") {
            if (!need(1)) return false;
            if (!parseSeconds(args[++i], out.adLoadDelay) || out.adLoadDelay > 60) {
                error = "--ad-delay needs a time in seconds from 0 to 60, not \"" + args[i] + "\"";
                return false;
            }
        } else if (a == "--data" || a == "--settings" || a == "--script" || a == "--start") {
            if (!need(1)) return false;
            const std::string& v = args[++i];
            (a == "--data" ? out.dataDir : a == "--settings" ? out.settingsPath : a == "--script" ? out.scriptPath : out.start) = v;
        } else if (a == "--window") {
            if (!need(1)) return false;
            if (!parseSize(args[++i], out.width, out.height)) {
                error = "--window needs a size such as 1096x640 (64 to 16384 pixels a side)";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!need(2)) return false;
            Screenshot shot;
            if (!parseSeconds(args[i + 1], shot.seconds)) {
                error = "--screenshot needs a time in seconds, not \"" + args[i + 1] + "\"";
                return false;
            }
            shot.file = args[i + 2];
            if (shot.file.empty()) {
                error = "--screenshot needs a file name";
                return false;
            }
            out.screenshots.push_back(std::move(shot));
            i += 2;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

}  // namespace window
