// Small fixtures: the engine's (a temporary folder, a bare engine, picture files) and an
// in-process game run.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/tests/test_support.h"
#include "recorded_event.h"
#include "runner.h"
#include "scene_probe.h"

namespace test {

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

}  // namespace test
