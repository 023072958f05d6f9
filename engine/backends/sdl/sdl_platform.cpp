/*
 * Screens a link, chooses the address the desktop gets for it and passes that to the opener. A
 * refused link or a failed opening ends in a warning; the caller gets no result.
 */
#include "engine/backends/sdl/sdl_platform.h"

#include <algorithm>
#include <optional>

#include "engine/backends/link_address.h"
#include "engine/warnings.h"

namespace eng::sdl {

namespace {

// The address to hand the desktop for `link`; nothing for a link it must not open.
std::optional<std::string> desktopAddressFor(const std::string& link, LinkOpener& opener) {
    if (auto page = links::storeWebPage(link)) return opener.handles(links::kStoreScheme) ? link : *page;
    if (links::isWebAddress(link)) return link;
    return std::nullopt;
}

}  // namespace

void SdlPlatform::openUrl(const std::string& url) {
    // Taken as unsigned, because UTF-8 bytes from 0x80 up could otherwise be negative and count as
    // control characters.
    const bool control = std::any_of(url.begin(), url.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (url.empty() || control) {
        // The link is left out here, so its control characters stay out of the warning.
        warn("not opening a malformed link");
        return;
    }
    const auto address = desktopAddressFor(url, opener_);
    if (!address) {
        warn("not opening a link that is neither a web page nor the store's: " + url);
        return;
    }
    if (std::string error; !opener_.open(*address, error)) warn("could not open link " + *address + ": " + error);
}

}  // namespace eng::sdl
