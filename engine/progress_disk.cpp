/*
 * Moves progress files between disk and memory, answering "" for success and one line of
 * explanation for failure. Reading fetches the raw bytes first and leaves judging them to
 * progress_file::decode. Writing first makes sure the target may be replaced, then fills a
 * temporary file beside it, syncs it and renames it over the target, so the target's name changes
 * hands in one step.
 */
#include "engine/progress_disk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::progress_disk {

namespace {

std::string because(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Up to `limit` bytes of an open file; false when a read fails.
bool readUpTo(int fd, std::size_t limit, std::string& out) {
    char chunk[8192];
    // The limit is tested between reads, not within one: with a limit of 8 a single read may still
    // append 8192 bytes.
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing counts as a failure, otherwise the loop could spin without
        // end.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// "" when nothing is at `path` or a progress file of ours is (a plain file, not a link).
std::string mayReplace(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, so even a dangling one counts as something in the way. Only
    // ENOENT means the name is free.
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : because("cannot look at", path);
    const std::string kept = path + " is not a progress file of ours; it is left as it is";
    if (!S_ISREG(st.st_mode)) return kept;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return because("cannot read", path);
    std::string head;
    const bool read = readUpTo(fd, 8, head);
    ::close(fd);
    // A file shorter than the mark, an empty one included, is not recognised and so is kept.
    return read && progress_file::markedAsOurs(head) ? "" : kept;
}

}  // namespace

std::string readBytes(const std::string& path, std::string& bytes) {
    // Not blocking on the open, so that a pipe in the way refuses at once.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return because("cannot open", path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return path + " is not a file";
    }
    // Asks for one byte more than decode accepts, so an oversized file arrives too long and is
    // refused, not cut to a size that might pass.
    const bool whole = readUpTo(fd, progress_file::kMaxBytes + 1, bytes);
    ::close(fd);
    return whole ? "" : because("cannot read", path);
}

progress_file::Reading read(const std::string& path) {
    std::string bytes;
    if (auto why = readBytes(path, bytes); !why.empty()) return {{}, why};
    auto reading = progress_file::decode(bytes);
    if (!reading.ok()) reading.why = path + ": " + reading.why;
    return reading;
}

std::string write(const std::string& path, const std::string& bytes) {
    if (auto why = mayReplace(path); !why.empty()) return why;
    const std::string temporary = path + ".saving-" + std::to_string(::getpid());
    // O_EXCL makes a leftover of the same name fail the save instead of being written into.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return because("cannot write", path);
    // The data is synced before the rename, so the final name is not given to bytes still waiting
    // for the disk.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // The message is built before close, which may change errno.
    const std::string failure = written ? "" : because("cannot write", path);
    ::close(fd);
    if (written && ::rename(temporary.c_str(), path.c_str()) == 0) return "";
    const std::string why = written ? because("cannot write", path) : failure;
    ::unlink(temporary.c_str());
    return why;
}

}  // namespace eng::progress_disk
