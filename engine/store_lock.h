// One running game per settings store: an advisory lock on the store file itself (its inode),
// so every name that reaches it (a symbolic link, another spelling of the path) meets the
// same lock, and the system drops it when the process ends, however it ends, so a killed game
// never blocks the next one. On Linux flock is independent of the byte-range locks SQLite
// takes on the same file.
#pragma once

#include <string>

namespace eng {

class StoreLock {
public:
    enum class State {
        Held,
        InUse,         // another game holds it
        Linked,        // the store has more than one hard link: refused (see `why`)
        Unavailable,   // the file cannot be opened or made (see `why`)
    };

    // Opens the store (made empty if it is not there yet, as SQLite would make it) and locks it.
    explicit StoreLock(const std::string& storePath);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    State state() const { return state_; }
    // For Linked and Unavailable: what stands in the way.
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string why_;
};

}  // namespace eng
