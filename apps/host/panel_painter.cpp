/*
 * Turns boxes, texts and pictures given in design-space points or output pixels into paint, either
 * straight through the renderer or as entries in an OverPaint list. begin() has to run first in a
 * frame, because the positions and font sizes depend on the scale it reads. Rendered texts and the
 * last picture are kept between frames, each with a serial that stands for its pixels.
 */
#include "panel_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Panels show a handful of texts; a count beyond this means old ones (a countdown's) pile up.
constexpr size_t kMostTexts = 64;

// Cuts off fractions, which loses nothing for boxes that were rounded before.
eng::sdl::PixelBox boxOf(const SDL_FRect& r) {
    const auto x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    return {x, y, x + static_cast<int>(r.w), y + static_cast<int>(r.h)};
}

}  // namespace

PanelPainter::PanelPainter(SDL_Renderer* renderer, eng::sdl::FontBook& fonts) : renderer_(renderer), fonts_(fonts) {}

PanelPainter::~PanelPainter() {
    forgetTexts();
    if (pictureTexture_) SDL_DestroyTexture(pictureTexture_);
}

// Holds one picture at a time and copies its pixels on first use. The caller keeps ownership of
// the surface, and changed pixels under an old serial would not be noticed.
void PanelPainter::picture(SDL_Surface* pixels, eng::sdl::PixelBox box, std::uint32_t serial) {
    if (!pixels || box.empty()) return;
    // Both forms are dropped together, so switching between the renderer and the list cannot bring
    // back an older picture.
    if (serial != pictureSerial_) {
        if (pictureTexture_) SDL_DestroyTexture(pictureTexture_);
        pictureTexture_ = nullptr;
        pictureImage_.reset();
        pictureSerial_ = serial;
    }
    if (over_) {
        if (!pictureImage_) pictureImage_ = eng::sdl::LoadedImage::make(renderer_, pixels, false);
        return over_->picture(pictureImage_.get(), box, serial);
    }
    if (!pictureTexture_) {
        pictureTexture_ = SDL_CreateTextureFromSurface(renderer_, pixels);
        if (!pictureTexture_) return;
        SDL_SetTextureBlendMode(pictureTexture_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect r{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderCopy(renderer_, pictureTexture_, nullptr, &r);
}

// Textures and surfaces are freed by hand; the images go with the map's entries.
void PanelPainter::forgetTexts() {
    for (auto& [key, t] : texts_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.surface) SDL_FreeSurface(t.surface);
    }
    texts_.clear();
}

// The viewport: the whole output, or the game's area when the window keeps its shape.
void PanelPainter::begin() {
    // Only the size is taken, since SDL draws relative to the viewport's corner.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    fit_ = {static_cast<float>(view.w), static_cast<float>(view.h)};
}

SDL_FRect PanelPainter::toWindow(eng::Rect box) const {
    // Design space counts y upwards, so the upper edge is y + h. Position and size are rounded
    // separately, which gives equal boxes equal pixel sizes wherever they stand.
    const eng::Vec2 topLeft = fit_.toWindow({box.x, box.y + box.h});
    return {std::round(topLeft.x), std::round(topLeft.y), std::round(box.w * fit_.scaleX()),
            std::round(box.h * fit_.scaleY())};
}

eng::sdl::PixelBox PanelPainter::pixelBox(eng::Rect box) const {
    const SDL_FRect r = toWindow(box);
    return {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.w), static_cast<int>(r.y + r.h)};
}

void PanelPainter::fill(eng::Rect box, eng::Color colour, int alpha) {
    const SDL_FRect r = toWindow(box);
    // Without the clamp the cast to Uint8 would wrap, turning 256 into 0.
    alpha = std::clamp(alpha, 0, 255);
    if (over_) return over_->fill(boxOf(r), colour, alpha);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, static_cast<Uint8>(alpha));
    SDL_RenderFillRectF(renderer_, &r);
}

void PanelPainter::fillAll(eng::Color colour, int alpha) { fill({0, 0, eng::kDesignSize.w, eng::kDesignSize.h}, colour, alpha); }

// Finds or makes the surface for one text, pixel size and colour. The pointer is good only until a
// later call empties the full cache, so it is used at once and not stored.
PanelPainter::Text* PanelPainter::rendered(const std::string& s, int pixels, eng::Color colour) {
    const std::string key = s + '\x1f' + std::to_string(pixels) + '\x1f' + std::to_string(colour.r) + ',' +
                            std::to_string(colour.g) + ',' + std::to_string(colour.b);
    // A text that failed to render stays in the map without a surface, so it is not tried again in
    // each frame.
    if (auto it = texts_.find(key); it != texts_.end()) return it->second.surface ? &it->second : nullptr;
    // Has to come before the new entry is made, or that entry would be cleared as well.
    if (texts_.size() >= kMostTexts) forgetTexts();
    Text& t = texts_[key];
    // The counter goes on when the cache is emptied, so a text rendered again gets a new serial.
    t.serial = ++nextSerial_;
    if (TTF_Font* font = fonts_.font(kPanelFont, static_cast<float>(pixels)))
        t.surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255});
    return t.surface ? &t : nullptr;
}

void PanelPainter::text(const std::string& s, eng::Vec2 centre, float size, eng::Color colour) {
    // An output without a size would make the division by scaleY() below a division by zero.
    if (s.empty() || fit_.width <= 0 || fit_.height <= 0) return;
    // Rendered at the output's scale, so text stays sharp in a large window.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * fit_.scaleY())));
    Text* t = rendered(s, pixels, colour);
    if (!t) return;
    const int w = t->surface->w, h = t->surface->h;
    // Kept to the font's height: only the width follows the window's other axis.
    const float width = static_cast<float>(w) * fit_.scaleX() / fit_.scaleY();
    const eng::Vec2 c = fit_.toWindow(centre);
    const SDL_FRect dst{std::round(c.x - width / 2), std::round(c.y - static_cast<float>(h) / 2), std::round(width),
                        static_cast<float>(h)};
    if (over_) {
        // Made from the surface, which is kept for this and for its size even once a texture
        // exists.
        if (!t->image) t->image = eng::sdl::LoadedImage::make(renderer_, t->surface, false);
        return over_->picture(t->image.get(), boxOf(dst), t->serial);
    }
    if (!t->texture) {
        t->texture = SDL_CreateTextureFromSurface(renderer_, t->surface);
        if (!t->texture) return;
        SDL_SetTextureBlendMode(t->texture, SDL_BLENDMODE_BLEND);
    }
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

}  // namespace host
