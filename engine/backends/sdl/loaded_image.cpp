/*
 * Turns an SDL surface into a LoadedImage, held either as a renderer texture or as a SoftImage for
 * the sprite drawer. Both ways go through ofPart, which picks the box to keep, makes a surface of
 * just that box, passes it to the builder and records the whole size beside the part. make picks
 * the way by asking drawsInSoftware, while makeSoft needs no renderer. The caller's surface is
 * only read and stays the caller's to free.
 */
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

namespace {

// The image of `surface`'s part to keep, made by `build` from a surface of that part, with the
// whole picture's size.
template <class Build>
std::unique_ptr<LoadedImage> ofPart(SDL_Surface* surface, bool opaque, LoadedImage::Keep keep, Build build) {
    const PixelBox whole{0, 0, surface->w, surface->h};
    const PixelBox part = keep == LoadedImage::Keep::NotClear && !opaque ? notClearPart(surface) : whole;
    // When all is kept the surface itself is passed on, so the free below must first check that
    // `from` is a separate one.
    SDL_Surface* from = part == whole ? surface : partOf(surface, part);
    if (!from) return nullptr;
    auto image = std::make_unique<LoadedImage>();
    image->w = surface->w, image->h = surface->h, image->opaque = opaque;
    if (part != whole) image->part = part;
    const bool made = build(*image, from);
    if (from != surface) SDL_FreeSurface(from);
    return made ? std::move(image) : nullptr;
}

// Whether a pixel of `row` at `x` is not wholly clear, for 32-bit pixels with alpha under `mask`.
bool seen(const Uint32* row, int x, Uint32 mask) { return (row[x] & mask) != 0; }

}  // namespace

// Defined here, where SoftImage is a complete type: the unique_ptr member needs that to delete it.
LoadedImage::LoadedImage() = default;

LoadedImage::~LoadedImage() {
    if (texture) SDL_DestroyTexture(texture);
}

PixelBox notClearPart(SDL_Surface* surface) {
    const PixelBox whole{0, 0, surface->w, surface->h};
    const SDL_PixelFormat* f = surface->format;
    // The scan below reads each pixel as one 32-bit word and tests it against the alpha mask.
    // Formats where that would not tell clear pixels apart are kept whole.
    if (f->BytesPerPixel != 4 || f->Amask == 0 || f->palette || SDL_MUSTLOCK(surface) || SDL_HasColorKey(surface) ||
        surface->pitch % 4 != 0)
        return whole;
    PixelBox seenBox;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        int first = 0, last = surface->w - 1;
        while (first < surface->w && !seen(row, first, f->Amask)) ++first;
        // Past this check the row has a pixel that is seen, so the scan from the right stops there
        // at the latest and needs no bound.
        if (first == surface->w) continue;
        while (!seen(row, last, f->Amask)) --last;
        seenBox = seenBox.join({first, y, last + 1, y + 1});
    }
    // A wholly clear picture keeps its top left pixel, because an empty part would be taken by
    // kept() as the whole picture.
    if (seenBox.empty()) return {0, 0, std::min(1, whole.x1), std::min(1, whole.y1)};
    // In a 10 by 10 picture with only pixel (0, 4) seen, the box [0, 1) × [4, 5) widens to [-1, 2)
    // × [3, 6), and meeting the whole cuts it to [0, 2) × [3, 6).
    return PixelBox{seenBox.x0 - 1, seenBox.y0 - 1, seenBox.x1 + 1, seenBox.y1 + 1}.meet(whole);
}

SDL_Surface* partOf(SDL_Surface* surface, PixelBox part) {
    const SDL_PixelFormat* f = surface->format;
    // With a pitch of 64 and 4 bytes a pixel, a part beginning at (3, 2) starts 2 * 64 + 3 * 4 =
    // 140 bytes in. The new surface keeps the whole picture's pitch, so its rows step over the
    // pixels left out.
    auto* first = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(part.y0) * surface->pitch +
                  static_cast<std::ptrdiff_t>(part.x0) * f->BytesPerPixel;
    return SDL_CreateRGBSurfaceWithFormatFrom(first, part.x1 - part.x0, part.y1 - part.y0, f->BitsPerPixel, surface->pitch,
                                              f->format);
}

bool opaqueSurface(SDL_Surface* surface) {
    Uint32 key = 0;
    // SDL_GetColorKey fails, giving a non-zero result, when the surface has no colour key, which
    // is the case wanted here.
    return surface->format->Amask == 0 && !surface->format->palette && SDL_GetColorKey(surface, &key) != 0;
}

bool drawsInSoftware(SDL_Renderer* renderer) {
#if ENGINE_SOFT_DRAWING
    SDL_RendererInfo info{};
    // The renderer is known by its name; if its info cannot be read, the answer is false and the
    // picture becomes a texture.
    return SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
#else
    (void)renderer;
    return false;
#endif
}

#if ENGINE_SOFT_DRAWING
std::unique_ptr<LoadedImage> LoadedImage::makeSoft(SDL_Surface* surface, bool opaque, bool nearest, Keep keep) {
    return ofPart(surface, opaque, keep, [&](LoadedImage& image, SDL_Surface* from) {
        image.soft = SoftImage::from(from, nearest);
        return image.soft != nullptr;
    });
}
#endif

std::unique_ptr<LoadedImage> LoadedImage::make(SDL_Renderer* renderer, SDL_Surface* surface, bool opaque, bool nearest,
                                               Keep keep) {
#if ENGINE_SOFT_DRAWING
    if (drawsInSoftware(renderer)) return makeSoft(surface, opaque, nearest, keep);
#endif
    return ofPart(surface, opaque, keep, [&](LoadedImage& image, SDL_Surface* from) {
        // One pixel format for every texture: SDL's software triangles misread 24-bit ones.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_RGBA32, 0);
        if (!rgba) return false;
        image.texture = SDL_CreateTextureFromSurface(renderer, rgba);
        // The texture has its own copy of the pixels, so the converted surface goes whether or not
        // the texture was made.
        SDL_FreeSurface(rgba);
        if (!image.texture) return false;
        SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(image.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return true;
    });
}

}  // namespace eng::sdl
