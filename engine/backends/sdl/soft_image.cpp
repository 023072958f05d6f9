#include "soft_image.h"

#include <atomic>

namespace eng::sdl {

namespace {

std::atomic<std::uint64_t> gSerials{0};

// Premultiplied pixels in the window's layout straight from the byte orders decoded pictures
// and rendered text come in (red, green, blue, alpha; red, green, blue; 32-bit ARGB), in one
// pass: the same pixels as SDL's conversion and then its premultiplying (channel × alpha / 255,
// rounded down), in a fraction of their time. False for any other layout, or a colour key.
bool premultiplyDirectly(SDL_Surface* s, std::uint32_t* out) {
    const Uint32 format = s->format->format;
    const bool rgba = format == SDL_PIXELFORMAT_RGBA32, rgb = format == SDL_PIXELFORMAT_RGB24,
               argb = SDL_BYTEORDER == SDL_LIL_ENDIAN && format == SDL_PIXELFORMAT_ARGB8888;
    if ((!rgba && !rgb && !argb) || SDL_HasColorKey(s) || SDL_LockSurface(s) != 0) return false;
    const auto times = [](std::uint32_t c, std::uint32_t a) { return c * a / 255; };
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        std::uint32_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(s->w);
        if (rgb) {
            for (int x = 0; x < s->w; ++x, row += 3) to[x] = 0xff000000u | std::uint32_t{row[0]} << 16 | std::uint32_t{row[1]} << 8 | row[2];
            continue;
        }
        const int r = argb ? 2 : 0, b = argb ? 0 : 2;
        // Most pixels are wholly clear or wholly opaque: they take no multiplying.
        for (int x = 0; x < s->w; ++x, row += 4) {
            const std::uint32_t a = row[3];
            if (a == 0) to[x] = 0;
            else if (a == 255) to[x] = 0xff000000u | std::uint32_t{row[r]} << 16 | std::uint32_t{row[1]} << 8 | row[b];
            else to[x] = a << 24 | times(row[r], a) << 16 | times(row[1], a) << 8 | times(row[b], a);
        }
    }
    SDL_UnlockSurface(s);
    return true;
}

}  // namespace

SoftImage::SoftImage() : serial_(++gSerials) {}

std::unique_ptr<SoftImage> SoftImage::from(SDL_Surface* surface, bool nearest) {
    std::unique_ptr<SoftImage> direct(new SoftImage);
    direct->pixels_.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h));
    if (premultiplyDirectly(surface, direct->pixels_.data())) {
        direct->w_ = surface->w, direct->h_ = surface->h;
        return direct->makeViews(nearest) ? std::move(direct) : nullptr;
    }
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
