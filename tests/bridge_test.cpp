// The command bridge: links, ad placements with their fall-backs, and ignored commands.
#include <gtest/gtest.h>

#include "bridge/private_message.h"
#include "test_support.h"

namespace {

struct Bridge : ::testing::Test {
    test::Game g;
    const eng::EngineScope scope{g.runner->engine()};  // the commands come as from the game's own call-backs
    std::string run(std::string_view command) {
        g.clear();
        privateMessage(command);
        // Every event but the command itself: its kind and its fields in the order of their names.
        std::string out;
        for (const test::Event& e : g.events()) {
            if (e.ev == "command") continue;
            out += e.ev;
            for (const auto& [key, value] : e.fields)
                if (key != "t" && key != "ev") out += " " + key + "=" + value;
            out += ';';
        }
        return out;
    }
};

TEST_F(Bridge, LinkCommandsOpenTheirStorePages) {
    EXPECT_EQ(run("rateUs"), "url url=market://details?id=com.furbishstudio.furbish;");
    EXPECT_EQ(run("moreGames"),
              "url url=https://play.google.com/store/apps/developer?id=Furbish+Studio;");
    EXPECT_EQ(run("icon3"),
              "url url=http://play.google.com/store/apps/details?id=com.furbishstudio.ponyparade;");
    EXPECT_EQ(run("icon4"),
              "url url=http://play.google.com/store/apps/details?id=com.furbishstudio.bunnybakery;");
}

TEST_F(Bridge, AdCommandsCacheAndShowWithFallbacks) {
    EXPECT_EQ(run("cacheSlot2"), "ad op=cache placement=home;");
    EXPECT_EQ(run("cacheSlot3"), "ad op=cache placement=gameover;");
    EXPECT_EQ(run("showSlot2"), "ad op=show placement=home;");
    // Only "gameover" is loaded now: the home request falls back to it and asks for a new home ad.
    EXPECT_EQ(run("showSlot2"),
              "ad op=cache placement=home;ad op=show placement=gameover;");
    g.runner->ads().force("gameover", false);
    g.runner->ads().force("home", false);
    EXPECT_EQ(run("showSlot3"),
              "ad op=cache placement=gameover;ad op=show placement=home;");
}

TEST_F(Bridge, UnknownCommandsDoNothing) {
    for (const char* c : {"showSlot1", "cacheSlot1", "loadBanners", "Vibrate", "promo", "showSlotB", "", "rateus",
                          "RATEUS", "icon5", "icon0", "icon1 ", "showslot2"})
        EXPECT_EQ(run(c), "") << c;
    EXPECT_EQ(g.count(test::Match{"command"}), 1);  // every call is still recorded
}

}  // namespace
