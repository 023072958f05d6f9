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

std::vector<std::string> Game::events(std::initializer_list<std::string> fragments) const {
    std::vector<std::string> out;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) {
        bool all = true;
        for (const auto& f : fragments) all = all && line.find(f) != std::string::npos;
        if (all) out.push_back(line);
    }
    return out;
}

double Game::timeOf(std::initializer_list<std::string> fragments) const {
    const auto e = events(fragments);
    if (e.empty()) return -1;
    return std::stod(e.front().substr(5));
}

}  // namespace test
