// One picture of a frame as the drawers see it: which pixels of the window it lands on and
// how it is coloured. The frame is a list of these in draw order; two frames' lists tell
// what changed between them.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "pixel_box.h"

namespace eng::sdl {

struct LoadedImage;

struct DrawItem {
    const void* who = nullptr;  // the node (an emitter for each of its particles)
    const LoadedImage* image = nullptr;
    // Picture pixel (u, v), v down, to window pixel.
    Affine toWindow;
    PixelBox box;  // every window pixel it may change
    Color tint;
    std::uint8_t alpha = 255;
    // Not turned and stretched to whole pixels: the picture's edge pixels reach its edges
    // (clamped, not blended with what lies outside).
    bool onPixels = false;
    // White contents (text, particles): drawn in the tint through the picture's alpha.
    bool colourOnly = false;
    std::uint32_t extra = 0;  // a label's text revision, the frame for particles, a painted picture's serial
    // No picture: its box filled with the tint at `alpha` (what the window paints over the game).
    bool solid = false;
    // Upright on whole pixels: the window pixels the whole picture spans, its clear parts that
    // were not kept included (empty: `box`, which is then the same).
    PixelBox edges;

    PixelBox pictureEdges() const { return edges.empty() ? box : edges; }

    bool looksLike(const DrawItem& o) const {
        const Affine &m = toWindow, &n = o.toWindow;
        return image == o.image && box == o.box && edges == o.edges && tint == o.tint && alpha == o.alpha && onPixels == o.onPixels &&
               colourOnly == o.colourOnly && extra == o.extra && solid == o.solid && m.a == n.a && m.b == n.b && m.c == n.c &&
               m.d == n.d && m.tx == n.tx && m.ty == n.ty;
    }
};

}  // namespace eng::sdl
