// Deployment values of the command bridge: store ids and the store's web host. These are
// placeholders; a release build replaces them with the publisher's own.
#pragma once

#include <array>
#include <string_view>

namespace bridge_config {

inline constexpr std::string_view kAppStoreId = "com.furbishstudio.furbish";
inline constexpr std::string_view kDeveloperId = "Furbish+Studio";
inline constexpr std::array<std::string_view, 4> kPromotedAppIds = {
    "com.furbishstudio.puppyspa", "com.furbishstudio.kittencafe", "com.furbishstudio.ponyparade",
    "com.furbishstudio.bunnybakery"};
inline constexpr std::string_view kStoreHost = "play.google.com";

}  // namespace bridge_config
