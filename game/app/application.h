// The application object the platform drives: start-up and the two lifecycle notifications.
#pragma once

#include <memory>

#include "engine/node.h"

class FurbishApp {
public:
    FurbishApp();
    // Launching has finished: the ad plug-in, the view, the frame interval, the first scene.
    // `first`, when given, runs in place of the splash scene.
    bool launched(std::unique_ptr<eng::Scene> first = nullptr);
    void enteredBackground();
    void enteredForeground();
};
