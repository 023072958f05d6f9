// One running game per settings store: an advisory lock that the system drops when the
// process ends, however it ends, so a killed game never blocks the next one.
#pragma once

#include <string>

namespace eng {

class StoreLock {
public:
    enum class State { Held, InUse, Unavailable };

    // Locks "<store>.lock" beside the store (created if need be, never written); where that
    // file cannot be made (a read-only folder), the store file itself.
    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    State state() const { return state_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace eng
