#include "sdl_images.h"

#include <SDL_image.h>

#include "loaded_image.h"

namespace eng::sdl {

bool SdlImageLoader::load(const std::string& path, Texture& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    Uint32 key = 0;
    const bool opaque = loaded->format->Amask == 0 && !loaded->format->palette && SDL_GetColorKey(loaded, &key) != 0;
    auto image = LoadedImage::make(renderer_, loaded, opaque);
    SDL_FreeSurface(loaded);
    if (!image) return false;
    out.size = {static_cast<float>(image->w), static_cast<float>(image->h)};
    out.opaque = opaque;
    out.handle = image.release();
    return true;
}

void SdlImageLoader::release(Texture& t) {
    delete static_cast<LoadedImage*>(t.handle);
    t.handle = nullptr;
}

}  // namespace eng::sdl
