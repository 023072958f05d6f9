/*
 * Passes photos by name between the host and the browser's album, answering with short texts to
 * show; empty bytes from the album count as unreadable.
 */
#include "browser_shelf.h"

namespace web {

// The first callback captures `this`, so the shelf must stay at one address while the album can
// call it.
BrowserShelf::BrowserShelf(std::function<void()> ready)
    : photos_([this](const std::string& name, const std::string& why) { tell(name, why); },
              [ready = std::move(ready)](const std::string&) { ready(); }) {}

std::string BrowserShelf::keep(const std::string& name, const std::string& png) {
    photos_.keep(name, png);
    return name;
}

std::string BrowserShelf::offer(const std::string& name) {
    const std::string png = photos_.read(name);
    if (png.empty()) return "This photo cannot be read";
    eng::web::offerDownload(name, "image/png", png);
    return "Saved to your downloads";
}

// canShare() picks the wording: false gives the same text as offer().
std::string BrowserShelf::share(const std::string& name) {
    const std::string png = photos_.read(name);
    if (png.empty()) return "This photo cannot be read";
    eng::web::shareFile(name, "image/png", png);
    return canShare() ? "Shared" : "Saved to your downloads";
}

}  // namespace web
