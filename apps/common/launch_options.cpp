#include "launch_options.h"

namespace app {

namespace {

Option path(const char* name, std::string& into) {
    return {name, 1, [&into](const std::vector<std::string>& v) -> Expected<void> {
                into = v[0];
                return {};
            }};
}

Option flag(const char* name, bool& into) {
    return {name, 0, [&into](const std::vector<std::string>&) -> Expected<void> {
                into = true;
                return {};
            }};
}

}  // namespace

std::vector<Option> launchOptionRows(LaunchOptions& into) {
    return {
        path("--data", into.dataDir),       path("--settings", into.settingsPath), path("--script", into.scriptPath),
        path("--start", into.start),        flag("--help", into.help),            flag("-h", into.help),
    };
}

void addRows(std::vector<Option>& rows, std::vector<Option> more) {
    for (Option& o : more) rows.push_back(std::move(o));
}

}  // namespace app
