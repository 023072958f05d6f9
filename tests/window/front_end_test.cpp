// The window's command line and the script laid out on the frame clock.
#include <gtest/gtest.h>

#include "command_line.h"
#include "options.h"
#include "script_timeline.h"

namespace {

// One line carrying the options together is parsed and read back field by field, then each bad
// line is parsed on its own, so a refusal can come only from that row.
TEST(WindowOptions, ReadsEveryOptionAndRejectsBadValues) {
    const auto read = window::parseOptions({"--data", "d", "--settings", "s.db", "--fullscreen", "--window", "1280x720",
                                            "--script", "x.script", "--screenshot", "2.5", "a.png", "--screenshot", "0",
                                            "b.png", "--start", "Play3", "--no-parental-gate", "--ad-delay", "2.5"});
    // Stops here on a refusal, since the next line dereferences the result, which holds options
    // only on success.
    ASSERT_TRUE(read) << read.error().message;
    const window::Options& o = *read;
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.settingsPath, "s.db");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 1280);
    EXPECT_EQ(o.height, 720);
    // Each --screenshot takes two values, seconds and a file, and a repeat adds an entry in the
    // order given. The size is asserted first because the entries are indexed below.
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_DOUBLE_EQ(o.screenshots[0].seconds, 2.5);
    EXPECT_EQ(o.screenshots[1].file, "b.png");
    EXPECT_TRUE(o.scripted());
    EXPECT_EQ(o.start, "Play3");
    EXPECT_FALSE(o.parentalGate);
    EXPECT_DOUBLE_EQ(o.adLoadDelay, 2.5);

    // Rows cover a missing value, a malformed one such as 12a0x640, where digits are followed by
    // junk, and one out of range: a delay of 61 is refused while 2.5 passed above. "nan" needs its
    // own row because it parses as a floating-point number yet fails every ordered comparison.
    const std::vector<std::vector<std::string>> bad = {
        {"--window", "1280"}, {"--window", "0x640"}, {"--window", "12a0x640"}, {"--window"},
        {"--screenshot", "1"}, {"--screenshot", "-1", "a.png"}, {"--screenshot", "nan", "a.png"},
        {"--screenshot", "1", ""}, {"--data"}, {"--bogus"}, {"--ad-delay", "-1"}, {"--ad-delay", "61"},
        {"--ad-delay"}, {"--start"},
    };
    for (const auto& args : bad) {
        const auto refused = window::parseOptions(args);
        ASSERT_FALSE(refused) << args.front();
        EXPECT_FALSE(refused.error().message.empty());
    }
}

// Both programs read their shared options by the same rows.
TEST(WindowOptions, SharedOptionsReadAsTheRunnerReadsThem) {
    const std::vector<std::vector<std::string>> lines = {
        {"--data", "d", "--settings", "s.db", "--script", "x.script", "--start", "Home"},
        {"--help"},
        {"-h", "--start", "Play2"},
        {"--data"},
        {"--settings"},
    };
    for (const auto& args : lines) {
        const auto window = window::parseOptions(args);
        const auto sim = sim::readCommandLine(args);
        // Both parsers must agree on accepting or refusing before either result is opened; the
        // --data and --settings rows without a value take the refused path.
        ASSERT_EQ(static_cast<bool>(window), static_cast<bool>(sim)) << args.front();
        if (!window) {
            EXPECT_EQ(window.error().message, sim.error().message);
            // A refused line has no options to compare, so the field checks below are skipped.
            continue;
        }
        EXPECT_EQ(window->dataDir, sim->dataDir);
        EXPECT_EQ(window->settingsPath, sim->settingsPath);
        EXPECT_EQ(window->scriptPath, sim->scriptPath);
        EXPECT_EQ(window->start, sim->start);
        EXPECT_EQ(window->help, sim->help);
    }
}

// Traced at 60 frames a second: wait 0.5 moves the clock to frame 30. The drag presses there and
// moves a third of the way on each of frames 30, 31 and 32, giving (10, 20), (20, 40), (30, 60),
// then lifts on 33. Two more frames put the key on 35.
TEST(WindowScript, LaysCommandsOnTheFrameClockAsTheRunnerPlaysThem) {
    const auto commands = sim::parseScript("back\nwait 0.5\ndrag 0 0 30 60 3\nframes 2\nkey a\n");
    ASSERT_TRUE(commands);
    const host::Timeline t = host::layOut(*commands);
    using Op = sim::Command::Op;
    struct Expected {
        long frame;
        Op op;
        float x, y;
    };
    const Expected want[] = {
        {0, Op::Back, 0, 0},   {30, Op::Down, 0, 0}, {30, Op::Move, 10, 20}, {31, Op::Move, 20, 40},
        {32, Op::Move, 30, 60}, {33, Op::Up, 30, 60}, {35, Op::Key, 0, 0},
    };
    // A wrong count ends the test before the loop indexes past the laid steps.
    ASSERT_EQ(t.steps.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(t.steps[i].frame, want[i].frame) << i;
        const sim::Command c = t.command(t.steps[i]);
        EXPECT_EQ(c.op, want[i].op) << i;
        EXPECT_FLOAT_EQ(c.x1, want[i].x) << i;
        EXPECT_FLOAT_EQ(c.y1, want[i].y) << i;
    }
    // The key takes no frame of its own, so the end is the frame it falls on.
    EXPECT_EQ(t.endFrame, 35);
    EXPECT_EQ(t.command(t.steps.back()).name, "a");
}

TEST(WindowScript, ScriptsPlayedOneAfterAnotherKeepEachCommandInItsPlace) {
    // A second script comes after what is still to come, or from the frame it is given if
    // that is later; its commands that are not touches keep their own arguments.
    const auto first = sim::parseScript("key a\nframes 3\nset coins int 5\n");
    // The move sits between two named commands, so a step tied to the wrong command after joining
    // shows as a wrong name or op.
    const auto second = sim::parseScript("frames 2\nkey b\nmove 4 5\nad home empty\n");
    ASSERT_TRUE(first && second);
    struct Case {
        long from;
        long secondStart;
    } cases[] = {{0, 3}, {3, 3}, {10, 10}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from);
        // Laid out anew for each case, because append changes the timeline.
        host::Timeline t = host::layOut(*first);
        t.append(host::layOut(*second), k.from);
        using Op = sim::Command::Op;
        struct Step {
            long frame;
            Op op;
            std::string name;
            long long value;
        };
        // The later of the first script's end, 3, and the given frame: 0 and 3 both give 3, while
        // 10 gives 10. The second script's own two frames are then added.
        const long s = k.secondStart;
        const Step want[] = {{0, Op::Key, "a", 0},     {3, Op::SetInt, "coins", 5}, {s + 2, Op::Key, "b", 0},
                             {s + 2, Op::Move, "", 0}, {s + 2, Op::AdEmpty, "home", 0}};
        ASSERT_EQ(t.steps.size(), std::size(want));
        for (size_t i = 0; i < std::size(want); ++i) {
            const sim::Command c = t.command(t.steps[i]);
            EXPECT_EQ(t.steps[i].frame, want[i].frame) << i;
            EXPECT_EQ(c.op, want[i].op) << i;
            EXPECT_EQ(c.name, want[i].name) << i;
            EXPECT_EQ(c.value, want[i].value) << i;
        }
        EXPECT_EQ(t.endFrame, s + 2);
    }
}

}  // namespace
