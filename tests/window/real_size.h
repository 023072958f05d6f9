// The size of a window as the display has it, not as SDL believes it (X11 only).
#pragma once

#include <SDL.h>

namespace test {

// {-1, -1} when the window is not on X11.
SDL_Point realSize(SDL_Window* w);

}  // namespace test
