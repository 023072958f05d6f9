// The back key's guard: a press goes through, then the key is ignored for a while.
#pragma once

#include "engine/node.h"

class KeyLatch {
public:
    // True when the press goes through; the latch then holds for `seconds`, counted by an
    // action on `owner` (a scene that stops its actions on leaving keeps it held for good:
    // it takes no more keys).
    bool pass(eng::Node& owner, double seconds = 1.0);
    bool held() const { return held_; }

private:
    bool held_ = false;
};
