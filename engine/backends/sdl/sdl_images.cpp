#include "sdl_images.h"

#include <SDL_image.h>

namespace eng::sdl {

bool SdlImageLoader::load(const std::string& path, Texture& out) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return false;
    Uint32 key = 0;
    const bool opaque = loaded->format->Amask == 0 && !loaded->format->palette && SDL_GetColorKey(loaded, &key) != 0;
    // One pixel format for every picture: SDL's software triangle drawing misreads 24-bit ones.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return false;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const Size size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    if (!texture) return false;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    out.size = size;
    out.handle = texture;
    out.opaque = opaque;
    return true;
}

void SdlImageLoader::release(Texture& t) {
    if (t.handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(t.handle));
    t.handle = nullptr;
}

}  // namespace eng::sdl
