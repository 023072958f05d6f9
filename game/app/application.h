// The application object the platform drives: start-up and the two lifecycle notifications.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/node.h"

class FurbishApp {
public:
    FurbishApp();
    static constexpr int kFramesPerSecond = 60;
    // The engine the game runs in: its design size, frame rate and name, on these services.
    static eng::EngineDefinition engineDefinition(eng::Services services);
    // Launching has finished: the ad plug-in, the view, the first scene, in `engine`.
    // `first`, when given (built in a scope of `engine`), runs in place of the splash scene.
    bool launched(eng::Engine& engine, std::unique_ptr<eng::Scene> first = nullptr);
    void enteredBackground();
    void enteredForeground();

private:
    eng::Engine* engine_ = nullptr;
};
