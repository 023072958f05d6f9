// The options both front ends take: where the game's files and saved game are, a script to
// play and a scene to begin at.
#pragma once

#include <string>
#include <vector>

#include "option_table.h"

namespace app {

struct LaunchOptions {
    std::string dataDir;       // empty: the asset pack found near the program
    std::string settingsPath;  // empty: the program's own default
    std::string scriptPath;    // empty: the program's own default
    std::string start;         // a scene to run once the game has launched, in place of the splash
    bool help = false;
};

// The table rows of --data, --settings, --script, --start and --help/-h, filling `into`.
std::vector<Option> launchOptionRows(LaunchOptions& into);

// Appends the rows of `more` to `rows`.
void addRows(std::vector<Option>& rows, std::vector<Option> more);

}  // namespace app
