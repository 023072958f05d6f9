#include "panel_painter.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace window {

namespace {

// Panels show a handful of texts; a count beyond this means old ones (a countdown's) pile up.
constexpr size_t kMostTexts = 64;

}  // namespace

PanelPainter::PanelPainter(SDL_Renderer* renderer, eng::sdl::FontBook& fonts) : renderer_(renderer), fonts_(fonts) {}

PanelPainter::~PanelPainter() {
    for (auto& [key, t] : texts_)
        if (t) SDL_DestroyTexture(t);
}

// The viewport: the whole output, or the game's area when the window keeps its shape.
void PanelPainter::begin() {
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    fit_ = {static_cast<float>(view.w), static_cast<float>(view.h)};
}

// A design box starts at its bottom edge and y grows upward, while window y grows downward, so the
// window's top-left corner comes from y + h.
SDL_FRect PanelPainter::toWindow(eng::Rect box) const {
    const eng::Vec2 topLeft = fit_.toWindow({box.x, box.y + box.h});
    return {std::round(topLeft.x), std::round(topLeft.y), std::round(box.w * fit_.scaleX()),
            std::round(box.h * fit_.scaleY())};
}

void PanelPainter::fill(eng::Rect box, eng::Color colour, int alpha) {
    const SDL_FRect r = toWindow(box);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, static_cast<Uint8>(std::clamp(alpha, 0, 255)));
    SDL_RenderFillRectF(renderer_, &r);
}

void PanelPainter::fillAll(eng::Color colour, int alpha) { fill({0, 0, eng::kDesignSize.w, eng::kDesignSize.h}, colour, alpha); }

SDL_Texture* PanelPainter::textTexture(const std::string& s, int pixels, eng::Color colour) {
    const std::string key = s + '\x1f' + std::to_string(pixels) + '\x1f' + std::to_string(colour.r) + ',' +
                            std::to_string(colour.g) + ',' + std::to_string(colour.b);
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    if (texts_.size() >= kMostTexts) {
        for (auto& [k, t] : texts_)
            if (t) SDL_DestroyTexture(t);
        texts_.clear();
    }
    SDL_Texture* texture = nullptr;
    if (TTF_Font* font = fonts_.font(kPanelFont, static_cast<float>(pixels))) {
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{colour.r, colour.g, colour.b, 255})) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
    }
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    texts_[key] = texture;
    return texture;
}

void PanelPainter::text(const std::string& s, eng::Vec2 centre, float size, eng::Color colour) {
    if (s.empty() || fit_.width <= 0 || fit_.height <= 0) return;
    // Rendered at the output's scale, so text stays sharp in a large window.
    const int pixels = std::max(1, static_cast<int>(std::lround(size * fit_.scaleY())));
    SDL_Texture* t = textTexture(s, pixels, colour);
    if (!t) return;
    int w = 0, h = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
    // Kept to the font's height: only the width follows the window's other axis.
    const float width = static_cast<float>(w) * fit_.scaleX() / fit_.scaleY();
    const eng::Vec2 c = fit_.toWindow(centre);
    const SDL_FRect dst{std::round(c.x - width / 2), std::round(c.y - static_cast<float>(h) / 2), std::round(width),
                        static_cast<float>(h)};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

}  // namespace window
