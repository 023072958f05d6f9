// Small fixtures for engine tests: a temporary folder, a bare engine with a scene of its own,
// and picture files of a given size.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/backends/headless/quiet_services.h"
#include "engine/engine.h"

namespace test {

// A temporary folder, removed with the fixture.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// A bare engine (no game) running one scene "Test", bound while it lives.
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

// A picture file of the given size (a real PNG header, enough for the headless loader).
void writePng(const std::string& path, int w, int h);

}  // namespace test
