#include "sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

namespace eng::sdl {

void SdlPlatform::openUrl(const std::string& url) {
    const bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (url.empty() || control) {
        std::fprintf(stderr, "warning: not opening a malformed link\n");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
        std::fprintf(stderr, "warning: could not open link %s: %s\n", url.c_str(), SDL_GetError());
}

}  // namespace eng::sdl
