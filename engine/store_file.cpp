/*
 * Looks at, copies and moves the files of a store through plain POSIX calls, without opening a
 * database. lookAt sorts a path into a kind from its file type and first bytes, and fills in the
 * mark or the reason that goes with it. keepAside renames a file and its side files together,
 * under a name built by asideName. Nothing is kept between calls; failures come back as return
 * values, in some functions with the system's error text in `why`.
 */
#include "engine/store_file.h"

#include "engine/path_parts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iterator>

namespace eng::store_file {

namespace {

constexpr char kSqliteMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr size_t kHeaderBytes = 100;
// The SQLite header holds the application id here, as four bytes with the highest first.
constexpr size_t kMarkOffset = 68;
constexpr size_t kLongestName = 255;

std::string notAFile(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "it is a device";
    if (S_ISFIFO(st.st_mode)) return "it is a pipe";
    if (S_ISSOCK(st.st_mode)) return "it is a socket";
    return "it is not a file";
}

// Reads up to the header's length; -1 when the file cannot be read.
ssize_t readHeader(const std::string& path, unsigned char* header, std::string& why) {
    // O_NONBLOCK keeps the open from waiting should the path have become a pipe since it was
    // checked.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(kHeaderBytes)) {
        const ssize_t n = ::read(fd, header + got, kHeaderBytes - static_cast<size_t>(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += n;
    }
    ::close(fd);
    return got;
}

using path_parts::folderOf;
using path_parts::nameOf;

// "<name>.damaged-<time>[-n]", the name cut short where the whole would not fit a file name
// (the side files' suffixes included).
std::string asideName(const std::string& path, int n) {
    std::string suffix = ".damaged-" + std::to_string(std::time(nullptr));
    if (n > 0) suffix += "-" + std::to_string(n);
    std::string name = nameOf(path);
    // Room is left for the longest side suffix too: with a ten-digit time the suffix takes 19
    // bytes, so the name keeps at most 255 - 19 - 8 = 228.
    const size_t room = kLongestName - suffix.size() - std::strlen("-journal");
    if (name.size() > room) name.resize(room);
    return folderOf(path) + name + suffix;
}

// A missing source counts as success, so side files that do not exist never stop a move.
bool renameIfThere(const std::string& from, const std::string& to) {
    return !present(from) || ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// Does not follow links, so a dangling link still counts as present and its name as taken.
bool present(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool hasContent(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

Look lookAt(const std::string& path) {
    Look look;
    struct stat self {};
    struct stat st {};
    // Nothing there, or a dangling link (SQLite would create the file it names): Absent.
    if (::lstat(path.c_str(), &self) != 0 || ::stat(path.c_str(), &st) != 0) {
        // errno comes from whichever call failed, as the second runs only when the first succeeds.
        if (errno == ENOENT) return look;
        look.kind = Kind::Unreachable;
        look.why = std::strerror(errno);
        return look;
    }
    if (!S_ISREG(st.st_mode)) {
        look.kind = Kind::NotAFile;
        look.why = notAFile(st);
        return look;
    }
    // Taken from the link itself, so a link to a regular file is read like one but is not plain.
    look.plainFile = S_ISREG(self.st_mode);
    unsigned char header[kHeaderBytes] = {};
    const ssize_t got = readHeader(path, header, look.why);
    if (got < 0) {
        look.kind = Kind::Unreachable;
        return look;
    }
    if (got == 0) {
        look.kind = Kind::Empty;
        return look;
    }
    if (got < static_cast<ssize_t>(kHeaderBytes) || std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
        look.kind = Kind::NotSqlite;
        return look;
    }
    look.kind = Kind::Sqlite;
    const unsigned char* m = header + kMarkOffset;
    // Bytes 01 02 03 04 give 0x01020304 on any machine.
    look.mark = (std::uint32_t{m[0]} << 24) | (std::uint32_t{m[1]} << 16) | (std::uint32_t{m[2]} << 8) | m[3];
    return look;
}

bool readBytes(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    char chunk[65536];
    ssize_t n;
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) out.append(chunk, static_cast<size_t>(n));
    ::close(fd);
    // The loop ends with 0 at the end of the file and -1 on an error; after an error `out` may
    // hold part of the content.
    return n == 0;
}

bool writeBytes(const std::string& path, const std::string& bytes) {
    // Without O_CREAT the file must already exist. It is emptied on opening, so a failed write
    // leaves it short.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    // close comes first in the test so that it runs even after a short write.
    return ::close(fd) == 0 && done == bytes.size();
}

bool onReadOnlyDisk(const std::string& path) {
    struct statvfs disk {};
    // A file that does not exist yet is judged by its folder.
    if (::statvfs(path.c_str(), &disk) != 0) {
        const std::string folder = folderOf(path);
        if (::statvfs(folder.empty() ? "." : folder.c_str(), &disk) != 0) return false;
    }
    return (disk.f_flag & ST_RDONLY) != 0;
}

bool makeParents(const std::string& path, std::string& why) {
    const std::string folder = folderOf(path);
    // Starts at 1 to skip a leading slash: for "/a/b/s.db" it makes "/a", then "/a/b".
    for (size_t at = 1; at < folder.size(); ++at) {
        if (folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0755) == 0 || errno == EEXIST) continue;
        why = std::strerror(errno);
        return false;
    }
    return true;
}

std::string keepAside(const std::string& path, std::string& why) {
    std::string target;
    // rename would silently replace an existing file, so a name is used only when it and its side
    // names are all free.
    for (int n = 0;; ++n) {
        target = asideName(path, n);
        bool taken = present(target);
        for (const char* side : kSideFiles) taken = taken || present(target + side);
        if (!taken) break;
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        why = std::strerror(errno);
        return {};
    }
    // A side file left behind would be taken for part of the fresh store: all move, or none.
    for (size_t i = 0; i < std::size(kSideFiles); ++i) {
        if (renameIfThere(path + kSideFiles[i], target + kSideFiles[i])) continue;
        // Saved before the moves are undone, since those calls can change errno.
        why = std::strerror(errno);
        for (size_t j = 0; j < i; ++j) renameIfThere(target + kSideFiles[j], path + kSideFiles[j]);
        ::rename(target.c_str(), path.c_str());
        return {};
    }
    return target;
}

}  // namespace eng::store_file
