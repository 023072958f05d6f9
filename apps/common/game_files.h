// The names of the game's data files (generated at configure time from assets/data-files.txt).
#pragma once

#include <span>

namespace app {

extern const std::span<const char* const> kGameFiles;

}  // namespace app
