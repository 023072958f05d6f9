/*
 * Turns command strings into opened store links and ad plug-in calls. privateMessage first reports
 * the command to the observer, if one is set, then compares it with the known names and returns at
 * the first match. storePage builds the web links and openLink opens them.
 */
#include "private_message.h"

#include <string>

#include "bridge/bridge_config.h"
#include "engine/engine.h"
#include "engine/platform.h"

namespace {

// The id is appended as it stands, so `base` must already end in "id=".
void openLink(std::string_view base, std::string_view id) {
    std::string url(base);
    url += id;
    eng::boundEngine().platform().openUrl(url);
}

std::string storePage(std::string_view scheme, std::string_view path) {
    std::string url(scheme);
    url += "://";
    url += bridge_config::kStoreHost;
    url += path;
    url += "?id=";
    return url;
}

// Shows `wanted` when it is loaded; otherwise asks for it again and shows the other one.
void showWithFallback(const std::string& wanted, const std::string& other) {
    eng::AdPlugin& ads = eng::boundEngine().ads();
    if (ads.isLoaded(wanted)) {
        ads.show(wanted);
        return;
    }
    // This request serves a later command: "showSlot3" without "gameover" loaded asks for it, then
    // shows "home" now.
    ads.cache(wanted);
    ads.show(other);
}

// Holds the one observer that setCommandObserver writes and privateMessage reads; it stays empty
// until set, hence the test before the call.
std::function<void(std::string_view)>& commandObserver() {
    static std::function<void(std::string_view)> observer;
    return observer;
}

}  // namespace

void setCommandObserver(std::function<void(std::string_view)> observer) { commandObserver() = std::move(observer); }

void privateMessage(std::string_view command) {
    using namespace bridge_config;
    if (commandObserver()) commandObserver()(command);
    if (command == "rateUs") return openLink("market://details?id=", kAppStoreId);
    if (command == "moreGames") return openLink(storePage("https", "/store/apps/developer"), kDeveloperId);
    // Command numbers start at 1: "icon1" opens entry 0 and "icon4" entry 3, while "icon5" matches
    // nothing.
    for (size_t n = 0; n < kPromotedAppIds.size(); ++n) {
        if (command == "icon" + std::to_string(n + 1))
            return openLink(storePage("http", "/store/apps/details"), kPromotedAppIds[n]);
    }
    if (command == "cacheSlot2") return eng::boundEngine().ads().cache("home");
    if (command == "cacheSlot3") return eng::boundEngine().ads().cache("gameover");
    if (command == "showSlot2") return showWithFallback("home", "gameover");
    if (command == "showSlot3") return showWithFallback("gameover", "home");
}
