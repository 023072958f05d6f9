// One picture of a frame as the drawers see it: which pixels of the window it lands on and
// how it is coloured. The frame is a list of these in draw order; two frames' lists tell
// what changed between them.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/geometry.h"

namespace eng::sdl {

struct LoadedImage;

// Whole window pixels [x0, x1) × [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelBox meet(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    PixelBox join(const PixelBox& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
    bool touches(const PixelBox& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

struct DrawItem {
    const void* who = nullptr;  // the node (an emitter for each of its particles)
    const LoadedImage* image = nullptr;
    // Picture pixel (u, v), v down, to window pixel.
    Affine toWindow;
    PixelBox box;  // every window pixel it may change
    Color tint;
    std::uint8_t alpha = 255;
    // Not turned and stretched to whole pixels: its box is exactly its edges, and the
    // picture's edge pixels reach them (clamped, not blended with what lies outside).
    bool onPixels = false;
    // White contents (text, particles): drawn in the tint through the picture's alpha.
    bool colourOnly = false;
    std::uint32_t extra = 0;  // a label's text revision, the frame for particles, a painted picture's serial
    // No picture: its box filled with the tint at `alpha` (what the window paints over the game).
    bool solid = false;

    bool looksLike(const DrawItem& o) const {
        const Affine &m = toWindow, &n = o.toWindow;
        return image == o.image && box == o.box && tint == o.tint && alpha == o.alpha && onPixels == o.onPixels &&
               colourOnly == o.colourOnly && extra == o.extra && solid == o.solid && m.a == n.a && m.b == n.b && m.c == n.c &&
               m.d == n.d && m.tx == n.tx && m.ty == n.ty;
    }
};

}  // namespace eng::sdl
