// The address a browser tab opens for one of the game's links: web addresses as they are,
// the phone store's app links as the store's web pages, and nothing for any other kind (a
// script, a file, a data link), which a page must never open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/backends/link_address.h"

namespace eng::web {

inline std::optional<std::string> webAddressFor(std::string_view link) {
    if (auto page = links::storeWebPage(link)) return page;
    if (links::isWebAddress(link)) return std::string(link);
    return std::nullopt;
}

}  // namespace eng::web
