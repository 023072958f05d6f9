// The runner's script language: one command a line; blank lines and `#` lines are ignored.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "expected.h"

namespace sim {

struct Command {
    enum class Op {
        Wait, Frames, Down, Move, Up, Drag, Back, Key, Background, Foreground,
        AdLoaded, AdEmpty, Video, Dump, GetInt, GetBool, SetInt, SetBool,
    } op;
    int line = 0;
    double seconds = 0;
    long count = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string name;
    long long value = 0;
    std::map<std::string, std::string> fields;
};

struct ParseError {
    int line;
    std::string expected;
    std::string message() const { return "script line " + std::to_string(line) + ": expected " + expected; }
};

// A script's lines are at most this long, and its clock steps at most a day of game time.
inline constexpr size_t kLongestLine = 4096;
inline constexpr double kLongestWait = 24 * 3600;
inline constexpr long kMostFrames = 24 * 3600 * 60;

// Reads the script a command at a time, handing each to `each` as it is read; stops at the
// first bad line and returns its error.
app::Expected<void, ParseError> readScript(const std::string& text, const std::function<void(Command&&)>& each);
// Parses the whole script; on the first bad line nothing is returned but the error.
app::Expected<std::vector<Command>, ParseError> parseScript(const std::string& text);

}  // namespace sim
