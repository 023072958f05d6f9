// A picture for the sprite drawer: premultiplied 32-bit pixels in the window's layout
// (kPictureLayout below), made once at load, with one pixman view of them for each thread
// that draws, so that bands drawn at once never share an image's state.
#pragma once

#include <SDL.h>
#include <pixman.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "pixel_box.h"

namespace eng::sdl {

// The most threads that draw one frame at once (the caller and its helpers).
inline constexpr int kMostWorkers = 16;

// The window's pixel layout, which the frame, the pixels outside it and every picture share so
// that pixman's fast paths apply: 32-bit words of (alpha or unused, red, green, blue) on the
// desktop; in the browser the canvas's own bytes, red first (words of alpha, blue, green, red).
#ifdef __EMSCRIPTEN__
inline constexpr bool kRedLow = true;
#else
inline constexpr bool kRedLow = false;
#endif
inline constexpr pixman_format_code_t kFrameLayout = kRedLow ? PIXMAN_x8b8g8r8 : PIXMAN_x8r8g8b8;
inline constexpr pixman_format_code_t kPictureLayout = kRedLow ? PIXMAN_a8b8g8r8 : PIXMAN_a8r8g8b8;
inline constexpr Uint32 kFrameSdlLayout = kRedLow ? SDL_PIXELFORMAT_BGR888 : SDL_PIXELFORMAT_RGB888;
inline constexpr Uint32 kPictureSdlLayout = kRedLow ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;

// One pixel of the layout from its channels (each 0–255).
constexpr std::uint32_t packPixel(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return a << 24 | (kRedLow ? b << 16 | g << 8 | r : r << 16 | g << 8 | b);
}

class SoftImage {
public:
    // From a surface of any format; null when it cannot be converted.
    static std::unique_ptr<SoftImage> from(SDL_Surface* surface, bool nearest);
    // Pixels `part` of `from` sampled through `toFrom` (drawn pixels to `from`'s) exactly as the
    // sprite drawer draws it through that transform (its edge pixels clamped); null when it
    // cannot be made.
    static std::unique_ptr<SoftImage> stretched(const SoftImage& from, const pixman_transform_t& toFrom, PixelBox part);
    ~SoftImage();
    SoftImage(const SoftImage&) = delete;
    SoftImage& operator=(const SoftImage&) = delete;

    pixman_image_t* view(int worker) const { return views_[static_cast<size_t>(worker)]; }
    // Tells pictures apart for good: an address may come back for another picture.
    std::uint64_t serial() const { return serial_; }
    int width() const { return w_; }
    int height() const { return h_; }
    size_t bytes() const { return pixels_.size() * 4; }

private:
    SoftImage();
    bool makeViews(bool nearest);

    std::uint64_t serial_;
    int w_ = 0, h_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::array<pixman_image_t*, kMostWorkers> views_{};
};

}  // namespace eng::sdl
