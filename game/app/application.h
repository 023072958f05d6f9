// The application object the platform drives: start-up and the two lifecycle notifications.
#pragma once

#include <functional>
#include <memory>

#include "engine/node.h"


class FurbishApp {
public:
    FurbishApp();
    using SceneMaker = std::function<std::unique_ptr<eng::Scene>()>;
    // Launching has finished: the ad plug-in, the view, the frame interval, the first scene.
    // `first`, when given, makes the scene that runs in place of the splash scene, once the
    // rest is set up, as the splash scene's own set-up would come.
    bool launched(const SceneMaker& first = {});
    void enteredBackground();
    void enteredForeground();
};
