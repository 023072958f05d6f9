/*
 * Turns the text of a script into a list of commands, one line at a time. parseScript splits a
 * line into words, checks how many there are before it reads an operand, and converts numbers
 * through two strict helpers that refuse anything left over. The first bad line ends the parse:
 * the caller gets no commands, and the error holds that line's number and the form expected there.
 * Only form and range are checked here, not whether a command can be carried out.
 */
#include "script.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace sim {
namespace {

// Splits at whitespace, so a word is never empty and a name or value cannot hold a space; there is
// no quoting.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Decimal only, as std::from_chars reads it (the browser build's C++ library has no floating
// from_chars): no sign "+", no spaces, no hexadecimal.
bool toNumber(const std::string& s, double& out) {
    // strtod would accept these forms, so they are refused first. The plus sign is refused
    // anywhere: 1e5 passes, 1e+5 does not.
    if (s.empty() || s.find_first_of("+xX \t") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // The whole word must be used up: "1.5s" stops at the s and fails. The finite check drops
    // "inf", "nan" and overflows such as 1e999.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

bool toInteger(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    // "12.5" stops at the point, so p falls short of end; a number too big for long long comes
    // back in ec.
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

std::optional<std::vector<Command>> parseScript(const std::string& text, ParseError& error) {
    std::vector<Command> out;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Reads lineNo by reference, so the error names the line being parsed when it is called.
    auto fail = [&](std::string expected) -> std::optional<std::vector<Command>> {
        error = {lineNo, std::move(expected)};
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto w = words(line);
        // A # starts a comment only as the first character of the first word: "wait 1 # pause"
        // counts as four words and is refused.
        if (w.empty() || w[0][0] == '#') continue;
        Command c{};
        c.line = lineNo;
        const std::string& op = w[0];
        auto argc = [&](size_t n) { return w.size() == n + 1; };
        // Reads two words from index at on, so the word count must be checked before the call, as
        // the conditions below do.
        auto point = [&](size_t at, float& x, float& y) {
            double a, b;
            if (!toNumber(w[at], a) || !toNumber(w[at + 1], b)) return false;
            x = static_cast<float>(a), y = static_cast<float>(b);
            return true;
        };
        if (op == "wait") {
            if (!argc(1) || !toNumber(w[1], c.seconds) || c.seconds < 0) return fail("wait SECONDS (a number of seconds, 0 or more)");
            c.op = Command::Op::Wait;
        } else if (op == "frames") {
            long long n;
            if (!argc(1) || !toInteger(w[1], n) || n < 0) return fail("frames N (a whole number of frames, 0 or more)");
            c.op = Command::Op::Frames, c.count = static_cast<long>(n);
        } else if (op == "down" || op == "move" || op == "up") {
            if (!argc(2) || !point(1, c.x1, c.y1)) return fail(op + " X Y (two numbers)");
            c.op = op == "down" ? Command::Op::Down : op == "move" ? Command::Op::Move : Command::Op::Up;
        } else if (op == "drag") {
            long long n;
            if (!argc(5) || !point(1, c.x1, c.y1) || !point(3, c.x2, c.y2) || !toInteger(w[5], n) || n < 1)
                return fail("drag X1 Y1 X2 Y2 N (four numbers and a whole number of moves, 1 or more)");
            c.op = Command::Op::Drag, c.count = static_cast<long>(n);
        } else if (op == "back" || op == "background" || op == "foreground" || op == "dump") {
            if (!argc(0)) return fail(op + " with nothing after it");
            c.op = op == "back" ? Command::Op::Back : op == "background" ? Command::Op::Background
                 : op == "foreground" ? Command::Op::Foreground : Command::Op::Dump;
        } else if (op == "key") {
            if (!argc(1)) return fail("key NAME");
            c.op = Command::Op::Key, c.name = w[1];
        } else if (op == "ad") {
            if (!argc(2) || (w[2] != "loaded" && w[2] != "empty")) return fail("ad PLACEMENT loaded|empty");
            c.op = w[2] == "loaded" ? Command::Op::AdLoaded : Command::Op::AdEmpty, c.name = w[1];
        } else if (op == "video") {
            for (size_t i = 1; i < w.size(); ++i) {
                // Splits at the first =, so "a=b=c" gives key a with value "b=c", and "a=" an
                // empty value. A repeated key keeps its last value.
                const auto eq = w[i].find('=');
                if (eq == std::string::npos || eq == 0) return fail("video KEY=VALUE ...");
                c.fields[w[i].substr(0, eq)] = w[i].substr(eq + 1);
            }
            c.op = Command::Op::Video;
        } else if (op == "get") {
            if (!argc(2) || (w[2] != "int" && w[2] != "bool")) return fail("get KEY int|bool");
            c.op = w[2] == "int" ? Command::Op::GetInt : Command::Op::GetBool, c.name = w[1];
        } else if (op == "set") {
            if (!argc(3) || (w[2] != "int" && w[2] != "bool")) return fail("set KEY int VALUE or set KEY bool true|false");
            c.name = w[1];
            if (w[2] == "int") {
                // The value is held in a long long, so the int range is checked here: 2147483647
                // passes, 2147483648 does not.
                if (!toInteger(w[3], c.value) || c.value < INT32_MIN || c.value > INT32_MAX)
                    return fail("set KEY int VALUE (a whole number in the int range)");
                c.op = Command::Op::SetInt;
            } else {
                if (w[3] != "true" && w[3] != "false" && w[3] != "0" && w[3] != "1") return fail("set KEY bool true|false");
                c.op = Command::Op::SetBool, c.value = (w[3] == "true" || w[3] == "1");
            }
        } else {
            return fail("a command: wait, frames, down, move, up, drag, back, key, background, foreground, ad, video, dump, get or set");
        }
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace sim
