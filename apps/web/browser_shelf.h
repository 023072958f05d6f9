// The page's photo shelf for the host: photos in the browser's own album (IndexedDB), saved
// as a download and shared through the share sheet where the browser can share files.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/web/browser_photos.h"
#include "photo_shelf.h"

namespace web {

class BrowserShelf : public host::PhotoShelf {
public:
    // `ready` runs once the album has been read (or could not be).
    explicit BrowserShelf(std::function<void()> ready);

    std::string keep(const std::string& name, const std::string& png) override;
    std::vector<std::string> names() const override { return photos_.names(); }
    bool kept(const std::string& name) const override { return photos_.kept(name); }
    std::string read(const std::string& name) const override { return photos_.read(name); }
    std::string remove(const std::string& name) override { return photos_.remove(name); }
    std::string offer(const std::string& name) override;
    std::string share(const std::string& name) override;
    bool canShare() const override { return eng::web::canShareFiles(); }
    bool offersCopies() const override { return true; }
    std::string where() const override { return "in this browser"; }

private:
    eng::web::BrowserPhotos photos_;
};

}  // namespace web
