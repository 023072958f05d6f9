// The one touch the engine takes, from SDL's pointer events: the left mouse button or the
// first finger down. A second finger while one is down, other buttons, and the mouse events
// SDL makes up from fingers are ignored. Points come out in design coordinates.
#pragma once

#include <SDL.h>

#include "engine/geometry.h"
#include "engine/backends/sdl/exact_fit.h"

namespace eng::sdl {

class OneTouch {
public:
    enum class Phase { Down, Move, Up };
    struct Touch {
        Phase phase;
        Vec2 at;
    };

    // The touch `e` makes, if any. `view` is the window's size in the units of mouse events.
    bool read(const SDL_Event& e, const ExactFit& view, Touch& out);

private:
    bool readMouse(const SDL_Event& e, const ExactFit& view, Touch& out);
    bool readFinger(const SDL_TouchFingerEvent& f, Size design, Touch& out);

    enum class Source { None, Mouse, Finger } source_ = Source::None;
    SDL_FingerID finger_ = 0;
};

}  // namespace eng::sdl
