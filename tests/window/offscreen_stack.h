// An offscreen window drawn by the software renderer, with the backend's pictures, fonts and
// text, for tests that look at real pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "drawing_stack.h"
#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/settings.h"
#include "engine/backends/headless/silent_sound.h"
#include "engine/texture_cache.h"
#include "test_support.h"

namespace test {

// The offscreen video driver is chosen before the stack starts SDL.
struct OffscreenDriver {
    OffscreenDriver() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
};

// The pictures' folder, made before the stack that reads it.
struct WithTempDir {
    TempDir dir;
};

struct OffscreenStack : OffscreenDriver, WithTempDir, DrawingStack {
    explicit OffscreenStack(int w = 1096, int h = 640,
                            eng::sdl::LoadedImage::Keep keep = eng::sdl::LoadedImage::Keep::NotClear)
        : DrawingStack(dir.path.string(), {w, h, SDL_WINDOW_HIDDEN, "software", keep}, true),
          drawer(std::make_unique<eng::sdl::SceneDrawer>(renderer, *fonts)) {}
    // The colour at a window pixel of the last frame drawn.
    SDL_Color pixel(int x, int y) const {
        SDL_Color c{};
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, &c, 4);
        return c;
    }

    std::unique_ptr<eng::sdl::SceneDrawer> drawer;
};

}  // namespace test
