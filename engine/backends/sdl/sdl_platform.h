// Links opened by the desktop's own handler (SDL_OpenURL), never through a shell.
#pragma once

#include "engine/platform.h"

namespace eng::sdl {

class SdlPlatform : public Platform {
public:
    void openUrl(const std::string& url) override;
};

}  // namespace eng::sdl
