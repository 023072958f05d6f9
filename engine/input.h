// Touches (one at a time, design-space points, y up) and key releases.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace eng {

// Key codes delivered on release.
enum Key : int {
    kKeyBack = 1,   // the platform's back key (Escape and Backspace on a desktop)
    kKeyOther = 2,  // any other key
};

// A node's touch listener. `down` returns true to claim the touch: the claimer then gets its
// moves and its end. A claiming listener that swallows keeps the touch from those behind it.
struct TouchHandler {
    virtual ~TouchHandler() = default;
    virtual bool down(Vec2 p) = 0;
    virtual void move(Vec2 p) { (void)p; }
    virtual void up(Vec2 p) { (void)p; }
    bool swallows = true;
};

// A listener made of three call-backs; a missing one does nothing (and `down` claims nothing).
struct TouchCallbacks : TouchHandler {
    std::function<bool(Vec2)> onDown;
    std::function<void(Vec2)> onMove;
    std::function<void(Vec2)> onUp;
    bool down(Vec2 p) override { return onDown ? onDown(p) : false; }
    void move(Vec2 p) override { if (onMove) onMove(p); }
    void up(Vec2 p) override { if (onUp) onUp(p); }
};

}  // namespace eng
