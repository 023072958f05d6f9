#include "test_support.h"

#include <fstream>
#include <random>
#include <sstream>

namespace test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    path = fs::temp_directory_path() / ("furbish-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
}

BareEngine::BareEngine() {
    engine = std::make_unique<eng::Engine>(eng::EngineDefinition{.services = quiet.services()});
    scope = std::make_unique<eng::EngineScope>(*engine);
    engine->runFirst(std::make_unique<eng::Scene>("Test"));
}

BareEngine::~BareEngine() {
    scope.reset();
    engine.reset();
}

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

void writePng(const std::string& path, int w, int h) {
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(sig), 8);
    const unsigned char ihdr[8] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    f.write(reinterpret_cast<const char*>(ihdr), 8);
    const unsigned char dims[8] = {static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                                   static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w),
                                   static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
                                   static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h)};
    f.write(reinterpret_cast<const char*>(dims), 8);
    const unsigned char rest[9] = {8, 6, 0, 0, 0, 0, 0, 0, 0};
    f.write(reinterpret_cast<const char*>(rest), 9);
}

}  // namespace test
