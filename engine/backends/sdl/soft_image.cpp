#include "soft_image.h"

namespace eng::sdl {

std::unique_ptr<SoftImage> SoftImage::from(SDL_Surface* surface, bool nearest) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    std::unique_ptr<SoftImage> image(new SoftImage);
    const int w = argb->w, h = argb->h;
    image->pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    const int ok = SDL_PremultiplyAlpha(w, h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                                        SDL_PIXELFORMAT_ARGB8888, image->pixels_.data(), w * 4);
    SDL_FreeSurface(argb);
    if (ok != 0) return nullptr;
    for (auto& view : image->views_) {
        view = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, image->pixels_.data(), w * 4);
        if (!view) return nullptr;
        pixman_image_set_filter(view, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    return image;
}

SoftImage::~SoftImage() {
    for (auto* view : views_)
        if (view) pixman_image_unref(view);
}

}  // namespace eng::sdl
