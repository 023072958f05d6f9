// furbish-sim: the game on the headless backend, driven by a script.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/animals.h"
#include "autoplay.h"
#include "command_line.h"
#include "data_folder.h"
#include "game_end.h"
#include "progress_transfer.h"
#include "runner.h"
#include "script_file.h"

namespace {

int usage(const std::string& why) {
    std::fprintf(stderr, "furbish-sim: %s\n%s", why.c_str(), sim::usageText().c_str());
    return 2;
}

int refuse(const app::Error& e) {
    std::fprintf(stderr, "furbish-sim: %s\n", e.message.c_str());
    return 2;
}

// The animals "camel" … "sheep" or "all" stand for; none for another word.
std::vector<int> animalsNamed(const std::string& which) {
    if (which != "all") {
        const int i = sim::animalIndexNamed(which);
        // Index 0 means an unknown word and becomes an empty list, which main answers with the
        // usage.
        return i ? std::vector<int>{i} : std::vector<int>{};
    }
    std::vector<int> all;
    for (int i = 1; i <= animals::kCount; ++i) all.push_back(i);
    return all;
}

// One game's summary for a person to read.
void printSummary(const sim::GameSummary& s) {
    // The name is padded to six columns so that the lines of several games align. A camel that
    // earned 30 in the salon begins "camel   salon +30 coins, spent ".
    std::printf("%-6s  ", s.animal.c_str());
    for (const sim::StageCoins& e : s.earned) std::printf("%s +%d coins, ", e.stage.c_str(), e.coins);
    std::printf("spent %d, balance %d  (%.0f s of play)\n", s.spent, s.balance, s.seconds);
}

// Every game runs on the same runner and so on the same store, where the coin balance is kept. The
// first game that gets stuck ends the run with 1, after the summaries of the games before it are
// out.
int autoplay(sim::Runner& runner, const std::vector<int>& animals, bool summaryOnly) {
    sim::Autoplay bot(runner);
    for (int animal : animals) {
        const auto played = bot.playGame(animal);
        if (!played) {
            std::fprintf(stderr, "furbish-sim: autoplay %d: %s\n", animal, played.error().message.c_str());
            return 1;
        }
        const sim::GameSummary& s = *played;
        if (summaryOnly) {
            printSummary(s);
            continue;
        }
        auto j = runner.log().begin("summary");
        j.key("animal").str(s.animal);
        for (const sim::StageCoins& e : s.earned) j.key(e.stage).integer(e.coins);
        j.key("spent").integer(s.spent).key("balance").integer(s.balance).key("seconds").num(s.seconds);
        runner.log().emit();
    }
    return 0;
}

int autoplayAndRecord(sim::Runner& runner, const sim::CommandLine& line) {
    std::string recorded = "# Recorded by furbish-sim --autoplay " + line.autoplay + "\n";
    if (!line.record.empty()) runner.recordInto(&recorded);
    // A failed play does not return early: what was recorded up to that point is still written,
    // and the play's status is kept unless the write fails.
    const int status = autoplay(runner, animalsNamed(line.autoplay), line.summaryOnly);
    std::fflush(stdout);
    if (line.record.empty()) return status;
    // Frames are only counted until the next touch, so those after the last touch would be missing
    // from the script without this.
    runner.flushRecord();
    std::ofstream out(line.record);
    out << recorded;
    if (!out) {
        std::fprintf(stderr, "furbish-sim: cannot write %s\n", line.record.c_str());
        return 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // One line at a time, so that a reader sees every event as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto line = sim::readCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line) return usage(line.error().message);
    if (line->help) {
        std::fputs(sim::usageText().c_str(), stdout);
        return 0;
    }
    // Handled before the data folder is looked for, so a transfer needs no game data.
    if (!line->exportPath.empty() || !line->importPath.empty()) return sim::transferProgress(*line);
    const auto data = app::dataFolder(line->dataDir);
    if (!data) return refuse(data.error());
    sim::Options options{.dataDir = *data, .settingsPath = line->settingsPath, .seed = line->seed, .start = line->start,
                         .assists = line->assists};
    if (line->summaryOnly && line->autoplay.empty()) return usage("--summary goes with --autoplay");

    if (!line->autoplay.empty()) {
        // Checked before the Runner is built, so a wrong word opens no store.
        if (animalsNamed(line->autoplay).empty())
            return usage("--autoplay needs " + sim::animalChoices(", ", " or "));
        if (line->summaryOnly) options.out = nullptr;
        sim::Runner runner(options);
        if (auto launched = runner.launch(); !launched) return refuse(launched.error());
        return app::endGame(runner.store(), "furbish-sim", autoplayAndRecord(runner, *line));
    }

    // The whole script is parsed before the runner is built, so a bad line anywhere stops the run
    // before the game starts.
    const auto commands = sim::loadScript(line->scriptPath);
    if (!commands) return refuse(commands.error());
    sim::Runner runner(options);
    if (auto launched = runner.launch(); !launched) return refuse(launched.error());
    const auto status = runner.run(*commands);
    // Once launched, a failed command still goes through endGame, with 2 as its status; a failed
    // launch does not.
    if (!status) return app::endGame(runner.store(), "furbish-sim", refuse(status.error()));
    return app::endGame(runner.store(), "furbish-sim", *status);
}
