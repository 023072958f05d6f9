/*
 * Asks the X server itself for a window's width and height.
 */
#include "real_size.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace test {

SDL_Point realSize(SDL_Window* w) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return {-1, -1};
    XWindowAttributes a{};
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return {-1, -1};
    return {a.width, a.height};
}

}  // namespace test
