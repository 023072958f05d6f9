// The design space fitted whole into the window with its shape kept (--keep-aspect): the
// largest centred area of the game's proportions, bars beside or above it.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/exact_fit.h"
#include "engine/engine.h"

namespace host {

struct Letterbox {
    float width = eng::kDesignSize.w;  // window (or output) size
    float height = eng::kDesignSize.h;

    // The game's area in the window.
    SDL_Rect area() const {
        const float scale = std::min(width / eng::kDesignSize.w, height / eng::kDesignSize.h);
        const int w = static_cast<int>(std::lround(eng::kDesignSize.w * scale));
        const int h = static_cast<int>(std::lround(eng::kDesignSize.h * scale));
        return {static_cast<int>(width - static_cast<float>(w)) / 2, static_cast<int>(height - static_cast<float>(h)) / 2, w, h};
    }
    // A window point in design space (points on the bars map outside the design).
    eng::Vec2 toDesign(eng::Vec2 window) const {
        const SDL_Rect a = area();
        return eng::sdl::ExactFit{static_cast<float>(a.w), static_cast<float>(a.h)}.toDesign(
            {window.x - static_cast<float>(a.x), window.y - static_cast<float>(a.y)});
    }
};

}  // namespace host
