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
#include "recorded_event.h"
#include "runner.h"
#include "scene_probe.h"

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
    // The events recorded so far that match, in their order.
    std::vector<Event> events(const Match& match = {}) const;
    int count(const Match& match) const { return static_cast<int>(events(match).size()); }
    // The time of the first and of the last event that matches, or -1.
    double timeOf(const Match& match) const;
    double lastTimeOf(const Match& match) const;
    // Where in the record the first and the last event that matches stand, or -1.
    int indexOf(const Match& match) const;
    int lastIndexOf(const Match& match) const;
    void clear() { captured.clear(); }
    // The running scene, as a player sees and touches it.
    SceneProbe probe() const { return SceneProbe(*runner); }

    std::string captured;
    std::unique_ptr<sim::Runner> runner;
};

// A picture file of the given size in `dir` (a real PNG header, enough for the cache).
void writePng(const std::string& path, int w, int h);

}  // namespace test
