// The command bridge: links, ad placements with their fall-backs, and ignored commands.
#include <gtest/gtest.h>

#include "bridge/private_message.h"
#include "test_support.h"

namespace {

struct Bridge : ::testing::Test {
    test::Game g;
    std::string run(std::string_view command) {
        g.clear();
        privateMessage(command);
        std::string out;
        for (const auto& line : g.events({})) {
            if (line.find("\"ev\":\"command\"") != std::string::npos) continue;
            out += line.substr(line.find("\"ev\""));
            out.pop_back();
            out += ';';
        }
        return out;
    }
};

TEST_F(Bridge, LinkCommandsOpenTheirStorePages) {
    EXPECT_EQ(run("rateUs"), R"("ev":"url","url":"market://details?id=com.furbishstudio.furbish";)");
    EXPECT_EQ(run("moreGames"),
              R"("ev":"url","url":"https://play.google.com/store/apps/developer?id=Furbish+Studio";)");
    EXPECT_EQ(run("icon3"),
              R"("ev":"url","url":"http://play.google.com/store/apps/details?id=com.furbishstudio.ponyparade";)");
    EXPECT_EQ(run("icon4"),
              R"("ev":"url","url":"http://play.google.com/store/apps/details?id=com.furbishstudio.bunnybakery";)");
}

TEST_F(Bridge, AdCommandsCacheAndShowWithFallbacks) {
    EXPECT_EQ(run("cacheSlot2"), R"("ev":"ad","op":"cache","placement":"home";)");
    EXPECT_EQ(run("cacheSlot3"), R"("ev":"ad","op":"cache","placement":"gameover";)");
    EXPECT_EQ(run("showSlot2"), R"("ev":"ad","op":"show","placement":"home";)");
    // Only "gameover" is loaded now: the home request falls back to it and asks for a new home ad.
    EXPECT_EQ(run("showSlot2"),
              R"("ev":"ad","op":"cache","placement":"home";"ev":"ad","op":"show","placement":"gameover";)");
    g.runner->ads().force("gameover", false);
    g.runner->ads().force("home", false);
    EXPECT_EQ(run("showSlot3"),
              R"("ev":"ad","op":"cache","placement":"gameover";"ev":"ad","op":"show","placement":"home";)");
}

TEST_F(Bridge, UnknownCommandsDoNothing) {
    for (const char* c : {"showSlot1", "cacheSlot1", "loadBanners", "Vibrate", "promo", "showSlotB", "", "rateus",
                          "RATEUS", "icon5", "icon0", "icon1 ", "showslot2"})
        EXPECT_EQ(run(c), "") << c;
    EXPECT_EQ(g.count({"\"ev\":\"command\""}), 1);  // every call is still recorded
}

}  // namespace
