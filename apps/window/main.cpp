// furbish: the game in a window.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "data_folder.h"
#include "front_end.h"
#include "options.h"
#include "script_file.h"
#include "script_timeline.h"

namespace {

// Gives main its exit status for a bad data folder or script, the same 2 as for bad options.
int refuse(const app::Error& e) {
    std::fprintf(stderr, "furbish: %s\n", e.message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = window::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fprintf(stderr, "furbish: %s\n%s", options.error().message.c_str(), window::kUsage);
        return 2;
    }
    if (options->help) {
        std::fputs(window::kUsage, stdout);
        return 0;
    }
    const auto data = app::dataFolder(options->dataDir);
    if (!data) return refuse(data.error());
    options->dataDir = *data;

    // The script is laid out as it is read: only its compact timeline is kept.
    host::TimelineBuilder script;
    if (!options->scriptPath.empty()) {
        const auto read = sim::readScriptFile(options->scriptPath, [&script](sim::Command&& c) { script.add(c); });
        if (!read) return refuse(read.error());
    }
    return window::runGame(*options, script.take());
}
