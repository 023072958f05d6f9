// An offscreen window drawn by the software renderer, with the backend's pictures, fonts and
// text, for tests that look at real pixels.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/settings.h"
#include "engine/backends/headless/silent_sound.h"
#include "engine/texture_cache.h"
#include "test_support.h"

namespace test {

struct OffscreenStack {
    explicit OffscreenStack(int w = 1096, int h = 640) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        EXPECT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        window = SDL_CreateWindow("test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        EXPECT_TRUE(renderer) << SDL_GetError();
        loader = std::make_unique<eng::sdl::SdlImageLoader>(renderer);
        textures = std::make_unique<eng::TextureCache>(dir.path.string(), *loader);
        fonts = std::make_unique<eng::sdl::FontBook>(dir.path.string());
        measurer = std::make_unique<eng::sdl::SdlTextMeasurer>(*fonts);
        drawer = std::make_unique<eng::sdl::SceneDrawer>(renderer, *fonts);
    }
    ~OffscreenStack() {
        drawer.reset();
        textures.reset();
        fonts.reset();
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        IMG_Quit();
        SDL_Quit();
    }
    // The colour at a window pixel of the last frame drawn.
    SDL_Color pixel(int x, int y) const {
        SDL_Color c{};
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA32, &c, 4);
        return c;
    }

    TempDir dir;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<eng::sdl::SdlImageLoader> loader;
    std::unique_ptr<eng::TextureCache> textures;
    std::unique_ptr<eng::sdl::FontBook> fonts;
    std::unique_ptr<eng::sdl::SdlTextMeasurer> measurer;
    std::unique_ptr<eng::sdl::SceneDrawer> drawer;
    eng::headless::SilentSound sound;
    eng::SettingsStore store{":memory:"};
};

}  // namespace test
