// The "turn me" sign: on a view taller than wide the game is held, and over it a dimmed
// view shows a phone, wordless, turning from upright onto its side, again and again, until
// the device is turned.
#pragma once

#include <SDL.h>

namespace host {

class TurnSign {
public:
    static constexpr double kCycleSeconds = 2.4;  // upright, turning, on its side, back

    void advance(double dt) { time_ += dt; }
    void restart() { time_ = 0; }
    // The phone's turn now, in degrees: 0 upright, 90 on its side.
    double turn() const;
    // Over the whole output.
    void draw(SDL_Renderer* renderer) const;

private:
    double time_ = 0;
};

}  // namespace host
