// Draws the helping hand over the game: a semi-transparent pointing hand at the pose of the
// move it shows, a ring where it presses, a faint copy of the tool it holds and the trail of
// the stroke so far. The hand
// is drawn from shapes at start-up; it needs no file of the pack.
#pragma once

#include <SDL.h>

#include "engine/texture_cache.h"
#include "helping_hand.h"

namespace window {

class HandPainter {
public:
    explicit HandPainter(SDL_Renderer* renderer);
    ~HandPainter();
    HandPainter(const HandPainter&) = delete;
    HandPainter& operator=(const HandPainter&) = delete;

    // Over the current output (or viewport), stretched from design space as the game is.
    // The tool's picture comes from `pictures`.
    void draw(const assist::HelpingHand& hand, eng::TextureCache& pictures) const;

private:
    void drawDot(float x, float y, float size, int alpha) const;

    SDL_Renderer* renderer_;
    SDL_Texture* hand_ = nullptr;
    SDL_Texture* dot_ = nullptr;
};

}  // namespace window
