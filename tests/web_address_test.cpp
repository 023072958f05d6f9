// Which address a browser tab opens for each kind of link the game hands its platform.
#include <gtest/gtest.h>

#include "engine/backends/web/web_address.h"

namespace {

// One link and the exact address expected for it.
struct Case {
    const char* link;
    const char* address;  // null: not opened
};

TEST(WebAddress, OpensWebPagesAndStorePagesAndNothingElse) {
    // A market link for details or search keeps its query and moves to the store's web pages,
    // details under store/apps and search directly under store; another market host is refused. So
    // are a web scheme with nothing after it and a link with a leading space, which is not
    // trimmed.
    const Case cases[] = {
        {"https://play.google.com/store/apps/developer?id=Furbish+Studio", "https://play.google.com/store/apps/developer?id=Furbish+Studio"},
        {"http://play.google.com/store/apps/details?id=a.b", "http://play.google.com/store/apps/details?id=a.b"},
        {"market://details?id=com.furbishstudio.furbish", "https://play.google.com/store/apps/details?id=com.furbishstudio.furbish"},
        {"market://search?q=pub:Furbish", "https://play.google.com/store/search?q=pub:Furbish"},
        {"market://other?id=x", nullptr},
        {"javascript:alert(1)", nullptr},
        {"data:text/html,hi", nullptr},
        {"file:///etc/passwd", nullptr},
        {"intent://x#Intent;end", nullptr},
        {"https://", nullptr},
        {"", nullptr},
        {" https://example.org", nullptr},
    };
    for (const Case& c : cases) {
        const auto got = eng::web::webAddressFor(c.link);
        if (!c.address) {
            EXPECT_FALSE(got.has_value()) << c.link;
            continue;
        }
        // Stops the test here, since the next line dereferences the result.
        ASSERT_TRUE(got.has_value()) << c.link;
        EXPECT_EQ(*got, c.address) << c.link;
    }
}

}  // namespace
