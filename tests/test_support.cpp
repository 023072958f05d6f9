/*
 * Runs a game in-process and answers questions about the events it has logged. The constructor
 * points the log at `captured` before launching, so events of the launch are kept as well. Every
 * query parses that text afresh and so sees what was recorded since the last clear().
 */
#include "test_support.h"

#include <sstream>

namespace test {

Game::Game(sim::Options options) {
    options.out = nullptr;
    runner = std::make_unique<sim::Runner>(options);
    runner->log().captureInto(&captured);
    const auto launched = runner->launch();
    EXPECT_TRUE(launched) << launched.error().message;
}

// The runner goes first, while the string its log writes into still exists.
Game::~Game() { runner.reset(); }

int Game::script(const std::string& text) {
    const auto commands = sim::parseScript(text);
    EXPECT_TRUE(commands) << commands.error().message();
    // Status 2 stands for a script that did not parse or a run that failed; the test is already
    // marked failed by then.
    if (!commands) return 2;
    const auto status = runner->run(*commands);
    EXPECT_TRUE(status) << status.error().message;
    return status ? *status : 2;
}

std::vector<Event> Game::events(const Match& match) const {
    // A kind is a bare word: a piece of JSON in its place would match nothing, silently.
    EXPECT_EQ(match.ev.find_first_of("\":{,"), std::string::npos) << "not an event kind: " << match.ev;
    std::vector<Event> out;
    for (Event& e : parseEvents(captured))
        if (match(e)) out.push_back(std::move(e));
    return out;
}

double Game::timeOf(const Match& match) const {
    const auto e = events(match);
    return e.empty() ? -1 : e.front().t;
}

double Game::lastTimeOf(const Match& match) const {
    const auto e = events(match);
    return e.empty() ? -1 : e.back().t;
}

int Game::indexOf(const Match& match) const {
    const auto all = parseEvents(captured);
    for (size_t i = 0; i < all.size(); ++i)
        if (match(all[i])) return static_cast<int>(i);
    return -1;
}

int Game::lastIndexOf(const Match& match) const {
    const auto all = parseEvents(captured);
    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // an empty record skips the loop.
    for (size_t i = all.size(); i-- > 0;)
        if (match(all[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace test
