// What the game's links are, as every backend reads them: web addresses, and the phone store's
// app links with the store's web page for each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::links {

// The scheme of the phone store's app links, as a system's handler for it is named.
inline constexpr std::string_view kStoreScheme = "market";

// The store's web page for one of its app links; nothing for any other link.
inline std::optional<std::string> storeWebPage(std::string_view link) {
    constexpr std::string_view kStorePages[][2] = {
        {"market://details?", "https://play.google.com/store/apps/details?"},
        {"market://search?", "https://play.google.com/store/search?"},
    };
    for (const auto& [from, to] : kStorePages)
        if (link.starts_with(from)) return std::string(to) + std::string(link.substr(from.size()));
    return std::nullopt;
}

// Whether `link` is a web address with something after its scheme.
inline bool isWebAddress(std::string_view link) {
    for (std::string_view web : {"https://", "http://"})
        if (link.starts_with(web) && link.size() > web.size()) return true;
    return false;
}

}  // namespace eng::links
