// The game starts on every kind of damaged settings file; the damaged file is kept aside.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/settings.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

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
        for (int i = 0; i < 200; ++i) s.setInt("filler" + std::to_string(i), i);
    }
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readAll(path);
}

void sql(const std::string& path, const char* statements) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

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
    std::function<void(const std::string& path, const std::string& healthy)> damage;
    bool keptAside;
};

TEST(DamagedStore, TheGameStartsEveryTimeAndDamagedFilesAreKept) {
    const std::vector<Case> cases = {
        {"empty", [](auto& p, auto&) { writeAll(p, ""); }, false},
        {"truncated to 10 bytes", [](auto& p, auto& h) { writeAll(p, h.substr(0, 10)); }, true},
        {"truncated to 100 bytes", [](auto& p, auto& h) { writeAll(p, h.substr(0, 100)); }, true},
        {"truncated to one page and a half", [](auto& p, auto& h) { writeAll(p, h.substr(0, 6144)); }, true},
        {"all zeros", [](auto& p, auto& h) { writeAll(p, std::string(h.size(), '\0')); }, true},
        {"random bytes",
         [](auto& p, auto& h) {
             std::mt19937 rng(7);
             std::string b(h.size(), '\0');
             for (auto& c : b) c = static_cast<char>(rng());
             writeAll(p, b);
         },
         true},
        {"a flipped bit in a page",
         [](auto& p, auto& h) {
             std::string b = h;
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
        test::Game g({.settingsPath = path});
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
        EXPECT_GE(g.runner->store().getInt("coin", 0), 0) << c.name;
    }
}

TEST(DamagedStore, OutOfRangeValuesAreReadSafely) {
    test::TempDir dir;
    const auto path = dir.file("settings.db");
    { eng::SettingsStore s(path); }
    sql(path.c_str(), "INSERT INTO settings VALUES ('coin', 'int', 99999999999), ('COINS', 'int', -99999999999)");
    eng::SettingsStore s(path);
    EXPECT_EQ(s.getInt("coin", 0), INT_MAX);
    EXPECT_EQ(s.getInt("COINS", 0), INT_MIN);
    EXPECT_TRUE(s.movedAside().empty());
}

}  // namespace

namespace {

TEST(DamagedStore, OutOfRangeLevelsBuildTheCamelInEveryStage) {
    for (int level : {-1, 6, INT_MAX, INT_MIN})
        for (const char* stage : {"Play1", "Play2", "Play3"}) {
            test::Game g({.start = stage, .presetInts = {{"level", level}}});
            g.script("wait 0.6\ndump\n");
            EXPECT_EQ(g.count(test::Match{"tree", {}, {{"file", "p1_chr_1.png"}}}), 1) << stage << " level " << level;
            EXPECT_EQ(g.count(test::Match{"tree", {}, {{"file", "p1_chr_2.png"}}}), 0) << stage << " level " << level;
        }
}

TEST(DamagedStore, ExtremeBalancesSaturateInsteadOfWrapping) {
    struct Case {
        int coin, pending, expected;
    };
    for (const Case c : {Case{INT_MAX, 100, INT_MAX}, Case{INT_MAX - 50, 100, INT_MAX}, Case{100, INT_MAX, INT_MAX},
                         Case{INT_MIN, 0, 0}, Case{INT_MIN, 100, 100}}) {
        test::Game g({.start = "Play3", .presetInts = {{"coin", c.coin}, {"COINS", c.pending}}});
        g.script("wait 0.5\n");
        EXPECT_EQ(g.runner->store().getInt("coin", -1), c.expected) << c.coin << " + " << c.pending;
        EXPECT_EQ(g.runner->store().getInt("COINS", -1), 0);
    }
    test::Game salon({.start = "Play1", .presetInts = {{"coin", INT_MIN}}});
    salon.script("dump\n");
    EXPECT_EQ(salon.count(test::Match{"tree", {}, {{"kind", "label"}, {"text", "0"}}}), 1);  // never a negative balance
}

}  // namespace
