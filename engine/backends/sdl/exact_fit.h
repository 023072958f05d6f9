// The design space stretched to the window along x and y separately: nothing is cut off,
// there are no bars, and the aspect ratio is not kept. Design y grows upwards, window y down.
#pragma once

#include "engine/engine.h"

namespace eng::sdl {

struct ExactFit {
    float width = kDesignSize.w;   // window (or output) size in pixels
    float height = kDesignSize.h;

    float scaleX() const { return width / kDesignSize.w; }
    float scaleY() const { return height / kDesignSize.h; }
    Vec2 toWindow(Vec2 design) const { return {design.x * scaleX(), (kDesignSize.h - design.y) * scaleY()}; }
    Vec2 toDesign(Vec2 window) const {
        if (width <= 0 || height <= 0) return {};
        return {window.x / scaleX(), kDesignSize.h - window.y / scaleY()};
    }
};

}  // namespace eng::sdl
