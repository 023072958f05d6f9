// Launch, the splash hand-over and the lifecycle, through the runner.
#include <gtest/gtest.h>

#include "app/music_state.h"
#include "app/scene_catalogue.h"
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
    // The fields include "t" and "ev", so three in all means that "op" is the one field this event
    // adds.
    EXPECT_EQ(all[0].fields.size(), 3u);
    EXPECT_EQ(g.count(test::Match{"scene", {{"t", "0.000"}, {"op", "run"}, {"scene", "SplashScene"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"command", {{"t", "1.500"}, {"text", "showSlot1"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"scene", {{"t", "1.500"}, {"op", "replace"}, {"scene", "Home"}, {"fade", "0.8"}}}), 1);
    // Both events carry the time 1.500, so their order can be told only by their places in the
    // record.
    EXPECT_LT(g.indexOf(test::command("showSlot1")), g.indexOf(test::sceneChange("replace")));
}

// --start runs the launch sequence first (the ad plug-in, the view), then builds the named
// scene, whose set-up (ad caches, music) comes after.
TEST(Launch, AStartSceneIsBuiltOnceTheLaunchSequenceHasRun) {
    for (const std::string& name : catalogue::names()) {
        SCOPED_TRACE(name);
        test::Game g({.start = name});
        g.script("wait 0.1\n");
        EXPECT_EQ(g.captured.substr(0, g.captured.find('\n')), R"({"t":0.000,"ev":"ad","op":"init"})");
        EXPECT_EQ(g.count(test::Match{"ad", {{"op", "init"}}}), 1);
        EXPECT_EQ(g.count(test::sceneChange("run", name)), 1);
    }
}

TEST(Launch, BackgroundFreezesTheSplashWait) {
    test::Game g;
    // One second of the splash passes before the pause and the five paused seconds do not count,
    // so the remaining 0.5 s runs from 6.0 to 6.5.
    g.script("wait 1\nbackground\nwait 5\nforeground\nwait 1\n");
    EXPECT_EQ(g.count(test::Match{"frame-loop", {{"t", "1.000"}, {"running", "false"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"frame-loop", {{"t", "6.000"}, {"running", "true"}}}), 1);
    EXPECT_DOUBLE_EQ(g.timeOf(test::sceneChange("replace", "Home")), 6.5);
    EXPECT_DOUBLE_EQ(g.timeOf(test::command("showSlot1")), 6.5);
}

TEST(Launch, EveryRunStartsWithMusicOnAndTouchesDoNotSkipTheSplash) {
    // Music is switched off before the game is built, so the 1 read below must come from starting
    // the game and not from an earlier test.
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
        // The clock moves at most a day of game time a line, and lines are of sane length.
        {"wait 86400\nwait 86400.1\n", 2, "wait SECONDS"},
        {"wait 1.6e17\n", 1, "wait SECONDS"},
        {"wait 1e17\n", 1, "wait SECONDS"},
        {"frames 5184000\nframes 5184001\n", 2, "frames N"},
        {"frames 100000000000000000\n", 1, "frames N"},
        {"drag 0 0 1 1 5184001\n", 1, "drag X1 Y1 X2 Y2 N"},
    };
    for (const auto& c : cases) {
        const auto parsed = sim::parseScript(c.text);
        ASSERT_FALSE(parsed) << c.text;
        EXPECT_EQ(parsed.error().line, c.line) << c.text;
        EXPECT_NE(parsed.error().expected.find(c.expected), std::string::npos) << parsed.error().expected;
    }
    const auto ok = sim::parseScript("wait 0.5\nframes 3\ndrag 1 2 3 4 5\nvideo a=b c=\nset x bool true\n");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->size(), 5u);
}

TEST(Script, LinesAreOfSaneLength) {
    // "wait 1" is 6 characters, so the padding makes the line exactly the longest allowed, its
    // line break not counted.
    const std::string longest = "wait 1" + std::string(sim::kLongestLine - 6, ' ') + "\n";
    EXPECT_TRUE(sim::parseScript(longest));
    const auto tooLong = sim::parseScript("wait 1\n# " + std::string(sim::kLongestLine, 'x') + "\n");
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().line, 2);
    EXPECT_NE(tooLong.error().expected.find("at most 4096 characters"), std::string::npos);
}

TEST(Script, GetSetAndDump) {
    test::Game g;
    // The splash ends at 1.5 s and its fade lasts 0.8 s, so after 2.4 s the dump finds Home alone
    // on the screen.
    g.script("set coin int 25\nget coin int\nget Video_Watched bool\nwait 2.4\ndump\n");
    EXPECT_EQ(g.count(test::Match{"value", {{"key", "coin"}, {"value", "25"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"value", {{"key", "Video_Watched"}, {"value", "false"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"set"}), 0);  // a script's write is not the game's
    EXPECT_EQ(g.count(test::Match{"tree", {{"scene", "Home"}}}), 1);
}

TEST(Script, VideoWithoutTheRewardSceneIsAnError) {
    test::Game g;
    const auto cmds = sim::parseScript("video test_response=video_watched\n");
    // The line parses well; it is running it on the splash that fails, and the message still names
    // the script line.
    const auto status = g.runner->run(*cmds);
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().message.find("line 1"), std::string::npos);
}

}  // namespace
