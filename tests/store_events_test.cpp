// What the runner reports of the game's writes while the store holds them in memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>

#include "engine/settings.h"
#include "test_support.h"

using eng::SettingsStore;

namespace {

// A write is told as made ("set") only once it is in the file; while another program holds
// the file, it is told as held, and told as made when it reaches the file on the frame clock.
TEST(Settings, AWriteIsReportedOnlyOnceCommitted) {
    test::TempDir dir;
    const auto path = dir.file("settings.db");
    { SettingsStore make(path); make.setInt("coin", 770); }
    sqlite3* other = nullptr;
    sqlite3_open(path.c_str(), &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO settings VALUES ('x', 'int', 1)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The animal selection writes its reset markers as it is built; no write waits on the lock.
    const auto start = std::chrono::steady_clock::now();
    test::Game g({.settingsPath = path, .start = "Selection1"});
    g.script("frames 1\n");
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 1.0);
    EXPECT_EQ(g.count(test::Match{"held", {{"key", "part"}, {"value", "0"}}}), 1);
    EXPECT_EQ(g.count(test::Match{"set"}), 0);
    EXPECT_FALSE(g.runner->store().saving());
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    g.script("wait 1.1\n");
    EXPECT_EQ(g.count(test::saved("part", "0")), 1);
    EXPECT_EQ(g.count(test::saved("p5_check3", "-1")), 1);
    EXPECT_TRUE(g.runner->store().saving());
    SettingsStore after(path);
    EXPECT_EQ(after.getInt("part", 9), 0);
    EXPECT_EQ(after.getInt("coin", 0), 770);
}

}  // namespace
