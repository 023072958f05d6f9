// The runner's script language: one command a line; blank lines and `#` lines are ignored.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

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
};

// Parses the whole script; on the first bad line nothing is returned but the error.
std::optional<std::vector<Command>> parseScript(const std::string& text, ParseError& error);

}  // namespace sim
