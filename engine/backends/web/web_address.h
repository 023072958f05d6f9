// The address a browser tab opens for one of the game's links: web addresses as they are,
// the phone store's app links as the store's web pages, and nothing for any other kind (a
// script, a file, a data link), which a page must never open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::web {

inline std::optional<std::string> webAddressFor(std::string_view link) {
    constexpr std::string_view kStoreLinks[][2] = {
        {"market://details?", "https://play.google.com/store/apps/details?"},
        {"market://search?", "https://play.google.com/store/search?"},
    };
    for (const auto& [from, to] : kStoreLinks)
        if (link.starts_with(from)) return std::string(to) + std::string(link.substr(from.size()));
    for (std::string_view web : {"https://", "http://"})
        if (link.starts_with(web) && link.size() > web.size()) return std::string(link);
    return std::nullopt;
}

}  // namespace eng::web
