// The one way the engine reports what it carries on without (a missing picture, no audio
// device, an unreadable font) and what it notes (settings saved again). Each engine has a
// sink: the host's callback, or without one a line each on stderr, "warning: <text>" or
// "note: <text>". While an engine runs a call (a frame, input, a scene change) its sink takes
// what is reported on that thread; outside every engine call, the process's own stderr sink
// does. A test can hold a `WarningCapture`, which takes the lines instead while it lives.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class Notice { Warning, Note };

// What a host gives to take the engine's notices instead of stderr (on the engine's thread).
using WarningCallback = std::function<void(Notice kind, std::string_view text)>;

// Writes one warning.
void warn(std::string_view text);
// Writes the warning only the first time `key` is warned about (in the sink taking it, or in
// the innermost capture); says whether it was written.
bool warnOnce(std::string_view key, std::string_view text);
// Writes one note: something the player or host may want to know that is not a fault.
void note(std::string_view text);

// Where one engine's notices go, each once-key once.
class WarningSink {
public:
    explicit WarningSink(WarningCallback callback = {}) : callback_(std::move(callback)) {}
    void write(Notice kind, std::string_view text) const;
    // False when `key` was written before.
    bool firstTime(std::string_view key);

private:
    WarningCallback callback_;
    std::set<std::string, std::less<>> warned_;
};

// While it lives, notices on this thread go to `sink`. Routes nest: the innermost one takes
// them, and the outer one again once it ends.
class WarningRoute {
public:
    explicit WarningRoute(WarningSink& sink);
    ~WarningRoute();
    WarningRoute(const WarningRoute&) = delete;
    WarningRoute& operator=(const WarningRoute&) = delete;

private:
    WarningSink* outer_;
};

// While it lives, notices on this thread are kept here rather than written, and every key
// may warn once again. Captures nest: the innermost one takes the lines.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    // The warnings taken so far, each without its "warning: " and its line end.
    const std::vector<std::string>& lines() const { return lines_; }
    // The notes taken so far, likewise.
    const std::vector<std::string>& notes() const { return notes_; }
    // How many warnings contain `fragment`.
    int count(std::string_view fragment) const;

private:
    friend void report(Notice, std::string_view);
    friend bool warnOnce(std::string_view, std::string_view);
    WarningCapture* outer_;
    std::vector<std::string> lines_;
    std::vector<std::string> notes_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
