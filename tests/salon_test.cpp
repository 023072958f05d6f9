// The salon stage played as a child plays it: pick a tool up, rub it over the animal, let go.
// Without a data folder every picture is the 64 × 64 placeholder, so each area's rectangle
// lies around its picture's position; the tests aim at points inside those rectangles.
#include <optional>
#include <string>
#include <vector>

#include "stages/salon/play1.h"
#include "test_support.h"

namespace {

using eng::Vec2;

constexpr Vec2 kShaver{948, 444};
constexpr Vec2 kSpray{948, 290};
constexpr Vec2 kDryer{943, 130};
constexpr Vec2 kNowhere{100, 100};

// A point inside a spray or dryer area whose stage-1 picture stands at `at` (64 × 64).
constexpr Vec2 inArea(Vec2 at) { return {at.x, at.y - 60}; }

// Where shaver area `j` of the animal lies: on its hair picture.
constexpr Vec2 shaverHair(int animalIndex, int j = 0) { return salon::shaverFinishPoint(salon::kShaverAreas[animalIndex], j); }

// A running game opened at Play1, with helpers that act as the child's finger. The stage pointer
// is taken once, in the constructor, so the tests read it only while Play1 is still the scene and
// turn to the recorded events after a scene change.
struct Salon {
    explicit Salon(std::optional<int> level, std::string dataDir = {}, int coins = 0)
        : game(options(level, std::move(dataDir), coins)) {
        stage = game.probe().layer<Play1>();
    }

    static sim::Options options(std::optional<int> level, std::string dataDir, int coins) {
        sim::Options o;
        o.dataDir = std::move(dataDir);
        o.start = "Play1";
        o.presetInts = {{"coin", coins}};
        if (level) o.presetInts.emplace_back("level", *level);
        return o;
    }

    sim::Runner& run() { return *game.runner; }
    void wait(double s) { run().wait(s); }
    void hold(Vec2 tool) { run().down(tool); }
    void rub(Vec2 p, int moves) { game.probe().rub(p, moves); }
    void letGo() { run().up(kNowhere); }
    void tap(Vec2 p) { game.probe().tap(p); }
    // All strokes happen in one hold, so a tool can finish several areas without being picked up
    // again.
    void use(Vec2 tool, const std::vector<std::pair<Vec2, int>>& strokes) {
        hold(tool);
        for (const auto& [p, moves] : strokes) rub(p, moves);
        letGo();
    }
    int savedCoins() { return run().store().getInt("coin", 0); }
    double lastTime(const test::Match& m) const { return game.lastTimeOf(m); }

    test::Game game;
    Play1* stage = nullptr;
};

// --- counts ---

TEST(SalonShaver, FinishesOnThe235thMoveAndKeepsItsWorkAcrossAPickUp) {
    // Level 0 is the camel, animal index 1: the saved level is one below the index used by the
    // tables.
    Salon s(0);
    s.wait(0.6);
    const Vec2 hair{533, 300};
    s.use(kShaver, {{hair, 100}});
    // The counter starts at 255 and loses one for each move on the hair: 255 - 100 = 155. The
    // hair's opacity follows it.
    EXPECT_EQ(s.stage->shaveCounters[0], 155);
    EXPECT_EQ(s.stage->shaveHairs[0]->opacity(), 155);

    // A released tool needs this time to glide home before it can be picked up again.
    s.wait(0.6);
    s.hold(kShaver);
    s.rub({700, 500}, 20);  // outside the hair: only the button moves
    EXPECT_EQ(s.stage->shaveCounters[0], 155);
    EXPECT_EQ(s.stage->shaveTool.sprite->position(), (Vec2{700, 560}));
    s.rub(hair, 134);
    // 155 - 134 = 21. The next move is the 235th in all and ends the area: the counter goes
    // straight to 0 instead of 20, and the 10 coins are paid.
    EXPECT_EQ(s.stage->shaveCounters[0], 21);
    EXPECT_FALSE(s.stage->shaveTool.done);
    EXPECT_EQ(s.savedCoins(), 0);
    s.rub(hair, 1);
    EXPECT_TRUE(s.stage->shaveTool.done);
    EXPECT_EQ(s.stage->shaveCounters[0], 0);
    EXPECT_EQ(s.stage->shaveHairs[0]->opacity(), 0);
    EXPECT_EQ(s.savedCoins(), 10);
}

TEST(SalonSprayAndDryer, AnAreaFinishesOnIts118thMoveAndTheDryerReachesLess) {
    Salon s(0);
    const auto& at = salon::kPositions[1];
    s.wait(0.6);
    s.use(kShaver, {{shaverHair(1), 235}});
    // A finished tool flies off first, and until it is gone the next one cannot be picked up.
    s.wait(1.1);

    s.hold(kSpray);
    s.rub(inArea(at.hair), 117);
    // Spray moves count by two: 255 - 2 × 117 = 21 for the hair fading out and 2 × 117 = 234 for
    // the one fading in. The 118th move finishes the area and sets the opacities to exactly 0 and
    // 255.
    EXPECT_EQ(s.stage->zoneCounters[0], 21);
    EXPECT_EQ(s.stage->zoneFadeIns[0], 234);
    EXPECT_EQ(s.stage->hairStages[0]->opacity(), 21);
    EXPECT_EQ(s.stage->hairStages[1]->opacity(), 234);
    EXPECT_FALSE(s.stage->zoneDone[0]);
    s.rub(inArea(at.hair), 1);
    EXPECT_TRUE(s.stage->zoneDone[0]);
    EXPECT_EQ(s.stage->hairStages[0]->opacity(), 0);
    EXPECT_EQ(s.stage->hairStages[1]->opacity(), 255);
    s.rub(inArea(at.bodyHair), 118);
    s.rub(inArea(at.backHair), 118);
    s.letGo();
    EXPECT_TRUE(s.stage->sprayTool.done);
    s.wait(1.1);

    s.hold(kDryer);
    s.rub({at.hair.x + 40, at.hair.y - 60}, 50);  // inside the spray's area A, outside the dryer's
    // Spray and dryer share the counters and done flags, so this one is back at 255 for the dryer;
    // 50 moves outside the dryer's smaller area leave it there.
    EXPECT_EQ(s.stage->zoneCounters[0], 255);
    s.rub(inArea(at.hair), 117);
    EXPECT_EQ(s.stage->hairStages[1]->opacity(), 21);
    EXPECT_EQ(s.stage->hairStages[2]->opacity(), 234);
    EXPECT_FALSE(s.stage->zoneDone[0]);
    s.rub(inArea(at.hair), 1);
    EXPECT_TRUE(s.stage->zoneDone[0]);
    EXPECT_EQ(s.stage->hairStages[2]->opacity(), 255);
}

// --- order and locks ---

TEST(SalonTools, PickUpFollowsTheOrderAndTheLocks) {
    Salon s(0);
    // A successful pick-up plays this sound once, so its count tells whether a tap was accepted.
    auto selects = [&] { return s.game.count(test::effect("m_select.mp3")); };
    s.wait(0.4);
    s.tap(kShaver);  // the stage is not yet active
    EXPECT_EQ(selects(), 0);
    // At 0.6 s the stage takes input, so the silence that follows is due to the order of the
    // tools.
    s.wait(0.2);
    s.tap(kSpray);  // the shaver comes first
    s.tap(kDryer);
    EXPECT_EQ(selects(), 0);

    s.game.clear();
    s.tap(kNowhere);  // a release with no tool held stops nothing
    EXPECT_EQ(s.game.count(test::Match{"effects-stop"}), 0);

    s.use(kShaver, {{{533, 300}, 235}});
    EXPECT_EQ(selects(), 1);
    s.wait(0.5);
    s.tap(kSpray);  // the shaver is still flying off
    s.tap(kShaver);
    EXPECT_EQ(selects(), 1);
    s.wait(0.6);
    s.hold(kSpray);
    EXPECT_EQ(selects(), 2);
    EXPECT_TRUE(s.stage->sprayTool.active);
    EXPECT_EQ(s.stage->sprayTool.sprite->tint(), eng::kWhite);  // picked while its grey was still fading
    s.letGo();

    s.wait(0.3);
    s.tap(kSpray);  // gliding home
    EXPECT_EQ(selects(), 2);
    // 0.6 s after the release the spray is home again; the last tap on it below is accepted, so
    // the silence of the other two is due to their own locks.
    s.wait(0.3);
    s.tap(kShaver);  // finished for good
    s.tap(kDryer);   // the spray is not finished
    EXPECT_EQ(selects(), 2);
    s.tap(kSpray);
    EXPECT_EQ(selects(), 3);
}

// --- the reward ---

TEST(SalonReward, AFinishedAreaPaysWithVoiceSparklePraiseAndCoin) {
    // Starting from 40 coins makes the old and the new total easy to tell apart: 40 + 10 = 50.
    Salon s(0, {}, 40);
    s.wait(0.6);
    s.hold(kShaver);
    s.rub({533, 300}, 234);
    s.game.clear();
    s.rub({533, 300}, 1);
    const double t = s.game.timeOf(test::saved("coin", "50"));
    ASSERT_GE(t, 0);
    EXPECT_EQ(s.stage->coinCount, 50);
    const auto voice = s.game.events(test::effect("m_camel_*"));
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_EQ(s.game.timeOf(test::effect("m_camel_*")), t);
    EXPECT_EQ(s.game.count(test::effect("m_rand_*")), 1);
    EXPECT_GE(s.game.count(test::effect("m_sparking.mp3")), 1);
    EXPECT_EQ(s.stage->doneParticle->position(), (Vec2{533, 300}));
    EXPECT_TRUE(s.stage->doneParticle->emitting());
    // The store and coinCount change at once, but the label follows about half a second later:
    // still 40 after 0.45 s, 50 after 0.55 s.
    EXPECT_EQ(s.stage->coins.coinLabel->text(), "40");
    s.wait(0.45);
    EXPECT_EQ(s.stage->coins.coinLabel->text(), "40");
    s.wait(0.1);
    EXPECT_EQ(s.stage->coins.coinLabel->text(), "50");
}

// --- sounds ---

TEST(SalonSounds, LoopsStartAtPickUpAndStopAtReleaseOrFinish) {
    Salon s(0);
    const auto& at = salon::kPositions[1];
    s.wait(0.6);
    s.hold(kShaver);
    EXPECT_EQ(s.game.count(test::loop("m_shaver.mp3")), 1);
    // effect() leaves the "loop" field open, so it finds the start of a loop as well.
    EXPECT_EQ(s.game.timeOf(test::effect("m_select.mp3")), s.game.timeOf(test::effect("m_shaver.mp3")));
    s.rub(shaverHair(1), 10);
    s.game.clear();
    s.letGo();
    EXPECT_EQ(s.game.count(test::Match{"effects-stop"}), 1);
    s.wait(0.6);
    s.use(kShaver, {{shaverHair(1), 225}});
    s.wait(1.1);

    // The spray puffs once a second while it works; the last finish cuts the puff off.
    s.game.clear();
    s.use(kSpray, {{inArea(at.hair), 118}, {inArea(at.bodyHair), 118}, {inArea(at.backHair), 118}});
    const auto puffs = s.game.events(test::effect("m_spray.mp3"));
    ASSERT_GE(puffs.size(), 5u);
    EXPECT_NEAR(puffs[1].t - puffs[0].t, 1.0, 1e-6);
    const double last = s.lastTime(test::saved("coin"));
    EXPECT_LE(puffs.back().t, last);
    // Three areas finish in this hold and three stops are recorded; the dryer below, over the same
    // areas, stops its loop just once.
    EXPECT_EQ(s.game.count(test::Match{"effects-stop"}), 3);
    EXPECT_FALSE(s.stage->sprayParticle->emitting());
    // Two seconds cover two more puffs, which would show if the timer were still running.
    s.wait(2.0);
    EXPECT_EQ(s.lastTime(test::effect("m_spray.mp3")), puffs.back().t);

    // The dryer's loop goes on through its finishes until the last one.
    s.game.clear();
    s.hold(kDryer);
    EXPECT_EQ(s.game.count(test::loop("m_dryer.mp3")), 1);
    s.rub(inArea(at.hair), 118);
    s.rub(inArea(at.bodyHair), 118);
    EXPECT_EQ(s.game.count(test::Match{"effects-stop"}), 0);
    EXPECT_EQ(s.game.count(test::saved("coin")), 2);
    s.rub(inArea(at.backHair), 118);
    EXPECT_EQ(s.game.count(test::Match{"effects-stop"}), 1);
    EXPECT_EQ(s.game.timeOf(test::Match{"effects-stop"}), s.lastTime(test::saved("coin")));
}

TEST(SalonSounds, TheHorsesFirstShaverAreaStopsTheLoopForGood) {
    Salon s(3);
    s.wait(0.6);
    s.hold(kShaver);
    // The horse has two shaver areas. Finishing the first stops the sound although the tool is not
    // done; the second can still be shaved, in the same hold and without a new loop.
    s.rub(shaverHair(animals::kHorse, 1), 235);
    EXPECT_EQ(s.game.count(test::Match{"effects-stop"}), 1);
    EXPECT_TRUE(s.stage->shaveDone[1]);
    EXPECT_FALSE(s.stage->shaveTool.done);
    s.rub(shaverHair(animals::kHorse, 0), 235);
    EXPECT_TRUE(s.stage->shaveTool.done);
    EXPECT_EQ(s.game.count(test::effect("m_shaver.mp3")), 1);
    EXPECT_EQ(s.savedCoins(), 20);
    EXPECT_EQ(s.stage->zoneCounters, (std::array<int, 3>{255, 255, 255}));
}

// --- per animal, a whole stage ---

// What a finished stage shows of a hair group: no such group, still at its first stage (1),
// moved on to its third (3), or the lion's single opaque tail (0).
enum Look : int { None = -1, Single = 0, Stage1 = 1, Stage3 = 3 };

// One row of the table. payout is the store's coins after the whole stage, 10 for each area a tool
// finishes: the horse has 2 to shave, 2 to spray and 2 to dry, so 60. areaPoints holds one point
// for each spray area, used for the dryer too.
struct AnimalRun {
    int level;
    int payout;
    std::vector<Vec2> areaPoints;
    Look hair, bodyHair, backHair, tail;
};

// sprayed is the index of the picture a worked group should show, 1 after the spray and 2 after
// the dryer; it counts only for a group at Stage3.
void expectLook(const std::array<eng::Picture*, 3>& group, Look look, int sprayed, const char* what) {
    SCOPED_TRACE(what);
    if (look == None) {
        for (auto* p : group) EXPECT_EQ(p, nullptr);
        return;
    }
    ASSERT_NE(group[0], nullptr);
    if (look == Single) {
        EXPECT_EQ(group[0]->opacity(), 255);
        EXPECT_EQ(group[1], nullptr);
        return;
    }
    const int shown = look == Stage1 ? 0 : sprayed;
    for (int n = 0; n < 3; ++n) EXPECT_EQ(group[static_cast<size_t>(n)]->opacity(), n == shown ? 255 : 0) << "stage " << n + 1;
}

void expectLooks(const Play1& p, const AnimalRun& r, int sprayed) {
    expectLook(p.hairStages, r.hair, sprayed, "hair");
    expectLook(p.bodyHairStages, r.bodyHair, sprayed, "body hair");
    expectLook(p.backHairStages, r.backHair, sprayed, "back hair");
    expectLook(p.tailStages, r.tail, sprayed, "tail");
}

TEST(SalonStage, EachAnimalPaysItsTableAndCrossFadesItsGroups) {
    using salon::kPositions;
    const auto& camel = kPositions[1];
    const auto& cat = kPositions[2];
    const auto& goat = kPositions[3];
    const auto& horse = kPositions[4];
    const auto& lion = kPositions[5];
    const auto& sheep = kPositions[6];
    // Camel and goat list no point at the tail yet expect it at Stage3: their tail fades along
    // with one of the other areas. Horse and sheep work the tail as an area of its own.
    const std::vector<AnimalRun> runs = {
        {0, 70, {inArea(camel.hair), inArea(camel.bodyHair), inArea(camel.backHair)}, Stage3, Stage3, Stage3, Stage3},
        {1, 50, {inArea(cat.hair), inArea(cat.bodyHair)}, Stage3, Stage3, None, None},
        {2, 70, {inArea(goat.hair), inArea(goat.bodyHair), inArea(goat.backHair)}, Stage3, Stage3, Stage3, Stage3},
        {3, 60, {inArea(horse.hair), inArea(horse.tail)}, Stage3, None, None, Stage3},
        {4, 30, {inArea(lion.hair)}, Stage3, None, None, Single},
        {5, 70, {inArea(sheep.hair), {sheep.bodyHair.x - 30, sheep.bodyHair.y - 60}, inArea(sheep.tail)},
         Stage3, Stage3, None, Stage3},
    };
    for (const AnimalRun& r : runs) {
        SCOPED_TRACE("level " + std::to_string(r.level));
        Salon s(r.level);
        const int index = r.level + 1;
        s.wait(0.6);
        std::vector<std::pair<Vec2, int>> shaving;
        for (int j = 0; j < salon::kShaverAreas[index].count; ++j) shaving.emplace_back(shaverHair(index, j), 235);
        s.use(kShaver, shaving);
        ASSERT_TRUE(s.stage->shaveTool.done);
        s.wait(1.1);

        std::vector<std::pair<Vec2, int>> strokes;
        for (Vec2 p : r.areaPoints) strokes.emplace_back(p, 118);
        s.use(kSpray, strokes);
        ASSERT_TRUE(s.stage->sprayTool.done);
        expectLooks(*s.stage, r, 1);
        s.wait(1.1);

        s.use(kDryer, strokes);
        ASSERT_TRUE(s.stage->dryerTool.done);
        expectLooks(*s.stage, r, 2);
        EXPECT_EQ(s.savedCoins(), r.payout);
        EXPECT_EQ(s.stage->coinCount, r.payout);

        s.wait(2.1);
        EXPECT_TRUE(s.stage->nextButton->visible());
        EXPECT_EQ(s.stage->mouth->file(), "p1_chr_" + std::to_string(index) + "_smile.png");
        // Once the stage is over no tool may be picked up, so the count of pick-up sounds must
        // stay as it is.
        const int selects = s.game.count(test::effect("m_select.mp3"));
        for (Vec2 tool : {kShaver, kSpray, kDryer}) s.tap(tool);
        EXPECT_EQ(s.game.count(test::effect("m_select.mp3")), selects);
    }
}

TEST(SalonStage, ALevelOutsideTheAnimalsBuildsTheCamel) {
    // Valid levels run from 0 to 5. No level, -1, 6 and 99 fall back to animal 1, while 3 still
    // gives animal 4.
    const std::vector<std::pair<std::optional<int>, int>> cases = {{std::nullopt, 1}, {-1, 1}, {6, 1}, {99, 1}, {3, 4}};
    for (const auto& [level, index] : cases) {
        Salon s(level);
        EXPECT_EQ(s.stage->animalIndex, index);
        EXPECT_EQ(s.stage->body->file(), "p1_chr_" + std::to_string(index) + ".png");
    }
}

// With big hair pictures the horse's areas overlap, as they may with real artwork.
TEST(SalonStage, HorseAreasThatOverlap) {
    // Declared before the Salon that reads from it, so it is destroyed after the game.
    test::TempDir dir;
    test::writePng(dir.file("p1_chr_4_hair_1.png"), 700, 400);     // shaver area 1: x 103–803, y 235–635
    test::writePng(dir.file("p1_chr_4_headhair_1.png"), 800, 600);  // spray area A: x 53–863, y 75–675
    Salon s(3, dir.path.string());
    s.wait(0.6);

    // The last shaver area finished inside the other one leaves the shaved hair and the
    // counters that the spray starts from alone.
    s.hold(kShaver);
    s.rub({810, 200}, 235);  // area 2 only
    ASSERT_TRUE(s.stage->shaveDone[1]);
    // This point is just inside area 1 as well. Area 2 is already done, so the 235 moves count for
    // area 1 alone and the finished hair stays at opacity 0.
    s.rub({780, 240}, 235);  // both areas
    s.letGo();
    ASSERT_TRUE(s.stage->shaveTool.done);
    EXPECT_EQ(s.stage->shaveHairs[1]->opacity(), 0);
    EXPECT_EQ(s.stage->zoneCounters, (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(s.savedCoins(), 20);
    s.wait(1.1);

    // The tail is worked only where the point is not in an unfinished head-hair area.
    s.hold(kSpray);
    // The point lies in both areas. The first 118 moves all go to the head hair and leave the
    // tail's counter at 255; the same stroke again then finishes the tail.
    s.rub({790, 160}, 118);
    EXPECT_TRUE(s.stage->zoneDone[0]);
    EXPECT_EQ(s.stage->zoneCounters[1], 255);
    EXPECT_EQ(s.stage->tailStages[0]->opacity(), 255);
    s.rub({790, 160}, 118);
    EXPECT_TRUE(s.stage->sprayTool.done);
    EXPECT_EQ(s.stage->tailStages[1]->opacity(), 255);
}

// --- the end and the ways out ---

TEST(SalonStage, TheEndSmilesSlidesTheCupboardAndShowsTheNextButton) {
    Salon s(0);
    const auto& at = salon::kPositions[1];
    const std::vector<std::pair<Vec2, int>> areas = {{inArea(at.hair), 118}, {inArea(at.bodyHair), 118}, {inArea(at.backHair), 118}};
    s.wait(0.6);
    s.use(kShaver, {{shaverHair(1), 235}});
    s.wait(1.1);
    s.use(kSpray, areas);
    s.wait(1.1);
    s.use(kDryer, areas);
    // The last payment falls on the last finish, so its time is the zero point for the waits
    // below.
    const double finish = s.lastTime(test::saved("coin"));

    // Each pair of waits brackets one step: the smile comes between 0.95 s and 1.05 s, the button
    // between 1.95 s and 2.05 s.
    s.wait(0.95);
    EXPECT_EQ(s.stage->mouth->file(), "p1_chr_1_mouth.png");
    s.wait(0.1);
    EXPECT_EQ(s.stage->mouth->file(), "p1_chr_1_smile.png");
    s.wait(0.9);
    EXPECT_FALSE(s.stage->nextButton->visible());
    s.wait(0.1);
    EXPECT_TRUE(s.stage->nextButton->visible());
    EXPECT_EQ(s.stage->almirah->position(), (Vec2{1548, 320}));
    EXPECT_NEAR(s.run().time() - finish, 2.05, 0.02);

    s.tap(s.stage->nextButton->position());
    EXPECT_EQ(s.game.count(test::effect("m_menuClick.mp3")), 1);
    EXPECT_EQ(s.game.count(test::sceneChange("replace", "Play2", "1.0")), 1);
}

TEST(SalonStage, BackKeyLeavesOnceWithOneClick) {
    Salon s(0);
    s.wait(0.6);
    s.run().engine().keyUp(eng::kKeyOther);
    EXPECT_EQ(s.game.count(test::effect("m_click.mp3")), 0);
    // The second press falls within the 1.0 s fade and must do nothing; the last wait outlasts the
    // fade, so a late second change would be counted.
    s.game.script("back\nwait 0.5\nback\nwait 2\n");
    EXPECT_EQ(s.game.count(test::effect("m_click.mp3")), 1);
    EXPECT_EQ(s.game.count(test::command("showSlot1")), 1);
    EXPECT_EQ(s.game.count(test::sceneChange("replace", "Home", "1.0")), 1);
}

}  // namespace
