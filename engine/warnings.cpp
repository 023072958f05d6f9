#include "engine/warnings.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace eng {

// Writes a notice wherever this thread's innermost capture or route sends it.
void report(Notice kind, std::string_view text);

namespace {

// Per thread: each engine runs its calls on one thread at a time, and routes its notices
// only for the length of a call.
thread_local WarningCapture* tCapture = nullptr;
thread_local WarningSink* tRoute = nullptr;

// The sink of notices outside every engine call; any thread may reach it.
struct ProcessSink {
    std::mutex mutex;
    WarningSink sink;
};

ProcessSink& processSink() {
    static auto* sink = new ProcessSink;  // never destroyed: notices may come at exit
    return *sink;
}

}  // namespace

void WarningSink::write(Notice kind, std::string_view text) const {
    if (callback_) return callback_(kind, text);
    const char* label = kind == Notice::Warning ? "warning" : "note";
    std::fprintf(stderr, "%s: %.*s\n", label, static_cast<int>(text.size()), text.data());
}

bool WarningSink::firstTime(std::string_view key) { return warned_.emplace(key).second; }

WarningRoute::WarningRoute(WarningSink& sink) : outer_(tRoute) { tRoute = &sink; }

WarningRoute::~WarningRoute() { tRoute = outer_; }

void report(Notice kind, std::string_view text) {
    if (tCapture) {
        (kind == Notice::Warning ? tCapture->lines_ : tCapture->notes_).emplace_back(text);
        return;
    }
    if (tRoute) return tRoute->write(kind, text);
    ProcessSink& process = processSink();
    const std::scoped_lock lock(process.mutex);
    process.sink.write(kind, text);
}

void warn(std::string_view text) { report(Notice::Warning, text); }

void note(std::string_view text) { report(Notice::Note, text); }

bool warnOnce(std::string_view key, std::string_view text) {
    bool first = false;
    if (tCapture) {
        first = tCapture->warned_.emplace(key).second;
    } else if (tRoute) {
        first = tRoute->firstTime(key);
    } else {
        ProcessSink& process = processSink();
        const std::scoped_lock lock(process.mutex);
        first = process.sink.firstTime(key);
    }
    if (first) warn(text);
    return first;
}

WarningCapture::WarningCapture() : outer_(tCapture) { tCapture = this; }

WarningCapture::~WarningCapture() { tCapture = outer_; }

int WarningCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

}  // namespace eng
