/*
 * Reads whole regular files and writes new ones by way of a temporary file. Each write runs in a
 * fixed order: create the temporary, let `fill` put the content in, sync, close, rename, then sync
 * the folder. A failure at any step up to the rename removes the temporary and leaves its reason
 * in `why`. The overload that takes bytes is the same path with writeAll as its `fill`.
 */
#include "safe_file.h"

#include "path_parts.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::safe_file {

namespace {

constexpr int kMostTries = 100;

using path_parts::folderOf;
using path_parts::nameOf;

// A hidden name of our own in the file's folder, made new: O_EXCL fails on anything already
// there, a dangling link included, so nothing is ever written through one.
int makeTemporary(const std::string& path, std::string& temporary, std::string& why) {
    for (int n = 0; n < kMostTries; ++n) {
        // For "saves/a.png" and process 42 the first try is "saves/.a.png.42-0.part". Staying in
        // the same folder keeps the rename within one file system.
        temporary = folderOf(path) + "." + nameOf(path) + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".part";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0) return fd;
        // Only a taken name is worth another number; a missing folder or a full disk would fail
        // the same way each time.
        if (errno != EEXIST) break;
    }
    why = std::strerror(errno);
    return -1;
}

bool writeAll(int fd, const std::string& bytes, std::string& why) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so a full disk is given as the reason.
            why = std::strerror(n < 0 ? errno : ENOSPC);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Gives the finished file its name; with KeepExisting, never over a file already there.
bool name(const std::string& temporary, const std::string& path, Naming naming, std::string& why) {
    int rc = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The kernel tests for an existing file and renames in one step, failing with EEXIST if the
    // name is taken.
    if (naming == Naming::KeepExisting) rc = ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE);
    else rc = ::rename(temporary.c_str(), path.c_str());
#else
    struct stat st {};
    if (naming == Naming::KeepExisting && ::lstat(path.c_str(), &st) == 0) {
        errno = EEXIST;
        rc = -1;
    } else {
        rc = ::rename(temporary.c_str(), path.c_str());
    }
#endif
    if (rc == 0) return true;
    why = std::strerror(errno);
    return false;
}

// The new name itself reaches the disk with its folder.
void syncFolder(const std::string& path) {
    const std::string folder = folderOf(path);
    // A bare file name has an empty folder part, which stands for the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file already has its name by now, so trouble with the folder does not fail the write.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

Read readRegular(const std::string& path, std::string& out, std::string& why) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        if (errno == ENOENT) return Read::Absent;
        return errno == ELOOP ? Read::NotAFile : Read::Failed;  // ELOOP: a link at the name
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is not a file";
        ::close(fd);
        return Read::NotAFile;
    }
    char chunk[16384];
    ssize_t n;
    // An interrupted read goes round again without appending. The loop ends with n at 0 for the
    // end of the file or below 0 for an error, and the result is chosen by that.
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(chunk, static_cast<size_t>(n));
    if (n < 0) why = std::strerror(errno);
    ::close(fd);
    return n == 0 ? Read::Done : Read::Failed;
}

bool write(const std::string& path, Naming naming, const std::function<bool(int fd, std::string& why)>& fill,
           std::string& why) {
    std::string temporary;
    const int fd = makeTemporary(path, temporary, why);
    if (fd < 0) return false;
    bool ok = fill(fd, why);
    if (ok && ::fsync(fd) != 0) ok = false, why = std::strerror(errno);
    // The descriptor is closed even after a failure, but an error from close is reported only if
    // nothing failed earlier, so the first reason is kept. `fill` must therefore leave the
    // descriptor open.
    if (::close(fd) != 0 && ok) ok = false, why = std::strerror(errno);
    ok = ok && name(temporary, path, naming, why);
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(path);
    return true;
}

bool write(const std::string& path, Naming naming, const std::string& bytes, std::string& why) {
    return write(path, naming, [&](int fd, std::string& failure) { return writeAll(fd, bytes, failure); }, why);
}

}  // namespace eng::safe_file
