// Whole games from home to home, played by the autoplay bot on the real asset pack.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "autoplay.h"
#include "test_support.h"

namespace {

struct Expected {
    const char* animal;
    int salon;
    int bath;
};

constexpr Expected kGames[] = {
    {"camel", 70, 90}, {"cat", 50, 30}, {"goat", 70, 90}, {"horse", 60, 60}, {"lion", 30, 30}, {"sheep", 70, 90},
};

const std::string kPack = FURBISH_ASSET_DIR;

bool purchaseKeyOf(const std::string& animal, const std::string& key) {
    if (key.rfind(animal, 0) != 0) return false;
    const std::string rest = key.substr(animal.size());
    return !rest.empty() && rest.size() <= 2 && rest.find_first_not_of("123") == std::string::npos;
}

TEST(EndToEnd, EveryAnimalEarnsItsCoinsAndProgressCarriesOver) {
    ASSERT_TRUE(std::filesystem::exists(kPack + "/Splash.png")) << "the asset pack is missing: " << kPack;
    test::TempDir dir;
    const std::string store = dir.file("settings.db");
    int balance = 0;
    for (const auto& g : kGames) {
        for (int round = 0; round < 2; ++round) {  // the second game starts from the first's balance
            test::Game game({.dataDir = kPack, .settingsPath = store});
            EXPECT_EQ(game.runner->store().getInt("coin", 0), balance) << g.animal;
            sim::Autoplay bot(*game.runner);
            const auto played = bot.playGame(sim::animalIndexNamed(g.animal));
            ASSERT_TRUE(played) << g.animal << ": " << played.error().message;
            const sim::GameSummary& s = *played;
            EXPECT_EQ(s.earnedIn("salon"), g.salon) << g.animal;
            EXPECT_EQ(s.earnedIn("bath"), g.bath) << g.animal;
            EXPECT_EQ(s.balance, balance + g.salon + g.bath - s.spent) << g.animal;
            EXPECT_EQ(s.balance, game.runner->store().getInt("coin", -1)) << g.animal;
            int paid = 0;
            for (const auto& [key, value] : game.runner->store().entries())
                if (purchaseKeyOf(g.animal, key)) paid += static_cast<int>(value);
            // One item a game: the cheapest of the first category that has one left to buy.
            EXPECT_EQ(s.spent, round == 0 ? 50 : 150) << g.animal;
            EXPECT_EQ(paid, round == 0 ? 50 : 200) << g.animal;
            balance = s.balance;
        }
    }
}

TEST(EndToEnd, TheSameInputAndSeedGiveTheSameEventsByteForByte) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        test::Game game({.dataDir = kPack, .seed = 42});
        sim::Autoplay bot(*game.runner);
        const auto played = bot.playGame(sim::animalIndexNamed("goat"));
        ASSERT_TRUE(played) << played.error().message;
        const sim::GameSummary& s = *played;
        game.script("back\nwait 1\ndump\n");
        EXPECT_EQ(s.earnedInAll(), 160);  // a whole game was played
        if (run == 0) first = game.captured;
        else EXPECT_EQ(game.captured, first);
    }
}

// FNV-1a, 64 bits: a fixed fingerprint of a text.
std::uint64_t fingerprint(const std::string& text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The goat's whole game, pinned: the tree it leaves on the screen, and everything it did on
// the way there. A change to what the game builds, where, in which state, or to what it
// plays and saves, changes them.
TEST(EndToEnd, TheGoatsGameLeavesTheSameTreeAndRecord) {
    test::Game game({.dataDir = kPack, .seed = 42});
    sim::Autoplay bot(*game.runner);
    const auto played = bot.playGame(sim::animalIndexNamed("goat"));
    ASSERT_TRUE(played) << played.error().message;
    const std::string record = game.captured;
    game.clear();
    game.script("dump\n");
    const std::string tree = game.captured;
    ASSERT_EQ(game.count(test::Match{"tree", {{"scene", "Home"}}}), 1) << tree;
    EXPECT_EQ(fingerprint(tree), 7120897971575938873ull) << tree;
    EXPECT_EQ(fingerprint(record), 6888921023924822306ull);
}

}  // namespace
