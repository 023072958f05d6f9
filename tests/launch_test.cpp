// Launch, the splash hand-over and the lifecycle, through the runner.
#include <gtest/gtest.h>

#include "app/music_state.h"
#include "script.h"
#include "test_support.h"

namespace {

TEST(Launch, InitialisesAdsRunsTheSplashAndHandsOverAtOneAndAHalfSeconds) {
    test::Game g;
    g.script("wait 3\n");
    const auto all = g.events();
    ASSERT_GE(all.size(), 1u);
    EXPECT_EQ(all[0].ev, "ad");
    EXPECT_EQ(all[0]["t"], "0.000");
    EXPECT_EQ(all[0]["op"], "init");
    EXPECT_EQ(all[0].fields.size(), 3u);
    EXPECT_EQ(g.count(test::Match{"scene", {{"t", "0.000"}, {"op", "run"}, {"scene", "SplashScene"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"command", {{"t", "1.500"}, {"text", "showSlot1"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"scene", {{"t", "1.500"}, {"op", "replace"}, {"scene", "Home"}, {"fade", "0.8"}}}), 1);
    EXPECT_LT(g.indexOf(test::command("showSlot1")), g.indexOf(test::sceneChange("replace")));
}

TEST(Launch, BackgroundFreezesTheSplashWait) {
    test::Game g;
    g.script("wait 1\nbackground\nwait 5\nforeground\nwait 1\n");
    EXPECT_EQ(g.count(test::Match{"frame-loop", {{"t", "1.000"}, {"running", "false"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"frame-loop", {{"t", "6.000"}, {"running", "true"}}}), 1);
    EXPECT_DOUBLE_EQ(g.timeOf(test::sceneChange("replace", "Home")), 6.5);
    EXPECT_DOUBLE_EQ(g.timeOf(test::command("showSlot1")), 6.5);
}

TEST(Launch, EveryRunStartsWithMusicOnAndTouchesDoNotSkipTheSplash) {
    setMusicState(0);
    test::Game g;
    EXPECT_EQ(getMusicState(), 1);
    g.script("down 548 320\nup 548 320\nback\nwait 1\n");
    EXPECT_EQ(g.count(test::sceneChange("replace")), 0);
}

TEST(Script, BadLinesNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        int line;
        const char* expected;
    };
    const Case cases[] = {
        {"wait 1\nwiat 2\n", 2, "a command"},
        {"# c\n\ndown 1\n", 3, "down X Y"},
        {"drag 0 0 1 1 0\n", 1, "drag X1 Y1 X2 Y2 N"},
        {"wait -1\n", 1, "wait SECONDS"},
        {"set coin int 1.5\n", 1, "set KEY int VALUE"},
        {"get coin float\n", 1, "get KEY int|bool"},
        {"ad home maybe\n", 1, "ad PLACEMENT loaded|empty"},
        {"video nokey\n", 1, "video KEY=VALUE"},
    };
    for (const auto& c : cases) {
        sim::ParseError e{};
        EXPECT_FALSE(sim::parseScript(c.text, e).has_value()) << c.text;
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_NE(e.expected.find(c.expected), std::string::npos) << e.expected;
    }
    sim::ParseError e{};
    const auto ok = sim::parseScript("wait 0.5\nframes 3\ndrag 1 2 3 4 5\nvideo a=b c=\nset x bool true\n", e);
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->size(), 5u);
}

TEST(Script, GetSetAndDump) {
    test::Game g;
    g.script("set coin int 25\nget coin int\nget Video_Watched bool\nwait 2.4\ndump\n");
    EXPECT_EQ(g.count(test::Match{"value", {{"key", "coin"}, {"value", "25"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"value", {{"key", "Video_Watched"}, {"value", "false"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"set"}), 0);  // a script's write is not the game's
    EXPECT_EQ(g.count(test::Match{"tree", {{"scene", "Home"}}}), 1);
}

TEST(Script, VideoWithoutTheRewardSceneIsAnError) {
    test::Game g;
    sim::ParseError e{};
    const auto cmds = sim::parseScript("video test_response=video_watched\n", e);
    std::string error;
    EXPECT_EQ(g.runner->run(*cmds, &error), 2);
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

}  // namespace
