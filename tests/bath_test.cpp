// The bath stage played as a child plays it: pick a tool up, rub it over the animal, let go.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/picture.h"
#include "engine/scene_query.h"
#include "stages/bath/play2.h"
#include "test_support.h"

namespace eng {
// GoogleTest finds PrintTo through the argument's namespace, so these must stay in eng; elsewhere
// a failed comparison would not use them.
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
void PrintTo(const Rect& r, std::ostream* os) { *os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}"; }
// The unary plus promotes each channel to an integer, so that a char-sized channel prints as a
// number and not as a character.
void PrintTo(const Color& c, std::ostream* os) { *os << "rgb(" << +c.r << ", " << +c.g << ", " << +c.b << ")"; }
}  // namespace eng

using bath::Area;
using bath::Tool;
using eng::Vec2;

namespace {

using animals::kCamel, animals::kCat, animals::kGoat, animals::kHorse, animals::kLion, animals::kSheep;

// Areas of each animal, in the order they are worked here.
const std::map<int, std::vector<Area>> kAnimalAreas = {
    {kCamel, {Area::A, Area::B, Area::C}}, {kCat, {Area::B}},  {kGoat, {Area::A, Area::B, Area::C}},
    {kHorse, {Area::A, Area::C}},          {kLion, {Area::A}}, {kSheep, {Area::A, Area::B, Area::C}},
};

// Where a finger picks each tool up. The shower fixture is 200 × 600, so from (548, 850) it
// reaches down to y = 550.
Vec2 toolPoint(Tool t) { return t == Tool::Shower ? Vec2{548, 600} : Vec2{948, 320}; }

// Steps an area takes: 118, but for the areas whose rising counter alone finishes them.
struct Steps {
    int animal;
    Tool tool;
    Area area;
    int steps;
};
// Under the soap the sheep's tail only gains foam: kRows expects _tailhair_1 still at 255 after
// the finish. With no picture fading out, the area ends on move 110 instead of 118.
constexpr Steps kRisingOnly[] = {{kSheep, Tool::Soap, Area::C, 110}};

// An exception row must match animal, tool and area together; the sheep's tail under the shower or
// the dryer therefore takes the usual 118.
int stepsToFinish(int animal, Tool t, Area a) {
    for (const Steps& row : kRisingOnly)
        if (row.animal == animal && row.tool == t && row.area == a) return row.steps;
    return 118;
}

// One run of the bath stage for an animal, with a data folder of fixture pictures.
struct Stage {
    // The fixture pictures must be on disk before the game is built on that folder. The saved
    // level counts from 0 while animals count from 1, so the camel, animal 1, is stored as level
    // 0. The coins are always preset, even when 0, so savedCoins() has a value to read from the
    // start.
    explicit Stage(int animal, int coins = 0, const std::map<std::string, std::pair<int, int>>& pictures = {}) {
        test::writePng(dir.file("p2_sower.png"), 200, 600);
        for (const auto& [file, size] : pictures) test::writePng(dir.file(file), size.first, size.second);
        sim::Options options;
        options.dataDir = dir.path.string();
        options.start = "Play2";
        options.presetInts = {{"level", animal - 1}, {"coin", coins}};
        game = std::make_unique<test::Game>(options);
    }

    sim::Runner& run() { return *game->runner; }
    // Looks the layer up on every call and dereferences it unchecked, so call it only while the
    // bath stage exists, not after the scene has changed.
    Play2& play() { return *game->probe().layer<Play2>(); }
    // The default of -1 keeps a purse that was never saved apart from one that holds 0.
    int savedCoins() { return run().store().getInt("coin", -1); }

    const eng::Node& node(const std::string& file) {
        const eng::Node* n = game->probe().find(file);
        if (!n) ADD_FAILURE() << "no node shows " << file;
        // A missing picture is reported as a failure and a blank node is returned, so the test
        // carries on and reports its other checks instead of crashing on a null pointer.
        static const eng::Node none;
        return n ? *n : none;
    }
    int opacity(const std::string& file) { return node(file).opacity(); }
    // The cast is to a reference, so a node that is not an emitter, including the blank one from
    // node(), throws std::bad_cast and fails the test.
    bool emitting(const std::string& file) { return dynamic_cast<const eng::Emitter&>(node(file)).emitting(); }

    // The middle of the area's rectangle for the tool now offered.
    Vec2 areaPoint(Area a) {
        // Area doubles as the index into zoneRects. The rectangle moves when the next tool is
        // offered, so ask again after each hand-over. Sheep area B under the soap, {518, 150, 50,
        // 80}, gives (543, 190).
        const eng::Rect r = play().zoneRects[static_cast<size_t>(a)];
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    // `n` moves of the held tool inside the area, one a frame, the finger never standing still.
    void rub(Area a, int n) {
        // The finger swings between x and x + 1, starting at x. After an even number of moves it
        // rests at x + 1, after an odd number at x; the tool positions expected in the hand-over
        // test depend on this.
        const Vec2 p = areaPoint(a);
        for (int i = 0; i < n; ++i) {
            run().move({p.x + static_cast<float>(i % 2), p.y});
            run().frame();
        }
    }
    int selects() { return game->count(test::effect("m_select.mp3")); }

    // Works every area of the animal with the tool, checking that each finishes on its last
    // step exactly; `finished` looks at the stage right after that step. Then lets go and waits
    // until the next tool is offered.
    void useTool(int animal, Tool t, const std::function<void(Area)>& finished = {}) {
        // Expects the tool to be on offer already, and holds it through all areas without letting
        // go. It must start with untouched areas, because the step count assumes no earlier work
        // on them.
        run().down(toolPoint(t));
        for (Area a : kAnimalAreas.at(animal)) {
            const int steps = stepsToFinish(animal, t, a);
            rub(a, steps - 1);
            // The last move is made by hand, without a frame after it. That pins the payment to
            // the move itself: 117 moves pay nothing more, and the 118th adds 10 at once. The
            // callback also runs before the next frame, so it sees the pictures, sparkle and coin
            // just as the finish left them.
            const int before = savedCoins();
            run().move(areaPoint(a));
            EXPECT_EQ(savedCoins(), before + 10) << "animal " << animal << " area " << int(a);
            if (finished) finished(a);
            run().frame();
        }
        run().up(areaPoint(kAnimalAreas.at(animal).back()));
        // Long enough for the slowest hand-over, shower to dryer: the hand-over test finds the
        // dryer still off screen 0.95 s after the release and at home after 1.6 s.
        run().wait(1.6);
    }
    void playWhole(int animal, const std::function<void(Tool, Area)>& finished = {}) {
        // The soap cannot be picked at once; after 0.6 s it can, as the tests of the tools show.
        run().wait(0.6);
        // The order is fixed, since each tool is offered only after the one before has finished
        // every area. The wrapper binds the current tool for the callback; it holds t by
        // reference, which is fine because useTool calls it before returning. Without a callback
        // an empty function is passed, and useTool skips it.
        for (Tool t : {Tool::Soap, Tool::Shower, Tool::Dryer})
            useTool(animal, t, finished ? std::function<void(Area)>([&](Area a) { finished(t, a); }) : nullptr);
    }

    // Declared before the game so that it is built first and destroyed last: the game never
    // outlives its data folder.
    test::TempDir dir;
    std::unique_ptr<test::Game> game;
};

// ---- Set-up ---------------------------------------------------------------------------------

TEST(BathSetUp, EachAnimalShowsItsStartingPictures) {
    // Animal pictures fully opaque at the start (the blinking eyes aside).
    const std::map<int, std::set<std::string>> opaque = {
        {kCamel, {".png", "_mouth.png", "_head.png", "_tailhair_1.png", "_hair_1.png", "_bodyhair_1.png", "_backhair_1.png"}},
        {kCat, {".png", "_smile.png", "_head.png", "_ear.png", "_face_2.png"}},
        {kGoat, {".png", "_mouth.png", "_ear.png", "_backhair_1.png", "_hairs_1.png", "_hairs_2.png", "_hairs_3.png",
                 "_hairs_4.png"}},
        {kHorse, {".png", "_mouth.png", "_ear.png", "_hairs_1.png", "_hairs_2.png"}},
        {kLion, {".png", "_smile.png", "_head.png", "_tail.png", "_hair_1.png"}},
        {kSheep, {".png", "_mouth.png", "_tailhair_1.png", "_hair_1.png", "_bodyhair_1.png"}},
    };
    for (const auto& [animal, suffixes] : opaque) {
        Stage s(animal);
        const std::string prefix = "p1_chr_" + std::to_string(animal);
        std::set<std::string> shown;
        for (const auto& c : s.play().children()) {
            const std::string* file = eng::shownFile(*c);
            // Nodes that show no file, pictures of other things and the eyes are left out; the
            // eyes are checked by themselves below because they change as the animal blinks.
            if (!file || file->rfind(prefix, 0) != 0 || file->find("_eye") != std::string::npos) continue;
            if (c->opacity() == 255) shown.insert(file->substr(prefix.size()));
            if (file->find("_shampoo") != std::string::npos) {
                EXPECT_EQ(c->opacity(), 0) << *file;
            }
        }
        // Sets are compared, so an extra opaque picture fails just as a missing one does. A
        // picture that is there but not fully opaque, such as a later coat, is simply not in the
        // set.
        EXPECT_EQ(shown, suffixes) << "animal " << animal;
        s.run().wait(0.3);
        EXPECT_EQ(s.play().eyes->file(), prefix + "_eyeclose.png") << "animal " << animal;
    }
}

TEST(BathSetUp, CatFacePiecesAndStageParts) {
    Stage s(kCat);
    for (const char* file : {"p1_chr_2_smile.png", "p1_chr_2_head.png", "p1_chr_2_ear.png", "p1_chr_2_eyeopen.png"})
        EXPECT_EQ(s.node(file).position(), (Vec2{563, 190})) << file;
    EXPECT_EQ(s.node("p1_chr_2_shampoo_1.png").position(), (Vec2{571, 190}));
    EXPECT_EQ(s.node("p1_chr_2.png").position(), (Vec2{573, 115}));
    EXPECT_EQ(s.node("p2_sower.png").position(), (Vec2{548, 850}));
    // The dryer waits 1000 points to the right of its home at 948, outside the 1096 wide screen,
    // until the shower is done.
    EXPECT_EQ(s.node("p1_btn_dryer.png").position(), (Vec2{1948, 320}));
    EXPECT_FALSE(s.play().nextButton->visible());
    s.run().wait(1.0);
    EXPECT_EQ(s.node("p2_btn_soap.png").tint(), eng::kWhite);
    // Grey marks a tool that is not yet on offer; only the soap has its own colours at the start.
    EXPECT_EQ(s.node("p2_sower.png").tint(), (eng::Color{128, 128, 128}));
    EXPECT_EQ(s.game->count(test::Match{"command"}), 0);
}

TEST(BathSetUp, UnknownLevelBuildsTheCamelAndMissingCoinsShowZero) {
    sim::Options options;
    options.start = "Play2";
    // Level 9 would mean animal 10, which does not exist. The options are built by hand here
    // because Stage would always preset the coins, and this test needs them missing.
    options.presetInts = {{"level", 9}};
    test::Game game(options);
    auto& play = *game.probe().layer<Play2>();
    EXPECT_EQ(play.animalIndex, 1);
    EXPECT_EQ(play.body->file(), "p1_chr_1.png");
    EXPECT_EQ(play.coins.coinLabel->text(), "0");
}

// ---- Counting -------------------------------------------------------------------------------

TEST(BathAreas, AnAreaFinishesOnItsLastMoveAndTheSoapSoundsFiveTimes) {
    Stage s(kSheep);
    s.run().wait(0.6);
    s.run().down(toolPoint(Tool::Soap));
    // One move changes the opacities by 2, to 253 and 2. They are checked after two seconds of
    // standing still, so a stage that counted time instead of moves would fail.
    s.rub(Area::A, 1);
    s.run().wait(2.0);  // the finger stands still
    EXPECT_EQ(s.opacity("p1_chr_6_hair_1.png"), 253);
    EXPECT_EQ(s.opacity("p1_chr_6_hair_2.png"), 2);
    // Brings the area to 117 moves, one short of the finish, so nothing may be paid yet.
    s.rub(Area::A, 116);
    EXPECT_EQ(s.savedCoins(), 0);
    s.rub(Area::A, 1);
    EXPECT_EQ(s.savedCoins(), 10);
    EXPECT_EQ(s.game->count(test::effect("m_soap.mp3")), 5);

    // The finish silences the soap before the animal speaks.
    const int stop = s.game->lastIndexOf(test::Match{"effects-stop"});
    ASSERT_GE(stop, 0);
    EXPECT_LT(stop, s.game->indexOf(test::effect("m_sheep_*")));

    s.rub(Area::B, 118);
    // Emptying the log makes the soap count below belong to area C alone, which must also sound
    // five times although it ends after 110 moves.
    s.game->clear();
    s.rub(Area::C, 109);
    EXPECT_EQ(s.savedCoins(), 20);
    s.rub(Area::C, 1);
    EXPECT_EQ(s.savedCoins(), 30);
    EXPECT_EQ(s.game->count(test::effect("m_soap.mp3")), 5);
    EXPECT_EQ(s.opacity("p1_chr_6_shampoo_3.png"), 255);
}

TEST(BathAreas, OverlappingAreasAreWorkedInTheOrderABC) {
    // The camel's hair picture covers the whole screen, so it overlaps its body-hair area.
    Stage s(kCamel, 0, {{"p1_chr_1_hair_1.png", {1200, 1200}}});
    s.run().wait(0.6);
    s.run().down(toolPoint(Tool::Soap));
    // With the large fixture the hair spans x from -170 to 1030 and y from -115 to 1085, so the
    // middle of the body hair, (475, 198), lies inside both areas.
    const Vec2 both = s.areaPoint(Area::B);
    // Each move counts, even to the same point and with no frame between. The first 118 all go to
    // area A and leave B at 0; once A is finished, the same point works B.
    for (int i = 0; i < 118; ++i) s.run().move(both);
    EXPECT_EQ(s.opacity("p1_chr_1_hair_2.png"), 255);
    EXPECT_EQ(s.opacity("p1_chr_1_bodyhair_2.png"), 0);
    for (int i = 0; i < 118; ++i) s.run().move(both);
    EXPECT_EQ(s.opacity("p1_chr_1_bodyhair_2.png"), 255);
    EXPECT_EQ(s.savedCoins(), 20);
}

TEST(BathAreas, RectanglesFollowTheGroupPictureAndTheTool) {
    struct Case {
        // The rectangle is the picture centred on its place, then shifted for the tool. Lion: 100
        // × 80 at (501, 268) starts at (451, 228); the shower lifts it by 120 to 348, the dryer
        // drops it by 60 to 168. The sheep's body wool is also narrowed, from 100 to 50 for the
        // soap and to 40 for the others. The cat's area stays where it was for the dryer.
        int animal;
        Area area;
        eng::Rect soap, shower, dryer;
    };
    // Fixture pictures of 100 × 80 for the pictures 1 the areas lie on; the rest are 64 × 64.
    const std::vector<Case> cases = {
        {kSheep, Area::B, {518, 150, 50, 80}, {518, 250, 40, 80}, {518, 90, 40, 80}},
        {kSheep, Area::C, {669, 203, 64, 64}, {669, 303, 64, 64}, {669, 143, 64, 64}},
        {kCat, Area::B, {523, 75, 100, 80}, {523, 225, 100, 80}, {523, 75, 100, 80}},
        {kHorse, Area::C, {756, 188, 64, 64}, {756, 308, 64, 64}, {756, 128, 64, 64}},
        {kLion, Area::A, {451, 228, 100, 80}, {451, 348, 100, 80}, {451, 168, 100, 80}},
    };
    const std::map<std::string, std::pair<int, int>> pictures = {
        {"p1_chr_6_bodyhair_1.png", {100, 80}}, {"p1_chr_2_hair_1.png", {100, 80}}, {"p1_chr_5_hair_1.png", {100, 80}}};
    for (const Case& c : cases) {
        Stage s(c.animal, 0, pictures);
        // Reads the rectangle anew on each call, because useTool returns only after the next tool,
        // and with it the next rectangle, is in place.
        const auto rect = [&] { return s.play().zoneRects[static_cast<size_t>(c.area)]; };
        s.run().wait(0.6);
        EXPECT_EQ(rect(), c.soap) << c.animal;
        s.useTool(c.animal, Tool::Soap);
        EXPECT_EQ(rect(), c.shower) << c.animal;
        s.useTool(c.animal, Tool::Shower);
        EXPECT_EQ(rect(), c.dryer) << c.animal;
    }
}

// ---- The three tables -----------------------------------------------------------------------

struct Row {
    int animal;
    Tool tool;
    Area area;
    std::vector<std::pair<std::string, int>> opacities;  // picture suffix, opacity after the finish
    // Where the sparkle and the coin appear. It is kept per row because it can differ between
    // tools on the same area: the cat finishes at (573, 115) with soap and dryer but at (613, 270)
    // with the shower.
    Vec2 finishPoint;
};

// One row for each tool on each area in kAnimalAreas: 13 areas by 3 tools, 39 rows. A new area
// needs three rows here. Only the pictures a row names are checked, so a row lists what its finish
// must change and some that must stay.
const std::vector<Row> kRows = {
    // soap: the foam comes, the coat moves on to its picture 2
    {kCamel, Tool::Soap, Area::A, {{"_hair_1", 0}, {"_hair_2", 255}, {"_shampoo_1", 255}}, {430, 485}},
    {kCamel, Tool::Soap, Area::B, {{"_bodyhair_1", 0}, {"_bodyhair_2", 255}, {"_shampoo_2", 255}}, {475, 198}},
    {kCamel, Tool::Soap, Area::C,
     {{"_backhair_1", 0}, {"_tailhair_1", 0}, {"_backhair_2", 255}, {"_tailhair_2", 255}, {"_shampoo_3", 255}},
     {628, 192}},
    {kCat, Tool::Soap, Area::B,
     {{"_hair_1", 0}, {"_hair_2", 255}, {"_shampoo_1", 255}, {"_face_1", 0}, {"_face_2", 255}}, {573, 115}},
    {kGoat, Tool::Soap, Area::A, {{"_hair_1", 0}, {"_hairs_1", 0}, {"_hair_2", 255}, {"_shampoo_1", 255}}, {428, 330}},
    {kGoat, Tool::Soap, Area::B,
     {{"_bodyhair_1", 0}, {"_hairs_2", 0}, {"_bodyhair_2", 255}, {"_shampoo_2", 255}}, {503, 180}},
    {kGoat, Tool::Soap, Area::C,
     {{"_backhair_1", 0}, {"_hairs_3", 0}, {"_backhair_2", 255}, {"_shampoo_3", 255}}, {628, 180}},
    {kHorse, Tool::Soap, Area::A,
     {{"_hairs_1", 0}, {"_headhair_1", 0}, {"_headhair_2", 255}, {"_shampoo_1", 255}}, {453, 435}},
    {kHorse, Tool::Soap, Area::C,
     {{"_hairs_2", 0}, {"_tailhair_1", 0}, {"_tailhair_2", 255}, {"_shampoo_2", 255}}, {788, 220}},
    {kLion, Tool::Soap, Area::A, {{"_hair_1", 0}, {"_hair_2", 255}, {"_shampoo", 255}}, {501, 268}},
    {kSheep, Tool::Soap, Area::A, {{"_hair_1", 0}, {"_hair_2", 255}, {"_shampoo_1", 255}}, {418, 355}},
    {kSheep, Tool::Soap, Area::B, {{"_bodyhair_1", 0}, {"_bodyhair_2", 255}, {"_shampoo_2", 255}}, {568, 190}},
    {kSheep, Tool::Soap, Area::C, {{"_shampoo_3", 255}, {"_tailhair_1", 255}}, {701, 235}},
    // shower: the foam goes
    {kCamel, Tool::Shower, Area::A, {{"_shampoo_1", 0}, {"_hair_2", 255}}, {430, 485}},
    {kCamel, Tool::Shower, Area::B, {{"_shampoo_2", 0}}, {475, 198}},
    {kCamel, Tool::Shower, Area::C, {{"_shampoo_3", 0}, {"_tailhair_2", 255}}, {628, 192}},
    {kCat, Tool::Shower, Area::B, {{"_shampoo_1", 0}, {"_hair_2", 255}}, {613, 270}},
    {kGoat, Tool::Shower, Area::A, {{"_shampoo_1", 0}}, {428, 330}},
    {kGoat, Tool::Shower, Area::B, {{"_shampoo_2", 0}}, {503, 180}},
    {kGoat, Tool::Shower, Area::C, {{"_shampoo_3", 0}, {"_hairs_4", 0}, {"_tailhair_1", 0}, {"_tailhair_2", 255}},
     {628, 180}},
    {kHorse, Tool::Shower, Area::A, {{"_shampoo_1", 0}}, {453, 435}},
    {kHorse, Tool::Shower, Area::C, {{"_shampoo_2", 0}}, {788, 220}},
    {kLion, Tool::Shower, Area::A, {{"_shampoo", 0}}, {501, 268}},
    {kSheep, Tool::Shower, Area::A, {{"_shampoo_1", 0}}, {418, 355}},
    {kSheep, Tool::Shower, Area::B, {{"_shampoo_2", 0}}, {568, 190}},
    {kSheep, Tool::Shower, Area::C, {{"_shampoo_3", 0}, {"_tailhair_1", 0}, {"_tailhair_2", 255}}, {701, 250}},
    // dryer: the coat moves on to its picture 3
    {kCamel, Tool::Dryer, Area::A, {{"_hair_2", 0}, {"_hair_3", 255}}, {430, 485}},
    {kCamel, Tool::Dryer, Area::B, {{"_bodyhair_2", 0}, {"_bodyhair_3", 255}}, {475, 198}},
    {kCamel, Tool::Dryer, Area::C,
     {{"_backhair_2", 0}, {"_tailhair_2", 0}, {"_backhair_3", 255}, {"_tailhair_3", 255}}, {628, 192}},
    {kCat, Tool::Dryer, Area::B, {{"_face_2", 0}, {"_hair_2", 0}, {"_face_3", 255}, {"_hair_3", 255}}, {573, 115}},
    {kGoat, Tool::Dryer, Area::A, {{"_hair_2", 0}, {"_hair_3", 255}}, {428, 330}},
    {kGoat, Tool::Dryer, Area::B, {{"_bodyhair_2", 0}, {"_bodyhair_3", 255}}, {503, 180}},
    {kGoat, Tool::Dryer, Area::C,
     {{"_backhair_2", 0}, {"_tailhair_2", 0}, {"_backhair_3", 255}, {"_tailhair_3", 255}}, {628, 180}},
    {kHorse, Tool::Dryer, Area::A, {{"_headhair_2", 0}, {"_headhair_3", 255}}, {453, 435}},
    {kHorse, Tool::Dryer, Area::C, {{"_tailhair_2", 0}, {"_tailhair_3", 255}}, {788, 220}},
    {kLion, Tool::Dryer, Area::A, {{"_hair_2", 0}, {"_hair_3", 255}}, {501, 268}},
    {kSheep, Tool::Dryer, Area::A, {{"_hair_2", 0}, {"_hair_3", 255}}, {418, 355}},
    {kSheep, Tool::Dryer, Area::B, {{"_bodyhair_2", 0}, {"_bodyhair_3", 255}}, {568, 190}},
    {kSheep, Tool::Dryer, Area::C, {{"_tailhair_2", 0}, {"_tailhair_3", 255}}, {701, 235}},
};

TEST(BathTables, EveryRowSetsItsPicturesAndSparklesAtItsFinishPoint) {
    std::set<const Row*> seen;
    for (const auto& [animal, areas] : kAnimalAreas) {
        Stage s(animal);
        const std::string prefix = "p1_chr_" + std::to_string(animal);
        s.playWhole(animal, [&](Tool t, Area a) {
            const Row* row = nullptr;
            for (const Row& r : kRows)
                if (r.animal == animal && r.tool == t && r.area == a) row = &r;
            // Inside the callback a failed ASSERT leaves only the callback, not the test; it keeps
            // the null row from being used below.
            ASSERT_NE(row, nullptr) << animal << " " << int(t) << " " << int(a);
            seen.insert(row);
            for (const auto& [suffix, opacity] : row->opacities)
                EXPECT_EQ(s.opacity(prefix + suffix + ".png"), opacity) << animal << " " << int(t) << " " << suffix;
            EXPECT_EQ(s.node("p_done.plist").position(), row->finishPoint) << animal << " " << int(t);
            EXPECT_EQ(s.node("c_coin.png").position(), row->finishPoint) << animal << " " << int(t);
        });
    }
    // Catches rows that no finish ever reached, such as one with a wrong animal or area. A
    // duplicate row fails here too, because the search keeps the last match and the first stays
    // unseen.
    EXPECT_EQ(seen.size(), kRows.size());
}

TEST(BathTables, TheGoatsTailPictureOneAppearsWithItsFirstShowerStep) {
    Stage s(kGoat);
    s.run().wait(0.6);
    s.useTool(kGoat, Tool::Soap);
    s.run().down(toolPoint(Tool::Shower));
    // Areas A and B are washed first to show that they do not bring the tail picture out; only
    // work on C does.
    s.rub(Area::A, 118);
    s.rub(Area::B, 118);
    EXPECT_EQ(s.opacity("p1_chr_3_tailhair_1.png"), 0);
    s.rub(Area::C, 1);
    // The hidden picture jumps from 0 to 253, that is to full less one step of 2, and from there
    // fades out together with _hairs_4 while _tailhair_2 rises.
    EXPECT_EQ(s.opacity("p1_chr_3_tailhair_1.png"), 253);
    EXPECT_EQ(s.opacity("p1_chr_3_hairs_4.png"), 253);
    EXPECT_EQ(s.opacity("p1_chr_3_tailhair_2.png"), 2);
}

// ---- Payouts and leaving --------------------------------------------------------------------

TEST(BathCoins, AWholeStagePaysTenPerAreaAndTool) {
    // Areas times three tools times 10 coins: the horse has two areas, so 2 × 3 × 10 = 60.
    const std::map<int, int> payout = {{kCamel, 90}, {kCat, 30}, {kGoat, 90}, {kHorse, 60}, {kLion, 30}, {kSheep, 90}};
    for (const auto& [animal, coins] : payout) {
        // Starting from 7 coins shows that the pay is added to the purse and does not replace it.
        Stage s(animal, 7);
        s.playWhole(animal);
        EXPECT_EQ(s.savedCoins(), 7 + coins) << animal;
        EXPECT_EQ(s.play().coins.coinLabel->text(), std::to_string(7 + coins)) << animal;
    }
}

TEST(BathCoins, LeavingHalfWayKeepsTheCoinsEarned) {
    Stage s(kCamel, 5);
    s.run().wait(0.6);
    s.run().down(toolPoint(Tool::Soap));
    s.rub(Area::A, 118);
    // Half-done work pays nothing, so only area A counts: 5 + 10 = 15.
    s.rub(Area::B, 60);
    s.run().up({0, 0});
    s.run().engine().keyUp(eng::kKeyBack);
    s.run().wait(1.5);
    EXPECT_EQ(s.run().engine().runningScene()->name(), "Home");
    EXPECT_EQ(s.savedCoins(), 15);
}

TEST(BathLeaving, BackKeyLeavesOncePerSecond) {
    Stage s(kLion);
    s.run().engine().keyUp(eng::kKeyOther);
    EXPECT_EQ(s.game->count(test::effect("m_click.mp3")), 0);
    s.run().engine().keyUp(eng::kKeyBack);
    // Two presses at the same moment and a third half a second later must together give one click,
    // one scene change and one command.
    s.run().engine().keyUp(eng::kKeyBack);
    s.run().wait(0.5);
    s.run().engine().keyUp(eng::kKeyBack);
    s.run().wait(1.5);
    EXPECT_EQ(s.game->count(test::effect("m_click.mp3")), 1);
    EXPECT_EQ(s.game->count(test::sceneChange("replace", "Home", "1.0")), 1);
    EXPECT_EQ(s.game->count(test::command("showSlot1")), 1);
}

// ---- Hand-overs -----------------------------------------------------------------------------

TEST(BathTools, NothingCanBePickedBeforeTheStageIsActive) {
    Stage s(kLion);
    // The presses come before any time has passed, so even the soap at its home must not react.
    for (Vec2 p : {toolPoint(Tool::Soap), Vec2{0, 0}}) {
        s.run().down(p);
        s.run().up(p);
    }
    s.run().wait(0.4);
    s.run().down({0, 0});
    s.run().up({0, 0});
    EXPECT_EQ(s.selects(), 0);
    s.run().wait(0.2);
    s.run().down(toolPoint(Tool::Shower));  // still grey
    s.run().up(toolPoint(Tool::Shower));
    EXPECT_EQ(s.selects(), 0);
    s.run().down(toolPoint(Tool::Soap));
    EXPECT_EQ(s.selects(), 1);
}

TEST(BathTools, ToolsHandOverOneAfterTheOther) {
    Stage s(kHorse);
    Play2& play = s.play();
    eng::Picture* soap = play.soapTool.sprite;
    eng::Picture* shower = play.showerTool.sprite;
    eng::Picture* dryer = play.dryerTool.sprite;
    s.run().wait(0.6);

    // Let go half-way: the soap glides home and the work stays.
    s.run().down(toolPoint(Tool::Soap));
    s.rub(Area::A, 50);
    // After 50 moves the finger is at x + 1, and the held soap floats 50 points above it.
    EXPECT_EQ(soap->position(), (s.areaPoint(Area::A) + Vec2{1, 50}));
    s.run().up(s.areaPoint(Area::A));
    s.run().wait(0.6);
    EXPECT_EQ(soap->position(), (Vec2{948, 320}));
    // The 50 moves at 2 each are kept after letting go, so 68 more finish the area below.
    EXPECT_EQ(s.opacity("p1_chr_4_headhair_2.png"), 100);

    // A finger lifted right after the last area's move leaves the soap flying off.
    s.run().down(toolPoint(Tool::Soap));
    s.rub(Area::A, 68);
    s.rub(Area::C, 118);
    const Vec2 lastHeld = s.areaPoint(Area::C) + Vec2{1, 50};
    s.run().up(s.areaPoint(Area::C));
    s.run().wait(0.5);
    // Half a second after the release the soap is already far to the right; had it glided home
    // instead, it would not be on its way out.
    EXPECT_GT(soap->position().x, lastHeld.x + 400);
    EXPECT_EQ(shower->tint(), (eng::Color{128, 128, 128}));

    // Soap done: the shower is un-greyed and pulses; its water runs only while it is held.
    s.run().wait(1.0);
    // It ends exactly one screen width, 1096 points, to the right of where it was last held.
    EXPECT_EQ(soap->position(), (lastHeld + Vec2{1096, 0}));
    EXPECT_EQ(shower->tint(), eng::kWhite);
    EXPECT_LT(shower->scale(), 1.0f);
    EXPECT_FALSE(s.emitting("p_shower.plist"));
    s.run().down(toolPoint(Tool::Shower));
    EXPECT_TRUE(s.emitting("p_shower.plist"));
    EXPECT_EQ(s.game->count(test::loop("m_shower.mp3")), 1);
    s.rub(Area::A, 10);
    // The shower's centre is held 250 points above the finger, much higher than the soap, because
    // the fixture is so tall.
    EXPECT_EQ(shower->position(), (s.areaPoint(Area::A) + Vec2{1, 250}));
    s.run().up(s.areaPoint(Area::A));
    EXPECT_FALSE(s.emitting("p_shower.plist"));
    s.run().wait(0.6);
    s.run().down(toolPoint(Tool::Shower));
    EXPECT_TRUE(s.emitting("p_shower.plist"));
    // With the 10 moves made before the pause this completes 118. The water must then stop with
    // the last area's finish, while the finger is still down.
    s.rub(Area::A, 108);
    s.rub(Area::C, 118);
    EXPECT_FALSE(s.emitting("p_shower.plist"));
    s.run().up(s.areaPoint(Area::C));

    // Shower done: the dryer glides in from off screen and is offered only once it is home.
    s.run().wait(0.95);
    EXPECT_EQ(dryer->position(), (Vec2{1948, 320}));
    s.run().wait(0.25);
    EXPECT_LT(dryer->position().x, 1948);
    const int before = s.selects();
    // The press lands on the dryer's home while the dryer is still gliding in, so it must not be
    // picked.
    s.run().down(toolPoint(Tool::Dryer));
    s.run().up(toolPoint(Tool::Dryer));
    EXPECT_EQ(s.selects(), before);
    s.run().wait(0.4);
    EXPECT_EQ(dryer->position(), (Vec2{948, 320}));
    s.run().down(toolPoint(Tool::Dryer));
    EXPECT_EQ(s.selects(), before + 1);
    EXPECT_EQ(s.game->count(test::loop("m_dryer.mp3")), 1);
    s.rub(Area::A, 118);
    s.rub(Area::C, 118);
    s.run().up(s.areaPoint(Area::C));

    // Dryer done: the horse smiles, the next button shows, and no tool can be picked.
    s.run().wait(1.1);
    EXPECT_EQ(play.mouth->file(), "p1_chr_4_smile.png");
    EXPECT_TRUE(play.nextButton->visible());
    const int afterAll = s.selects();
    // Every tool's place is tried again, and after two more seconds the smile and the button must
    // still be there: a finished stage does not start over.
    for (Tool t : {Tool::Soap, Tool::Shower, Tool::Dryer}) {
        s.run().down(toolPoint(t));
        s.run().up(toolPoint(t));
    }
    s.run().wait(2.0);
    EXPECT_EQ(s.selects(), afterAll);
    EXPECT_EQ(play.mouth->file(), "p1_chr_4_smile.png");
    EXPECT_TRUE(play.nextButton->visible());

    // The next button leads on to the dress-up stage.
    const Vec2 next = play.nextButton->position();
    s.run().down(next);
    s.run().up(next);
    s.run().wait(1.2);
    EXPECT_EQ(s.game->count(test::command("showSlot1")), 1);
    EXPECT_EQ(s.game->count(test::sceneChange("replace", "Play3", "1.0")), 1);
    EXPECT_EQ(s.game->count(test::effect("m_menuClick.mp3")), 1);
}

TEST(BathTools, AToolPickedWhileItIsBeingUngreyedShowsItsOwnColours) {
    Stage s(kLion);
    s.run().wait(0.6);
    s.run().down(toolPoint(Tool::Soap));
    s.rub(Area::A, 118);
    s.run().up({0, 0});
    s.run().wait(1.05);  // soap done; the shower's 0.2 s un-grey has only begun
    s.run().down(toolPoint(Tool::Shower));
    // One pick of the soap and one of the shower. Picking the shower up in mid-fade must not leave
    // its tint stuck between grey and white, which the check after 0.5 s would show.
    EXPECT_EQ(s.selects(), 2);
    s.run().wait(0.5);
    EXPECT_EQ(s.play().showerTool.sprite->tint(), eng::kWhite);
}

}  // namespace
