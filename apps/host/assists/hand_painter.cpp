/*
 * Builds two textures from formulas at construction, a hand and a soft white dot, and composes the
 * helping hand from them on each draw. A draw takes the pose for the time the hand has been shown,
 * maps its points into the viewport with ExactFit, then paints trail, tool, press glow and hand in
 * that order, so the hand lies on top. The one dot texture serves trail and glow: its colour mod
 * stays set until changed, so each use sets its tint first. Tool pictures are loaded on first need
 * and stay in tools_ until the destructor.
 */
#include "hand_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL_image.h>

#include "engine/backends/sdl/exact_fit.h"
#include "hand_pose.h"

namespace host {

namespace {

// The hand picture: pixels, its size in design points, and where its fingertip is in it.
constexpr int kHandW = 100, kHandH = 132;
// Tied to the index finger in handShape: that capsule starts at (40, 16) with radius 11, so its
// top edge is at y = 5 and this point lies just inside it.
constexpr float kFingertipX = 40, kFingertipY = 6;
constexpr int kHandAlpha = 215;  // of 255 at full pose opacity: the game shows through
constexpr int kDotSize = 32;
constexpr float kHandScale = 1.25f;  // drawn a little larger than its picture

// Signed distance to the segment a-b thickened by r: t is the nearest place on the segment,
// clamped to its ends. The ends must differ, or the division is by zero. For the index finger, the
// point (40, 3) gives t = 0, distance 13, result 2: outside.
float capsule(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// Distance to the outline of a pointing hand (negative inside): the index finger up, three
// folded fingers, the thumb across the palm.
float handShape(float x, float y) {
    // Taking the minimum joins the capsules into one shape. Where one part's edge runs deep inside
    // another the result stays well below zero, so no ink line crosses the hand there.
    float d = capsule(x, y, 40, 16, 40, 64, 11);                     // index finger
    d = std::min(d, capsule(x, y, 58, 60, 58, 72, 10));              // folded fingers
    d = std::min(d, capsule(x, y, 74, 64, 74, 76, 9));
    d = std::min(d, capsule(x, y, 86, 70, 86, 80, 8));
    d = std::min(d, capsule(x, y, 44, 88, 76, 88, 24));              // palm
    d = std::min(d, capsule(x, y, 18, 70, 34, 92, 9));               // thumb
    return std::min(d, capsule(x, y, 50, 100, 70, 112, 16));         // wrist
}

template <class F>
SDL_Texture* makeTexture(SDL_Renderer* r, int w, int h, F pixel) {
    // RGBA32 is the byte order r, g, b, a on either endianness, which is how SDL_Color lies in
    // memory; the pitch below is therefore w * 4.
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    std::vector<SDL_Color> pixels(static_cast<size_t>(w * h));
    // Half a pixel is added so that the shape is sampled at pixel centres.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = pixel(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Color handPixel(float x, float y) {
    const float d = handShape(x, y);
    // Softens the edge over one pixel: d = 0.5 gives alpha 0, d = 0 gives 128, d = -0.5 and deeper
    // gives 255.
    const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
    // The outermost three units inside the edge are ink, the rest is fill.
    const bool outline = d > -3.0f;
    const SDL_Color fill{255, 240, 226, 255}, ink{70, 52, 44, 255};
    const SDL_Color c = outline ? ink : fill;
    return {c.r, c.g, c.b, static_cast<Uint8>(std::lround(255 * coverage))};
}

SDL_Color dotPixel(float x, float y) {
    // r runs from 0 at the centre to 1 at 16 pixels out, so alpha falls evenly: 8 pixels out it is
    // 128. The corners, beyond 1, are clamped to clear.
    const float r = std::hypot(x - kDotSize / 2.0f, y - kDotSize / 2.0f) / (kDotSize / 2.0f);
    return {255, 255, 255, static_cast<Uint8>(std::lround(255 * std::clamp(1.0f - r, 0.0f, 1.0f)))};
}

}  // namespace

HandPainter::HandPainter(SDL_Renderer* renderer)
    : renderer_(renderer), hand_(makeTexture(renderer, kHandW, kHandH, handPixel)),
      dot_(makeTexture(renderer, kDotSize, kDotSize, dotPixel)) {}

// Must run while the renderer still exists, since SDL destroys a renderer's textures along with
// it.
HandPainter::~HandPainter() {
    for (auto& [file, t] : tools_)
        if (t) SDL_DestroyTexture(t);
    if (hand_) SDL_DestroyTexture(hand_);
    if (dot_) SDL_DestroyTexture(dot_);
}

void HandPainter::drawDot(float x, float y, float size, int alpha) const {
    // Clamped before the cast, as a Uint8 would wrap 256 round to 0.
    SDL_SetTextureAlphaMod(dot_, static_cast<Uint8>(std::clamp(alpha, 0, 255)));
    const SDL_FRect dst{x - size / 2, y - size / 2, size, size};
    SDL_RenderCopyF(renderer_, dot_, nullptr, &dst);
}

SDL_Texture* HandPainter::toolPicture(const eng::TextureCache& pictures, const std::string& file) const {
    // A stored null is returned too, so a picture that cannot be read costs one attempt and not
    // one per frame.
    if (auto it = tools_.find(file); it != tools_.end()) return it->second;
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = IMG_Load(pictures.path(file).c_str())) {
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    }
    return tools_[file] = t;
}

void HandPainter::draw(const assist::HelpingHand& hand, const eng::TextureCache& pictures) const {
    if (!hand.shown() || !hand_ || !dot_) return;
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    const eng::sdl::ExactFit fit{static_cast<float>(view.w), static_cast<float>(view.h)};
    const assist::Move& move = hand.move();
    const assist::HandPose pose = assist::handPose(move, hand.shownFor());
    const float sx = fit.scaleX(), sy = fit.scaleY();
    // The stroke so far, every few points.
    SDL_SetTextureColorMod(dot_, 255, 214, 90);
    for (int i = 0; i < pose.trail; i += 2) {
        const eng::Vec2 p = fit.toWindow(assist::handPoint(move, i));
        // Both sides of the dot use the horizontal scale, so it stays round when the view is
        // stretched unevenly.
        drawDot(p.x, p.y, 22 * sx, static_cast<int>(180 * pose.opacity));
    }
    const eng::Vec2 tip = fit.toWindow(pose.at);
    // The tool in the hand, faint, while it presses or strokes.
    if (pose.pressing && move.kind == assist::Move::Kind::Stroke)
        if (SDL_Texture* t = toolPicture(pictures, move.target)) {
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            const float tw = static_cast<float>(w) * sx, th = static_cast<float>(h) * sy;
            const SDL_FRect at{tip.x - tw / 2, tip.y - th / 2, tw, th};
            SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(120 * pose.opacity)));
            SDL_RenderCopyF(renderer_, t, nullptr, &at);
        }
    if (pose.pressing) {
        SDL_SetTextureColorMod(dot_, 255, 220, 120);
        drawDot(tip.x, tip.y, 56 * sx, static_cast<int>(150 * pose.opacity));
    }
    // The hand shrinks while pressing, from 1.25 to 1.125 of its picture.
    const float scale = (pose.pressing ? 0.9f : 1.0f) * kHandScale;
    // The fingertip offset takes the same scale as the size, so the tip stays on its point while
    // the hand shrinks. At rest with sx = 1 the picture is 125 wide and starts 50 left of the tip.
    const SDL_FRect dst{tip.x - kFingertipX * scale * sx, tip.y - kFingertipY * scale * sy, kHandW * scale * sx, kHandH * scale * sy};
    SDL_SetTextureAlphaMod(hand_, static_cast<Uint8>(std::lround(kHandAlpha * pose.opacity)));
    SDL_RenderCopyF(renderer_, hand_, nullptr, &dst);
}

}  // namespace host
