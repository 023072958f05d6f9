// The helping hand in the headless runner (--assists): when it comes and goes, what it shows,
// and that its moves alone finish each stage.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/warnings.h"
#include "hand_pose.h"
#include "helping_hand.h"
#include "next_move.h"
#include "stage_record.h"
#include "stages/salon/play1.h"
#include "test_support.h"

namespace {

sim::Options stageOptions(const std::string& stage, const std::string& settings = {}) {
    sim::Options o;
    o.dataDir = FURBISH_ASSET_DIR;
    o.start = stage;
    o.assists = true;
    o.settingsPath = settings;
    o.presetInts = {{"coin", 500}, {"level", 2}};
    return o;
}

// Frames until the hand shows (at most `limit` seconds); -1 if it never does.
double secondsUntilShown(sim::Runner& r, double limit) {
    const double start = r.time();
    while (!r.hand()->shown() && r.time() - start < limit) r.frame();
    return r.hand()->shown() ? r.time() - start : -1;
}

// Plays the move the hand shows, as a child copying it would.
void follow(sim::Runner& r, assist::Move m) {
    r.down(m.press);
    r.move(m.press);
    r.frame();
    for (const eng::Vec2& p : m.path) {
        r.move(p);
        r.frame();
    }
    r.up(m.path.empty() ? m.press : m.path.back());
}

TEST(HelpingHand, WaitsLongerForAPlayerWhoKnowsTheStage) {
    // The record a player leaves: none, another stage finished, this stage finished.
    struct Case {
        const char* finished;
        double quiet;
    } const cases[] = {{nullptr, assist::kFirstTimeQuiet}, {"Play2", assist::kQuiet}, {"Play1", assist::kKnownStageQuiet}};
    for (const Case& c : cases) {
        test::Game game(stageOptions("Play1"));
        sim::Runner& r = *game.runner;
        // The runner's record lives in memory; a finished stage is put in as play would.
        assist::StageRecord& record = r.stageRecord();
        if (c.finished) record.markFinished(c.finished);
        EXPECT_NEAR(secondsUntilShown(r, 20), c.quiet, 1.0 / 60) << (c.finished ? c.finished : "first time");
        // It goes at the next touch (even a touch on nothing) and comes back after as long again.
        r.down({20, 20});
        EXPECT_FALSE(r.hand()->shown());
        r.up({20, 20});
        EXPECT_NEAR(secondsUntilShown(r, 20), c.quiet, 1.0 / 60);
        EXPECT_EQ(game.count(test::Match{"hand", {{"shown", "true"}}}), 2);
        EXPECT_EQ(game.count(test::Match{"hand", {{"shown", "false"}}}), 1);
    }
}

TEST(HelpingHand, StaysAwayOutsideTheStagesAndWithoutAssists) {
    {
        test::Game home(stageOptions("Home"));
        home.runner->wait(12);
        EXPECT_FALSE(home.runner->hand()->shown());
    }
    sim::Options plain = stageOptions("Play1");
    plain.assists = false;
    test::Game game(plain);
    game.runner->wait(12);
    EXPECT_EQ(game.runner->hand(), nullptr);
    EXPECT_EQ(game.count(test::Match{"hand"}), 0);
}

TEST(HelpingHand, CountsOnlyQuietThePlayerCouldHaveTouched) {
    sim::Options o = stageOptions("Play1");
    o.assists = false;
    test::Game game(o);
    sim::Runner& r = *game.runner;
    assist::StageRecord record;
    assist::HelpingHand hand(record);
    auto frames = [&](int n, bool covered) {
        for (int i = 0; i < n; ++i) {
            r.frame();
            hand.advance(r.engine(), 1.0 / 60, covered);
        }
    };
    // Under a panel (or the pause) the quiet does not count, and the hand goes if it was up;
    // uncovered again, the quiet of a hand that went starts from nothing.
    struct Step {
        int frames;
        bool covered;
        bool shown;  // after the frames
    } const steps[] = {{600, true, false}, {179, false, false}, {1, false, true},
                       {1, true, false},   {179, false, false}, {1, false, true}};
    for (size_t i = 0; i < std::size(steps); ++i) {
        frames(steps[i].frames, steps[i].covered);
        EXPECT_EQ(hand.shown(), steps[i].shown) << "step " << i;
    }
    frames(30, false);
    EXPECT_NEAR(hand.shownFor(), 0.5, 1e-9) << "its pose runs from the moment it appeared";
}

TEST(HelpingHand, StrokeStartsOnTheNextToolAndCrossesWorkLeft) {
    test::Game game(stageOptions("Play1"));
    sim::Runner& r = *game.runner;
    auto* salon = game.probe().layer<Play1>();
    ASSERT_TRUE(salon);
    ASSERT_GT(secondsUntilShown(r, 10), 0);
    const assist::Move m = r.hand()->move();
    ASSERT_EQ(m.kind, assist::Move::Kind::Stroke);
    EXPECT_EQ(m.target, "p1_btn_shave.png");
    EXPECT_TRUE(salon->shaveTool.sprite->boundingBox().contains(m.press));
    // The strokes the hand shows, sped up, cross the hair still to be shaved.
    ASSERT_GT(salon->shaveCounters[0], 0);
    bool crosses = false;
    for (int i = 0; i < assist::handPoints(m); ++i) crosses = crosses || salon->shaveRects[0].contains(assist::handPoint(m, i));
    EXPECT_TRUE(crosses);
    // The pose starts on the tool and follows the shown points.
    EXPECT_FALSE(assist::handPose(m, 0).pressing);
    const assist::HandPose pressed = assist::handPose(m, 0.5);
    EXPECT_TRUE(pressed.pressing);
    EXPECT_FLOAT_EQ(pressed.at.x, m.press.x);
    EXPECT_FLOAT_EQ(pressed.at.y, m.press.y);
    const assist::HandPose stroking = assist::handPose(m, 1.0);
    EXPECT_TRUE(stroking.pressing);
    ASSERT_GT(stroking.trail, 0);
    EXPECT_FLOAT_EQ(stroking.at.x, assist::handPoint(m, stroking.trail - 1).x);

    // Once the shaver is done, the hand moves on to the spray, over areas still wet to do.
    follow(r, m);
    r.wait(1.5);
    ASSERT_EQ(salon->shaveCounters[0], 0) << "one stroke of the hand's shaves all";
    ASSERT_GT(secondsUntilShown(r, 10), 0);
    const assist::Move spray = r.hand()->move();
    EXPECT_EQ(spray.target, "p1_btn_spray.png");
    EXPECT_TRUE(salon->sprayTool.sprite->boundingBox().contains(spray.press));
    bool wet = false;
    for (int i = 0; i < assist::handPoints(spray); ++i)
        for (int z = 0; z < 3; ++z) wet = wet || (!salon->zoneDone[z] && salon->zoneRects[z].contains(assist::handPoint(spray, i)));
    EXPECT_TRUE(wet);
}

TEST(HelpingHand, FollowingItAloneFinishesEveryStage) {
    struct Case {
        const char* stage;
        const char* after;  // the scene that follows, or the overlay that ends the level
    } const cases[] = {{"Play1", "Play2"}, {"Play2", "Play3"}, {"Play3", "c_complete.png"}};
    for (const Case& c : cases) {
        test::Game game(stageOptions(c.stage));
        sim::Runner& r = *game.runner;
        auto done = [&] {
            const std::string& scene = r.engine().runningScene()->name();
            return scene == c.after || (scene == c.stage && assist::findShown(r.engine(), c.after));
        };
        int moves = 0;
        while (!done() && moves < 60) {
            if (secondsUntilShown(r, 15) < 0) break;
            follow(r, r.hand()->move());
            ++moves;
        }
        EXPECT_TRUE(done()) << c.stage << " after " << moves << " moves";
        // A stage left after its work is done counts as finished: the hand waits longer there.
        r.frame();
        const bool left = r.engine().runningScene()->name() != c.stage;
        EXPECT_EQ(r.stageRecord().finished(c.stage), left) << c.stage;
        EXPECT_EQ(r.hand()->quietFor(c.stage), left ? assist::kKnownStageQuiet : assist::kFirstTimeQuiet);
    }
}

TEST(StageRecord, KeepsFinishedStagesInAFileOfItsOwn) {
    test::TempDir dir;
    eng::WarningCapture warnings;
    const std::string path = dir.file("settings.db.stages");
    {
        assist::StageRecord record(path);
        EXPECT_FALSE(record.finishedAny());
        record.markFinished("Play1");
    }
    assist::StageRecord again(path);
    EXPECT_TRUE(again.finished("Play1"));
    // Written through a temporary file of its own, none left behind.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.path() == path ? 1 : 100;
    EXPECT_EQ(files, 1);
    EXPECT_FALSE(again.finished("Play2"));

    // A file that is not a record of ours is read as nothing and never written.
    const std::string foreign = dir.file("notes.txt");
    std::ofstream(foreign) << "my own notes\n";
    assist::StageRecord other(foreign);
    other.markFinished("Play2");
    EXPECT_TRUE(other.finished("Play2"));
    std::ifstream in(foreign);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "my own notes");

    // A folder that cannot be written: the record plays on from memory.
    assist::StageRecord nowhere(dir.file("missing/dir/record"));
    nowhere.markFinished("Play3");
    nowhere.markFinished("Play1");
    EXPECT_TRUE(nowhere.finished("Play3"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
    // One line for each record that cannot be kept, however often it is written.
    EXPECT_EQ(warnings.lines().size(), 2u);
    EXPECT_EQ(warnings.count("notes.txt"), 1);
    EXPECT_EQ(warnings.count("cannot be written"), 1);
}

// Time in the background is no quiet: the quiet before it goes on after it, as in the window.
TEST(HelpingHand, TimeInTheBackgroundIsNoQuiet) {
    struct Case {
        const char* name;
        const char* script;  // played from the stage's start
        double shownAt;      // seconds into the stage
    } const cases[] = {
        {"quiet throughout", "wait 10\n", 3.0},
        {"1 s, then 5 s in the background, then back", "wait 1\nbackground\nwait 5\nforeground\nwait 10\n", 8.0},
        {"away twice", "wait 0.5\nbackground\nwait 2\nforeground\nwait 1\nbackground\nwait 2\nforeground\nwait 10\n", 7.0},
    };
    for (const Case& c : cases) {
        test::Game game(stageOptions("Play1"));
        ASSERT_EQ(game.script(c.script), 0) << c.name;
        EXPECT_NEAR(game.timeOf(test::Match{"hand", {{"shown", "true"}}}), c.shownAt, 1.0 / 60) << c.name;
    }
}

// The runner keeps the finished stages beside the store it plays on, as the window does; a
// temporary store or one in memory keeps them in memory. Whatever is at the record's name
// that is not a regular file (a pipe, a link, a folder) is never waited on, followed or
// written: the record plays on from memory with one warning.
TEST(StageRecord, TheRunnerKeepsItBesideItsStoreAndOpensItSafely) {
    {
        test::TempDir dir;
        const std::string store = dir.file("settings.db");
        {
            test::Game first(stageOptions("Play1", store));
            first.runner->stageRecord().markFinished("Play1");
        }
        {
            test::Game again(stageOptions("Play1", store));
            EXPECT_EQ(again.runner->hand()->quietFor("Play1"), assist::kKnownStageQuiet);
            EXPECT_TRUE(std::filesystem::exists(assist::StageRecord::besideSettings(store)));
        }
        test::Game temporary(stageOptions("Play1"));
        EXPECT_FALSE(temporary.runner->stageRecord().finishedAny());
    }
    struct Case {
        const char* name;
        std::function<void(const std::string& record, const test::TempDir& dir)> make;
    };
    const std::vector<Case> cases = {
        {"a pipe", [](const std::string& record, const test::TempDir&) { mkfifo(record.c_str(), 0644); }},
        {"a link to a record elsewhere",
         [](const std::string& record, const test::TempDir& dir) {
             std::ofstream(dir.file("elsewhere")) << "furbish stage record 1\nPlay1\n";
             std::filesystem::create_symlink(dir.file("elsewhere"), record);
         }},
        {"a folder", [](const std::string& record, const test::TempDir&) { std::filesystem::create_directory(record); }},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string store = dir.file("settings.db");
        const std::string record = assist::StageRecord::besideSettings(store);
        c.make(record, dir);
        // In a child of its own: a start that hangs on the record is ended by the alarm.
        const pid_t pid = fork();
        if (pid == 0) {
            alarm(5);
            eng::WarningCapture warnings;
            test::Game game(stageOptions("Play1", store));
            game.runner->stageRecord().markFinished("Play2");
            const bool memoryOnly = game.runner->hand()->quietFor("Play1") == assist::kQuiet;
            _exit(memoryOnly && warnings.count("record") == 1 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": status " << status;
        std::string bytes;
        std::ifstream in(dir.file("elsewhere"));
        std::getline(in, bytes, '\0');
        if (std::filesystem::exists(dir.file("elsewhere"))) {
            EXPECT_EQ(bytes, "furbish stage record 1\nPlay1\n") << c.name;
        }
        EXPECT_EQ(std::filesystem::symlink_status(record).type(),
                  std::string(c.name) == "a pipe"     ? std::filesystem::file_type::fifo
                  : std::string(c.name) == "a folder" ? std::filesystem::file_type::directory
                                                      : std::filesystem::file_type::symlink)
            << c.name;
    }
}

}  // namespace
