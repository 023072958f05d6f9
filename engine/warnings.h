// The one way the engine reports what it carries on without (a missing picture, no audio
// device, an unreadable font): one line each, "warning: <text>", on stderr. A test can hold a
// `WarningCapture`, which takes the lines instead while it lives.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Writes one warning line.
void warn(std::string_view text);
// Writes the warning only the first time `key` is warned about (in this process, or in the
// innermost capture); says whether it was written.
bool warnOnce(std::string_view key, std::string_view text);

// While it lives, warnings are kept here rather than written, and every key may warn once
// again. Captures nest: the innermost one takes the lines.
class WarningCapture {
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    // The warnings taken so far, each without its "warning: " and its line end.
    const std::vector<std::string>& lines() const { return lines_; }
    // How many of them contain `fragment`.
    int count(std::string_view fragment) const;

private:
    friend void warn(std::string_view);
    friend bool warnOnce(std::string_view, std::string_view);
    WarningCapture* outer_;
    std::vector<std::string> lines_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace eng
