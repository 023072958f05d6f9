// The loading scene: a bar slides in behind a frame for 3.4 s, then the salon stage opens.
// Touches and keys are ignored.
#pragma once

#include <memory>

#include "engine/node.h"

class ProgressClassScene : public eng::Layer {
public:
    bool init();
};
