// Which address the window hands the desktop for each kind of link the game gives its
// platform, with and without a handler of the store's links on the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/link_opener.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/warnings.h"

namespace {

// Records what it was given; has a handler for the store's scheme if told so.
struct KeptOpener : eng::sdl::LinkOpener {
    bool storeHandled = false;
    bool fails = false;
    // Every call is kept in order, so a test comparing the whole list also catches a link opened
    // twice or a scheme asked for needlessly.
    std::vector<std::string> asked, opened;
    bool handles(std::string_view scheme) override {
        asked.emplace_back(scheme);
        // Both conditions count: with storeHandled set, a question about "https" is still answered
        // no.
        return storeHandled && scheme == "market";
    }
    bool open(const std::string& url, std::string& error) override {
        // Recorded before the failure is decided, so a refused link still shows up as tried.
        opened.push_back(url);
        if (fails) error = "no method available";
        return !fails;
    }
};

struct Case {
    const char* link;
    bool storeHandled;
    const char* opened;  // null: nothing handed to the desktop, and a warning
};

TEST(DesktopLinks, StoreLinksBecomeTheStoresWebPageWhereTheSystemHasNoHandler) {
    // The store's query string is carried over unchanged into the web address. The file link is
    // refused even with storeHandled true, so a store handler does not widen what is let through.
    const Case cases[] = {
        {"market://details?id=com.furbishstudio.furbish", false, "https://play.google.com/store/apps/details?id=com.furbishstudio.furbish"},
        {"market://search?q=pub:Furbish", false, "https://play.google.com/store/search?q=pub:Furbish"},
        {"market://details?id=com.furbishstudio.furbish", true, "market://details?id=com.furbishstudio.furbish"},
        {"https://example.org/privacy", false, "https://example.org/privacy"},
        {"http://example.org/", true, "http://example.org/"},
        {"market://other?id=x", false, nullptr},
        {"javascript:alert(1)", false, nullptr},
        {"file:///etc/passwd", true, nullptr},
        {"https://", false, nullptr},
        {"https://example.org/\nsecond", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // A new opener and platform for each case, so one link's records cannot count towards the
        // next.
        KeptOpener opener;
        opener.storeHandled = c.storeHandled;
        eng::sdl::SdlPlatform platform(opener);
        const eng::WarningCapture warnings;
        platform.openUrl(c.link);
        EXPECT_EQ(opener.opened, c.opened ? std::vector<std::string>{c.opened} : std::vector<std::string>{});
        EXPECT_EQ(warnings.lines().size(), c.opened ? 0u : 1u);
        const bool storeLink = std::string_view(c.link).starts_with("market://") && c.opened;
        EXPECT_EQ(opener.asked, storeLink ? std::vector<std::string>{"market"} : std::vector<std::string>{})
            << "the system is asked for a handler of store links only";
    }
}

TEST(DesktopLinks, ALinkTheDesktopCannotOpenIsAWarningNamingWhatWasTried) {
    KeptOpener opener;
    // storeHandled stays false, so the link is first turned into its web page. The warning must
    // therefore name that https address, followed by the opener's own error text.
    opener.fails = true;
    eng::sdl::SdlPlatform platform(opener);
    const eng::WarningCapture warnings;
    platform.openUrl("market://details?id=a.b");
    EXPECT_EQ(warnings.lines(), std::vector<std::string>{
                                    "could not open link https://play.google.com/store/apps/details?id=a.b: no method available"});
}

TEST(DesktopLinks, TheDesktopHasNoHandlerForASchemeNobodyRegistered) {
    eng::sdl::DesktopOpener desktop;
    // Only the question is put to the desktop; no link is opened by this test.
    EXPECT_FALSE(desktop.handles("furbish-test-no-such-scheme"));
}

}  // namespace
