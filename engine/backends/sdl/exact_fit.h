// The design space stretched to the window along x and y separately: nothing is cut off,
// there are no bars, and the aspect ratio is not kept. Design y grows upwards, window y down.
#pragma once

#include "engine/engine.h"

namespace eng::sdl {

struct ExactFit {
    float width = kDesignSize.w;   // window (or output) size in pixels
    float height = kDesignSize.h;
    Size design = kDesignSize;     // the game's design space (its engine's design size)

    float scaleX() const { return width / design.w; }
    float scaleY() const { return height / design.h; }
    Vec2 toWindow(Vec2 at) const { return {at.x * scaleX(), (design.h - at.y) * scaleY()}; }
    Vec2 toDesign(Vec2 window) const {
        if (width <= 0 || height <= 0) return {};
        return {window.x / scaleX(), design.h - window.y / scaleY()};
    }
};

}  // namespace eng::sdl
