// The game in an SDL window, on the host: the window opened as the options ask, its events
// pumped into the host, frames paced against the wall clock (or as fast as possible
// offscreen), the store opened with the one-game lock, photos kept in the desktop's pictures
// folder, and screenshots taken on the frame clock.
#pragma once

#include <SDL.h>

#include "options.h"
#include "script_timeline.h"

namespace window {

// Runs the game until it ends, or a scripted run (`script`, empty when none) is through;
// returns the exit status.
int runGame(const Options& options, host::Timeline script);

// The game's window as the options ask for it (SDL's video set up); null when it cannot open.
SDL_Window* openGameWindow(const Options& options);

}  // namespace window
