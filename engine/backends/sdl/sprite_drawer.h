// Draws a frame's pictures on the CPU, sampling, blending and writing each pixel in one pass:
// pixman composites every picture through its bilinear affine transform (with its SIMD code)
// straight into a kept frame of premultiplied pixels in the window's layout, or into pixels
// of the same layout outside it (the window's own, so that showing the frame copies nothing).
// The area to draw
// is cut into row bands that a small pool of threads draws at once; a band is drawn exactly
// as it would be in a whole frame, so the bands' seams and the kept frame's redrawn areas
// never show. Nothing is allocated per frame once the frame has its size.
#pragma once

#include <pixman.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backends/sdl/band_pool.h"
#include "engine/backends/sdl/draw_item.h"
#include "engine/backends/sdl/soft_image.h"

namespace eng::sdl {

class SpriteDrawer {
public:
    // `threads`: helpers besides the caller (at most kMostWorkers - 1).
    explicit SpriteDrawer(int threads);
    ~SpriteDrawer();
    SpriteDrawer(const SpriteDrawer&) = delete;
    SpriteDrawer& operator=(const SpriteDrawer&) = delete;

    // A new size starts a black frame.
    void resize(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    // Called once a frame before its areas are drawn: finds, for pictures shown stretched to
    // a size they were shown at in an earlier frame, a copy made at that size, so that they are
    // copied rather than sampled again (the same pixels either way).
    void prepare(const std::vector<DrawItem>& items);
    // Where a frame is drawn: the drawer's own kept frame, or the pixels set by setOutside.
    enum class Into { Kept, Outside };
    // Pixels outside the drawer of the frame's size and layout, in rows of `stride` pixels
    // (null: none). Setting the same ones again costs nothing.
    void setOutside(std::uint32_t* pixels, int stride);
    // Clears `area` to black and draws into it, in order, every item before `firstOver` that
    // reaches it, darkens it by `fade` (0–255), then draws the items from `firstOver` on (what
    // is painted over the game, never darkened).
    void draw(const std::vector<DrawItem>& items, PixelBox area, int fade, size_t firstOver, Into into = Into::Kept);
    // The kept frame: rows of `width()` pixels in kFrameLayout (the high byte is unused).
    const std::uint32_t* pixels() const { return pixels_.data(); }
    int pitch() const { return w_ * 4; }
    // Copies `area` of the kept frame to the outside pixels, darkened by `fade` (0–255) exactly
    // as a fade drawn into the frame darkens it: a fade over a still game is put on the kept
    // frame on its way out instead of drawing it all again.
    void copyOut(PixelBox area, int fade = 0);

private:
    // What one drawing thread draws with: its view of the frame, and one-pixel images whose pixel is
    // set before each use (a colour, an alpha, a colour per channel).
    struct Band {
        pixman_image_t* frame = nullptr;
        pixman_image_t* outside = nullptr;
        std::uint32_t colourPixel = 0, alphaPixel = 0, channelsPixel = 0;
        pixman_image_t* colour = nullptr;
        pixman_image_t* alpha = nullptr;
        pixman_image_t* channels = nullptr;
    };
    struct Job {
        SpriteDrawer* self;
        const std::vector<DrawItem>* items;
        PixelBox area;
        int fade;
        size_t firstOver;
        int pieces;
        Into into;
    };
    // A picture stretched to a whole-pixel size, kept while it is shown at that size.
    struct Stretched {
        std::uint64_t from = 0;  // the picture's serial
        int w = 0, h = 0;
        std::unique_ptr<SoftImage> image;
        long lastUsed = 0;
    };
    struct Asked {
        std::uint64_t from = 0;
        int w = 0, h = 0;
        long frame = -1;
    };
    struct CopyJob {
        SpriteDrawer* self;
        PixelBox area;
        int fade;
        int pieces;
    };
    static void drawPiece(void* job, int piece, int worker);
    static void copyPiece(void* job, int piece, int worker);
    int piecesFor(PixelBox area) const;
    void drawBand(int worker, const std::vector<DrawItem>& items, PixelBox clip, int fade, size_t firstOver, Into into);
    void drawSolid(Band& band, pixman_image_t* frame, const DrawItem& item, PixelBox clip);
    static void darken(Band& band, pixman_image_t* frame, PixelBox box, int fade);
    void drawItem(Band& band, pixman_image_t* frame, int worker, size_t item, const DrawItem& what, PixelBox clip);
    const SoftImage* stretchedCopy(const DrawItem& item, int w, int h);
    void releaseFrames();
    void releaseOutside();

    BandPool pool_;
    int w_ = 0, h_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::uint32_t* outside_ = nullptr;
    int outsideStride_ = 0;
    std::array<Band, kMostWorkers> bands_{};
    long frame_ = 0;
    std::vector<Stretched> stretched_;
    size_t stretchedBytes_ = 0;
    std::array<Asked, 64> asked_{};  // sizes asked for lately, to tell a kept size from a passing one
    size_t nextAsked_ = 0;
    std::vector<const SoftImage*> copies_;  // per item of this frame: its stretched copy, or null
};

}  // namespace eng::sdl
