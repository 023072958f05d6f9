#include "test_support.h"

#include <sstream>

namespace test {

Game::Game(sim::Options options) {
    options.out = nullptr;
    runner = std::make_unique<sim::Runner>(options);
    runner->log().captureInto(&captured);
    std::string error;
    EXPECT_TRUE(runner->launch(&error)) << error;
}

Game::~Game() { runner.reset(); }

int Game::script(const std::string& text) {
    sim::ParseError perr{};
    const auto commands = sim::parseScript(text, perr);
    EXPECT_TRUE(commands.has_value()) << "line " << perr.line << ": " << perr.expected;
    if (!commands) return 2;
    std::string error;
    const int status = runner->run(*commands, &error);
    EXPECT_TRUE(error.empty()) << error;
    return status;
}

std::vector<Event> Game::events(const Match& match) const {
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
    for (size_t i = all.size(); i-- > 0;)
        if (match(all[i])) return static_cast<int>(i);
    return -1;
}

}  // namespace test
