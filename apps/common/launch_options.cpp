/*
 * Builds option rows that write straight into the caller's LaunchOptions, which therefore has to
 * outlive the table and stay where it is.
 */
#include "launch_options.h"

namespace app {

std::vector<Option> launchOptionRows(LaunchOptions& into) {
    return {
        textRow("--data", into.dataDir), textRow("--settings", into.settingsPath), textRow("--script", into.scriptPath),
        textRow("--start", into.start),  flagRow("--help", into.help),             flagRow("-h", into.help),
    };
}

void addRows(std::vector<Option>& rows, std::vector<Option> more) {
    for (Option& o : more) rows.push_back(std::move(o));
}

}  // namespace app
