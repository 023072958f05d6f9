// The settings store's file as the file system sees it, looked at without opening or changing
// it, and a damaged one kept aside under a new name. Plain POSIX calls, nothing that throws.
#pragma once

#include <cstdint>
#include <string>

namespace eng::store_file {

enum class Kind {
    Absent,       // nothing there yet
    Unreachable,  // the path cannot be followed (a link loop, a name too long, a folder closed to us)
    NotAFile,     // a folder, a device, a pipe or a socket
    Empty,        // a file of no bytes
    NotSqlite,    // a file that does not begin as a SQLite database
    Sqlite,       // a SQLite database (its mark in `mark`)
};

struct Look {
    Kind kind = Kind::Absent;
    bool plainFile = false;  // a regular file itself, not a link to one: the only thing ever moved
    std::uint32_t mark = 0;  // the database's application id
    std::string why;         // for Unreachable and NotAFile: what is in the way
};

Look lookAt(const std::string& path);

// True when something (even a dangling link) is at `path`.
bool present(const std::string& path);

// True when a file of at least one byte is at `path`.
bool hasContent(const std::string& path);

// The whole of a small file, and writing it back as it was (false when it cannot be done).
bool readBytes(const std::string& path, std::string& out);
bool writeBytes(const std::string& path, const std::string& bytes);

// True when the disk that holds `path` (or its folder, while it is not there) is mounted
// read-only: the cause SQLite reports only as "unable to open" or "read-only".
bool onReadOnlyDisk(const std::string& path);

// Makes the folders above `path`; false with the reason when one cannot be made.
bool makeParents(const std::string& path, std::string& why);

// Renames a damaged file and the side files SQLite keeps beside it ("-wal", "-shm",
// "-journal") to "<name>.damaged-<time>" (shortened where the name would be too long), the
// main file first. Returns the new name, or "" with the reason when the file cannot be moved.
std::string keepAside(const std::string& path, std::string& why);

// The side files SQLite keeps beside a database.
inline constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

}  // namespace eng::store_file
