// furbish-sim: the game on the headless backend, driven by a script.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "autoplay.h"
#include "runner.h"

namespace {

const char* kUsage =
    "usage: furbish-sim [--script FILE] [--data DIR] [--settings FILE] [--seed N] [--start SCENE] [--assists]\n"
    "       furbish-sim --autoplay camel|cat|goat|horse|lion|sheep|all [--summary] [--record FILE]\n"
    "                   [--data DIR] [--settings FILE] [--seed N] [--assists]\n"
    "Runs the game headless at 60 frames per second, driven by a script (FILE, or standard input),\n"
    "and prints one JSON object per line for every event. --autoplay plays whole games as a child\n"
    "would and ends each with a summary line; --summary prints only those, one plain line per game;\n"
    "--record writes its touches and frames as a script. --assists adds the front ends' helping\n"
    "hand, told as \"hand\" lines.\n";

int usage(const char* why) {
    std::fprintf(stderr, "furbish-sim: %s\n%s", why, kUsage);
    return 2;
}

// One game's summary for a person to read.
void printSummary(const sim::GameSummary& s) {
    std::printf("%-6s  salon +%d coins, bath +%d coins, spent %d, balance %d  (%.0f s of play)\n", s.animal.c_str(), s.salon,
                s.bath, s.spent, s.balance, s.seconds);
}

int autoplay(sim::Runner& runner, const std::string& which, bool summaryOnly) {
    std::vector<int> animals;
    if (which == "all") {
        for (int i = 1; i <= 6; ++i) animals.push_back(i);
    } else if (const int i = sim::animalIndexNamed(which)) {
        animals.push_back(i);
    } else {
        return usage("--autoplay needs camel, cat, goat, horse, lion, sheep or all");
    }
    sim::Autoplay bot(runner);
    for (int animal : animals) {
        sim::GameSummary s;
        std::string error;
        if (!bot.playGame(animal, s, error)) {
            std::fprintf(stderr, "furbish-sim: autoplay %s: %s\n", std::to_string(animal).c_str(), error.c_str());
            return 1;
        }
        if (summaryOnly) {
            printSummary(s);
            continue;
        }
        auto j = runner.log().begin("summary");
        j.key("animal").str(s.animal).key("salon").integer(s.salon).key("bath").integer(s.bath);
        j.key("spent").integer(s.spent).key("balance").integer(s.balance).key("seconds").num(s.seconds);
        runner.log().emit();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // One line at a time, so that a reader sees every event as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    sim::Options options;
    options.dataDir = sim::defaultDataDir(argv[0]);
    std::string scriptPath;
    std::string autoplayWhich;
    std::string recordPath;
    bool summaryOnly = false;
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
        if (a == "--assists" || a == "--summary") {
            (a == "--assists" ? options.assists : summaryOnly) = true;
            continue;
        }
        const char* v = nullptr;
        if (a == "--script" || a == "--data" || a == "--settings" || a == "--seed" || a == "--start" || a == "--autoplay" ||
            a == "--record") {
            v = value(a.c_str());
            if (!v) return usage((a + " needs a value").c_str());
        } else {
            return usage(("unknown option " + a).c_str());
        }
        if (a == "--script") scriptPath = v;
        else if (a == "--autoplay") autoplayWhich = v;
        else if (a == "--record") recordPath = v;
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

    if (summaryOnly && autoplayWhich.empty()) return usage("--summary goes with --autoplay");
    if (!autoplayWhich.empty()) {
        if (summaryOnly) options.out = nullptr;
        sim::Runner runner(options);
        std::string error;
        if (!runner.launch(&error)) {
            std::fprintf(stderr, "furbish-sim: %s\n", error.c_str());
            return 2;
        }
        std::string recorded = "# Recorded by furbish-sim --autoplay " + autoplayWhich + "\n";
        if (!recordPath.empty()) runner.recordInto(&recorded);
        const int status = autoplay(runner, autoplayWhich, summaryOnly);
        std::fflush(stdout);
        if (!recordPath.empty()) {
            runner.flushRecord();
            std::ofstream out(recordPath);
            out << recorded;
            if (!out) {
                std::fprintf(stderr, "furbish-sim: cannot write %s\n", recordPath.c_str());
                return 1;
            }
        }
        return status;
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
