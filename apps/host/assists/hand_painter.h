// Draws the helping hand over the game: a semi-transparent pointing hand at the pose of the
// move it shows, a ring where it presses, a faint copy of the tool it holds and the trail of
// the stroke so far. The hand
// is drawn from shapes at start-up; it needs no file of the pack.
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/texture_cache.h"
#include "helping_hand.h"

namespace host {

class HandPainter {
public:
    explicit HandPainter(SDL_Renderer* renderer);
    ~HandPainter();
    HandPainter(const HandPainter&) = delete;
    HandPainter& operator=(const HandPainter&) = delete;

    // Over the current output (or viewport), stretched from design space as the game is.
    // The tool's picture is read from the data folder of `pictures`.
    void draw(const assist::HelpingHand& hand, const eng::TextureCache& pictures) const;

private:
    void drawDot(float x, float y, float size, int alpha) const;
    // The hand's own copy of a tool's picture (null when it cannot be read), kept for the run.
    SDL_Texture* toolPicture(const eng::TextureCache& pictures, const std::string& file) const;

    SDL_Renderer* renderer_;
    SDL_Texture* hand_ = nullptr;
    SDL_Texture* dot_ = nullptr;
    mutable std::unordered_map<std::string, SDL_Texture*> tools_;
};

}  // namespace host
