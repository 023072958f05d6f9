// The window and its settings store: a store in use by another game ends the run before any
// window opens; a store that is not saving shows a grown-up a small note in a corner.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <string>

#include "engine/settings.h"
#include "engine/store_lock.h"
#include "front_end.h"
#include "options.h"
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

TEST(WindowStore, AStoreInUseByAnotherGameEndsTheRunBeforeAnyWindow) {
    test::TempDir dir;
    const auto store = dir.file("settings.db");
    { eng::SettingsStore s(store); s.setInt("coin", 770); }
    const eng::StoreLock first(store);
    ASSERT_EQ(first.state(), eng::StoreLock::State::Held);
    unsetenv("DISPLAY");
    EXPECT_EQ(window::runGame(shotAt(store, dir.file("never.png")), {}), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.png")));
    EXPECT_EQ(eng::SettingsStore(store).getInt("coin", 0), 770);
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

}  // namespace
