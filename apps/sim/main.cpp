// furbish-sim: the game on the headless backend, driven by a script.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "runner.h"

namespace {

const char* kUsage =
    "usage: furbish-sim [--script FILE] [--data DIR] [--settings FILE] [--seed N] [--start SCENE]\n"
    "Runs the game headless at 60 frames per second, driven by a script (FILE, or standard input),\n"
    "and prints one JSON object per line for every event.\n";

int usage(const char* why) {
    std::fprintf(stderr, "furbish-sim: %s\n%s", why, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    sim::Options options;
    options.dataDir = sim::defaultDataDir(argv[0]);
    std::string scriptPath;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const char* v = nullptr;
        if (a == "--script" || a == "--data" || a == "--settings" || a == "--seed" || a == "--start") {
            v = value(a.c_str());
            if (!v) return usage((a + " needs a value").c_str());
        } else {
            return usage(("unknown option " + a).c_str());
        }
        if (a == "--script") scriptPath = v;
        else if (a == "--data") options.dataDir = v;
        else if (a == "--settings") options.settingsPath = v;
        else if (a == "--start") options.start = v;
        else if (a == "--seed") {
            char* end = nullptr;
            const unsigned long n = std::strtoul(v, &end, 10);
            if (!*v || *end || n > 0xFFFFFFFFul) return usage("--seed needs a whole number");
            options.seed = static_cast<unsigned>(n);
        }
    }

    std::stringstream text;
    if (scriptPath.empty()) {
        text << std::cin.rdbuf();
    } else {
        std::ifstream f(scriptPath);
        if (!f) {
            std::fprintf(stderr, "furbish-sim: cannot read script %s\n", scriptPath.c_str());
            return 2;
        }
        text << f.rdbuf();
    }
    sim::ParseError perr{};
    const auto commands = sim::parseScript(text.str(), perr);
    if (!commands) {
        std::fprintf(stderr, "furbish-sim: script line %d: expected %s\n", perr.line, perr.expected.c_str());
        return 2;
    }

    sim::Runner runner(options);
    std::string error;
    if (!runner.launch(&error)) {
        std::fprintf(stderr, "furbish-sim: %s\n", error.c_str());
        return 2;
    }
    const int status = runner.run(*commands, &error);
    if (!error.empty()) std::fprintf(stderr, "furbish-sim: %s\n", error.c_str());
    return status;
}
