// What the window paints over the game in a frame (the platform's panels, the "not saving"
// note): filled boxes and pictures in window pixels, in order. The scene drawer draws them
// into its frame after the game and its fade, as items of the frame like the game's own, so
// that under a panel only what changed is drawn again and sent to the display.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/backends/sdl/draw_item.h"
#include "engine/geometry.h"

namespace eng::sdl {

struct LoadedImage;

class OverPaint {
public:
    struct Entry {
        PixelBox box;
        Color colour;  // a fill's colour; pictures are shown as they are
        std::uint8_t alpha = 255;
        const LoadedImage* image = nullptr;  // null: the box filled with the colour
        std::uint32_t serial = 0;            // tells pictures apart for good (an address may come back)
    };

    // Keeps its room: a frame's paint allocates nothing once it has been painted before.
    void clear() { entries_.clear(); }
    void fill(PixelBox box, Color colour, int alpha) {
        if (alpha > 0) entries_.push_back({box, colour, static_cast<std::uint8_t>(alpha > 255 ? 255 : alpha)});
    }
    // `image` shown over `box` (stretched to it when the sizes differ).
    void picture(const LoadedImage* image, PixelBox box, std::uint32_t serial) {
        if (image) entries_.push_back({box, kWhite, 255, image, serial});
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace eng::sdl
