// The home menu, the animal selection and the loading scene, driven as a player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/button_menu.h"
#include "engine/picture.h"
#include "menus/home.h"
#include "menus/selection1.h"
#include "test_support.h"

namespace {

// Drives the home menu, the animal selection and the loading scene with scripted taps and keys,
// then checks the recorded events, the stored values and the nodes on the screen. A tap is a press
// and a release at one point, written as two script lines. Each test builds its own game, and
// several scripts given to one game carry on from the time the last one reached. The fixtures
// write pictures of known size first, because the touch areas under test depend on them. The last
// test joins the scenes into one path from launch to the first stage.
std::string tap(float x, float y) {
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return "down " + at + "up " + at;
}
const std::string kTapPlay = tap(498, 240);
const std::string kTapMusic = tap(998, 540);
const std::string kTapYes = tap(350, 515);
const std::string kTapNo = tap(680, 515);

// The sounds tell the inputs apart: the first answers Play or a chosen animal, the second the back
// key.
const test::Match kMenuClick = test::effect("m_menuClick.mp3");
const test::Match kClick = test::effect("m_click.mp3");

// Whether the node showing `file` is on the screen; a missing node fails the test.
bool shown(const test::Game& g, const std::string& file) {
    if (!g.probe().find(file)) ADD_FAILURE() << "no node shows " << file;
    return g.probe().shown(file);
}

sim::Options startAt(const std::string& scene, const std::string& dataDir = {}) {
    sim::Options o;
    o.start = scene;
    o.dataDir = dataDir;
    return o;
}

template <class T>
T* layerOf(const test::Game& g) {
    return g.probe().layer<T>();
}

test::Match replacedBy(const std::string& scene) { return test::sceneChange("replace", scene); }

// --- Home -----------------------------------------------------------------------------------

struct HomeMenu : ::testing::Test {
    // Declared as a member so that the folder exists before the constructor's body writes a
    // picture into it.
    test::TempDir dir;
    // The rating button, the star strip's touch area: wider than three stars, narrower than five.
    HomeMenu() { test::writePng(dir.file("h_btn_parent.png"), 120, 40); }
    sim::Options home() { return startAt("Home", dir.path.string()); }
};

TEST_F(HomeMenu, PlayButtonAnswersOnlyAfterTheIntro) {
    test::Game g(home());
    // The tap at 1.4 s falls within the intro and must do nothing, then or later; the script ends
    // at 2.5 s with the button at rest.
    g.script("wait 1.4\n" + kTapPlay + "wait 1.1\n");
    EXPECT_EQ(g.count(kMenuClick), 0);
    const eng::Node* play = g.probe().find("h_btn_play.png");
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->position().x, 498);
    EXPECT_FLOAT_EQ(play->position().y, 240);
    // A full turn, so the button stands upright again once the intro is over.
    EXPECT_FLOAT_EQ(play->rotation(), 360);

    // This goes on from 2.5 s in the same game. The click is heard at once, and the scene changes
    // 1.2 s later, at 3.7 s.
    g.script(kTapPlay + "wait 1.5\n");
    EXPECT_NEAR(g.timeOf(kMenuClick), 2.5, 1e-3);
    const auto change = g.events(replacedBy("Selection1"));
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0]["fade"], "1.0");
    EXPECT_NEAR(g.timeOf(replacedBy("Selection1")), 3.7, 1e-3);
}

TEST_F(HomeMenu, TwoQuickPressesOfPlayMakeOneChangeOfScene) {
    test::Game g(home());
    // The second press comes two frames after the first, long before the change of scene, so the
    // first press has to block it.
    g.script("wait 3\n" + kTapPlay + "frames 2\n" + kTapPlay + "wait 2\n");
    EXPECT_EQ(g.count(kMenuClick), 1);
    EXPECT_EQ(g.count(replacedBy("Selection1")), 1);
}

TEST_F(HomeMenu, BackThenNoLetsPlayWorkAtOnce) {
    test::Game g(home());
    g.script("wait 3\nback\n");
    ASSERT_TRUE(layerOf<Home>(g)->exitDialogOpen());
    EXPECT_TRUE(shown(g, "e_overlay_black.png"));
    EXPECT_EQ(g.count(test::command("showSlot1")), 1);
    // No wait follows the tap on No before Play is pressed, so closing the dialog must free the
    // buttons in the same moment.
    g.script(kTapNo);
    // File names match exactly here, so the m_click.mp3 of the back key is not counted as this
    // sound.
    EXPECT_EQ(g.count(test::effect("click.mp3")), 1);
    EXPECT_FALSE(shown(g, "e_overlay_black.png"));
    g.script(kTapPlay + "wait 2\n");
    EXPECT_EQ(g.count(kMenuClick), 1);
    EXPECT_EQ(g.count(replacedBy("Selection1")), 1);
}

TEST_F(HomeMenu, BackKeyIsIgnoredForOneSecond) {
    test::Game g(home());
    // The dialog opens at 3.0 s and the press at 3.5 s is ignored. The next one, at 4.1 s, is 1.1
    // s after the first but only 0.6 s after the ignored one, so an ignored press must not start
    // the second afresh.
    g.script("wait 3\nback\nwait 0.5\nback\n");
    EXPECT_EQ(g.count(kClick), 1);
    EXPECT_TRUE(layerOf<Home>(g)->exitDialogOpen());
    g.script("wait 0.6\nback\n");
    EXPECT_EQ(g.count(kClick), 2);
    EXPECT_FALSE(layerOf<Home>(g)->exitDialogOpen());
    EXPECT_FALSE(layerOf<Home>(g)->buttonsBlocked());
}

TEST_F(HomeMenu, OpenDialogBlocksPlayButNotTheMusicSwitch) {
    test::Game g(home());
    // Both taps are made with the dialog open: Play must leave no click and no change of scene,
    // while the music switch still stops the track.
    g.script("wait 3\nback\n" + kTapPlay + kTapMusic + "wait 2\n");
    EXPECT_EQ(g.count(kMenuClick), 0);
    EXPECT_EQ(g.count(test::sceneChange("replace")), 0);
    EXPECT_EQ(g.count(test::Match{"music-stop"}), 1);
}

TEST_F(HomeMenu, YesEndsTheProcessWithStatusZero) {
    test::Game g(home());
    EXPECT_EQ(g.script("wait 3\nback\n" + kTapYes + "wait 1\n"), 0);
    // The exit is checked as the script's result, the runner's state and a recorded event, so a
    // result of zero alone does not pass.
    EXPECT_TRUE(g.runner->finished());
    EXPECT_EQ(g.count(test::Match{"exit", {{"status", "0"}}}), 1);
}

TEST_F(HomeMenu, PromotionIconsCloseTheDialogAndSendTheirCommand) {
    struct Row {
        eng::Vec2 at;
        const char* command;
    };
    const Row rows[] = {{{360, 360}, "icon1"}, {{660, 360}, "icon2"}, {{360, 200}, "icon3"}, {{660, 200}, "icon4"}};
    for (const Row& r : rows) {
        // An icon closes the dialog, so each row needs a new game with the dialog opened again.
        test::Game g(home());
        g.script("wait 3\nback\n" + tap(r.at.x, r.at.y));
        EXPECT_EQ(g.count(test::command(r.command)), 1) << r.command;
        EXPECT_FALSE(layerOf<Home>(g)->exitDialogOpen()) << r.command;
        EXPECT_FALSE(layerOf<Home>(g)->buttonsBlocked()) << r.command;
    }
}

TEST_F(HomeMenu, MusicOffAndOnPlaysOneTrackOnceThenAVisitHomeLoops) {
    test::Game g(home());
    g.script("wait 3\n" + kTapMusic + kTapMusic);
    // The star takes in both "music" and "music-stop" events. They come in the order of the start
    // of Home, the first tap and the second tap, and the track switched on again by hand does not
    // loop.
    const auto music = g.events(test::Match{"music*"});
    ASSERT_EQ(music.size(), 3u);
    EXPECT_EQ(music[0]["loop"], "true");
    EXPECT_EQ(music[1].ev, "music-stop");
    EXPECT_EQ(music[2]["loop"], "false");
    EXPECT_TRUE(shown(g, "h_btn_soundOn.png"));
    EXPECT_FALSE(shown(g, "h_btn_soundOff.png"));

    // Dropping the earlier events leaves the counts below to the return visit, so the loop from
    // the first start cannot satisfy them.
    g.clear();
    g.script(kTapPlay + "wait 2.5\nback\nwait 1\n");
    ASSERT_EQ(g.count(replacedBy("Home")), 1);
    EXPECT_EQ(g.count(test::Match{"music", {{"loop", "true"}}}), 1);
}

TEST_F(HomeMenu, WithMusicOffAVisitHomeStartsNoMusic) {
    test::Game g(home());
    g.script("wait 3\n" + kTapMusic);
    g.clear();
    // Home is built anew on this visit, so the silence and the sound-off picture show that the
    // choice outlives the scene.
    g.script(kTapPlay + "wait 2.5\nback\nwait 1\n");
    ASSERT_EQ(g.count(replacedBy("Home")), 1);
    EXPECT_EQ(g.count(test::Match{"music*"}), 0);
    EXPECT_TRUE(shown(g, "h_btn_soundOff.png"));
    EXPECT_FALSE(shown(g, "h_btn_soundOn.png"));
}

TEST_F(HomeMenu, StarStripSendsRateUsOnlyInItsMiddle) {
    test::Game g(home());
    // The outer taps lie 80 to each side of 928, beyond half the 120 width of the picture written
    // above. The time 3.5 s proves that the single command came from the middle tap.
    g.script("wait 3\n" + tap(848, 70) + tap(1008, 70) + "wait 0.5\n" + tap(928, 70));
    EXPECT_EQ(g.count(test::command("rateUs")), 1);
    EXPECT_NEAR(g.timeOf(test::command("rateUs")), 3.5, 1e-3);
}

TEST_F(HomeMenu, StarsLightOneByOneInACycleOfTwoAndAHalfSeconds) {
    struct Row {
        double at;
        int lit;
    };
    // Times are counted from the start and must rise. The pair 2.45 and 2.55 straddles the end of
    // the first cycle, where five lit stars fall back to one, and 4.95 and 5.05 do the same for
    // the second.
    const Row rows[] = {{0.1, 2}, {1.1, 3}, {2.1, 5}, {2.45, 5}, {2.55, 1}, {3.1, 2}, {4.95, 5}, {5.05, 1}};
    test::Game g(home());
    double now = 0;
    for (const Row& r : rows) {
        // The clock moves on by the difference alone: from 2.1 to 2.45 it waits 0.35 s.
        g.runner->wait(r.at - now);
        now = r.at;
        EXPECT_EQ(static_cast<int>(g.probe().findAll("h_rateus_2.png").size()), r.lit) << r.at;
    }
}

// --- Selection ------------------------------------------------------------------------------

struct AnimalSelection : ::testing::Test {
    test::TempDir dir;
    // Camel 120×80 at (498, 390) rests on 438–558 × 350–430; the lion's big picture overlaps it.
    AnimalSelection() {
        // All six get a common size first, then the first and fifth are overwritten with sizes of
        // their own, so the order of these lines matters.
        for (int i = 1; i <= 6; ++i) test::writePng(dir.file("s1_chr_" + std::to_string(i) + ".png"), 100, 80);
        test::writePng(dir.file("s1_chr_1.png"), 120, 80);
        test::writePng(dir.file("s1_chr_5.png"), 200, 160);
    }
    sim::Options selection() {
        sim::Options o = startAt("Selection1", dir.path.string());
        // Level 3 is neither the camel's 0 nor the sheep's 5, so a touch that chooses nothing can
        // be told from one that does.
        o.presetInts = {{"level", 3}};
        return o;
    }
    static int level(test::Game& g) { return g.runner->store().getInt("level", 0); }
};

TEST_F(AnimalSelection, HitRectanglesRestAtHomeAndTheLowerIndexWins) {
    struct Row {
        const char* what;
        double at;
        eng::Vec2 point;
        int level;  // 3: the preset
        bool chosen;
    };
    // At 0.7 s the camel is drawn at y 410, covering 370–450, but its touch area stays at 350–430.
    // So 440 misses although it is on the picture, and 355 hits although it is below it.
    const Row rows[] = {
        {"sheep", 0.1, {838, 250}, 5, true},
        {"outside every animal", 0.1, {1050, 600}, 3, false},
        {"above the resting camel, at the top of its hop", 0.7, {498, 440}, 3, false},
        {"inside the resting camel while it is in the air", 0.7, {498, 355}, 0, true},
        {"where camel and lion overlap", 0.1, {443, 370}, 0, true},
    };
    for (const Row& r : rows) {
        test::Game g(selection());
        g.runner->wait(r.at);
        const eng::Node* camel = g.probe().find("s1_chr_1.png");
        ASSERT_NE(camel, nullptr);
        // Makes sure the camel really is 20 above its rest of 390; otherwise the two hop rows
        // would prove nothing.
        if (r.at > 0.5) {
            EXPECT_FLOAT_EQ(camel->position().y, 410) << r.what;
        }
        // A press without a release or a wait: the level must be stored as soon as the finger goes
        // down.
        g.runner->down(r.point);
        EXPECT_EQ(level(g), r.level) << r.what;
        EXPECT_EQ(g.count(kMenuClick), r.chosen ? 1 : 0) << r.what;
    }
}

TEST_F(AnimalSelection, FirstChoiceWinsAndLeadsToTheLoadingSceneAfterASecond) {
    test::Game g(selection());
    // The sheep is pressed at 0.1 s and the camel at 0.3 s. The change at 1.1 s is one second
    // after the first press, so the second neither replaces the choice nor delays it.
    g.script("wait 0.1\ndown 838 250\nwait 0.2\ndown 498 390\nwait 1.5\n");
    EXPECT_EQ(level(g), 5);
    EXPECT_EQ(g.count(kMenuClick), 1);
    EXPECT_EQ(g.count(test::effect("m_sheep.mp3")), 1);
    EXPECT_EQ(g.count(test::effect("m_camel.mp3")), 0);
    const auto change = g.events(replacedBy("ProgressClassScene"));
    ASSERT_EQ(change.size(), 1u);
    EXPECT_EQ(change[0]["fade"], "1.0");
    EXPECT_NEAR(g.timeOf(replacedBy("ProgressClassScene")), 1.1, 1e-3);
}

TEST_F(AnimalSelection, EveryVisitResetsTheMarkersBeforeAnyTouch) {
    sim::Options o = selection();
    // This list replaces the fixture's, and its values all differ from the reset ones, so a marker
    // left alone would show.
    o.presetInts = {{"part", 4}, {"p5_check1", 2}, {"p5_check2", 2}, {"p5_check3", 2}};
    test::Game g(o);
    // Leaves the selection, then comes back through Play, which makes two visits and so two writes
    // of each key.
    g.script("back\nwait 4\n" + kTapPlay + "wait 2.5\n");
    ASSERT_NE(layerOf<Selection1>(g), nullptr);
    for (const char* key : {"p5_check1", "p5_check2", "p5_check3"}) {
        EXPECT_EQ(g.count(test::saved(key, "-1")), 2) << key;
        EXPECT_EQ(g.runner->store().getInt(key, 0), -1) << key;
    }
    EXPECT_EQ(g.count(test::saved("part", "0")), 2);
    // The fallback 9 keeps a missing key from passing as a reset one.
    EXPECT_EQ(g.runner->store().getInt("part", 9), 0);
}

TEST_F(AnimalSelection, BackAfterAChoiceReturnsHomeAndKeepsTheLevel) {
    test::Game g(selection());
    // Back comes at 0.6 s, before the change due at 1.1 s, and must cancel it; the level was
    // stored with the press and stays.
    g.script("wait 0.1\ndown 838 250\nwait 0.5\nback\nwait 3\n");
    EXPECT_EQ(g.count(replacedBy("ProgressClassScene")), 0);
    const auto home = g.events(replacedBy("Home"));
    ASSERT_EQ(home.size(), 1u);
    EXPECT_EQ(home[0]["fade"], "1.0");
    EXPECT_EQ(level(g), 5);
}

TEST_F(AnimalSelection, TwoQuickBacksMakeOneClickAndOneChange) {
    test::Game g(selection());
    g.script("wait 0.5\nback\nframes 3\nback\nwait 2\n");
    EXPECT_EQ(g.count(kClick), 1);
    EXPECT_EQ(g.count(test::sceneChange("replace")), 1);
    EXPECT_EQ(g.count(replacedBy("Home")), 1);
}

// --- Loading --------------------------------------------------------------------------------

TEST(LoadingScene, TouchesAndBackKeyChangeNothing) {
    test::Game g(startAt("ProgressClassScene"));
    // Neither the taps, the back key nor esc may shorten or lengthen the bar, which still ends at
    // 3.4 s.
    g.script("wait 1\nback\n" + tap(548, 320) + "wait 1\nback\nkey esc\n" + tap(100, 100) + "wait 2\n");
    EXPECT_EQ(g.count(test::Match{"effect"}), 0);
    const auto changes = g.events(test::sceneChange("replace"));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["scene"], "Play1");
    EXPECT_EQ(changes[0]["fade"], "0.8");
    EXPECT_NEAR(g.timeOf(test::sceneChange("replace")), 3.4, 1e-3);
}

// A page still fetching the stages' files: the full bar pulses, wordless, until they are in,
// and the stage opens within a tenth of a second of their arrival; with them in, nothing waits.
TEST(LoadingScene, AFullBarWaitsForTheStagesFiles) {
    struct Case {
        double arriveAt;  // game seconds (0: in from the start)
        double opensAt;
    };
    // Files that arrive at 3.0 s cost nothing, since the bar fills at 3.4 s anyway; those arriving
    // at 6.05 s open the stage at 6.1 s.
    for (const Case c : {Case{0, 3.4}, Case{3.0, 3.4}, Case{6.05, 6.1}, Case{8.95, 9.0}}) {
        SCOPED_TRACE(c.arriveAt);
        test::Game g(startAt("ProgressClassScene"));
        // Set before any game time passes, so the scene cannot find the files in too early.
        g.runner->platform().dataIn = c.arriveAt == 0;
        if (c.arriveAt > 0) {
            g.script("wait " + std::to_string(c.arriveAt) + "\n");
            EXPECT_EQ(g.count(replacedBy("Play1")), 0);
            g.runner->platform().dataIn = true;
        }
        g.script("wait 4\n");
        EXPECT_EQ(g.count(test::Match{"effect"}), 0);
        EXPECT_EQ(g.count(test::sceneChange("replace")), 1);
        EXPECT_NEAR(g.timeOf(replacedBy("Play1")), c.opensAt, 0.02);
    }
}

TEST(LoadingScene, BackgroundPausesTheBar) {
    test::Game g(startAt("ProgressClassScene"));
    // The bar needs 3.4 s: one second before the pause and 2.4 s after it, which with the five
    // paused seconds gives 8.4.
    g.script("wait 1\nbackground\nwait 5\nforeground\nwait 3\n");
    EXPECT_NEAR(g.timeOf(replacedBy("Play1")), 8.4, 1e-3);
}

// --- The whole path -------------------------------------------------------------------------

TEST(MenuFlow, FromLaunchToTheSalonStage) {
    test::Game g;
    // Play is pressed at 4.1 s, 2.6 s into Home and so past its intro, and Selection1 follows at
    // 5.3 s. The sheep is pressed at 6.5 s, which leads to loading at 7.5 s and, 3.4 s later, to
    // the stage at 10.9 s.
    g.script("wait 4.1\n" + kTapPlay + "wait 2.4\ndown 838 250\nwait 5\n");
    struct Step {
        const char* scene;
        double at;
        const char* fade;
    };
    const Step steps[] = {
        {"Home", 1.5, "0.8"}, {"Selection1", 5.3, "1.0"}, {"ProgressClassScene", 7.5, "1.0"}, {"Play1", 10.9, "0.8"}};
    const auto changes = g.events(test::sceneChange("replace"));
    ASSERT_EQ(changes.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Step& s = steps[i];
        EXPECT_EQ(changes[i]["scene"], s.scene);
        EXPECT_EQ(changes[i]["fade"], s.fade);
        EXPECT_NEAR(g.timeOf(replacedBy(s.scene)), s.at, 1e-3) << s.scene;
    }
    EXPECT_EQ(g.runner->store().getInt("level", 0), 5);
    // The script ends at 11.5 s, within the 0.8 s fade that began at 10.9 s, and the probe already
    // gives the incoming scene.
    EXPECT_EQ(g.probe().scene().name(), "Play1");
}

}  // namespace
