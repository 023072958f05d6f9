// A picture as the bytes of a PNG file, in memory: what a photo shelf keeps.
#pragma once

#include <SDL.h>

#include <string>

namespace host {

// "" (with SDL's error set) when it cannot be encoded.
std::string pngBytes(SDL_Surface& picture);

}  // namespace host
