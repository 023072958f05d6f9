// Stand-in until the real scene lands: an empty screen under the scene's name.
#pragma once

#include <memory>

#include "engine/node.h"

class Selection1 : public eng::Layer {
public:
    static std::unique_ptr<eng::Scene> createScene();
    bool init() { return true; }
};
