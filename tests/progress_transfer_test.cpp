// furbish-sim --export and --import on real stores: a whole game carried to another store, and
// every bad file or path refused with one line, exit 2 and nothing changed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/progress_file.h"
#include "engine/settings.h"
#include "test_support.h"

// Runs the real simulator program as a child process, with temporary stores and files, and judges
// it by its exit status, its error output and what is left on disk. The first test plays a game,
// exports it, imports it into a second store and compares the values. The second feeds in damaged
// files, wrong paths and clashing options, and checks that the store and the other files stay as
// they were. The child is given this process's environment.
extern char** environ;

namespace fs = std::filesystem;
namespace pf = eng::progress_file;

namespace {

// The status stays -1 if the program could not be started, which matches neither the 0 nor the 2
// the tests expect.
struct Ran {
    int status = -1;
    std::string err;
};

// A file that cannot be opened reads as empty text, not as an error.
std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The arguments are taken by value because the argument array needs writable characters; its
// pointers lead into these strings, which must stay unchanged until the child is started.
Ran sim(const test::TempDir& dir, std::vector<std::string> args) {
    const std::string err = dir.file("sim.err");
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    // Emptied at each run, so the text read back belongs to this run alone.
    posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv{const_cast<char*>(FURBISH_SIM)};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    Ran r;
    if (posix_spawn(&pid, FURBISH_SIM, &io, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // Waiting comes before reading the error file, so the child has finished writing it.
        waitpid(pid, &status, 0);
        // A child ended by a signal gives 128 plus its number, so an abort, signal 6, reads as 134
        // and cannot pass for a refusal with 2.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&io);
    r.err = readAll(err);
    return r;
}

std::vector<pf::Entry> storeValues(const std::string& path) {
    eng::SettingsStore store(path);
    return pf::entriesOf(store);
}

TEST(ProgressTransfer, AWholeGameGoesToAnotherStoreAndBack) {
    test::TempDir dir;
    const std::string played = dir.file("played.db"), file = dir.file("camel.progress"), other = dir.file("other.db");
    ASSERT_EQ(sim(dir, {"--autoplay", "camel", "--summary", "--settings", played, "--data", FURBISH_ASSET_DIR}).status, 0);
    const auto values = storeValues(played);
    // Guards the comparison below against passing on a game that saved next to nothing.
    ASSERT_GT(values.size(), 2u);
    const Ran exported = sim(dir, {"--export", file, "--settings", played});
    ASSERT_EQ(exported.status, 0) << exported.err;
    {
        // The inner block closes this store before the child opens the same path. Its coin value
        // must give way to the imported one, while the key unknown to the file must survive.
        eng::SettingsStore fresh(other);
        fresh.setInt("coin", 5);
        fresh.setInt("only.here", 9);
    }
    const Ran imported = sim(dir, {"--import", file, "--settings", other});
    ASSERT_EQ(imported.status, 0) << imported.err;
    auto after = storeValues(other);
    std::erase_if(after, [](const pf::Entry& e) { return e.key == "only.here"; });  // a load adds and replaces
    EXPECT_EQ(after, values);
    // Saving again over our own file is allowed, and gives the same bytes.
    const std::string before = readAll(file);
    ASSERT_EQ(sim(dir, {"--export", file, "--settings", played}).status, 0);
    EXPECT_EQ(readAll(file), before);
}

TEST(ProgressTransfer, ABadFileOrPathIsOneLineAndChangesNothing) {
    test::TempDir dir;
    const std::string store = dir.file("settings.db");
    {
        eng::SettingsStore s(store);
        s.setInt("coin", 770);
    }
    const std::string good = pf::encode({{"coin", 1, false}});
    std::string flipped = good;
    // One bit changes and the length stays the same, so the checksum has to catch it.
    flipped[18] ^= 4;
    std::string newer = good;
    newer[8] = 9;
    const auto put = [&](const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // before the path is handed out.
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.file(name);
    };
    fs::create_directory(dir.file("folder"));
    // Opening a pipe for reading normally blocks until something writes to it, so it has to be
    // refused without hanging.
    mkfifo(dir.file("pipe").c_str(), 0644);
    const std::string notes = put("notes.txt", "a grown-up's notes");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--import", put("cut", good.substr(0, good.size() - 3))}, "damaged"},
        {{"--import", put("flipped", flipped)}, "checksum"},
        {{"--import", notes}, "not a Furbish progress file"},
        {{"--import", put("newer", newer)}, "newer version"},
        {{"--import", put("empty", "")}, "is empty"},
        {{"--import", put("huge", good + std::string(pf::kMaxBytes, '\0'))}, "too large"},
        {{"--import", dir.file("folder")}, "is not a file"},
        {{"--import", dir.file("pipe")}, "is not a file"},
        {{"--import", dir.file("absent")}, "No such file"},
        {{"--export", notes}, "is not a progress file of ours"},
        {{"--export", dir.file("folder")}, "is not a progress file of ours"},
        {{"--export", dir.file("no-folder/p")}, "No such file"},
        {{"--export", dir.file("p"), "--import", dir.file("p")}, "one of --export"},
        {{"--export", dir.file("p"), "--autoplay", "camel"}, "with --settings alone"},
    };
    // Taken once before the loop and compared once after it, so a change made by any of the cases
    // shows.
    const std::string storeBytes = readAll(store);
    for (const Case& c : cases) {
        auto args = c.args;
        args.insert(args.end(), {"--settings", store});
        const Ran r = sim(dir, args);
        EXPECT_EQ(r.status, 2) << c.args[1];
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args[1] << ": " << r.err;
        // Exactly one line break means one line of message, with no usage text after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(readAll(store), storeBytes);
    EXPECT_EQ(readAll(notes), "a grown-up's notes");
    EXPECT_FALSE(fs::exists(dir.file("p")));
    // No store is made up to export from, and a store is named.
    EXPECT_EQ(sim(dir, {"--export", dir.file("p"), "--settings", dir.file("typo.db")}).status, 2);
    // A mistyped store name must not leave an empty store behind.
    EXPECT_FALSE(fs::exists(dir.file("typo.db")));
    EXPECT_EQ(sim(dir, {"--export", dir.file("p")}).status, 2);
}

}  // namespace
