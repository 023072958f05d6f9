// The game in an SDL window: services on the SDL backend, the frame loop at fixed steps of
// 1/60 s against the wall clock (or as fast as possible offscreen), input as one touch at a
// time, the lifecycle notifications, the platform's panels over the game (house ads, the
// rewarded-video card, the parental gate), and scripted commands and screenshots on the
// frame clock.
#pragma once

#include <SDL.h>

#include <vector>

#include "options.h"
#include "script.h"

namespace window {

// Runs the game until it ends, or a scripted run is through; returns the exit status.
int runGame(const Options& options, const std::vector<sim::Command>& script);

// The game's window as the options ask for it (SDL's video set up); null when it cannot open.
SDL_Window* openGameWindow(const Options& options);

}  // namespace window
