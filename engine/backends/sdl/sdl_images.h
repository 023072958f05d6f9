// Pictures read with SDL_image into textures of one renderer.
#pragma once

#include <SDL.h>

#include "engine/texture_cache.h"

namespace eng::sdl {

class SdlImageLoader : public ImageLoader {
public:
    explicit SdlImageLoader(SDL_Renderer* renderer) : renderer_(renderer) {}
    // Fills the size and a LoadedImage handle (drawn the way the renderer draws); false when
    // the file is not a readable picture.
    bool load(const std::string& path, Texture& out) override;
    void release(Texture& t) override;

private:
    SDL_Renderer* renderer_;
};

}  // namespace eng::sdl
