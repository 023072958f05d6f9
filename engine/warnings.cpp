#include "engine/warnings.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace {

// The engine runs on one thread: warnings come from the frame loop and the backends it calls.
WarningCapture* gCapture = nullptr;

std::set<std::string, std::less<>>& processWarned() {
    static auto* keys = new std::set<std::string, std::less<>>;  // never destroyed: warnings may come at exit
    return *keys;
}

}  // namespace

void warn(std::string_view text) {
    if (gCapture) {
        gCapture->lines_.emplace_back(text);
        return;
    }
    std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
}

bool warnOnce(std::string_view key, std::string_view text) {
    auto& warned = gCapture ? gCapture->warned_ : processWarned();
    if (warned.contains(key)) return false;
    warned.emplace(key);
    warn(text);
    return true;
}

WarningCapture::WarningCapture() : outer_(gCapture) { gCapture = this; }

WarningCapture::~WarningCapture() { gCapture = outer_; }

int WarningCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

}  // namespace eng
