// Links opened on the desktop: web addresses as they are; the phone store's app links as
// they are where the system has a handler for them, and as the store's web pages where it
// has none (as a browser opens them); any other kind (a script, a file) is not opened.
#pragma once

#include "engine/backends/sdl/link_opener.h"
#include "engine/platform.h"

namespace eng::sdl {

class SdlPlatform : public Platform {
public:
    SdlPlatform() : opener_(desktop_) {}
    explicit SdlPlatform(LinkOpener& opener) : opener_(opener) {}
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    void openUrl(const std::string& url) override;

private:
    DesktopOpener desktop_;
    LinkOpener& opener_;
};

}  // namespace eng::sdl
