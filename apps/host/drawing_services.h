// What the game draws and measures with over one data folder and a renderer: the pictures
// (loaded into the renderer's textures and kept in the cache), the fonts and the text
// measuring. The host builds its game on these; the drawing tests draw with them.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/texture_cache.h"

namespace host {

struct DrawingServices {
    // `keep`: what of each picture is kept (all of it only to compare with the default).
    DrawingServices(SDL_Renderer* renderer, const std::string& dataDir,
                    eng::sdl::LoadedImage::Keep keep = eng::sdl::LoadedImage::Keep::NotClear)
        : loader(std::make_unique<eng::sdl::SdlImageLoader>(renderer, keep)),
          textures(std::make_unique<eng::TextureCache>(dataDir, *loader)),
          fonts(std::make_unique<eng::sdl::FontBook>(dataDir)),
          measurer(std::make_unique<eng::sdl::SdlTextMeasurer>(*fonts)) {}
    ~DrawingServices() {
        measurer.reset();
        textures.reset();
        fonts.reset();
    }
    DrawingServices(const DrawingServices&) = delete;
    DrawingServices& operator=(const DrawingServices&) = delete;

    std::unique_ptr<eng::sdl::SdlImageLoader> loader;
    std::unique_ptr<eng::TextureCache> textures;
    std::unique_ptr<eng::sdl::FontBook> fonts;
    std::unique_ptr<eng::sdl::SdlTextMeasurer> measurer;
};

}  // namespace host
