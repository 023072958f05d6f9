// furbish-sim's command line and the data folder both front ends use.
#include <gtest/gtest.h>

#include <fstream>

#include "command_line.h"
#include "data_folder.h"
#include "test_support.h"

namespace {

// Calls the option reader and the data folder search directly, with no program started, and
// compares accepted values and refusal messages word for word. Both calls return either a value or
// an error, so each check asks which one it holds before reading that side. Folder refusals are
// rebuilt from the folder's name and the expected reason.
TEST(RunnerCommandLine, ReadsEveryOptionAndRejectsBadValues) {
    const auto read = sim::readCommandLine({"--script", "s.script", "--data", "d", "--settings", "x.db", "--seed",
                                            "4294967295", "--start", "Play1", "--autoplay", "goat", "--record", "r"});
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(read->scriptPath, "s.script");
    EXPECT_EQ(read->dataDir, "d");
    EXPECT_EQ(read->settingsPath, "x.db");
    // The largest 32-bit value is taken whole; the refused list holds 4294967296, one more, so the
    // two together pin the upper edge.
    EXPECT_EQ(read->seed, 4294967295u);
    EXPECT_EQ(read->start, "Play1");
    EXPECT_EQ(read->autoplay, "goat");
    EXPECT_EQ(read->record, "r");
    EXPECT_FALSE(read->help);
    EXPECT_TRUE(sim::readCommandLine({"-h"})->help);

    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case bad[] = {
        {{"--seed", "4294967296"}, "--seed needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--seed", ""}, "--seed needs a whole number"},
        {{"--seed"}, "--seed needs a value"},
        {{"--script"}, "--script needs a value"},
        {{"--autoplay"}, "--autoplay needs a value"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"--fullscreen"}, "unknown option --fullscreen"},  // the window's, not the runner's
    };
    for (const Case& c : bad) {
        const auto refused = sim::readCommandLine(c.args);
        // A wrongly accepted option ends the test here, since a result that holds a value has no
        // error to read.
        ASSERT_FALSE(refused) << c.args.front();
        EXPECT_EQ(refused.error().message, c.says);
    }
}

TEST(DataFolder, ANamedFolderMustHoldTheGamesFiles) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path / "empty");
    std::filesystem::create_directories(dir.path / "partial");
    // One byte under a picture's name is enough to be accepted, so the search does not need the
    // picture to be readable.
    std::ofstream(dir.file("partial/c_btn_next.png")) << "x";
    std::ofstream(dir.file("a-file")) << "x";
    struct Case {
        std::string named;
        const char* says;  // empty: accepted
    };
    const Case cases[] = {
        {dir.file("missing"), "does not exist"},
        {dir.file("a-file"), "is not a folder"},
        {dir.file("empty"), "holds none of the game's files"},
        {dir.file("partial"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const auto found = app::dataFolder(c.named);
        if (!*c.says) {
            ASSERT_TRUE(found) << found.error().message;
            // An accepted folder comes back exactly as it was named, not made absolute or
            // otherwise rewritten.
            EXPECT_EQ(*found, c.named);
            continue;
        }
        ASSERT_FALSE(found);
        EXPECT_EQ(found.error().message, "data folder " + c.named + " " + c.says);
    }
    // Unnamed: the pack near the program, which the tests' build has.
    const auto near = app::dataFolder("");
    ASSERT_TRUE(near);
    EXPECT_EQ(*near, app::packNearProgram());
}

}  // namespace
