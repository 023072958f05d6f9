// The loading scene: a bar slides in behind a frame for 3.4 s, then the salon stage opens.
// Touches and keys are ignored. Should the stages' files still be coming in when the bar is
// full (a page fetches them behind the menus'), the bar pulses until they are in.
#pragma once

#include <memory>

#include "engine/node.h"

namespace eng {
class Picture;
}

class ProgressClassScene : public eng::Layer {
public:
    bool init();

private:
    void goWhenIn(eng::Picture& bar);

    bool waiting_ = false;
};
