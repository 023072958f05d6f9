// A picture as the window backend holds it: a texture of the renderer, or premultiplied
// pixels in the window's format for the sprite drawer, whichever the frame is drawn with.
// A picture read from a file keeps only the part that is not clear (with a clear pixel round
// it, so that sampling at its edges sees what the whole picture has there): nothing clear is
// kept, uploaded or drawn, and the game still sees the whole picture's size.
#pragma once

#include <SDL.h>

#include <memory>

#include "pixel_box.h"

namespace eng::sdl {

class SoftImage;

struct LoadedImage {
    int w = 0, h = 0;  // the whole picture's size
    bool opaque = false;
    // The pixels kept, in the whole picture's pixels (empty: all of them).
    PixelBox part;
    SDL_Texture* texture = nullptr;  // of the kept pixels
    std::unique_ptr<SoftImage> soft;  // of the kept pixels

    LoadedImage();
    ~LoadedImage();
    LoadedImage(const LoadedImage&) = delete;
    LoadedImage& operator=(const LoadedImage&) = delete;

    PixelBox kept() const { return part.empty() ? PixelBox{0, 0, w, h} : part; }
    bool trimmed() const { return kept() != PixelBox{0, 0, w, h}; }

    enum class Keep { Whole, NotClear };
    // The picture in `surface` (any format), for `renderer`'s way of drawing; null when it
    // cannot be made. `nearest`: magnified as blocks, not smoothed.
    static std::unique_ptr<LoadedImage> make(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque,
                                             bool nearest = false, Keep keep = Keep::Whole);
    // The same for the sprite drawer, on any thread (builds with the sprite drawer only).
    static std::unique_ptr<LoadedImage> makeSoft(SDL_Surface* surface, bool opaque, bool nearest, Keep keep);
};

// The part of `surface` to keep: its pixels that are not wholly clear, with one pixel more on
// each side where the picture goes on; at least one pixel. All of it without an alpha channel
// of 32-bit pixels.
PixelBox notClearPart(SDL_Surface* surface);

// Pixels `part` of `surface`, sharing its pixels (freed by the caller before `surface`); null
// when it cannot be made.
SDL_Surface* partOf(SDL_Surface* surface, PixelBox part);

// A picture with no transparent pixels (no alpha, palette or colour key): drawn without blending.
bool opaqueSurface(SDL_Surface* surface);

// True when frames for `renderer` are drawn by the sprite drawer (SDL's software renderer,
// in a build that has it); otherwise they go through the renderer's own geometry.
bool drawsInSoftware(SDL_Renderer* renderer);

}  // namespace eng::sdl
