// Draws the platform's own panels (house ads, the video card, the parental gate) over the
// game: filled boxes and centred text in design-space points, stretched to the output as the
// game is.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/backends/sdl/exact_fit.h"
#include "engine/backends/sdl/sdl_fonts.h"

namespace window {

// The font of the panels: a system font name, found through the data folder's font map or
// the fallback font.
inline constexpr const char* kPanelFont = "Arial";

class PanelPainter {
public:
    PanelPainter(SDL_Renderer* renderer, eng::sdl::FontBook& fonts);
    ~PanelPainter();
    PanelPainter(const PanelPainter&) = delete;
    PanelPainter& operator=(const PanelPainter&) = delete;

    // Takes the output's size; called before each frame's panels.
    void begin();
    void fill(eng::Rect box, eng::Color colour, int alpha = 255);
    void fillAll(eng::Color colour, int alpha = 255);
    // Text of `size` points centred on `centre`.
    void text(const std::string& s, eng::Vec2 centre, float size, eng::Color colour);

private:
    SDL_FRect toWindow(eng::Rect box) const;
    SDL_Texture* textTexture(const std::string& s, int pixels, eng::Color colour);

    SDL_Renderer* renderer_;
    eng::sdl::FontBook& fonts_;
    eng::sdl::ExactFit fit_;
    std::unordered_map<std::string, SDL_Texture*> texts_;
};

}  // namespace window
