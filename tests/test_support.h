// Small fixtures: the engine's (a temporary folder, a bare engine, picture files) and an
// in-process game run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tests/test_support.h"
#include "runner.h"
#include "scene_probe.h"

namespace test {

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
    // The running scene, as a player sees and touches it.
    SceneProbe probe() const { return SceneProbe(*runner); }

    std::string captured;
    std::unique_ptr<sim::Runner> runner;
};

}  // namespace test
