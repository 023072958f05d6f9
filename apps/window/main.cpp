// furbish: the game in a window.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front_end.h"
#include "options.h"
#include "script.h"

int main(int argc, char** argv) {
    window::Options options;
    std::string error;
    if (!window::parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "furbish: %s\n%s", error.c_str(), window::kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(window::kUsage, stdout);
        return 0;
    }
    if (options.dataDir.empty()) options.dataDir = window::findDataDir();

    std::vector<sim::Command> script;
    if (!options.scriptPath.empty()) {
        std::ifstream f(options.scriptPath);
        if (!f) {
            std::fprintf(stderr, "furbish: cannot read script %s\n", options.scriptPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << f.rdbuf();
        sim::ParseError perr{};
        auto commands = sim::parseScript(text.str(), perr);
        if (!commands) {
            std::fprintf(stderr, "furbish: script line %d: expected %s\n", perr.line, perr.expected.c_str());
            return 2;
        }
        script = std::move(*commands);
    }
    return window::runGame(options, script);
}
