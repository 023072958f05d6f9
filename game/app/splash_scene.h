// The first scene: the splash picture for 1.5 s, then the home menu.
#pragma once

#include <memory>

#include "engine/picture.h"

extern eng::Picture* spritebg;

class SplashScene : public eng::Layer {
public:
    ~SplashScene() override;
    bool init();
};
