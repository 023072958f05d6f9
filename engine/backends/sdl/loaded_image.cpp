#include "engine/backends/sdl/loaded_image.h"

#include <cstring>

#if ENGINE_SOFT_DRAWING
#include "engine/backends/sdl/soft_image.h"
#else
namespace eng::sdl {
// Builds without the sprite drawer (the browser) hold no pixels of their own.
class SoftImage {};
}  // namespace eng::sdl
#endif

namespace eng::sdl {

LoadedImage::LoadedImage() = default;

LoadedImage::~LoadedImage() {
    if (texture) SDL_DestroyTexture(texture);
}

bool opaqueSurface(SDL_Surface* surface) {
    Uint32 key = 0;
    return surface->format->Amask == 0 && !surface->format->palette && SDL_GetColorKey(surface, &key) != 0;
}

bool drawsInSoftware(SDL_Renderer* renderer) {
#if ENGINE_SOFT_DRAWING
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
#else
    (void)renderer;
    return false;
#endif
}

std::unique_ptr<LoadedImage> LoadedImage::make(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque,
                                               bool nearest) {
    auto image = std::make_unique<LoadedImage>();
    image->w = surface->w, image->h = surface->h, image->opaque = opaque;
#if ENGINE_SOFT_DRAWING
    if (drawsInSoftware(renderer)) {
        image->soft = SoftImage::from(surface, nearest);
        return image->soft ? std::move(image) : nullptr;
    }
#endif
    // One pixel format for every texture: SDL's software triangles misread 24-bit ones.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    image->texture = SDL_CreateTextureFromSurface(renderer, rgba);
    SDL_FreeSurface(rgba);
    if (!image->texture) return nullptr;
    SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image->texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return image;
}

}  // namespace eng::sdl
