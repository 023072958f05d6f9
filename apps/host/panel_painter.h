// Draws the platform's own panels (house ads, the video card, the parental gate) over the
// game: filled boxes and centred text in design-space points, stretched to the output as the
// game is. Painted with the renderer, or listed as paint over the game for the scene drawer
// to draw into its frame (where only what changed is drawn again).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/geometry.h"
#include "engine/backends/sdl/exact_fit.h"
#include "engine/backends/sdl/loaded_image.h"
#include "engine/backends/sdl/over_paint.h"
#include "engine/backends/sdl/sdl_fonts.h"

namespace host {

// The font of the panels: a system font name, found through the data folder's font map or
// the fallback font.
inline constexpr const char* kPanelFont = "Arial";

class PanelPainter {
public:
    PanelPainter(SDL_Renderer* renderer, eng::sdl::FontBook& fonts);
    ~PanelPainter();
    PanelPainter(const PanelPainter&) = delete;
    PanelPainter& operator=(const PanelPainter&) = delete;

    // Where the paint goes from now on: into `over` (which must outlive that use), or with
    // null straight to the renderer.
    void paintInto(eng::sdl::OverPaint* over) { over_ = over; }
    // Takes the output's size; called before each frame's panels.
    void begin();
    void fill(eng::Rect box, eng::Color colour, int alpha = 255);
    void fillAll(eng::Color colour, int alpha = 255);
    // Text of `size` points centred on `centre`.
    void text(const std::string& s, eng::Vec2 centre, float size, eng::Color colour);
    // A picture of window pixels shown at `box` of the output; `serial` changes whenever its
    // pixels do (the last one shown is kept, ready for the next frame).
    void picture(SDL_Surface* pixels, eng::sdl::PixelBox box, std::uint32_t serial);
    // A box of design-space points as pixels of the output (after begin()).
    eng::sdl::PixelBox pixelBox(eng::Rect box) const;

private:
    // A text rendered once, shown through a texture or as a picture of the frame.
    struct Text {
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        std::unique_ptr<eng::sdl::LoadedImage> image;
        std::uint32_t serial = 0;
    };

    SDL_FRect toWindow(eng::Rect box) const;
    Text* rendered(const std::string& s, int pixels, eng::Color colour);
    void forgetTexts();

    SDL_Renderer* renderer_;
    eng::sdl::FontBook& fonts_;
    eng::sdl::ExactFit fit_;
    eng::sdl::OverPaint* over_ = nullptr;
    std::unordered_map<std::string, Text> texts_;
    // The last picture shown, by its serial, as a texture or as a picture of the frame.
    std::uint32_t pictureSerial_ = 0;
    SDL_Texture* pictureTexture_ = nullptr;
    std::unique_ptr<eng::sdl::LoadedImage> pictureImage_;
    std::uint32_t nextSerial_ = 0;
};

}  // namespace host
