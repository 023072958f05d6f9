/*
 * Turns script text into commands, one line at a time. Each line is split into words, the first
 * word picks a row of a table, and that row's reader checks the arguments and fills the command. A
 * reader that fails returns the form it wanted, to which the line number is added. Reading stops
 * at the first bad line, but the commands before it have already been handed over.
 */
#include "script.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "decimal.h"

namespace sim {
namespace {

using Words = std::vector<std::string>;
// A command's arguments read into `c`; the error is what the line should have said.
using Read = app::Expected<void, std::string> (*)(const Words& w, Command& c);

// Ties a command word to the reader for its arguments; the readers share one signature so that
// they fit in one table.
struct CommandForm {
    const char* name;
    Read read;
};

Words words(const std::string& line) {
    std::istringstream in(line);
    Words out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be a number: "12x", "+5" and values too large for `long long` all give
// nothing.
std::optional<long long> integer(const std::string& s) {
    long long out = 0;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    if (ec != std::errc() || p != end) return std::nullopt;
    return out;
}

// Reads the words at `at` and `at + 1` without checking that they exist, so callers test the word
// count first. `x` and `y` change only when both numbers are good.
bool point(const Words& w, size_t at, float& x, float& y) {
    const auto a = app::decimal(w[at]), b = app::decimal(w[at + 1]);
    if (!a || !b) return false;
    x = static_cast<float>(*a), y = static_cast<float>(*b);
    return true;
}

// `n` leaves out the command word itself: `drag` with 5 arguments is 6 words.
bool arguments(const Words& w, size_t n) { return w.size() == n + 1; }

// A count of frames (or of a drag's moves, one a frame) from `least` to a day's worth.
bool frameCount(const std::string& s, long least, long& out) {
    // The limit is tested on the wide integer before it is narrowed to `long`; `out` is left alone
    // on failure.
    const auto n = integer(s);
    if (!n || *n < least || *n > kMostFrames) return false;
    out = static_cast<long>(*n);
    return true;
}

app::Expected<void, std::string> readWait(const Words& w, Command& c) {
    // The count is tested first, so `w[1]` is read only when it exists; a wrong count and a bad
    // number end in the same error.
    const auto s = arguments(w, 1) ? app::decimal(w[1]) : std::nullopt;
    if (!s || *s < 0 || *s > kLongestWait)
        return "wait SECONDS (a number of seconds from 0 to " + std::to_string(std::lround(kLongestWait)) + ", a day)";
    c.op = Command::Op::Wait, c.seconds = *s;
    return {};
}

app::Expected<void, std::string> readFrames(const Words& w, Command& c) {
    if (!arguments(w, 1) || !frameCount(w[1], 0, c.count))
        return "frames N (a whole number of frames from 0 to " + std::to_string(kMostFrames) + ", a day)";
    c.op = Command::Op::Frames;
    return {};
}

// One reader serves three commands: the op is a template argument, so each use is still a plain
// function that the table can hold.
template <Command::Op op>
app::Expected<void, std::string> readPoint(const Words& w, Command& c) {
    if (!arguments(w, 2) || !point(w, 1, c.x1, c.y1)) return w[0] + " X Y (two numbers)";
    c.op = op;
    return {};
}

app::Expected<void, std::string> readDrag(const Words& w, Command& c) {
    // The tests run from left to right, so the word count guards the reads after it. At least one
    // move is required because the timeline divides by this count.
    if (!arguments(w, 5) || !point(w, 1, c.x1, c.y1) || !point(w, 3, c.x2, c.y2) || !frameCount(w[5], 1, c.count))
        return "drag X1 Y1 X2 Y2 N (four numbers and a whole number of moves from 1 to " + std::to_string(kMostFrames) + ")";
    c.op = Command::Op::Drag;
    return {};
}

template <Command::Op op>
app::Expected<void, std::string> readBare(const Words& w, Command& c) {
    if (!arguments(w, 0)) return w[0] + " with nothing after it";
    c.op = op;
    return {};
}

app::Expected<void, std::string> readKey(const Words& w, Command& c) {
    if (!arguments(w, 1)) return std::string("key NAME");
    c.op = Command::Op::Key, c.name = w[1];
    return {};
}

app::Expected<void, std::string> readAd(const Words& w, Command& c) {
    if (!arguments(w, 2) || (w[2] != "loaded" && w[2] != "empty")) return std::string("ad PLACEMENT loaded|empty");
    c.op = w[2] == "loaded" ? Command::Op::AdLoaded : Command::Op::AdEmpty, c.name = w[1];
    return {};
}

// Takes any number of pairs, even none. Each is split at its first `=`, so `a=b=c` gives key `a`
// and value `b=c`; `a=` gives an empty value, `=b` is refused, and a repeated key keeps its last
// value.
app::Expected<void, std::string> readVideo(const Words& w, Command& c) {
    for (size_t i = 1; i < w.size(); ++i) {
        const auto eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0) return std::string("video KEY=VALUE ...");
        c.fields[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    c.op = Command::Op::Video;
    return {};
}

app::Expected<void, std::string> readGet(const Words& w, Command& c) {
    if (!arguments(w, 2) || (w[2] != "int" && w[2] != "bool")) return std::string("get KEY int|bool");
    c.op = w[2] == "int" ? Command::Op::GetInt : Command::Op::GetBool, c.name = w[1];
    return {};
}

app::Expected<void, std::string> readSet(const Words& w, Command& c) {
    if (!arguments(w, 3) || (w[2] != "int" && w[2] != "bool"))
        return std::string("set KEY int VALUE or set KEY bool true|false");
    c.name = w[1];
    if (w[2] == "int") {
        const auto v = integer(w[3]);
        // The value is read as `long long`, so a number just outside the int range is refused here
        // rather than cut short.
        if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::string("set KEY int VALUE (a whole number in the int range)");
        c.op = Command::Op::SetInt, c.value = *v;
        return {};
    }
    // `0` and `1` are accepted as well, though the error text offers only the words.
    if (w[3] != "true" && w[3] != "false" && w[3] != "0" && w[3] != "1") return std::string("set KEY bool true|false");
    c.op = Command::Op::SetBool, c.value = (w[3] == "true" || w[3] == "1");
    return {};
}

using Op = Command::Op;
// The one list of command words: lookup and the error for an unknown command both use it, and the
// error names them in this order. A new command needs a row here and a reader.
constexpr CommandForm kForms[] = {
    {"wait", readWait},
    {"frames", readFrames},
    {"down", readPoint<Op::Down>},
    {"move", readPoint<Op::Move>},
    {"up", readPoint<Op::Up>},
    {"drag", readDrag},
    {"back", readBare<Op::Back>},
    {"key", readKey},
    {"background", readBare<Op::Background>},
    {"foreground", readBare<Op::Foreground>},
    {"ad", readAd},
    {"video", readVideo},
    {"dump", readBare<Op::Dump>},
    {"get", readGet},
    {"set", readSet},
};

// "a command: wait, frames, …, get or set"
std::string anyCommand() {
    std::string text = "a command: ";
    for (size_t i = 0; i < std::size(kForms); ++i) {
        // The last of the 15 names is joined with " or ", the others with commas.
        if (i > 0) text += i + 1 == std::size(kForms) ? " or " : ", ";
        text += kForms[i].name;
    }
    return text;
}

// Matches the whole word, case included; null means there is no such command.
const CommandForm* formNamed(const std::string& name) {
    for (const CommandForm& f : kForms) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

}  // namespace

app::Expected<void, ParseError> readScript(const std::string& text, const std::function<void(Command&&)>& each) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Checked before anything else, so it holds for comments too, and a carriage return at the
        // end counts towards the length.
        if (line.size() > kLongestLine)
            return ParseError{lineNo, "a line of at most " + std::to_string(kLongestLine) + " characters"};
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const Words w = words(line);
        // `words` never yields an empty word, so its first character can be read. Only a `#` that
        // starts the first word makes a comment; later in a line it belongs to an argument.
        if (w.empty() || w[0][0] == '#') continue;
        const CommandForm* form = formNamed(w[0]);
        if (!form) return ParseError{lineNo, anyCommand()};
        // A new command for each line, so no field is carried over from the line before.
        Command c{};
        c.line = lineNo;
        if (auto read = form->read(w, c); !read) return ParseError{lineNo, read.error()};
        each(std::move(c));
    }
    return {};
}

// Commands gathered before a bad line are thrown away with `out`.
app::Expected<std::vector<Command>, ParseError> parseScript(const std::string& text) {
    std::vector<Command> out;
    const auto read = readScript(text, [&out](Command&& c) { out.push_back(std::move(c)); });
    if (!read) return read.error();
    return out;
}

}  // namespace sim
