// The settings store: defaults, persistence, batches, and damaged files kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/settings.h"
#include "engine/store_schema.h"
#include "test_support.h"

namespace fs = std::filesystem;
using eng::SettingsStore;

namespace {

// Side files ending in -wal or -shm are skipped, so a store kept aside together with its journal
// files still counts once. Directory order is unspecified; a caller may index the result only
// after checking how many there are.
std::vector<fs::path> asideFiles(const test::TempDir& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir.path))
        if (e.path().filename().string().find(".damaged-") != std::string::npos &&
            e.path().extension() != ".db-wal" && e.path().string().find("-wal") == std::string::npos &&
            e.path().string().find("-shm") == std::string::npos)
            out.push_back(e.path());
    return out;
}

// The stream writes the string's full length in binary mode, so embedded zero bytes survive and
// the file's size equals bytes.size(), which the damage test compares later.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

TEST(Settings, ReadsDefaultsUntilWrittenAndPersistsAcrossInstances) {
    test::TempDir dir;
    const auto path = dir.file("s.db");
    {
        // The inner scope closes this store before the next one opens, so the values read below
        // can only have come from the file.
        SettingsStore s(path);
        EXPECT_EQ(s.getInt("coin", 7), 7);
        EXPECT_TRUE(s.getBool("Video_Watched", true));
        s.setInt("coin", 40);
        s.setBool("Video_Watched", false);
        EXPECT_EQ(s.getInt("coin", 0), 40);  // visible at once
    }
    SettingsStore again(path);
    EXPECT_EQ(again.getInt("coin", 0), 40);
    EXPECT_FALSE(again.getBool("Video_Watched", true));
    // An ordinary close and reopen must not be taken for damage.
    EXPECT_TRUE(again.movedAside().empty());
}

TEST(Settings, EveryWriteIsOnDiskAtOnceWithoutFlush) {
    test::TempDir dir;
    const auto path = dir.file("s.db");
    // This store stays open through the whole test, so its destructor cannot be what put the value
    // on disk.
    SettingsStore s(path);
    s.setInt("coin", 10);
    SettingsStore reader(path);  // a second connection sees it before the first closes
    EXPECT_EQ(reader.getInt("coin", 0), 10);
}

TEST(Settings, BatchCommitsAllOrNothing) {
    test::TempDir dir;
    const auto path = dir.file("s.db");
    SettingsStore s(path);
    {
        // The batch is committed when this object goes out of scope. The second store opened
        // inside the block therefore gets its default, 0, for coin, and one opened after the block
        // gets 150.
        SettingsStore::Batch batch(s);
        s.setInt("coin", 150);
        s.setInt("camel1", 50);
        SettingsStore midway(path);
        EXPECT_EQ(midway.getInt("coin", 0), 0);  // nothing reached the file yet
    }
    // A new store is used because the one that made the writes could answer from its own memory.
    SettingsStore after(path);
    EXPECT_EQ(after.getInt("coin", 0), 150);
    EXPECT_EQ(after.getInt("camel1", 0), 50);
}

TEST(Settings, ReportsEveryWriteButTouchesTheFileOnlyOnChange) {
    test::TempDir dir;
    const auto path = dir.file("s.db");
    SettingsStore s(path);
    int writes = 0;
    s.onWrite = [&](const std::string&, std::int64_t, bool) { ++writes; };
    s.setInt("coin", 5);
    // The size is taken after the first write, while the store is open and its write-ahead log
    // exists. A commit that changed a page would append to that log, so an equal size after the
    // second write shows that nothing was written, though the listener was called twice.
    const auto walSize = fs::file_size(path + "-wal");
    s.setInt("coin", 5);
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(fs::file_size(path + "-wal"), walSize);
}

// Each write is told with the value it wrote, in order, also two writes of one key in a
// batch and a write made by the listener itself; the last of them is what the file keeps.
TEST(Settings, TellsEveryWriteWithItsOwnValueInOrder) {
    test::TempDir dir;
    const auto path = dir.file("s.db");
    std::vector<std::string> told;
    {
        SettingsStore s(path);
        // The listener refers to the vector above, which is declared outside the block so that it
        // outlives the store.
        s.onWrite = [&](const std::string& key, std::int64_t v, bool) {
            told.push_back(key + "=" + std::to_string(v));
            // The nested write uses another key, so the listener does not set itself off again
            // without end.
            if (key == "COINS" && v == 0) s.setBool("seen", true);
        };
        {
            SettingsStore::Batch batch(s);
            s.setInt("coin", 5);
            s.setInt("coin", 7);
            s.setInt("COINS", 0);
            EXPECT_TRUE(told.empty()) << "told once the batch is committed";
        }
    }
    // Both coin writes are told, 5 and then 7, though the file keeps only 7. The listener's own
    // write comes last, and its bool true is told as 1.
    EXPECT_EQ(told, (std::vector<std::string>{"coin=5", "coin=7", "COINS=0", "seen=1"}));
    SettingsStore again(path);
    EXPECT_EQ(again.getInt("coin", 0), 7);
    EXPECT_TRUE(again.getBool("seen", false));
}

// A deferred store touches no file until a value is first read or written, whichever read
// or write comes first; it then sees every value saved before, and a named path that is not a
// store of ours is refused at that opening as it would be at the start.
TEST(Settings, ADeferredStoreOpensAtItsFirstReadOrWrite) {
    using Touch = std::function<void(SettingsStore&)>;
    const std::vector<std::pair<const char*, Touch>> firsts{
        {"getInt", [](SettingsStore& s) { EXPECT_EQ(s.getInt("coin", 0), 40); }},
        {"getBool", [](SettingsStore& s) { EXPECT_TRUE(s.getBool("seen", false)); }},
        {"has", [](SettingsStore& s) { EXPECT_TRUE(s.has("coin")); }},
        {"holdsBool", [](SettingsStore& s) { EXPECT_TRUE(s.holdsBool("seen")); }},
        {"entries", [](SettingsStore& s) { EXPECT_EQ(s.entries().size(), 2u); }},
        {"readYet", [](SettingsStore& s) { EXPECT_TRUE(s.readYet()); }},
        {"setInt", [](SettingsStore& s) { s.setInt("camel1", 5); }},
        {"open", [](SettingsStore& s) { s.open(); }},
    };
    for (const auto& [name, touch] : firsts) {
        test::TempDir dir;
        const auto path = dir.file("folder/s.db");
        {
            SettingsStore earlier(path);
            earlier.setInt("coin", 40);
            earlier.setBool("seen", true);
        }
        fs::remove(path + "-wal");
        const auto before = fs::file_size(path);
        SettingsStore s(path, SettingsStore::Setup{.deferred = true});
        s.advance(5.0);
        EXPECT_TRUE(s.saving()) << name;
        EXPECT_EQ(fs::file_size(path), before) << name;
        EXPECT_FALSE(fs::exists(path + "-wal")) << name << ": nothing opened yet";
        touch(s);
        EXPECT_TRUE(fs::exists(path + "-wal")) << name << ": opened";
        EXPECT_EQ(s.getInt("coin", 0), 40) << name;
        s.setInt("coin", 41);
        EXPECT_EQ(SettingsStore(path).getInt("coin", 0), 41) << name;
    }

    test::TempDir dir;
    const auto never = dir.file("never/s.db");
    { SettingsStore s(never, SettingsStore::Setup{.deferred = true}); }
    EXPECT_FALSE(fs::exists(fs::path(never).parent_path())) << "a store never read makes nothing";

    const auto foreign = dir.file("foreign.db");
    writeBytes(foreign, "not a database at all, a grown-up's notes");
    SettingsStore named(foreign, SettingsStore::Setup{.place = SettingsStore::Place::Named, .deferred = true});
    EXPECT_TRUE(named.saving());
    EXPECT_EQ(named.getInt("coin", 3), 3);
    EXPECT_EQ(named.status(), SettingsStore::Status::Refused);
    std::ifstream kept(foreign);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a database at all, a grown-up's notes");
}

struct Damage {
    const char* name;
    std::string bytes;
};

TEST(Settings, DamagedFilesAreKeptAsideAndAFreshStoreStarts) {
    // The last case passes the length 16 so that the zero byte ending SQLite's signature is kept;
    // with 50 more bytes the file has 66, short of the 100 a SQLite header takes.
    const std::vector<Damage> cases = {
        {"random bytes", std::string(4096, '\x5a')},
        {"all zeros", std::string(8192, '\0')},
        {"text", "coin=100\n"},
        {"truncated header", std::string("SQLite format 3\0", 16) + std::string(50, '\x01')},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto path = dir.file("s.db");
        writeBytes(path, c.bytes);
        SettingsStore s(path);
        const auto aside = asideFiles(dir);
        // This has to be an ASSERT, since the next line indexes the first entry.
        ASSERT_EQ(aside.size(), 1u) << c.name;
        EXPECT_EQ(fs::file_size(aside[0]), c.bytes.size()) << c.name;  // kept whole
        EXPECT_EQ(s.getInt("coin", 3), 3) << c.name;
        s.setInt("coin", 9);
        // A temporary second store reads the value while the first is still open, so the fresh
        // file is shown to take writes.
        EXPECT_EQ(SettingsStore(path).getInt("coin", 0), 9) << c.name;
    }
}

// A sound SQLite file whose settings table has other columns is moved aside just as a damaged one
// is. The second half covers single odd values in a store of the right shape, where the file stays
// and only the reading adapts.
TEST(Settings, ForeignDatabaseAndOutOfRangeValues) {
    test::TempDir dir;
    const auto foreign = dir.file("foreign.db");
    {
        sqlite3* db = nullptr;
        sqlite3_open(foreign.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE settings (a TEXT); INSERT INTO settings VALUES ('x')", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    SettingsStore s(foreign);
    EXPECT_FALSE(s.movedAside().empty());

    const auto ours = dir.file("ours.db");
    { SettingsStore make(ours); make.setInt("seed", 1); }
    {
        // The rows go in through plain SQLite because setInt takes values of int range. 9999999999
        // is above INT_MAX (2147483647) and is read as that limit, its negative as INT_MIN, and
        // the text 'abc' gives the caller's default, 4.
        sqlite3* db = nullptr;
        sqlite3_open(ours.c_str(), &db);
        sqlite3_exec(db,
                     "INSERT INTO settings VALUES ('big', 'int', 9999999999), ('small', 'int', -9999999999),"
                     " ('word', 'int', 'abc')",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    SettingsStore t(ours);
    EXPECT_EQ(t.getInt("big", 0), INT_MAX);
    EXPECT_EQ(t.getInt("small", 0), INT_MIN);
    EXPECT_EQ(t.getInt("word", 4), 4);
}

}  // namespace

namespace {

TEST(Settings, AFullDiskKeepsTheGameGoingFromMemoryAndWritesResumeLater) {
    test::TempDir dir;
    const auto path = dir.file("s.db");
    SettingsStore s(path);
    s.setInt("coin", 1);
    s.setPageLimit(1);  // no room for anything more
    // Twenty keys of about 3000 characters come to some 60,000, far more than could fit in space
    // left on pages the file already has.
    const std::string big(3000, 'k');
    for (int i = 0; i < 20; ++i) s.setInt(big + std::to_string(i), i);
    s.setInt("coin", 70);
    EXPECT_FALSE(s.writing());
    EXPECT_EQ(s.getInt("coin", 0), 70);  // the game reads on from memory
    // Memory and file differ here on purpose: this store answers 70, while a second one still
    // finds the 1 written before the limit.
    EXPECT_EQ(SettingsStore(path).getInt("coin", 0), 1);
    s.setPageLimit(0);
    s.setInt("coin", 80);  // the next write carries everything held back
    EXPECT_TRUE(s.writing());
    SettingsStore reread(path);
    EXPECT_EQ(reread.getInt("coin", 0), 80);
    // The last long key was set while the limit held, so finding it shows that the backlog was
    // written too, not just the newest coin.
    EXPECT_EQ(reread.getInt(big + "19", 0), 19);
}

}  // namespace

namespace {

// ASSERT macros need a function returning void, and a failure here leaves only this helper, not
// the calling test.
void sqlOn(const std::string& path, const std::string& statements) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Opening read-only keeps the check from creating or altering the file. SQLite turns a number into
// text here, so callers compare with strings such as "0"; a failed query or one with no row gives
// an empty string.
std::string firstText(const std::string& path, const char* query) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, query, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Stores of earlier releases carry no mark but our table: they open where they are, named or
// not, keep their values and are marked as ours. Tables that cannot take our writes as they
// are (a TEXT value, no unique key, an extra NOT NULL column, no kind) are reshaped with their
// values in the game's own folder, numeric text read as its number; a named file without our
// mark and with such a table is refused untouched.
TEST(Settings, EarlierStoresAreAdoptedAndUnusableTablesReshaped) {
    struct Case {
        const char* name;
        const char* table;
        // True for a table that cannot take the store's writes as it stands; together with the
        // place it decides whether opening must be refused.
        bool reshaped;
    };
    // The coin rows 100 and 770 share a key, and the later one must win. ' 50 ' is read as 50
    // despite its spaces, while 'lots' is no number, so that key must be gone after reshaping.
    const std::vector<Case> cases = {
        {"an earlier release's store",
         "CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('int', 'bool')),"
         " value INTEGER NOT NULL); INSERT INTO settings VALUES ('coin', 'int', 770), ('camel1', 'int', 50)",
         false},
        {"a TEXT value column",
         "CREATE TABLE settings (key TEXT PRIMARY KEY, kind TEXT, value TEXT);"
         " INSERT INTO settings VALUES ('coin', 'int', '770'), ('camel1', 'int', ' 50 '), ('word', 'int', 'lots')",
         true},
        {"no unique key",
         "CREATE TABLE settings (key TEXT, kind TEXT, value INTEGER);"
         " INSERT INTO settings VALUES ('coin', 'int', 100), ('coin', 'int', 770), ('camel1', 'int', 50)",
         true},
        {"an extra NOT NULL column",
         "CREATE TABLE settings (key TEXT PRIMARY KEY, kind TEXT, value INTEGER, owner TEXT NOT NULL);"
         " INSERT INTO settings VALUES ('coin', 'int', 770, 'x'), ('camel1', 'int', 50, 'x')",
         true},
        {"no kind column",
         "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER);"
         " INSERT INTO settings VALUES ('coin', 770), ('camel1', 50)",
         true},
    };
    for (const auto& c : cases) {
        for (const auto place : {SettingsStore::Place::Own, SettingsStore::Place::Named}) {
            test::TempDir dir;
            const auto path = dir.file("settings.db");
            sqlOn(path, c.table);
            // Taken before the store opens, to compare with when the file is refused.
            const auto before = fs::file_size(path);
            {
                SettingsStore s(path, {.place = place});
                const bool refused = place == SettingsStore::Place::Named && c.reshaped;
                EXPECT_EQ(s.status() == SettingsStore::Status::Refused, refused) << c.name;
                EXPECT_TRUE(s.movedAside().empty()) << c.name;
                if (refused) {
                    EXPECT_EQ(fs::file_size(path), before) << c.name;
                    // 0 is SQLite's default application_id, so this shows that no mark was
                    // written.
                    EXPECT_EQ(firstText(path, "PRAGMA application_id"), "0") << c.name;
                    // Leaving here closes the store and then removes the folder; the checks on
                    // adopted values below do not apply to a refused file.
                    continue;
                }
                EXPECT_EQ(s.getInt("coin", 0), 770) << c.name;
                EXPECT_EQ(s.getInt("camel1", 0), 50) << c.name;
                EXPECT_FALSE(s.has("word")) << c.name;
                s.setInt("coin", 780);
                EXPECT_TRUE(s.saving()) << c.name;
            }
            SettingsStore again(path);
            EXPECT_EQ(again.getInt("coin", 0), 780) << c.name;
            EXPECT_EQ(again.getInt("camel1", 0), 50) << c.name;
            EXPECT_EQ(firstText(path, "PRAGMA application_id"), std::to_string(eng::store_schema::kMark)) << c.name;
            // The type is checked as well as the value, because text left as ' 50 ' could still be
            // read as 50.
            EXPECT_EQ(firstText(path, "SELECT typeof(value) FROM settings WHERE key = 'camel1'"), "integer") << c.name;
        }
    }
}

}  // namespace

namespace {

// The last try at the end: changes held behind another program's lock reach the file when the
// lock goes during the try; when it stays, the try ends within its time, never waiting on the
// lock, and tells how many changes are not saved, why and where.
TEST(Settings, TheLastTryAtTheEndSavesWhatItCanAndTellsWhatItCannot) {
    struct Case {
        const char* name;
        int liftAfterMs;  // -1: the lock stays
        int unsaved;
    };
    for (const Case c : {Case{"lock lifted during the try", 100, 0}, Case{"lock kept", -1, 2}}) {
        test::TempDir dir;
        const auto path = dir.file("s.db");
        { SettingsStore s(path); s.setInt("coin", 770); }
        sqlite3* other = nullptr;
        sqlite3_open(path.c_str(), &other);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        SettingsStore s(path);
        s.setInt("coin", 780);
        s.setInt("coin", 790);
        ASSERT_FALSE(s.saving()) << c.name;
        std::thread lifter([&] {
            if (c.liftAfterMs < 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(c.liftAfterMs));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        const auto start = std::chrono::steady_clock::now();
        const int unsaved = s.finish(0.5);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        lifter.join();
        EXPECT_EQ(unsaved, c.unsaved) << c.name;
        EXPECT_LT(took, 0.6) << c.name;
        if (c.unsaved == 0) {
            EXPECT_TRUE(s.unsavedLine().empty()) << c.name;
        } else {
            EXPECT_NE(s.unsavedLine().find("2 changes were not saved"), std::string::npos) << s.unsavedLine();
            EXPECT_NE(s.unsavedLine().find("locked"), std::string::npos) << s.unsavedLine();
            EXPECT_NE(s.unsavedLine().find(path), std::string::npos) << s.unsavedLine();
        }
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        if (c.unsaved == 0) {
            EXPECT_EQ(SettingsStore(path).getInt("coin", 0), 790) << c.name;
        }
    }
}

}  // namespace

namespace {

// Bytes this process has read so far (page cache hits included).
long long bytesRead() {
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        long long n = 0;
        io >> n;
        if (name == "rchar:") return n;
    }
    return -1;
}

// A store grown large (a padding value of 64 MB in its table) opens without reading it all:
// no check of every page holds up the start; damage in what is read is still found.
TEST(Settings, ALargeStoreOpensWithoutReadingItWhole) {
    struct Case {
        const char* name;
        bool damageTheTable;
        int coin;
        bool keptAside;
    };
    for (const Case c : {Case{"sound", false, 770, false}, Case{"its table's page damaged", true, 0, true}}) {
        test::TempDir dir;
        const auto path = dir.file("s.db");
        { SettingsStore s(path); s.setInt("coin", 770); }
        {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; INSERT INTO settings VALUES ('pad', 'int', zeroblob(64000000))",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            sqlite3_close(db);
        }
        if (c.damageTheTable) {
            // The table's root page (the second) overwritten with what is no page at all.
            std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(4096);
            f << std::string(4096, '\x5a');
        }
        ASSERT_GT(fs::file_size(path), 60u << 20) << c.name;
        const long long before = bytesRead();
        SettingsStore s(path);
        const long long read = bytesRead() - before;
        EXPECT_LT(read, 4 << 20) << c.name;
        EXPECT_EQ(s.getInt("coin", 0), c.coin) << c.name;
        EXPECT_FALSE(s.has("pad")) << c.name;
        EXPECT_EQ(!asideFiles(dir).empty(), c.keptAside) << c.name;
    }
}

}  // namespace
