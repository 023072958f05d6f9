// The application object the platform drives: start-up and the two lifecycle notifications.
#pragma once

#include <functional>
#include <memory>

#include "engine/engine.h"
#include "engine/node.h"

class FurbishApp {
public:
    FurbishApp();
    static constexpr int kFramesPerSecond = 60;
    // The engine the game runs in: its design size, frame rate and name, on these services.
    static eng::EngineDefinition engineDefinition(eng::Services services);
    using SceneMaker = std::function<std::unique_ptr<eng::Scene>()>;
    // Launching has finished: the ad plug-in, the view, the first scene, in `engine`.
    // `first`, when given, makes the scene that runs in place of the splash scene, in a scope
    // of `engine` once the rest is set up, as the splash scene's own set-up would come.
    bool launched(eng::Engine& engine, const SceneMaker& first = {});
    void enteredBackground();
    void enteredForeground();

private:
    eng::Engine* engine_ = nullptr;
};
