// Where the game's files are: a folder named on the command line, or the asset pack near the
// program (beside it, or in a build or install tree above it).
#pragma once

#include <string>

#include "expected.h"

namespace app {

// The named folder when it is one that holds the game's files; an error when it does not
// exist, is not a folder or holds none of them. Unnamed (empty), the pack near the program,
// or empty when there is none: the game then draws placeholders.
Expected<std::string> dataFolder(const std::string& named);

// The asset pack near the running program, or empty.
std::string packNearProgram();

}  // namespace app
