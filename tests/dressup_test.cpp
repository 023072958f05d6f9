// The dress-up stage, played headlessly: categories, items, purchases, reward coins, the end
// of the level, and what the settings file holds at every moment of a purchase.
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/picture.h"
#include "engine/scene_query.h"
#include "engine/settings.h"
#include "engine/text_label.h"
#include "test_support.h"

namespace {

// Heights of the four rows, shared by the category column at x 103 and the item column at x 238.
// The index is a row number from 0 to 3 and is not range-checked.
constexpr float kRowY[4] = {465, 365, 275, 180};

// One headless game started directly at the dress-up scene, with helpers that play it through
// touches and read back nodes, stored values and recorded events. Presets stand for values saved
// before the launch. A test that needs two launches on one file passes the same settings path to
// two stages.
struct Stage {
    explicit Stage(std::vector<std::pair<std::string, int>> presets = {}, std::string dataDir = {},
                   std::string settingsPath = {})
        : game(sim::Options{.dataDir = std::move(dataDir), .settingsPath = std::move(settingsPath), .seed = {},
                            .start = "Play3",
                            .presetInts = std::move(presets)}) {}

    sim::Runner& run() { return *game.runner; }
    eng::SettingsStore& store() { return run().store(); }

    std::vector<eng::Node*> withFile(const std::string& file) { return game.probe().findAll(file); }
    // A missing node records a test failure and gives null, which `tap` and `at` both accept. When
    // several nodes use the same picture, the first one found is taken.
    eng::Node* one(const std::string& file) {
        const auto found = withFile(file);
        EXPECT_FALSE(found.empty()) << file;
        return found.empty() ? nullptr : found.front();
    }
    // Counts nodes whose whole chain of parents is visible, so 0 means either that no such node
    // exists or that it is hidden.
    int shown(const std::string& file) {
        int n = 0;
        for (eng::Node* node : withFile(file)) n += node->visibleInTree() ? 1 : 0;
        return n;
    }
    // The counter is recognised by its font. The "?" serves twice: it is the answer when no such
    // label exists, and while it stands the search goes on, so the first match wins over later
    // ones.
    std::string coinText() {
        std::string text = "?";
        eng::visit(game.probe().scene(), [&](eng::Node& n) {
            auto* l = dynamic_cast<eng::TextLabel*>(&n);
            if (text == "?" && l && l->style().font == "f_DalelandsUncialCondensed.otf") text = l->text();
        });
        return text;
    }

    void tap(eng::Vec2 p) { game.probe().tap(p); }
    // Aims at the node's place in the world at this moment, so a node that is still moving should
    // be given time to come to rest first.
    void tap(const std::string& file) {
        if (eng::Node* n = one(file)) tap(n->worldPosition());
    }
    // Touches the row whether or not a button is there, which lets the tests probe the gap left by
    // a missing category.
    void category(int k) { tap(eng::Vec2{103, kRowY[k]}); }
    void item(int i) { tap(eng::Vec2{238, kRowY[i]}); }
    void wait(double s) { run().wait(s); }
    // Puts the free item of each category on.
    void dress(std::initializer_list<int> categories) {
        for (int k : categories) {
            category(k);
            item(0);
            // Outlasts the flight of an item: other tests find it still in the air after 0.25 s
            // and arrived after 0.35 s.
            wait(0.4);
        }
    }
    // Opens a locked item's popup (category k, item i) and presses buy once it is at rest.
    void buy(int k, int i) {
        category(k);
        item(i);
        // The popup moves while it opens, and the buy button's position is read at the tap, so the
        // wait must come first.
        wait(1.0);
        tap("c_coin_buy.png");
    }
    // Counts events recorded since the start or since the last `game.clear()`, so a test that
    // wants only the later ones clears first.
    int count(const test::Match& m) const { return game.count(m); }
    int effects(const std::string& file) const { return count(test::effect(file)); }

    test::Game game;
};

// Compares the position relative to the parent, not the world position that `tap` uses, with a
// tolerance of 0.01 on each axis. A null node counts as not being there.
bool at(const eng::Node* n, eng::Vec2 p) {
    return n && std::abs(n->position().x - p.x) < 0.01f && std::abs(n->position().y - p.y) < 0.01f;
}

// --- set-up ---

TEST(DressupSetUp, TheSavedLevelChoosesTheAnimalAndItsCategories) {
    struct Case {
        std::vector<std::pair<std::string, int>> presets;
        const char* body;
        int categories;
        const char* hidden;  // the missing category's button
    };
    // Levels count from 0 and the pictures from 1, so level 2 shows p1_chr_3. Values beyond either
    // end fall back to the first animal.
    const Case cases[] = {
        {{}, "p1_chr_1.png", 4, nullptr},
        {{{"level", 2}}, "p1_chr_3.png", 4, nullptr},
        {{{"level", 1}}, "p1_chr_2.png", 3, "p3_btn_4.png"},
        {{{"level", 4}}, "p1_chr_5.png", 3, "p3_btn_2.png"},
        {{{"level", 9}}, "p1_chr_1.png", 4, nullptr},  // never written by the game: the camel
        {{{"level", -3}}, "p1_chr_1.png", 4, nullptr},
    };
    for (const Case& c : cases) {
        Stage s(c.presets);
        s.wait(0.05);
        EXPECT_EQ(s.shown(c.body), 1) << c.body;
        int categories = 0;
        // Five buttons are looked up for four rows because the fifth replaces the first for one
        // animal: level 4 shows buttons 5, 3 and 4, which makes three.
        for (const char* b : {"p3_btn_1.png", "p3_btn_2.png", "p3_btn_3.png", "p3_btn_4.png", "p3_btn_5.png"})
            categories += s.shown(b);
        EXPECT_EQ(categories, c.categories) << c.body;
        if (c.hidden) {
            EXPECT_EQ(s.shown(c.hidden), 0);
            // All four rows are touched, including the empty one, so three select sounds prove
            // that the gap stays silent.
            for (int k = 0; k < 4; ++k) s.category(k);
            EXPECT_EQ(s.effects("m_select.mp3"), 3) << "a missing category never opens";
        }
    }
}

TEST(DressupSetUp, AFreshStoreHasNoCoinsAndEveryPaidItemLocked) {
    Stage s;
    EXPECT_EQ(s.coinText(), "0");
    // Each count must be exactly 1 for every category in turn, so the tags of a category opened
    // earlier may not remain visible beside the current ones.
    for (int k = 0; k < 4; ++k) {
        s.category(k);
        for (const char* tag : {"c_coin_1.png", "c_coin_2.png", "c_coin_3.png"}) EXPECT_EQ(s.shown(tag), 1) << k << tag;
        EXPECT_EQ(s.shown("p3_btn_" + std::to_string(k + 1) + "_4.png"), 1);
    }
}

TEST(DressupSetUp, ValuesOfAnEarlierRunAreHonoured) {
    // A purchase key is the animal, then the category digit unless it is 0, then the item; the
    // value is the price paid. So goat2 is item 2 of category 0, and goat31 is item 1 of category
    // 3.
    Stage s({{"level", 2}, {"coin", 730}, {"goat2", 200}, {"goat31", 50}});
    EXPECT_EQ(s.coinText(), "730");
    s.category(0);
    EXPECT_EQ(s.shown("c_coin_1.png"), 1);
    EXPECT_EQ(s.shown("c_coin_2.png"), 0);
    EXPECT_EQ(s.shown("c_coin_3.png"), 1);
    // An owned item goes on at the first touch, with no popup in between.
    s.item(2);
    s.wait(0.4);
    EXPECT_EQ(s.shown("c_coin_bg.png"), 0);
    EXPECT_EQ(s.shown("p1_chr_3_cap_3.png"), 1);
    s.category(3);
    EXPECT_EQ(s.shown("c_coin_1.png"), 0);
    EXPECT_EQ(s.shown("c_coin_2.png"), 1);
}

TEST(DressupSetUp, TheLionWearsItsOwnBellInTheHatsPlace) {
    Stage s({{"level", 4}});
    EXPECT_EQ(s.shown("p3_btn_5.png"), 1);
    s.category(0);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(s.shown("p3_btn_5_" + std::to_string(n) + ".png"), 1) << n;
    EXPECT_EQ(s.shown("p3_btn_1_1.png"), 0);
    s.item(0);
    s.wait(0.4);
    EXPECT_EQ(s.shown("p1_chr_5_bell1_1.png"), 1);
    // The sparkle appears where this animal wears the item, well below the {430, 500} of the
    // camel's hat.
    EXPECT_TRUE(at(s.one("p_done.plist"), {508, 180}));
    EXPECT_EQ(s.effects("m_sparking.mp3"), 1);
}

// --- items ---

TEST(DressupItems, FreeItemFliesOnAndATouchDuringTheFlightDoesNothing) {
    Stage s;
    s.category(0);
    s.item(0);
    s.item(0);  // while it flies
    s.item(1);
    // Three touches give one click: the first starts the flight, and the other two, one on the
    // same item and one on a locked item, are ignored.
    EXPECT_EQ(s.effects("m_click.mp3"), 1);
    s.wait(0.25);
    EXPECT_EQ(s.effects("m_sparking.mp3"), 0);
    s.wait(0.1);
    EXPECT_EQ(s.effects("m_sparking.mp3"), 1);
    EXPECT_EQ(s.shown("p1_chr_1_cap_1.png"), 1);
    EXPECT_TRUE(at(s.one("p_done.plist"), {430, 500}));
    EXPECT_EQ(s.shown("c_coin_bg.png"), 0) << "the free item never opens the popup";
    EXPECT_EQ(s.effects("m_coin.mp3"), 0);

    // The same item again: flight, voice, sparkle and praise once more; the picture stays.
    const int voices = s.count(test::effect("m_camel_*")), praise = s.count(test::effect("m_rand_*"));
    s.item(0);
    s.wait(0.4);
    EXPECT_EQ(s.effects("m_sparking.mp3"), 2);
    EXPECT_EQ(s.count(test::effect("m_camel_*")), voices + 1);
    EXPECT_EQ(s.count(test::effect("m_rand_*")), praise + 1);
    EXPECT_EQ(s.shown("p1_chr_1_cap_1.png"), 1);
    // Both counts are equal only if every recorded save of the balance wrote 0.
    EXPECT_EQ(s.count(test::saved("coin", "0")), s.count(test::saved("coin"))) << "balance unchanged";
}

TEST(DressupItems, ItemRectanglesFollowTheOpenCategorysThumbnails) {
    test::TempDir dir;
    test::writePng(dir.file("p3_btn_1_2.png"), 160, 60);  // a wide hat thumbnail
    Stage s({}, dir.path.string());
    // The picture is 160 wide, so it reaches 80 to each side of its centre. An offset of 75 falls
    // inside it but well outside the 32 that a 64-point thumbnail would reach.
    const eng::Vec2 edge = {238 + 75, kRowY[1]};          // inside it, outside a 64-point one
    // The same point is touched under another category first, to show that the wide rectangle does
    // not apply while that category is open.
    s.category(1);
    s.tap(edge);
    EXPECT_EQ(s.effects("m_click.mp3"), 0);
    s.category(0);
    s.tap(edge);
    EXPECT_EQ(s.effects("m_click.mp3"), 1);
    EXPECT_EQ(s.shown("c_coin_bg.png"), 1) << "the locked hat opened the popup";
}

TEST(DressupItems, NextButtonComesWithTheLastCategoryAndStays) {
    struct Case {
        int level;
        std::vector<int> categories;
    };
    // The categories each animal has, by row: level 1 lacks row 3 and level 4 lacks row 1. The
    // last entry is the one whose item must bring the button.
    const Case cases[] = {{0, {0, 1, 2, 3}}, {1, {0, 1, 2}}, {4, {0, 2, 3}}};
    for (const Case& c : cases) {
        Stage s({{"level", c.level}});
        // Stops one short of the end, so every category but the last is dressed.
        for (size_t n = 0; n + 1 < c.categories.size(); ++n) s.dress({c.categories[n]});
        EXPECT_EQ(s.shown("c_btn_next.png"), 0) << c.level;
        s.category(c.categories.back());
        s.item(0);
        s.wait(0.25);
        EXPECT_EQ(s.shown("c_btn_next.png"), 0) << "only on arrival";
        s.wait(0.1);
        EXPECT_EQ(s.shown("c_btn_next.png"), 1) << c.level;
        s.dress({c.categories.front()});
        EXPECT_EQ(s.shown("c_btn_next.png"), 1);
    }
}

// --- purchases ---

TEST(DressupPurchases, AnExactBalanceBuysTheItemWhichATouchThenPutsOn) {
    // The worn picture is numbered one above the item, since item 0 is the free one: item 1 of
    // category 0 on level 0 has the key camel1 and the picture p1_chr_1_cap_2.
    struct Case {
        int level, category, item, price;
        const char* key;
        const char* worn;
    };
    const Case cases[] = {
        {0, 0, 1, 50, "camel1", "p1_chr_1_cap_2.png"},
        {1, 2, 2, 200, "cat22", "p1_chr_2_bell_3.png"},
        {5, 3, 3, 150, "sheep33", "p1_chr_6_shoes_4.png"},
        {4, 0, 3, 150, "lion3", "p1_chr_5_bell1_4.png"},
    };
    for (const Case& c : cases) {
        Stage s({{"level", c.level}, {"coin", c.price}});
        s.category(c.category);
        s.item(c.item);
        s.wait(1.0);
        // Drops the sounds of opening the category and the popup, so the counts below start at the
        // buy press.
        s.game.clear();
        s.tap("c_coin_buy.png");
        EXPECT_EQ(s.effects("m_coin.mp3"), 2) << c.key;
        // The item and the balance are stored at the press itself, before any time passes; the
        // counter and the flying coin catch up later.
        EXPECT_EQ(s.store().getInt(c.key, 0), c.price);
        EXPECT_EQ(s.store().getInt("coin", -1), 0);
        EXPECT_EQ(s.shown("c_coin_bg.png"), 0);
        EXPECT_EQ(s.shown("c_coin_" + std::to_string(c.item) + ".png"), 0) << "its tag is gone";

        s.wait(0.2);
        EXPECT_EQ(s.coinText(), "0") << "shown by the collection";
        EXPECT_EQ(s.shown("c_coin.png"), 1) << "before the coin arrives";
        s.wait(0.4);
        EXPECT_EQ(s.shown("c_coin.png"), 0);
        EXPECT_EQ(s.coinText(), "0");
        EXPECT_EQ(s.effects("m_sparking.mp3"), 0) << "bought, not yet worn";
        EXPECT_EQ(s.shown(c.worn), 0);

        // Buying does not dress the animal. This second touch finds the item owned and starts the
        // ordinary flight.
        s.item(c.item);
        s.wait(0.4);
        EXPECT_EQ(s.shown(c.worn), 1) << c.worn;
        EXPECT_EQ(s.shown("c_coin_bg.png"), 0);
    }
}

TEST(DressupPurchases, TooFewCoinsBringInTheStoreAndHoldTheStage) {
    // One coin short of the cheapest price, 50.
    Stage s({{"coin", 49}});
    s.buy(0, 1);
    EXPECT_EQ(s.effects("m_error.mp3"), 1);
    EXPECT_EQ(s.store().getInt("camel1", 0), 0);
    s.wait(1.0);
    eng::Node* store = s.one("c_store_bg.png");
    EXPECT_TRUE(store->visible());
    EXPECT_TRUE(at(store, {548, 320}));
    EXPECT_FLOAT_EQ(store->scale(), 1.0f);
    EXPECT_EQ(s.shown("c_coin_bg.png"), 0);
    EXPECT_EQ(s.coinText(), "49");
    s.category(1);
    // The one select sound comes from `buy`, which opened category 0. The touch on category 1 adds
    // none until the store is closed.
    EXPECT_EQ(s.effects("m_select.mp3"), 1) << "held while the store is up";
    s.tap("c_btn_store_3.png");
    EXPECT_EQ(s.shown("c_store_bg.png"), 0);
    s.category(1);
    EXPECT_EQ(s.effects("m_select.mp3"), 2);
}

TEST(DressupPurchases, CancelClosesThePopupAndSpendsNothing) {
    // The balance covers the item, so only the cancel can be the reason that nothing is spent.
    Stage s({{"coin", 500}});
    s.category(2);
    s.item(2);
    s.wait(1.0);
    s.tap("c_coin_cancel.png");
    EXPECT_EQ(s.shown("c_coin_bg.png"), 0);
    EXPECT_EQ(s.store().getInt("camel22", 0), 0);
    EXPECT_EQ(s.store().getInt("coin", 0), 500);
    // A second select sound shows that closing the popup has released the stage.
    s.category(0);
    EXPECT_EQ(s.effects("m_select.mp3"), 2);
}

TEST(DressupPurchases, PurchasesBelongToOneAnimal) {
    test::TempDir dir;
    const std::string file = dir.file("settings.db");
    {
        Stage goat({{"level", 2}, {"coin", 50}}, {}, file);
        goat.buy(0, 1);
        EXPECT_EQ(goat.store().getInt("goat1", 0), 50);
    }
    Stage sheep({{"level", 5}}, {}, file);
    sheep.category(0);
    EXPECT_EQ(sheep.shown("c_coin_1.png"), 1);
    sheep.item(1);
    EXPECT_EQ(sheep.shown("c_coin_bg.png"), 1);
}

// --- the rewarded video ---

// Brings the coin store up by trying to buy with no coins.
void openStore(Stage& s) {
    s.buy(0, 1);
    s.wait(1.0);
}

TEST(DressupReward, WithoutAResultTheVideoSceneLeavesAfterHalfASecond) {
    Stage s;
    openStore(s);
    s.game.clear();
    s.tap("c_btn_store_1.png");
    EXPECT_EQ(s.count(test::sceneChange("push", "Reward_Video")), 1);
    // The two waits bracket the half second: no pop after 0.45 s, one by 0.55 s.
    s.wait(0.45);
    EXPECT_EQ(s.count(test::sceneChange("pop")), 0);
    s.wait(0.1);
    EXPECT_EQ(s.count(test::sceneChange("pop", "Reward_Video")), 1);
    s.wait(0.5);
    // A default of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(s.store().getInt("coin", -1), 0);
    EXPECT_EQ(s.coinText(), "0");
    EXPECT_TRUE(s.one("c_store_bg.png")->visible()) << "the stage carries on with the store up";
}

TEST(DressupReward, AWatchedVideoGivesExactlyOneHundredCoinsEvenWhenDeliveredTwice) {
    Stage s({{"coin", 5}});
    openStore(s);
    s.tap("c_btn_store_1.png");
    s.game.script("video test_response=video_watched\n");
    s.tap("c_btn_store_1.png");
    s.game.script("video test_response=video_watched\n");
    // Two deliveries still leave 100 pending, not 200. The collection then moves that sum into the
    // balance, 5 + 100 = 105, and empties the pending key so that it cannot be added again.
    EXPECT_EQ(s.store().getInt("COINS", 0), 100);
    EXPECT_TRUE(s.store().getBool("Video_Watched", false));
    s.wait(0.25);
    EXPECT_EQ(s.store().getInt("coin", 0), 105);
    EXPECT_EQ(s.store().getInt("COINS", -1), 0);
    EXPECT_EQ(s.coinText(), "105");
    s.wait(1.0);
    EXPECT_EQ(s.store().getInt("coin", 0), 105);
}

TEST(DressupReward, AnyOtherResultGivesNothing) {
    for (const char* line : {"video test_response=video_skipped\n", "video other=video_watched\n", "video\n"}) {
        Stage s;
        openStore(s);
        s.tap("c_btn_store_1.png");
        s.game.script(line);
        // A skipped video, an unknown key and a bare command all end in the same stored false,
        // with no coins pending.
        EXPECT_EQ(s.count(test::saved("Video_Watched", "false")), 1) << line;
        s.wait(0.5);
        EXPECT_EQ(s.store().getInt("coin", -1), 0) << line;
        EXPECT_EQ(s.count(test::saved("COINS", "100")), 0) << line;
    }
}

// --- completion ---

TEST(DressupCompletion, TheNextButtonEndsTheLevel) {
    Stage s;
    s.dress({0, 1, 2, 3});
    s.game.clear();
    s.tap("c_btn_next.png");
    s.run().frame();
    EXPECT_EQ(s.count(test::command("showSlot3")), 1) << "at once";
    EXPECT_EQ(s.effects("m_camel.mp3"), 1);
    EXPECT_EQ(s.effects("m_rand_i_am_looking_so_prety.mp3"), 1);
    EXPECT_EQ(s.shown("p1_chr_1_smile.png"), 1);
    EXPECT_EQ(s.shown("c_btn_next.png"), 0);
    // One frame has already run since the tap, so it is subtracted to make the total exactly 4.25
    // s. The overlay is still on its way then and at rest 0.05 s later.
    s.wait(4.25 - 1.0 / 60);
    eng::Node* overlay = s.one("c_complete.png");
    EXPECT_FALSE(at(overlay, {548, 320}));
    s.wait(0.05);
    EXPECT_TRUE(at(overlay, {548, 320}));
    EXPECT_FLOAT_EQ(overlay->scale(), 1.0f);

    s.category(1);
    s.item(0);
    s.category(0);
    s.item(1);
    s.wait(0.5);
    // The record was cleared before the next button was pressed, so its click is the one sound
    // allowed; the four touches on the covered stage add nothing.
    EXPECT_EQ(s.effects("m_select.mp3") + s.effects("m_click.mp3"), 1) << "only the next button's click";
    EXPECT_EQ(s.shown("c_btn_next.png"), 0);
}

TEST(DressupCompletion, TheNextButtonPressedWhileAnItemFliesStillEndsTheStage) {
    Stage s;
    s.dress({0, 1, 2, 3});
    s.item(0);  // category 3 is still open
    s.tap("c_btn_next.png");
    s.wait(0.5);
    EXPECT_EQ(s.shown("c_btn_next.png"), 0);
    s.category(0);
    // Four select sounds come from dressing the four categories. A fifth would mean that the
    // landing item had opened the stage again.
    EXPECT_EQ(s.effects("m_select.mp3"), 4);
}

TEST(DressupCompletion, OverlayButtonsLeadOnOrStay) {
    // Exactly one of `scene` and `command` is set in each case, and the null one decides which
    // branch checks the result.
    struct Case {
        const char* button;
        const char* scene;    // replaced by, or
        const char* command;  // sent while the stage stays
    };
    const Case cases[] = {
        {"c_home.png", "Home", nullptr},
        {"c_play_again.png", "Play1", nullptr},
        {"c_next.png", "Selection1", nullptr},
        {"c_rate_us.png", nullptr, "rateUs"},
        {"c_more_games.png", nullptr, "moreGames"},
    };
    for (const Case& c : cases) {
        Stage s({{"level", 3}});
        s.dress({0, 1, 2, 3});
        s.tap("c_btn_next.png");
        // The overlay is at rest by about 4.3 s, so its buttons can be tapped where they stand.
        s.wait(4.5);
        s.game.clear();
        s.tap(c.button);
        EXPECT_EQ(s.effects("m_click.mp3"), 1) << c.button;
        if (c.scene) {
            EXPECT_EQ(s.count(test::sceneChange("replace", c.scene, "1.0")), 1)
                << c.button;
            // Stays inside the one-second transition, while the old stage could still be running
            // and saving.
            s.wait(0.9);
            EXPECT_EQ(s.count(test::saved("coin")), 0) << "the collection stopped: " << c.button;
            EXPECT_EQ(s.count(test::saved("level")), 0) << "the same animal again";
        } else {
            EXPECT_EQ(s.count(test::command(c.command)), 1) << c.button;
            s.wait(0.3);
            EXPECT_EQ(s.count(test::sceneChange("replace")), 0) << c.button;
            // The collection saves the balance even with nothing pending, so a save within 0.3 s
            // shows that the stage is still alive.
            EXPECT_GT(s.count(test::saved("coin")), 0);
        }
    }
}

TEST(DressupCompletion, TwoBacksWithinASecondLeaveOnce) {
    Stage s;
    s.category(0);
    s.item(1);  // the popup is up
    s.wait(0.3);
    // The second press comes half a second after the first, inside the one-second change to Home,
    // and must not send the command or replace the scene again.
    s.game.script("back\nwait 0.5\nback\nwait 1.0\n");
    EXPECT_EQ(s.count(test::command("showSlot1")), 1);
    EXPECT_EQ(s.count(test::sceneChange("replace", "Home", "1.0")), 1);
}

// --- what a kill at any moment leaves in the settings file ---

// Reads `keys` from the settings file, as the next run would after a kill at that moment.
std::vector<int> onDisk(const std::string& path, std::initializer_list<const char*> keys) {
    // A separate connection sees only what has been committed, so a write still inside an open
    // transaction reads as its old value. An absent key reads as 0, the same as an item not
    // bought.
    eng::SettingsStore other(path);
    std::vector<int> values;
    for (const char* k : keys) values.push_back(other.getInt(k, 0));
    return values;
}

TEST(DressupSaving, APurchaseSavesTheBalanceAndTheItemTogether) {
    Stage s({{"coin", 230}});
    const std::string path = s.store().path();
    std::vector<std::vector<int>> seen;
    // The recorder already installed is moved aside and called from the new hook, so the event
    // record stays complete. It is put back before the checks, because the new hook refers to
    // locals of this test.
    auto log = std::move(s.store().onWrite);
    s.store().onWrite = [&](const std::string& key, std::int64_t v, bool isBool) {
        if (log) log(key, v, isBool);
        // Looks at the file at the moment each of the two keys is written, which is when a
        // half-saved purchase would show.
        if (key == "coin" || key == "camel12") seen.push_back(onDisk(path, {"coin", "camel12"}));
    };
    s.buy(1, 2);
    s.store().onWrite = std::move(log);
    ASSERT_FALSE(seen.empty());
    seen.push_back(onDisk(path, {"coin", "camel12"}));
    // The price is 200, so the pairs allowed are 230 with no item and 30 with the item. A pair
    // such as 30 and 0 would be coins lost, and 230 and 200 an item for free.
    for (const auto& v : seen)
        EXPECT_TRUE((v == std::vector<int>{230, 0}) || (v == std::vector<int>{30, 200})) << v[0] << " " << v[1];
    EXPECT_EQ(seen.back(), (std::vector<int>{30, 200}));
}

TEST(DressupSaving, ACollectionSavesTheBalanceAndTheDrainedRewardTogether) {
    Stage s({{"coin", 40}, {"COINS", 100}});
    const std::string path = s.store().path();
    std::vector<std::vector<int>> seen;
    auto log = std::move(s.store().onWrite);
    s.store().onWrite = [&](const std::string& key, std::int64_t v, bool isBool) {
        if (log) log(key, v, isBool);
        // Hooks both keys of the transfer: the file may show 40 with 100 pending or 140 with none,
        // but not the reward in both places or in neither.
        if (key == "coin" || key == "COINS") seen.push_back(onDisk(path, {"coin", "COINS"}));
    };
    s.wait(0.25);
    s.store().onWrite = std::move(log);
    ASSERT_FALSE(seen.empty());
    seen.push_back(onDisk(path, {"coin", "COINS"}));
    for (const auto& v : seen)
        EXPECT_TRUE((v == std::vector<int>{40, 100}) || (v == std::vector<int>{140, 0})) << v[0] << " " << v[1];
    EXPECT_EQ(seen.back(), (std::vector<int>{140, 0}));
}

TEST(DressupSaving, PendingCoinsNeverOverflowOrDrainTheBalance) {
    struct Case {
        int coin, pending, expected;
    };
    // A sum beyond the largest int stops there: INT_MAX - 50 plus 100 keeps 50 and drops the rest.
    // A negative pending amount is discarded and leaves 70 untouched. The pending key ends at 0 in
    // each case.
    const Case cases[] = {{INT_MAX - 50, 100, INT_MAX}, {INT_MAX, 100, INT_MAX}, {70, -500, 70}};
    for (const Case& c : cases) {
        Stage s({{"coin", c.coin}, {"COINS", c.pending}});
        s.wait(0.25);
        EXPECT_EQ(s.store().getInt("coin", 0), c.expected) << c.coin << " + " << c.pending;
        EXPECT_EQ(s.store().getInt("COINS", -1), 0);
        EXPECT_EQ(s.coinText(), std::to_string(c.expected));
    }
}

}  // namespace

namespace {

// Another process holding a store exclusively (rollback journal: not even readable) until
// `release()`.
class HeldByAnotherProcess {
public:
    // Returns once the child has reported over the `ready` pipe whether it has the lock, so the
    // caller can rely on `held()` straight away. If a pipe cannot be made, `held()` is false and
    // `release()` does nothing.
    explicit HeldByAnotherProcess(const std::string& path) {
        int ready[2], go[2];
        if (pipe(ready) != 0 || pipe(go) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(go[1]);  // the release is the parent's closing of its end
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            const bool held =
                sqlite3_exec(db, "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char said = held ? 'y' : 'n';
            char heard = 0;
            // Blocks until the parent closes its end of `go`. That end of file makes `read` return
            // 0, which is not an error, so the child goes on to commit and let the lock go.
            if (write(ready[1], &said, 1) != 1 || read(go[0], &heard, 1) < 0) _exit(1);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            // `_exit` ends the child without running the exit handlers and buffered output it
            // inherited from the test process.
            _exit(0);
        }
        // The parent must give up its own copy of the write end; otherwise the read below would
        // wait forever if the child died before reporting.
        close(ready[1]);
        close(go[0]);
        go_ = go[1];
        char said = 0;
        held_ = read(ready[0], &said, 1) == 1 && said == 'y';
        close(ready[0]);
    }
    ~HeldByAnotherProcess() { release(); }
    bool held() const { return held_; }
    // Waits for the child to end, so the lock is gone when this returns. Clearing the pid makes a
    // second call, such as the destructor's after an explicit release, do nothing.
    void release() {
        if (pid_ <= 0) return;
        close(go_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool held_ = false;
};

// A saved game another program holds at the launch: the counter shows what this game earned
// ("+20"), never a bare balance that pretends the child has no other coins; once the store can
// be read, the saved balance, and reward coins go onto it; an item the child owns is put on,
// never paid for again.
TEST(DressupUnreadStore, TheCounterShowsTheEarnedCoinsUntilTheStoreIsReadAndNothingIsPaidTwice) {
    test::TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        eng::SettingsStore saved(path);
        saved.setInt("coin", 770);
        saved.setInt("camel1", 50);  // the camel's first paid cap, bought in an earlier game
    }
    HeldByAnotherProcess other(path);
    ASSERT_TRUE(other.held());
    Stage s({}, {}, path);
    // Guards the rest of the test: the lock must really have kept the launch from reading the
    // saved values.
    ASSERT_FALSE(s.store().readYet());
    EXPECT_EQ(s.coinText(), "+0");
    s.store().setInt("COINS", 20);  // a reward earned meanwhile
    s.wait(0.3);
    EXPECT_EQ(s.coinText(), "+20");
    // The cap looks locked while its purchase cannot be read; its popup is up when the store
    // comes back.
    s.category(0);
    s.item(1);
    s.wait(1.0);
    ASSERT_EQ(s.shown("c_coin_bg.png"), 1);
    other.release();
    // Gives the running game time to try the store again; the popup opened during the lock stays
    // up meanwhile.
    s.wait(1.5);
    ASSERT_TRUE(s.store().readYet());
    EXPECT_EQ(s.coinText(), "770");
    s.game.clear();
    // The popup was opened for an item that looked locked, but the press must go by what the store
    // says now. A second payment would leave 770 - 50 = 720.
    s.tap("c_coin_buy.png");
    s.wait(0.6);
    EXPECT_EQ(s.store().getInt("coin", 0), 770) << "paid again";
    EXPECT_EQ(s.store().getInt("camel1", 0), 50);
    EXPECT_EQ(s.shown("p1_chr_1_cap_2.png"), 1) << "the owned cap is put on";
    s.store().setInt("COINS", 100);
    s.wait(0.3);
    EXPECT_EQ(s.store().getInt("coin", 0), 870);
    EXPECT_EQ(s.coinText(), "870");
    // A new store on the same path shows that the 770 + 100 reached the file and not just the
    // running game's memory.
    EXPECT_EQ(eng::SettingsStore(path).getInt("coin", 0), 870);
}

}  // namespace
