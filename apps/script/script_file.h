// Reading a script from a file or standard input, within sane bounds, and parsing it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "expected.h"
#include "script.h"

namespace sim {

// Far above any script written or recorded (a recorded game of all six animals is well below).
inline constexpr size_t kLargestScript = 64u << 20;

// The commands of the script at `path` ("" reads standard input). A folder, an unreadable
// file, a script larger than kLargestScript or a bad line is the error.
app::Expected<std::vector<Command>> loadScript(const std::string& path);
// The same, each command handed to `each` as it is read, none kept here.
app::Expected<void> readScriptFile(const std::string& path, const std::function<void(Command&&)>& each);

}  // namespace sim
