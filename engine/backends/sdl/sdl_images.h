// Pictures read with SDL_image into textures of one renderer.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/texture_cache.h"
#include "loaded_image.h"

namespace eng::sdl {

class PictureReader;

class SdlImageLoader : public ImageLoader {
public:
    // `keep`: what of each picture is kept (all of it only to compare with the pictures kept).
    explicit SdlImageLoader(SDL_Renderer* renderer, LoadedImage::Keep keep = LoadedImage::Keep::NotClear);
    ~SdlImageLoader() override;
    // Fills the size and a LoadedImage handle (drawn the way the renderer draws); false when
    // the file is not a readable picture.
    bool load(const std::string& path, Texture& out) override;
    void release(Texture& t) override;
    // For the sprite drawer, the file is read on a thread of its own meanwhile.
    void readAhead(const std::string& path) override;

private:
    SDL_Renderer* renderer_;
    LoadedImage::Keep keep_;
    std::unique_ptr<PictureReader> reader_;  // started on the first file read ahead
};

}  // namespace eng::sdl
