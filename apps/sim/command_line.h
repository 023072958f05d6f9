// The command line of furbish-sim, read by the same option table as the window's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expected.h"
#include "launch_options.h"

namespace sim {

struct CommandLine : app::LaunchOptions {
    std::optional<unsigned> seed;
    std::string autoplay;  // camel … sheep or all: play whole games instead of a script
    std::string record;    // with autoplay: write the play as a script here
    bool summaryOnly = false;  // with autoplay: one plain line a game, no events
    bool assists = false;      // the front ends' helping hand, told as "hand" lines
    std::string exportPath;    // write the store's progress to this file, then end
    std::string importPath;    // load this progress file into the store, then end
};

// The animals' words, each followed by `between` but the last, then `beforeAll` and "all".
std::string animalChoices(std::string_view between, std::string_view beforeAll);
// What `--help` prints.
std::string usageText();

app::Expected<CommandLine> readCommandLine(const std::vector<std::string>& args);

}  // namespace sim
