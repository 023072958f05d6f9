#include "engine/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng {

namespace {

constexpr int kCommon = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// The store for reading and writing where it may be written, else for reading (a read-only
// file still takes the lock); made when missing. Links are followed: the lock is on what they
// lead to.
int openStore(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kCommon, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
    const int first = errno;
    const int readOnly = ::open(path.c_str(), O_RDONLY | kCommon);
    if (readOnly < 0) errno = first;  // why it could not be made says more than that it is not there
    return readOnly;
}

}  // namespace

StoreLock::StoreLock(const std::string& storePath) {
    fd_ = openStore(storePath);
    if (fd_ < 0) {
        why_ = std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        why_ = "it is not a file";
    } else if (st.st_nlink > 1) {
        // Each name would keep its own WAL beside it: two views of one store, which corrupts it.
        state_ = State::Linked;
        why_ = "it has " + std::to_string(st.st_nlink) + " hard links; with more than one the store can fork, so remove the other names first";
    } else {
        int rc;
        while ((rc = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (rc == 0) {
            state_ = State::Held;
            return;
        }
        state_ = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
        if (state_ == State::Unavailable) why_ = std::strerror(errno);
    }
    ::close(fd_);
    fd_ = -1;
}

StoreLock::~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
