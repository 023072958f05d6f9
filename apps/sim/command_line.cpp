/*
 * Turns the arguments into a CommandLine and words the usage text. readCommandLine takes the
 * launch options' rows, adds its own, and has app::readOptions work through them; the rows are
 * tied to the fields of the one line that is returned at the end.
 */
#include "command_line.h"

#include "app/animals.h"

namespace sim {

std::string animalChoices(std::string_view between, std::string_view beforeAll) {
    std::string words;
    for (std::string_view word : animals::kNameWords) words += std::string(word) + std::string(between);
    // Takes off the separator after the last word, which relies on kNameWords holding at least
    // one. For the words camel and sheep with ", " and " or ", the loop leaves "camel, sheep, "
    // and the result is "camel, sheep or all".
    words.resize(words.size() - between.size());
    return words + std::string(beforeAll) + "all";
}

std::string usageText() {
    return "usage: furbish-sim [--script FILE] [--data DIR] [--settings FILE] [--seed N] [--start SCENE] [--assists]\n"
           "       furbish-sim --autoplay " + animalChoices("|", "|") + " [--summary] [--record FILE]\n"
           "                   [--data DIR] [--settings FILE] [--seed N] [--assists]\n"
           "       furbish-sim --export FILE|--import FILE --settings STORE\n"
           "Runs the game headless at 60 frames per second, driven by a script (FILE, or standard input),\n"
           "and prints one JSON object per line for every event. --autoplay plays whole games as a child\n"
           "would and ends each with a summary line; --summary prints only those, one plain line per game;\n"
           "--record writes its touches and frames as a script. --assists adds the front ends' helping\n"
           "hand, told as \"hand\" lines. --export saves the store's progress to a file (never over one\n"
           "that is not a progress file) and --import loads one back into the store, all or nothing.\n";
}

app::Expected<CommandLine> readCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<app::Option> rows = app::launchOptionRows(line);
    app::addRows(rows, {
        app::textRow("--autoplay", line.autoplay),
        app::textRow("--record", line.record),
        app::flagRow("--summary", line.summaryOnly),
        app::flagRow("--assists", line.assists),
        app::textRow("--export", line.exportPath),
        app::textRow("--import", line.importPath),
        {"--seed", 1, [&](const std::vector<std::string>& v) -> app::Expected<void> {
             // The bound is the largest 32-bit unsigned value, so the cast below loses nothing
             // where unsigned has 32 bits.
             const auto n = app::wholeNumberIn(v[0], 0xFFFFFFFFull);
             if (!n) return app::Error{"--seed needs a whole number"};
             // --seed 0 sets the optional too, so it differs from giving no seed.
             line.seed = static_cast<unsigned>(*n);
             return {};
         }},
    });
    if (auto read = app::readOptions(args, rows); !read) return read.error();
    return line;
}

}  // namespace sim
