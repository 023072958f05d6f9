// The window and its settings store: a store in use by another game ends the run before any
// window opens; a store that is not saving shows a grown-up a small note in a corner.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/settings.h"
#include "engine/store_lock.h"
#include "front_end.h"
#include "options.h"
#include "script.h"
#include "script_timeline.h"
#include "test_support.h"

namespace {

window::Options shotAt(const std::string& store, const std::string& png) {
    window::Options o;
    o.settingsPath = store;
    o.screenshots.push_back({0.5, png});
    return o;
}

// Red, green and blue of a pixel of a saved screenshot.
Uint32 pixelAt(const std::string& png, int x, int y) {
    SDL_Surface* s = IMG_Load(png.c_str());
    EXPECT_TRUE(s) << IMG_GetError();
    if (!s) return 0;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB888, 0);
    const Uint32 p = static_cast<const Uint32*>(rgb->pixels)[y * (rgb->pitch / 4) + x] & 0xffffff;
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    return p;
}

// The runner plays on the store; the window started on it meanwhile ends at once.
TEST(WindowStore, AStoreInUseByAnotherGameEndsTheRunBeforeAnyWindow) {
    test::TempDir dir;
    const auto store = dir.file("settings.db");
    { eng::SettingsStore s(store); s.setInt("coin", 770); }
    unsetenv("DISPLAY");
    {
        test::Game runner({.settingsPath = store, .start = "Play3"});
        EXPECT_EQ(window::runGame(shotAt(store, dir.file("never.png")), {}), 2);
        EXPECT_FALSE(std::filesystem::exists(dir.file("never.png")));
        EXPECT_EQ(runner.runner->store().getInt("coin", 0), 770);
    }
    const eng::StoreLock mine(store);
    EXPECT_EQ(mine.state(), eng::StoreLock::State::Held) << "the runner's lock went with it";
    EXPECT_EQ(eng::SettingsStore(store).getInt("coin", 0), 770);
}

// A named settings path that is not a store of ours ends the run before any window, untouched.
TEST(WindowStore, ANamedPathThatIsNotOursIsRefused) {
    test::TempDir dir;
    const auto folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    const auto text = dir.file("notes.txt");
    {
        std::ofstream f(text);
        f << "coin=770\n";
    }
    unsetenv("DISPLAY");
    for (const auto& path : {folder, text}) EXPECT_EQ(window::runGame(shotAt(path, dir.file("never.png")), {}), 2) << path;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::filesystem::file_size(text), 9u);
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.png")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 2);
}

TEST(WindowStore, ProgressNotBeingSavedIsShownInACorner) {
    test::TempDir dir;
    const auto store = dir.file("settings.db");
    {
        eng::SettingsStore s(store);
        s.setInt("coin", 770);
    }
    unsetenv("DISPLAY");
    ASSERT_EQ(window::runGame(shotAt(store, dir.file("saving.png")), {}), 0);
    // Another program holds the store (as a copy in rollback mode): the game cannot even read it.
    sqlite3* db = nullptr;
    sqlite3_open(store.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_EQ(window::runGame(shotAt(store, dir.file("held.png")), {}), 0);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    int differing = 0;
    for (int y = 620; y < 636; y += 2)
        for (int x = 6; x < 190; x += 4) differing += pixelAt(dir.file("saving.png"), x, y) != pixelAt(dir.file("held.png"), x, y);
    EXPECT_GT(differing, 20) << "the note in the bottom left corner";
    EXPECT_EQ(pixelAt(dir.file("saving.png"), 548, 320), pixelAt(dir.file("held.png"), 548, 320)) << "the game itself";
}

// Quitting with changes the store could not save: a last short try, one line (how many, why,
// where) and exit 3; a store that took every change quits with 0 and says nothing.
TEST(WindowStore, QuittingWithChangesNotSavedSaysSoAndExitsThree) {
    struct Case {
        const char* name;
        bool locked;  // another program holds the store while the window plays and quits
        int status;
    };
    for (const Case c : {Case{"a good store", false, 0}, Case{"a store held by another program", true, 3}}) {
        test::TempDir dir;
        const auto store = dir.file("settings.db");
        { eng::SettingsStore s(store); s.setInt("coin", 770); }
        sqlite3* db = nullptr;
        sqlite3_open(store.c_str(), &db);
        if (c.locked) {
            ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        unsetenv("DISPLAY");
        window::Options o = shotAt(store, dir.file("shot.png"));  // a scripted run: it ends by itself
        const auto script = sim::parseScript("set coin int 790\nwait 0.2\n");
        ASSERT_TRUE(script);
        // What the window says on stderr, read from a file of its own.
        const std::string err = dir.file("err.txt");
        std::fflush(stderr);
        const int saved = dup(2);
        const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 2);
        close(fd);
        const int status = window::runGame(o, host::layOut(*script));
        std::fflush(stderr);
        dup2(saved, 2);
        close(saved);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        std::ifstream in(err);
        const std::string said{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(status, c.status) << c.name << ": " << said;
        const bool told = said.find("furbish: 1 change was not saved") != std::string::npos &&
                          said.find("locked") != std::string::npos && said.find(store) != std::string::npos;
        EXPECT_EQ(told, c.locked) << c.name << ": " << said;
    }
}

}  // namespace
