// The settings store under everything that is not damage: busy, locked by another program,
// a full disk, a read-only file or folder, a file-size limit, a link loop, an over-long name,
// a folder closed to the game. Each case plays in a child process (another program, as far as
// the file's locks go; a plain user where permissions matter) while this process makes the
// trouble and then lifts it. The stored values stay, nothing is renamed, one warning names the
// cause, and what the game wrote meanwhile reaches the file once it takes writes again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings.h"
#include "test_support.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

constexpr uid_t kNobody = 65534;

void sql(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// What the file holds, read by a plain connection of this process.
std::map<std::string, long long> fileValues(const std::string& path) {
    std::map<std::string, long long> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM settings", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// coin = 770 and camel1 = 50, and filler enough to pass a file-size limit; closed cleanly.
void goodStore(const std::string& path, const char* journal) {
    {
        SettingsStore s(path);
        SettingsStore::Batch batch(s);
        s.setInt("coin", 770);
        s.setInt("camel1", 50);
        for (int i = 0; i < 400; ++i) s.setInt("filler" + std::to_string(i) + std::string(40, 'f'), i);
    }
    sql(path, std::string("PRAGMA journal_mode = ") + journal);
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    return out;
}

int lines(const std::string& text, const std::string& prefix) {
    int n = 0;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// One held lock of another program: a connection of this process, open until lifted.
struct Holder {
    sqlite3* db = nullptr;
    void hold(const std::string& path, const std::string& statements) {
        sqlite3_open(path.c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    void release() {
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        db = nullptr;
    }
    ~Holder() {
        if (db) release();
    }
};

struct Place {
    explicit Place(const std::string& name) : path((folder / name).string()) {}
    test::TempDir dir;
    fs::path folder = dir.path / "game";
    std::string path;
    std::string errors = dir.file("stderr.txt");
    Holder holder;
    std::string mountPoint;
    ~Place() {
        if (!mountPoint.empty()) umount2(mountPoint.c_str(), MNT_DETACH);
    }
};

struct Trouble {
    const char* name;
    std::string fileName = "settings.db";
    // Sets the trouble up before the game starts; false when it cannot be made here.
    std::function<bool(Place&)> make;
    // Lifts it while the game runs (in this process, or in the game's own where it is a
    // limit of that process); empty when it lasts.
    std::function<void(Place&)> lift;
    std::function<void()> liftInGame;
    std::vector<std::string> cause;  // the warning names one of these
    bool asNobody = false;           // where permissions matter: root would ignore them
    rlim_t fileSizeLimit = 0;
    bool readable = true;  // the game sees the stored values while the trouble lasts
    long long coinAfter = 780;
    long long camelAfter = 50;
    bool keptAsideAfter = false;  // a damaged file, kept aside once the folder takes it
};

bool mountTinyDisk(Place& p) {
    p.mountPoint = p.folder.string();
    if (mount("tmpfs", p.mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) {
        p.mountPoint.clear();
        return false;
    }
    goodStore(p.path, "WAL");
    // Nearly full: what is left is less than the store's index needs.
    std::ofstream fill((p.folder / "filler").string(), std::ios::binary);
    const std::string block(4096, 'x');
    while (fill.write(block.data(), block.size())) fill.flush();
    return true;
}

// The game: opens the store, reads, writes while the trouble lasts, is told the trouble is
// lifted, and lets the frame clock retry. Reports "coin held" then "saving" on `out`.
[[noreturn]] void playInChild(const Trouble& t, Place& p, int in, int out) {
    const int err = ::open(p.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    dup2(err, 2);
    char go = 0;
    if (read(in, &go, 1) != 1) _exit(3);
    if (t.fileSizeLimit) {
        const rlimit limit{t.fileSizeLimit, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (t.asNobody && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(4);
    {
        SettingsStore s(p.path);
        const int seen = s.getInt("coin", 0);
        s.setInt("coin", seen + 10);
        s.setInt("cat1", 200);
        const std::string first = std::to_string(seen) + " " + (s.saving() ? "saving" : "held") + "\n";
        if (write(out, first.data(), first.size()) < 0) _exit(5);
        if (read(in, &go, 1) != 1) _exit(3);
        if (t.liftInGame) t.liftInGame();
        s.advance(1.0);
        const std::string second = s.saving() ? "saving\n" : "held\n";
        if (write(out, second.data(), second.size()) < 0) _exit(5);
    }
    _exit(0);
}

std::string readLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

void play(const Trouble& t) {
    SCOPED_TRACE(t.name);
    Place p(t.fileName);
    fs::create_directories(p.folder);
    fs::permissions(p.dir.path, fs::perms::all);
    fs::permissions(p.folder, fs::perms::all);
    int toGame[2], fromGame[2];
    ASSERT_EQ(pipe(toGame), 0);
    ASSERT_EQ(pipe(fromGame), 0);
    // The game is forked before this process opens any connection of the trouble's.
    const pid_t pid = fork();
    if (pid == 0) playInChild(t, p, toGame[0], fromGame[1]);
    close(toGame[0]);
    close(fromGame[1]);
    if (!t.make(p)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        GTEST_SKIP() << t.name << ": cannot be made here";
    }
    ASSERT_EQ(write(toGame[1], "g", 1), 1);
    const std::string first = readLine(fromGame[0]);
    if (t.lift) t.lift(p);
    ASSERT_EQ(write(toGame[1], "g", 1), 1);
    const std::string second = readLine(fromGame[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    close(toGame[1]);
    close(fromGame[0]);

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the game ended with status " << status;
    const bool trouble = !t.cause.empty();
    EXPECT_EQ(first, std::to_string(t.readable ? 770 : 0) + (trouble ? " held" : " saving"));
    const std::string errors = readAll(p.errors);
    // One for the trouble; one more where a damaged file is kept aside once it can be.
    EXPECT_EQ(lines(errors, "warning:"), (trouble ? 1 : 0) + (t.keptAsideAfter ? 1 : 0)) << errors;
    if (trouble) {
        bool named = false;
        for (const auto& c : t.cause) named = named || errors.find(c) != std::string::npos;
        EXPECT_TRUE(named) << errors;
    }
    const auto names = namesIn(p.folder);
    const auto aside = std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.find(".damaged-") != std::string::npos; });
    EXPECT_EQ(aside, t.keptAsideAfter ? 1 : 0);
    if (!t.lift && !t.liftInGame && trouble) {
        EXPECT_EQ(second, "held");
        return;
    }
    EXPECT_EQ(second, "saving") << errors;
    // Held, then saving again: told once, as a note through the warning sink.
    EXPECT_EQ(lines(errors, "note: settings are being saved again in \"" + p.path + "\""), trouble ? 1 : 0) << errors;
    auto after = fileValues(p.path);
    EXPECT_EQ(after["coin"], t.coinAfter);
    EXPECT_EQ(after["camel1"], t.camelAfter);
    EXPECT_EQ(after["cat1"], 200) << "the write held in memory reaches the file";
}

// Another program holding the store, in `journal` mode, with `statements` until lifted; the
// game can still read it or not. What it could not read, the file keeps.
Trouble heldBy(const char* name, const char* journal, const char* statements, bool readable) {
    Trouble t{.name = name,
              .make = [journal, statements](Place& p) {
                  goodStore(p.path, journal);
                  p.holder.hold(p.path, statements);
                  return true;
              },
              .lift = [](Place& p) { p.holder.release(); },
              .cause = {"database is locked"}};
    t.readable = readable;
    t.coinAfter = readable ? 780 : 770;
    return t;
}

void liftFileSizeLimit() {
    const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &none);
}

TEST(SettingsFaults, NothingButDamageMovesAStoreAndHeldWritesReachTheFileLater) {
    const std::vector<Trouble> cases = {
        {.name = "a good store", .make = [](Place& p) { goodStore(p.path, "WAL"); return true; }},
        heldBy("busy: another program writing (WAL)", "WAL", "BEGIN IMMEDIATE; INSERT INTO settings VALUES ('o', 'int', 1)", true),
        heldBy("locked: another program reading (rollback journal)", "DELETE", "BEGIN; SELECT count(*) FROM settings", true),
        heldBy("locked: another program about to write (rollback journal)", "DELETE",
               "BEGIN IMMEDIATE; INSERT INTO settings VALUES ('o', 'int', 1)", true),
        heldBy("locked: another program holding it exclusively (rollback journal)", "DELETE", "BEGIN EXCLUSIVE", false),
        heldBy("locked: another program in exclusive locking mode (WAL)", "WAL",
               "PRAGMA locking_mode = EXCLUSIVE; BEGIN; SELECT count(*) FROM settings; COMMIT", false),
        {.name = "a nearly full disk, then space freed",
         .make = mountTinyDisk,
         .lift = [](Place& p) { fs::remove(p.folder / "filler"); },
         .cause = {"No space left on device", "disk is full"}},
        {.name = "a read-only file (rollback journal)",
         .make = [](Place& p) {
             goodStore(p.path, "DELETE");
             fs::permissions(p.path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
             return true;
         },
         .lift = [](Place& p) { fs::permissions(p.path, fs::perms::all); },
         .cause = {"read-only", "readonly"},
         .asNobody = true},
        {.name = "a read-only folder",
         .make = [](Place& p) {
             goodStore(p.path, "WAL");
             fs::permissions(p.path, fs::perms::all);
             fs::permissions(p.folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
             return true;
         },
         .lift = [](Place& p) { fs::permissions(p.folder, fs::perms::all); },
         .cause = {"unable to open", "Permission denied", "read-only", "readonly"},
         .asNobody = true},
        {.name = "a file-size limit",
         .make = [](Place& p) { goodStore(p.path, "WAL"); return true; },
         .liftInGame = liftFileSizeLimit,
         .cause = {"File too large"},
         .fileSizeLimit = 24 * 1024},
        {.name = "a folder closed to the game",
         .make = [](Place& p) {
             goodStore(p.path, "WAL");
             fs::permissions(p.path, fs::perms::all);
             fs::permissions(p.folder, fs::perms::owner_all);
             return true;
         },
         .lift = [](Place& p) { fs::permissions(p.folder, fs::perms::all); },
         .cause = {"Permission denied"},
         .asNobody = true,
         .readable = false,
         .coinAfter = 770},
        {.name = "a link loop at the store's path",
         .make = [](Place& p) {
             fs::create_symlink("settings.db", p.path);
             return true;
         },
         .lift = [](Place& p) { fs::remove(p.path); },
         .cause = {"Too many levels of symbolic links"},
         .readable = false,
         .coinAfter = 10,
         .camelAfter = 0},
    };
    for (const Trouble& t : cases) play(t);
}

// A damaged file in a folder that will not let it be renamed: it is left as it is (never
// reported as kept), the game plays from memory, and once the folder can be written the file
// is kept aside and what the game did is saved in a fresh store.
TEST(SettingsFaults, ADamagedFileThatCannotBeMovedIsLeftAndKeptAsideLater) {
    Trouble t{.name = "a damaged file in a read-only folder", .make = [](Place& p) {
                  std::ofstream(p.path) << "coin=770\n";
                  fs::permissions(p.folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                fs::perms::others_read | fs::perms::others_exec);
                  return true;
              }};
    t.lift = [](Place& p) { fs::permissions(p.folder, fs::perms::all); };
    t.cause = {"cannot be kept aside (Permission denied)"};
    t.asNobody = true;
    t.readable = false;
    t.coinAfter = 10;
    t.camelAfter = 0;
    t.keptAsideAfter = true;
    play(t);
}

// A name longer than a file name may be: no store can be there, the game plays from memory.
TEST(SettingsFaults, AnOverLongNameIsHeldInMemoryWithOneWarning) {
    Trouble t{.name = "an over-long name", .fileName = std::string(300, 'n') + ".db", .make = [](Place&) { return true; }};
    t.cause = {"File name too long"};
    t.readable = false;
    play(t);
}

}  // namespace
