/*
 * Turns the command line into an Options value. parseOptions joins the rows shared through
 * app::launchOptionRows with the window's own rows from windowRows, and app::readOptions works
 * through the arguments against that one table. Each row writes straight into the Options being
 * built or returns an error that names its option. The first part of the result a caller may use
 * is a complete one: on an error the half-filled Options is dropped and only the error goes back.
 */
#include "options.h"

#include <charconv>

namespace window {

// main prints this to stdout for --help and to stderr after an option error. The defaults and
// limits in it are plain text, so a change to a row or to a default in Options has to be made here
// as well.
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

// The whole string has to be the number: from_chars stops at the first character it cannot use, so
// "640px" leaves the end pointer short and fails. Empty text, a leading space or plus sign, and a
// value too big for int fail too. A minus sign passes, which leaves the range to the caller.
bool parseInt(const std::string& s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

bool parseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    if (x == std::string::npos) return false;
    // Splitting at the first x makes "1096x640" 1096 and 640, while "1096x640x2" fails because its
    // second half is "640x2". w and h may already be overwritten when this returns false.
    if (!parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

constexpr double kDay = 24 * 3600;

using Values = std::vector<std::string>;

// The rows hold references to out, so it must outlive them and stay where it is while they are in
// use.
std::vector<app::Option> windowRows(Options& out) {
    return {
        app::flagRow("--fullscreen", out.fullscreen),
        app::flagRow("--no-parental-gate", out.parentalGate, false),
        {"--ad-delay", 1, [&out](const Values& v) -> app::Expected<void> {
             const auto seconds = app::secondsIn(v[0], 60);
             if (!seconds) return app::Error{"--ad-delay needs a time in seconds from 0 to 60, not \"" + v[0] + "\""};
             out.adLoadDelay = *seconds;
             return {};
         }},
        {"--window", 1, [&out](const Values& v) -> app::Expected<void> {
             if (!parseSize(v[0], out.width, out.height))
                 return app::Error{"--window needs a size such as 1096x640 (64 to 16384 pixels a side)"};
             return {};
         }},
        app::flagRow("--keep-aspect", out.keepAspect),
        app::flagRow("--no-assists", out.assists, false),
        app::flagRow("--no-photos", out.photos, false),
        {"--photos", 1, [&out](const Values& v) -> app::Expected<void> {
             if (v[0].empty()) return app::Error{"--photos needs a folder"};
             out.photoFolder = v[0];
             return {};
         }},
        {"--screenshot", 2, [&out](const Values& v) -> app::Expected<void> {
             const auto seconds = app::secondsIn(v[0], kDay);
             if (!seconds) return app::Error{"--screenshot needs a time in seconds, not \"" + v[0] + "\""};
             if (v[1].empty()) return app::Error{"--screenshot needs a file name"};
             // Pictures are kept in the order they were given, not sorted by time.
             out.screenshots.push_back({*seconds, v[1]});
             return {};
         }},
    };
}

}  // namespace

app::Expected<Options> parseOptions(const std::vector<std::string>& args) {
    // Declared before the rows, which write into it by reference; they are done with it by the
    // time it is returned.
    Options out;
    std::vector<app::Option> rows = app::launchOptionRows(out);
    app::addRows(rows, windowRows(out));
    if (auto read = app::readOptions(args, rows); !read) return read.error();
    return out;
}

}  // namespace window
