#include "engine/backends/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>

#include "engine/warnings.h"

namespace eng::sdl {

void SdlPlatform::openUrl(const std::string& url) {
    const bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (url.empty() || control) {
        warn("not opening a malformed link");
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) warn("could not open link " + url + ": " + SDL_GetError());
}

}  // namespace eng::sdl
