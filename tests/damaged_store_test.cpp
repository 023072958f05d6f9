// The game starts on every kind of damaged settings file; the damaged file is kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "engine/settings.h"
#include "engine/store_schema.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Writes broken settings files as raw bytes or through SQL, opens them with the settings store or
// a whole headless game, and checks what is then in the folder. The usual path is to build a sound
// database, damage a copy, keep its bytes in memory, open it, and compare the file set aside with
// those bytes. The bytes must be taken before the opening, which may move or change the file.
// Other tests leave the file sound and put numbers in it that the game cannot use as they are.
std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// A healthy store with a few values, checkpointed into the main file.
std::string healthyStore(const test::TempDir& dir) {
    const auto path = dir.file("healthy.db");
    {
        eng::SettingsStore s(path);
        s.setInt("coin", 120);
        s.setInt("level", 2);
        // The filler rows spread the table over several pages, so that damage at byte 4104 or a
        // cut at byte 6144 falls inside real content.
        for (int i = 0; i < 200; ++i) s.setInt("filler" + std::to_string(i), i);
    }
    // The store is closed by now, so this connection can fold the WAL into the main file and leave
    // WAL mode. Without that, the bytes of the main file alone might lack the latest values.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readAll(path);
}

// Opening creates the file when there is none, which is how the cases that ignore the healthy
// bytes get their database. A failed statement ends this helper, not the calling test.
void sql(const std::string& path, const char* statements) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Counts each damaged store once: its WAL and index may be set aside under similar names, and they
// are skipped here.
int asideCount(const test::TempDir& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const auto name = e.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            ++n;
    }
    return n;
}

struct Case {
    const char* name;
    // Writes the damaged file at `path`; `healthy` holds the bytes of a sound store, which a case
    // may alter or ignore.
    std::function<void(const std::string& path, const std::string& healthy)> damage;
    // True when exactly one damaged file must be found in the folder afterwards, false when there
    // must be none.
    bool keptAside;
};

TEST(DamagedStore, TheGameStartsEveryTimeAndDamagedFilesAreKept) {
    // An empty file is not damage: SQLite takes zero bytes as a new database, so there is nothing
    // to keep. A file of zeros at full length is damage, because it has a size but no valid
    // header.
    const std::vector<Case> cases = {
        {"empty", [](auto& p, auto&) { writeAll(p, ""); }, false},
        {"truncated to 10 bytes", [](auto& p, auto& h) { writeAll(p, h.substr(0, 10)); }, true},
        {"truncated to 100 bytes", [](auto& p, auto& h) { writeAll(p, h.substr(0, 100)); }, true},
        {"truncated to one page and a half", [](auto& p, auto& h) { writeAll(p, h.substr(0, 6144)); }, true},
        {"all zeros", [](auto& p, auto& h) { writeAll(p, std::string(h.size(), '\0')); }, true},
        {"random bytes",
         [](auto& p, auto& h) {
             // The fixed seed gives the same bytes in every run, so a failure can be repeated.
             std::mt19937 rng(7);
             std::string b(h.size(), '\0');
             for (auto& c : b) c = static_cast<char>(rng());
             writeAll(p, b);
         },
         true},
        {"a flipped bit in a page",
         [](auto& p, auto& h) {
             std::string b = h;
             // XOR with 0x40 turns over one bit of one byte past the first page; the file header
             // stays intact, so a look at the header alone would not find this.
             b[4096 + 8] = static_cast<char>(b[4096 + 8] ^ 0x40);  // a b-tree page header
             writeAll(p, b);
         },
         true},
        {"a database with the wrong table",
         [](auto& p, auto&) { sql(p, "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('coin', x'00')"); },
         true},
        {"a database of another program", [](auto& p, auto&) { sql(p, "CREATE TABLE notes (body TEXT)"); }, true},
        {"wrong value types",
         [](auto& p, auto& h) {
             writeAll(p, h);
             // In an ordinary table SQLite's column types are preferences, so text and a fraction
             // are stored as given. The database itself stays sound, and the file is therefore not
             // set aside.
             sql(p, "UPDATE settings SET value = 'lots' WHERE key = 'coin'; UPDATE settings SET value = 2.5 WHERE key = 'level'");
         },
         false},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string healthy = healthyStore(dir);
        const auto path = dir.file("settings.db");
        c.damage(path, healthy);
        const std::string before = readAll(path);
        // The place matters: as the last tests show, a database without the game's mark is set
        // aside in the game's own place but refused when the user named it.
        test::Game g({.settingsPath = path, .settingsPlace = eng::SettingsStore::Place::Own});
        // The run has to last beyond the splash, because the change to Home is the proof that the
        // game started.
        g.script("wait 2.5\n");
        EXPECT_EQ(g.count(test::sceneChange("replace", "Home")), 1) << c.name;
        EXPECT_EQ(asideCount(dir), c.keptAside ? 1 : 0) << c.name;
        if (c.keptAside) {
            for (const auto& e : fs::directory_iterator(dir.path)) {
                const auto name = e.path().filename().string();
                if (name.find(".damaged-") == std::string::npos || name.find("-wal") != std::string::npos ||
                    name.find("-shm") != std::string::npos)
                    continue;
                EXPECT_EQ(readAll(e.path().string()), before) << c.name;  // kept byte for byte
            }
        }
        // Whatever became of the stored value, including text in place of a number, the balance
        // read back must not be negative.
        EXPECT_GE(g.runner->store().getInt("coin", 0), 0) << c.name;
    }
}

TEST(DamagedStore, OutOfRangeValuesAreReadSafely) {
    test::TempDir dir;
    const auto path = dir.file("settings.db");
    { eng::SettingsStore s(path); }
    // Both numbers fit SQLite's 64-bit integers but not an int. The store opened and closed above
    // has already created the table that the insert needs.
    sql(path.c_str(), "INSERT INTO settings VALUES ('coin', 'int', 99999999999), ('COINS', 'int', -99999999999)");
    eng::SettingsStore s(path);
    // The value is clamped to the nearest end of the range; cutting 99999999999 to its low 32 bits
    // would give an unrelated number.
    EXPECT_EQ(s.getInt("coin", 0), INT_MAX);
    EXPECT_EQ(s.getInt("COINS", 0), INT_MIN);
    // A number out of range is not damage, so the file stays in its place.
    EXPECT_TRUE(s.movedAside().empty());
}

}  // namespace

namespace {

TEST(DamagedStore, OutOfRangeLevelsBuildTheCamelInEveryStage) {
    // The valid levels run from 0 to 5, so -1 and 6 are the nearest values outside, and the int
    // limits catch arithmetic on the level before it is checked.
    for (int level : {-1, 6, INT_MAX, INT_MIN})
        for (const char* stage : {"Play1", "Play2", "Play3"}) {
            test::Game g({.start = stage, .presetInts = {{"level", level}}});
            g.script("wait 0.6\ndump\n");
            // The camel must be in the scene once and the next animal not at all, so a bad level
            // neither picks a neighbour nor leaves the stage without an animal.
            EXPECT_EQ(g.count(test::Match{"tree", {}, {{"file", "p1_chr_1.png"}}}), 1) << stage << " level " << level;
            EXPECT_EQ(g.count(test::Match{"tree", {}, {{"file", "p1_chr_2.png"}}}), 0) << stage << " level " << level;
        }
}

TEST(DamagedStore, ExtremeBalancesSaturateInsteadOfWrapping) {
    struct Case {
        int coin, pending, expected;
    };
    // INT_MAX - 50 plus 100 would pass the limit by 50 and wrap to a negative number, so it stops
    // at INT_MAX. A negative balance counts as 0 before the addition: INT_MIN with 100 pending
    // gives 100.
    for (const Case c : {Case{INT_MAX, 100, INT_MAX}, Case{INT_MAX - 50, 100, INT_MAX}, Case{100, INT_MAX, INT_MAX},
                         Case{INT_MIN, 0, 0}, Case{INT_MIN, 100, 100}}) {
        test::Game g({.start = "Play3", .presetInts = {{"coin", c.coin}, {"COINS", c.pending}}});
        g.script("wait 0.5\n");
        EXPECT_EQ(g.runner->store().getInt("coin", -1), c.expected) << c.coin << " + " << c.pending;
        // The pending coins are cleared even when part of them did not fit into the balance;
        // otherwise they would be added again.
        EXPECT_EQ(g.runner->store().getInt("COINS", -1), 0);
    }
    test::Game salon({.start = "Play1", .presetInts = {{"coin", INT_MIN}}});
    salon.script("dump\n");
    EXPECT_EQ(salon.count(test::Match{"tree", {}, {{"kind", "label"}, {"text", "0"}}}), 1);  // never a negative balance
}

}  // namespace

namespace {

// A store caught with a hot WAL (a game that was killed): the main file, its WAL and its
// index as they lie on disk while a connection is still open.
struct HotStore {
    std::string main, wal, shm;
};

HotStore hotStore(const test::TempDir& dir) {
    const auto live = dir.file("live.db");
    sqlite3* db = nullptr;
    sqlite3_open(live.c_str(), &db);
    // Automatic checkpoints are off, so rows move from the WAL to the main file just where the
    // loop below asks for it.
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                 "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value INTEGER NOT NULL);"
                 "INSERT INTO settings VALUES ('coin', 'int', 770), ('camel1', 'int', 50);",
                 nullptr, nullptr, nullptr);
    // Most of it in the main file, the latest writes in the WAL only.
    for (int i = 0; i < 400; ++i) {
        // Rows 0 to 349 go into the main file here and the WAL is cut to nothing; the 50 rows from
        // 350 to 399 then exist in the WAL alone.
        if (i == 350) sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        const std::string row = "INSERT INTO settings VALUES ('filler" + std::to_string(i) + "', 'int', " + std::to_string(i) + ")";
        sqlite3_exec(db, row.c_str(), nullptr, nullptr, nullptr);
    }
    // The three files must be read before the close: when the last connection closes, SQLite folds
    // the WAL into the main file and deletes the side files.
    HotStore out{readAll(live), readAll(live + "-wal"), readAll(live + "-shm")};
    sqlite3_close(db);
    return out;
}

// Finds a file set aside, by its ending. An empty suffix asks for the main file, meaning a name
// with none of the side endings. With no match the path is empty, and the comparison with the
// expected bytes then fails.
std::string asideWith(const test::TempDir& dir, const std::string& suffix) {
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const auto name = e.path().filename().string();
        if (name.find(".damaged-") == std::string::npos) continue;
        const bool side = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
        if (suffix.empty() ? !side : name.ends_with(suffix)) return e.path().string();
    }
    return {};
}

// Real damage next to a hot WAL: the file and its side files are kept aside exactly as they
// were, before any connection could fold the WAL into the damaged file.
TEST(DamagedStore, RealDamageIsKeptAsideWithItsWalByteForByte) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& main)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage", [](const std::string& m) { return std::string(m.size(), '\x5a'); }},
        {"truncated", [](const std::string& m) { return m.substr(0, 6144); }},
        {"a zeroed header", [](const std::string& m) { return std::string(100, '\0') + m.substr(100); }},
        {"a flipped bit in every page but the first",
         [](const std::string& m) {
             std::string b = m;
             // Starts at byte 4104 and goes on in steps of 4096, so 4104, 8200 and so on. The
             // first page, with the header and the schema, stays whole, and the damage shows once
             // the table's pages are read.
             for (size_t at = 4096 + 8; at < b.size(); at += 4096) b[at] = static_cast<char>(b[at] ^ 0x40);
             return b;
         }},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const HotStore hot = hotStore(dir);
        const auto path = dir.file("settings.db");
        // More than two pages are needed for the cut at 6144 and the flipped bits to hit content,
        // and an empty WAL would leave nothing to prove about keeping it.
        ASSERT_GT(hot.main.size(), 8192u);
        ASSERT_FALSE(hot.wal.empty());
        const std::string damaged = c.damage(hot.main);
        writeAll(path, damaged);
        // SQLite finds a WAL and its index by the main file's name plus a suffix, so they have to
        // be renamed along with it.
        writeAll(path + "-wal", hot.wal);
        writeAll(path + "-shm", hot.shm);
        {
            eng::SettingsStore s(path);
            EXPECT_FALSE(s.movedAside().empty()) << c.name;
            // The write shows that a working store has taken the damaged one's place; reopening
            // the path below shows that the value lasted.
            s.setInt("coin", 5);
        }
        EXPECT_TRUE(readAll(asideWith(dir, "")) == damaged) << c.name;
        EXPECT_TRUE(readAll(asideWith(dir, "-wal")) == hot.wal) << c.name;
        EXPECT_TRUE(readAll(asideWith(dir, "-shm")) == hot.shm) << c.name;
        EXPECT_EQ(eng::SettingsStore(path).getInt("coin", 0), 5) << c.name;
    }
}

// Tables that cannot take the game's values: with our mark or in the game's own folder they
// are damage; a named file without our mark is refused and left as it is.
TEST(DamagedStore, AWrongTableShapeIsDamageOfOursAndRefusedOtherwise) {
    // The first table has neither the key nor the value column under the game's names; the second
    // has the key but nowhere to put a kind or a value.
    const char* shapes[] = {
        "CREATE TABLE settings (name TEXT, data BLOB); INSERT INTO settings VALUES ('coin', x'00')",
        "CREATE TABLE settings (key TEXT PRIMARY KEY); INSERT INTO settings VALUES ('coin')",
    };
    for (const char* shape : shapes) {
        for (const bool marked : {true, false}) {
            test::TempDir dir;
            const auto path = dir.file("settings.db");
            const std::string mark = "PRAGMA application_id = " + std::to_string(eng::store_schema::kMark);
            sql(path, marked ? mark.c_str() : "PRAGMA user_version = 0");
            sql(path, shape);
            const std::string before = readAll(path);
            // In the game's own place the mark makes no difference: both files are set aside.
            eng::SettingsStore own(path);
            EXPECT_FALSE(own.movedAside().empty()) << shape;
            EXPECT_TRUE(readAll(asideWith(dir, "")) == before) << shape;

            test::TempDir other;
            const auto named = other.file("settings.db");
            // The same bytes go under a name in another folder, so the place and the mark are all
            // that can change the outcome.
            writeAll(named, before);
            eng::SettingsStore given(named, {.place = eng::SettingsStore::Place::Named});
            // A marked file is moved aside even when named by the user. An unmarked one gives an
            // empty aside name together with the status Refused; the two always go together here.
            EXPECT_EQ(given.movedAside().empty(), !marked) << shape;
            EXPECT_EQ(given.status() == eng::SettingsStore::Status::Refused, !marked) << shape;
            if (!marked) {
                EXPECT_TRUE(readAll(named) == before) << shape;
            }
        }
    }
}

// A damaged file whose name leaves no room for ".damaged-<time>" is kept under a shortened
// name rather than crashing every launch (the name itself still leaves room for "-journal").
TEST(DamagedStore, AnOverLongNameIsShortenedWhenKeptAside) {
    test::TempDir dir;
    // 240 characters plus the nine of ".damaged-" make 249, which leaves six for the time before
    // the usual limit of 255.
    const auto path = dir.file(std::string(240, 'n'));
    writeAll(path, "coin=100\n");
    eng::SettingsStore s(path);
    ASSERT_FALSE(s.movedAside().empty());
    EXPECT_EQ(readAll(s.movedAside()), "coin=100\n");
    EXPECT_LE(fs::path(s.movedAside()).filename().string().size(), 255u);
    // Moving the damaged file away has freed its long name, and a new store must work under it.
    s.setInt("coin", 3);
    EXPECT_EQ(eng::SettingsStore(path).getInt("coin", 0), 3);
}

}  // namespace
