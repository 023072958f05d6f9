// A picture as the window backend holds it: a texture of the renderer, or premultiplied
// pixels in the window's format for the sprite drawer, whichever the frame is drawn with.
#pragma once

#include <SDL.h>

#include <memory>

namespace eng::sdl {

class SoftImage;

struct LoadedImage {
    int w = 0, h = 0;
    bool opaque = false;
    SDL_Texture* texture = nullptr;
    std::unique_ptr<SoftImage> soft;

    LoadedImage();
    ~LoadedImage();
    LoadedImage(const LoadedImage&) = delete;
    LoadedImage& operator=(const LoadedImage&) = delete;

    // The picture in `surface` (any format), for `renderer`'s way of drawing; null when it
    // cannot be made. `nearest`: magnified as blocks, not smoothed.
    static std::unique_ptr<LoadedImage> make(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque,
                                             bool nearest = false);
};

// A picture with no transparent pixels (no alpha, palette or colour key): drawn without blending.
bool opaqueSurface(SDL_Surface* surface);

// True when frames for `renderer` are drawn by the sprite drawer (SDL's software renderer,
// in a build that has it); otherwise they go through the renderer's own geometry.
bool drawsInSoftware(SDL_Renderer* renderer);

}  // namespace eng::sdl
