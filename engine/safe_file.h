// Small files beside the saved game and pictures the game saves, read and written so that
// nothing else is touched: only a regular file is read, never through a link and never
// waiting on a pipe; a file is written under a temporary name of its own (made new, never
// one that was there, never through a link), flushed to the disk, and only then given its
// name, so a full disk leaves no half-written or empty file behind.
#pragma once

#include <functional>
#include <string>

namespace eng::safe_file {

enum class Read { Done, Absent, NotAFile, Failed };

// The whole of the regular file at `path` into `out`; `why` says what went wrong.
Read readRegular(const std::string& path, std::string& out, std::string& why);

enum class Naming {
    Replace,       // the file takes the place of one already at the name
    KeepExisting,  // a file already at the name stays: the write fails instead
};

// Writes a new file at `path` with what `fill` writes into the open descriptor it is given
// (false from `fill`, with `why`, fails the write). False with `why` when the file could not
// be written; then nothing of it is left.
bool write(const std::string& path, Naming naming, const std::function<bool(int fd, std::string& why)>& fill,
           std::string& why);
// The same with these bytes.
bool write(const std::string& path, Naming naming, const std::string& bytes, std::string& why);

}  // namespace eng::safe_file
