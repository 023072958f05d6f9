// The paused game, shown: when the window loses focus the frame is dimmed under a big,
// wordless "play" mark, and the first touch (once the window has focus again) resumes it and
// goes no further.
#pragma once

#include <SDL.h>

namespace host {

class PauseCover {
public:
    void pause() { paused_ = true; }
    bool paused() const { return paused_; }
    // A press: true when it resumed the game (the press, its moves and its release are the
    // cover's, not the game's).
    bool down() {
        swallowing_ = paused_;
        paused_ = false;
        return swallowing_;
    }
    bool swallowing() const { return swallowing_; }
    bool up() {
        const bool was = swallowing_;
        swallowing_ = false;
        return was;
    }

    // The dimmed frame and the mark, over the current output (or viewport).
    void draw(SDL_Renderer* renderer) const;

private:
    bool paused_ = false;
    bool swallowing_ = false;
};

}  // namespace host
