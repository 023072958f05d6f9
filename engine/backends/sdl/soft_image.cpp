#include "engine/backends/sdl/soft_image.h"

#include <atomic>
#include <cstddef>

namespace eng::sdl {

namespace {

std::atomic<std::uint64_t> gSerials{0};

// Premultiplied pixels in the window's layout straight from the byte orders decoded pictures
// and rendered text with alpha come in (red, green, blue, alpha; 32-bit ARGB), in one pass:
// the same pixels as SDL's conversion and then its premultiplying (channel × alpha / 255,
// rounded down), in a fraction of their time. False for any other layout, or a colour key.
bool premultiplyDirectly(SDL_Surface* s, std::uint32_t* out) {
    const Uint32 format = s->format->format;
    const bool rgba = format == SDL_PIXELFORMAT_RGBA32, argb = SDL_BYTEORDER == SDL_LIL_ENDIAN && format == SDL_PIXELFORMAT_ARGB8888;
    if ((!rgba && !argb) || SDL_HasColorKey(s) || SDL_LockSurface(s) != 0) return false;
    const auto times = [](std::uint32_t c, std::uint32_t a) { return c * a / 255; };
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        std::uint32_t* to = out + static_cast<size_t>(y) * static_cast<size_t>(s->w);
        const int r = argb ? 2 : 0, b = argb ? 0 : 2;
        // Most pixels are wholly clear or wholly opaque: they take no multiplying.
        for (int x = 0; x < s->w; ++x, row += 4) {
            const std::uint32_t a = row[3];
            if (a == 0) to[x] = 0;
            else if (a == 255) to[x] = packPixel(255, row[r], row[1], row[b]);
            else to[x] = packPixel(a, times(row[r], a), times(row[1], a), times(row[b], a));
        }
    }
    SDL_UnlockSurface(s);
    return true;
}

// Pictures without alpha (photographs, backgrounds) are premultiplied as they are: their bytes
// are only moved into place, many times faster than SDL's general conversion. A colour key
// (an RGB picture with one clear colour) makes pixels clear: SDL's conversion takes those.
bool copyOpaque(SDL_Surface* surface, std::uint32_t* out) {
    const Uint32 format = surface->format->format;
    if ((format != SDL_PIXELFORMAT_RGB24 && format != SDL_PIXELFORMAT_BGR24) || SDL_MUSTLOCK(surface) ||
        SDL_HasColorKey(surface))
        return false;
    // The red byte comes first in RGB24, last in BGR24.
    const int r = format == SDL_PIXELFORMAT_RGB24 ? 0 : 2, b = 2 - r;
    for (int y = 0; y < surface->h; ++y) {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x, p += 3)
            *out++ = packPixel(255, p[r], p[1], p[b]);
    }
    return true;
}

bool premultiply(SDL_Surface* surface, std::uint32_t* out) {
    SDL_Surface* laid = SDL_ConvertSurfaceFormat(surface, kPictureSdlLayout, 0);
    if (!laid) return false;
    const int ok = SDL_PremultiplyAlpha(laid->w, laid->h, kPictureSdlLayout, laid->pixels, laid->pitch, kPictureSdlLayout,
                                        out, laid->w * 4);
    SDL_FreeSurface(laid);
    return ok == 0;
}

}  // namespace

SoftImage::SoftImage() : serial_(++gSerials) {}

std::unique_ptr<SoftImage> SoftImage::from(SDL_Surface* surface, bool nearest) {
    std::unique_ptr<SoftImage> image(new SoftImage);
    const int w = surface->w, h = surface->h;
    image->pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::uint32_t* out = image->pixels_.data();
    if (!premultiplyDirectly(surface, out) && !copyOpaque(surface, out) && !premultiply(surface, out)) return nullptr;
    image->w_ = w, image->h_ = h;
    return image->makeViews(nearest) ? std::move(image) : nullptr;
}

std::unique_ptr<SoftImage> SoftImage::stretched(const SoftImage& from, const pixman_transform_t& toFrom, PixelBox part) {
    std::unique_ptr<SoftImage> image(new SoftImage);
    const int w = part.x1 - part.x0, h = part.y1 - part.y0;
    image->w_ = w, image->h_ = h;
    image->pixels_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    if (!image->makeViews(false)) return nullptr;
    pixman_image_t* source = from.view(0);
    pixman_image_set_transform(source, &toFrom);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, image->view(0), part.x0, part.y0, 0, 0, 0, 0, w, h);
    return image;
}

bool SoftImage::makeViews(bool nearest) {
    for (auto& view : views_) {
        view = pixman_image_create_bits(kPictureLayout, w_, h_, pixels_.data(), w_ * 4);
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
