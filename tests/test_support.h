// Small fixtures: a headless engine with a scene of our own, and an in-process game run.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/quiet_services.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text_label.h"
#include "engine/texture_cache.h"
#include "runner.h"

namespace test {

// A temporary folder, removed with the fixture.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// A bare engine (no game) for engine tests, bound while it lives; frames of 1/60 s.
struct BareEngine {
    BareEngine();
    ~BareEngine();
    eng::Scene& scene() { return *engine->runningScene(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->tick(engine->frameSeconds());
    }

    eng::headless::QuietServices quiet;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::EngineScope> scope;
};

// The whole game in-process, its events captured as JSON lines.
struct Game {
    explicit Game(sim::Options options = {});
    ~Game();
    // Runs script text; returns the exit status.
    int script(const std::string& text);
    // Lines whose text contains every one of the fragments.
    std::vector<std::string> events(std::initializer_list<std::string> fragments) const;
    int count(std::initializer_list<std::string> fragments) const { return static_cast<int>(events(fragments).size()); }
    // The time stamp of the first event matching, or -1.
    double timeOf(std::initializer_list<std::string> fragments) const;
    void clear() { captured.clear(); }

    std::string captured;
    std::unique_ptr<sim::Runner> runner;
};

// A picture file of the given size in `dir` (a real PNG header, enough for the cache).
void writePng(const std::string& path, int w, int h);

}  // namespace test
