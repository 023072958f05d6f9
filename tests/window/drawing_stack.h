// A window with a renderer and the host's drawing services (pictures, fonts and text measuring
// over one data folder): what every test that looks at real pixels draws with.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "drawing_services.h"
#include "engine/backends/headless/silent_sound.h"
#include "engine/settings.h"

namespace test {

// Starts SDL's video: on the video driver asked for, else on X11 where there is a display,
// never falling back to drawing offscreen. A display that fails to answer at once (a loaded
// machine) is asked again for up to 3 s.
inline bool startVideo() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* display = std::getenv("DISPLAY");
    const std::string driver = asked ? asked : (display && *display ? "x11" : "");
    for (int attempt = 0; attempt < 60; ++attempt) {
        // SDL_Quit forgets the hints: set again for every start.
        if (!driver.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
        if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
        SDL_Delay(50);
    }
    return false;
}

struct DrawingStack {
    struct Window {
        int w = 1096, h = 640;
        Uint32 flags = 0;
        const char* driver = "software";  // the renderer, by SDL's name for it
        // What of each picture the loader keeps (all of it only to compare with the default).
        eng::sdl::LoadedImage::Keep keep = eng::sdl::LoadedImage::Keep::NotClear;
    };
    // With `ownSdl`, SDL's video and SDL_image are started here and stopped with the stack.
    DrawingStack(const std::string& dataDir, Window how, bool ownSdl) : ownSdl_(ownSdl) {
        if (ownSdl_) {
            EXPECT_TRUE(startVideo()) << SDL_GetError();
            IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window = SDL_CreateWindow(how.driver, 0, 0, how.w, how.h, how.flags);
        for (int i = 0; i < SDL_GetNumRenderDrivers() && window && !renderer; ++i) {
            SDL_RendererInfo info{};
            SDL_GetRenderDriverInfo(i, &info);
            if (info.name == std::string(how.driver)) renderer = SDL_CreateRenderer(window, i, 0);
        }
        EXPECT_TRUE(renderer) << SDL_GetError();
        if (!renderer) return;
        services = std::make_unique<host::DrawingServices>(renderer, dataDir, how.keep);
        loader = services->loader.get();
        textures = services->textures.get();
        fonts = services->fonts.get();
        measurer = services->measurer.get();
    }
    ~DrawingStack() {
        services.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (!ownSdl_) return;
        IMG_Quit();
        SDL_Quit();
    }
    DrawingStack(const DrawingStack&) = delete;
    DrawingStack& operator=(const DrawingStack&) = delete;

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<host::DrawingServices> services;
    eng::sdl::SdlImageLoader* loader = nullptr;
    eng::TextureCache* textures = nullptr;
    eng::sdl::FontBook* fonts = nullptr;
    eng::sdl::SdlTextMeasurer* measurer = nullptr;
    eng::headless::SilentSound sound;
    eng::SettingsStore store{":memory:"};

private:
    bool ownSdl_;
};

}  // namespace test
