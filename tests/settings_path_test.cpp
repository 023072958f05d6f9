// The real runner on settings paths that are not a store of ours, and two games on one store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "engine/store_lock.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one run: its exit status, or 128 plus the signal number when a signal ended it,
// and the text of both output streams.
struct Ran {
    int status = -1;
    std::string out, err;
};

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Runs furbish-sim with `args`, `script` on its standard input, and `tmpdir` as TMPDIR when
// one is given.
Ran runSim(const test::TempDir& dir, const std::vector<std::string>& args, const std::string& script, const std::string& tag,
           const char* tmpdir = nullptr) {
    // The tag names the run's three files, so runs that overlap in one folder need different tags;
    // using a tag again overwrites the earlier output.
    const std::string in = dir.file(tag + ".in"), out = dir.file(tag + ".out"), err = dir.file(tag + ".err");
    // The unnamed stream closes at the end of this statement, so the whole script is in the file
    // before the child opens it.
    std::ofstream(in) << script;
    const pid_t pid = fork();
    if (pid == 0) {
        // Output goes to files, not pipes: the parent can wait for the exit first and read
        // afterwards, with no full pipe to block the child.
        const int i = open(in.c_str(), O_RDONLY), o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                  e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(i, 0);
        dup2(o, 1);
        dup2(e, 2);
        if (tmpdir) setenv("TMPDIR", tmpdir, 1);
        std::vector<char*> argv{const_cast<char*>(FURBISH_SIM)};
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit ends the copy of the test process without running
        // its exit handlers or flushing its stdio buffers a second time.
        _exit(127);
    }
    Ran r;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by signal 11 gives 139, so a crash cannot pass for the 0 or 2 that the tests
    // expect.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readAll(out);
    r.err = readAll(err);
    return r;
}

// What a path is, as far as a user could tell it changed: its kind, bytes, time and what is
// beside it.
std::string fingerprint(const std::string& path) {
    struct stat st {};
    // lstat describes a symbolic link itself, not what it points to.
    if (lstat(path.c_str(), &st) != 0) return "absent";
    std::ostringstream f;
    f << st.st_mode << " " << st.st_size << " " << st.st_mtim.tv_sec << "." << st.st_mtim.tv_nsec << " " << st.st_rdev;
    // Only a regular file is read: opening a pipe that has no writer would block the test.
    if (S_ISREG(st.st_mode)) f << " " << std::hash<std::string>{}(readAll(path));
    std::vector<std::string> beside;
    // The names of the neighbours are included so that a file left beside the path, such as a
    // journal, changes the fingerprint too. They are sorted because a directory is listed in no
    // fixed order.
    for (const auto& e : fs::directory_iterator(fs::path(path).parent_path())) beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    for (const auto& b : beside) f << " " << b;
    return f.str();
}

// Creates the database if it is missing. The function returns void because a failed ASSERT_EQ
// leaves through a plain return; the caller then carries on.
void sql(const std::string& path, const char* statements) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Counts newline characters, so a last line without one is not counted: "a\nb" gives 1.
int lineCount(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

TEST(SettingsPath, WhatIsNotAStoreOfOursIsRefusedWithExitTwoAndLeftUntouched) {
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> make;  // false: cannot be made here
        const char* why;
    };
    const std::vector<Case> cases = {
        {"a folder with the user's files",
         [](const std::string& p) {
             fs::create_directory(p);
             std::ofstream(p + "/letter.txt") << "dear diary";
             return true;
         },
         "folder"},
        {"a device", [](const std::string& p) { return mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, "device"},
        {"a pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644) == 0; }, "pipe"},
        {"a text file", [](const std::string& p) { std::ofstream(p) << "coin=770\n"; return true; }, "not a SQLite database"},
        {"another program's database",
         [](const std::string& p) { sql(p, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('hi')"); return true; },
         "another program's database"},
        {"another program's marked database",
         [](const std::string& p) {
             // A table named settings does not make the file ours: with a foreign application id
             // it must still be refused.
             sql(p, "PRAGMA application_id = 7; CREATE TABLE settings (key TEXT PRIMARY KEY, kind TEXT, value INTEGER)");
             return true;
         },
         "another program's database"},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto path = dir.file("store");
        // Making a device node needs privileges that an ordinary user lacks, so that case is
        // passed over with a note instead of failing.
        if (!c.make(path)) {
            std::printf("skipped: %s cannot be made here\n", c.name);
            continue;
        }
        const std::string before = fingerprint(path);
        // The run's own files go into a second folder; beside the path they would be listed in its
        // fingerprint and change it.
        test::TempDir scratch;
        // Both a scripted and an autoplay run must refuse the path. The fingerprint is taken once,
        // before either, so a trace left by the first run also fails the second.
        for (const bool autoplay : {false, true}) {
            const Ran r = autoplay ? runSim(scratch, {"--autoplay", "camel", "--settings", path}, "", "run")
                                   : runSim(scratch, {"--settings", path}, "wait 1\n", "run");
            EXPECT_EQ(r.status, 2) << c.name;
            EXPECT_EQ(lineCount(r.err), 1) << c.name << ": " << r.err;
            EXPECT_NE(r.err.find(path), std::string::npos) << c.name << ": " << r.err;
            EXPECT_NE(r.err.find(c.why), std::string::npos) << c.name << ": " << r.err;
            EXPECT_TRUE(r.out.empty()) << c.name;
            EXPECT_EQ(fingerprint(path), before) << c.name;
        }
    }
}

// A named path that cannot be made, or cannot be followed, is refused at the start.
TEST(SettingsPath, ANamedStoreThatCannotBeOpenedIsRefusedAtTheStart) {
    test::TempDir dir;
    const auto loop = dir.file("loop.db");
    // The link's target is its own name, relative to its folder, so following it never reaches a
    // file.
    fs::create_symlink("loop.db", loop);
    // Three ways to fail: /proc takes no new folders, the link loops, and a name of 303 bytes is
    // over the usual limit of 255.
    for (const std::string& path :
         {std::string("/proc/furbish-test/settings.db"), loop, dir.file(std::string(300, 'n') + ".db")}) {
        const Ran r = runSim(dir, {"--settings", path}, "wait 1\n", "run");
        EXPECT_EQ(r.status, 2) << path;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("cannot"), std::string::npos) << r.err;
    }
    // The refusal must not have replaced the link with a fresh database.
    EXPECT_TRUE(fs::is_symlink(loop));
}

// While one game holds a store, a second one says so in one line and writes nothing.
TEST(SettingsPath, ASecondGameOnOneStoreSaysSoAndWritesNothing) {
    test::TempDir dir;
    const auto path = dir.file("settings.db");
    { eng::SettingsStore s(path); s.setInt("coin", 770); }
    // The test process stands in for the first game: it keeps the lock until the test ends, so the
    // child finds the store taken.
    const eng::StoreLock first(path);
    ASSERT_EQ(first.state(), eng::StoreLock::State::Held);
    const std::string before = readAll(path);
    const Ran r = runSim(dir, {"--autoplay", "camel", "--settings", path}, "", "second");
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(lineCount(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("already running"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("\"ev\":\"set\""), std::string::npos);
    // EXPECT_TRUE on the comparison keeps the raw bytes of the database out of a failure message.
    EXPECT_TRUE(readAll(path) == before);
}

// Several games started at once on one store: the coins of every game that ended well are
// all there in the end.
TEST(SettingsPath, GamesStartedAtOnceOnOneStoreLoseNoCoins) {
    test::TempDir dir;
    const auto path = dir.file("settings.db");
    { eng::SettingsStore s(path); s.setInt("coin", 770); }
    constexpr int kGames = 6;
    std::vector<pid_t> pids;
    for (int i = 0; i < kGames; ++i) {
        // Each game gets a helper process, because runSim waits for its own child; called
        // directly, it would run the games one after another.
        const pid_t pid = fork();
        if (pid == 0) {
            const Ran r = runSim(dir, {"--autoplay", "all", "--settings", path}, "", "game" + std::to_string(i));
            // The helper passes the game's status on and must end here, or it would continue the
            // loop and start games of its own.
            _exit(r.status);
        }
        pids.push_back(pid);
    }
    long best = -1;
    int finished = 0;
    for (int i = 0; i < kGames; ++i) {
        int status = 0;
        waitpid(pids[i], &status, 0);
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        const std::string out = readAll(dir.file("game" + std::to_string(i) + ".out"));
        const std::string err = readAll(dir.file("game" + std::to_string(i) + ".err"));
        // Losing the race for the store is allowed, but only with the message that says so; such a
        // game has no part in the balance.
        if (code != 0) {
            EXPECT_NE(err.find("already running"), std::string::npos) << err;
            continue;
        }
        ++finished;
        const auto at = out.rfind("\"balance\":");
        ASSERT_NE(at, std::string::npos);
        // The last balance printed is the game's final one. The key with its quotes and colon is
        // 10 characters long, and stol stops at the first character after the digits.
        best = std::max(best, std::stol(out.substr(at + 10)));
    }
    // How many games finish depends on timing, but at least one must get the store.
    EXPECT_GE(finished, 1);
    // The file must hold the highest final balance of the finished games; an older balance written
    // over a newer one would leave less.
    EXPECT_EQ(eng::SettingsStore(path).getInt("coin", 0), best);
}

}  // namespace

namespace {

// Without --settings the runner plays on a temporary store: a TMPDIR that is missing or a file
// gets one warning and /tmp, never a crash.
TEST(SettingsPath, ATemporaryStoreCopesWithABadTmpdir) {
    test::TempDir dir;
    const auto file = dir.file("a-file");
    std::ofstream(file) << "x";
    for (const std::string& tmpdir : {dir.file("missing"), file}) {
        const Ran r = runSim(dir, {}, "set coin int 5\nget coin int\n", "tmp", tmpdir.c_str());
        EXPECT_EQ(r.status, 0) << tmpdir << ": " << r.err;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("TMPDIR"), std::string::npos) << r.err;
        // Reading the value back shows that the fallback store takes writes, not just that the
        // runner started.
        EXPECT_NE(r.out.find("\"ev\":\"value\",\"key\":\"coin\",\"value\":5"), std::string::npos) << r.out;
    }
}

}  // namespace
