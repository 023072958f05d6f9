#include "soft_image.h"

#include <atomic>

namespace eng::sdl {

namespace {
std::atomic<std::uint64_t> gSerials{0};
}  // namespace

SoftImage::SoftImage() : serial_(++gSerials) {}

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
    image->w_ = w, image->h_ = h;
    return image->makeViews(nearest) ? std::move(image) : nullptr;
}

std::unique_ptr<SoftImage> SoftImage::stretched(const SoftImage& from, int w, int h) {
    std::unique_ptr<SoftImage> image(new SoftImage);
    image->w_ = w, image->h_ = h;
    image->pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (!image->makeViews(false)) return nullptr;
    pixman_image_t* source = from.view(0);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(static_cast<double>(from.w_) / w),
                                pixman_double_to_fixed(static_cast<double>(from.h_) / h));
    pixman_image_set_transform(source, &scale);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, image->view(0), 0, 0, 0, 0, 0, 0, w, h);
    return image;
}

bool SoftImage::makeViews(bool nearest) {
    for (auto& view : views_) {
        view = pixman_image_create_bits(PIXMAN_a8r8g8b8, w_, h_, pixels_.data(), w_ * 4);
        if (!view) return false;
        pixman_image_set_filter(view, nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    return true;
}

SoftImage::~SoftImage() {
    for (auto* view : views_)
        if (view) pixman_image_unref(view);
}

}  // namespace eng::sdl
