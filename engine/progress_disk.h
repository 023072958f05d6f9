// The progress file on a POSIX disk: read from a path a grown-up names, and written to one
// without ever overwriting what is not a progress file of ours (a new file under a temporary
// name, then renamed over), so that a failed save leaves the old file whole.
#pragma once

#include <string>

#include "engine/progress_file.h"

namespace eng::progress_disk {

// The file's entries, or the one line that says why it is refused (not a regular file, cannot
// be read, too large, damaged, foreign, newer).
progress_file::Reading read(const std::string& path);

// The file's bytes as they are (up to one byte past the largest progress file): "" when
// read, else the one line that says why not.
std::string readBytes(const std::string& path, std::string& bytes);

// Writes the bytes; "" when they are in place, else the one line that says why not.
std::string write(const std::string& path, const std::string& bytes);

}  // namespace eng::progress_disk
