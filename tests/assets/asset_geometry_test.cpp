// The pack's picture sizes decide the hit rectangles of the grooming areas and where the
// tools rest; these checks hold them to what a child's finger and the stages need.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/backends/headless/header_image_loader.h"
#include "app/animals.h"
#include "engine/texture_cache.h"

namespace {

struct Adjust {
    float dx, dy, dw, dh;
};

// A grooming area's picture 1 and where the salon and the bath place it.
struct Area {
    int animal;
    const char* picture;
    eng::Vec2 salon;  // {0, 0}: not a salon area
    eng::Vec2 bath;   // {0, 0}: not a bath area
    bool narrow;      // the sheep's body wool, trimmed on its right side
    bool shaver = false;
};

constexpr eng::Vec2 kNone{0, 0};
constexpr Area kAreas[] = {
    {1, "p1_chr_1_hair_1.png", {430, 485}, {430, 485}, false},
    {1, "p1_chr_1_bodyhair_1.png", {475, 198}, {475, 198}, false},
    {1, "p1_chr_1_backhair_1.png", {628, 192}, {628, 192}, false},
    {2, "p1_chr_2_face_1.png", {613, 270}, kNone, false},
    {2, "p1_chr_2_hair_1.png", {573, 115}, {573, 115}, false},
    {3, "p1_chr_3_hair_1.png", {428, 330}, {428, 330}, false},
    {3, "p1_chr_3_bodyhair_1.png", {503, 180}, {503, 180}, false},
    {3, "p1_chr_3_backhair_1.png", {623, 180}, {628, 180}, false},
    {4, "p1_chr_4_headhair_1.png", {453, 435}, {453, 435}, false},
    {4, "p1_chr_4_tailhair_1.png", {788, 220}, {788, 220}, false},
    {5, "p1_chr_5_hair_1.png", {501, 268}, {501, 268}, false},
    {6, "p1_chr_6_hair_1.png", {418, 355}, {418, 355}, false},
    {6, "p1_chr_6_bodyhair_1.png", {568, 190}, {568, 190}, true},
    {6, "p1_chr_6_tailhair_1.png", {701, 235}, {701, 235}, false},
    // The shaver's pictures.
    {1, "p1_chr_1_hair.png", {533, 300}, kNone, false, true},
    {2, "p1_chr_2_hair.png", {573, 115}, kNone, false, true},
    {3, "p1_chr_3_hair.png", {548, 175}, kNone, false, true},
    {4, "p1_chr_4_hair_1.png", {453, 435}, kNone, false, true},
    {4, "p1_chr_4_hair_2.png", {788, 220}, kNone, false, true},
    {5, "p1_chr_5_hair.png", {501, 268}, kNone, false, true},
    {6, "p1_chr_6_hair.png", {558, 200}, kNone, false, true},
};

// Per animal: where its body stands, how far the shower lifts its areas, how far the bath's
// dryer drops them.
constexpr animals::PerAnimal<eng::Vec2> kBodyAt = {{{{483, 300}, {573, 115}, {553, 185}, {540, 305}, {521, 198}, {503, 195}}}};
constexpr animals::PerAnimal<float> kShowerLift = {{100, 150, 100, 120, 120, 100}};
constexpr animals::PerAnimal<float> kBathDryerDrop = {{-60, 0, -60, -60, -60, -60}};

eng::headless::HeaderImageLoader gLoader;

eng::Size sizeOf(const std::string& file) {
    static eng::TextureCache cache(FURBISH_ASSET_DIR, gLoader);
    const eng::Texture& t = cache.get(file);
    EXPECT_FALSE(t.placeholder) << file;
    return t.size;
}

eng::Rect rectAt(const std::string& file, eng::Vec2 at, Adjust a) {
    const eng::Size s = sizeOf(file);
    return {at.x - s.w / 2 + a.dx, at.y - s.h / 2 + a.dy, s.w + a.dw, s.h + a.dh};
}

eng::Rect onScreen(eng::Rect r) {
    const float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
    const float x1 = std::min(r.x + r.w, 1096.f), y1 = std::min(r.y + r.h, 640.f);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool overlaps(eng::Rect a, eng::Rect b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A finger drag across the middle of the rectangle, one move every 4 points, stays inside
// long enough to finish an area in a few strokes. The tools are drawn above or below the
// finger, so the rectangle is shifted; unshifted, it lies on the animal.
void expectWorkable(const Area& area, eng::Vec2 at, Adjust adjust, const char* tool) {
    const eng::Rect r = rectAt(area.picture, at, adjust);
    const eng::Rect visible = onScreen(r);
    const eng::Rect body = rectAt("p1_chr_" + std::to_string(area.animal) + ".png", kBodyAt[area.animal], {0, 0, 0, 0});
    SCOPED_TRACE(std::string(area.picture) + " under the " + tool);
    EXPECT_GE(visible.w, 60) << "too narrow to scrub";
    EXPECT_GE(visible.h, 40) << "too low to scrub";
    EXPECT_TRUE(overlaps(rectAt(area.picture, at, {adjust.dx, 0, adjust.dw, adjust.dh}), body)) << "off the animal";
    int inside = 0;
    for (float x = visible.x - 50; x <= visible.x + visible.w + 50; x += 4) {
        inside += r.contains({x, visible.y + visible.h / 2}) ? 1 : 0;
    }
    EXPECT_GE(inside, 15);
}

}  // namespace

TEST(AssetGeometry, EveryGroomingAreaLiesOnItsAnimalAndCanBeScrubbed) {
    for (const Area& a : kAreas) {
        const bool shaver = a.shaver;
        const float trim = a.narrow ? -60 : 0;
        if (a.salon.x > 0 && shaver) expectWorkable(a, a.salon, {0, 0, 0, 0}, "shaver");
        if (a.salon.x > 0 && !shaver) {
            expectWorkable(a, a.salon, {0, -60, a.narrow ? -60.f : 10.f, 0}, "spray");
            expectWorkable(a, a.salon, {0, -60, trim, 0}, "salon dryer");
        }
        if (a.bath.x > 0) {
            expectWorkable(a, a.bath, {0, 0, a.narrow ? -50.f : 0.f, 0}, "soap");
            expectWorkable(a, a.bath, {0, kShowerLift[a.animal], trim, 0}, "shower");
            expectWorkable(a, a.bath, {0, kBathDryerDrop[a.animal], trim, 0}, "bath dryer");
        }
    }
}

TEST(AssetGeometry, ToolsRestOnScreenAndTheShowerHangsIntoIt) {
    struct Tool {
        const char* picture;
        eng::Vec2 home;
    };
    constexpr Tool kTools[] = {{"p1_btn_shave.png", {948, 444}},
                               {"p1_btn_spray.png", {948, 290}},
                               {"p1_btn_dryer.png", {943, 130}},
                               {"p2_btn_soap.png", {948, 320}},
                               {"p1_btn_dryer.png", {948, 320}}};
    for (const Tool& t : kTools) {
        const eng::Rect r = rectAt(t.picture, t.home, {0, 0, 0, 0});
        SCOPED_TRACE(t.picture);
        EXPECT_GE(std::max(r.w, r.h), 90);
        EXPECT_LE(std::max(r.w, r.h), 160);
        EXPECT_EQ(onScreen(r), r);
    }
    const eng::Rect shower = rectAt("p2_sower.png", {548, 850}, {0, 0, 0, 0});
    EXPECT_GT(shower.y + shower.h, 640) << "the shower hangs from above the top edge";
    // Well into the screen, yet above the tallest animal's ears (the horse's, near 520).
    EXPECT_LT(shower.y, 640 - 90) << "the shower reaches well into the screen";
    EXPECT_GE(shower.w, 90);
}

TEST(AssetGeometry, ButtonsAreBigEnoughForAFinger) {
    for (const char* b : {"c_btn_next.png", "h_btn_play.png", "h_btn_soundOn.png", "h_btn_soundOff.png",
                          "e_btn_yes.png", "e_btn_no.png", "c_coin_buy.png", "c_coin_cancel.png", "c_home.png",
                          "c_next.png", "c_play_again.png", "c_rate_us.png", "c_more_games.png",
                          "c_btn_store_1.png", "c_btn_store_3.png", "p3_btn_1.png", "p3_btn_1_1.png"}) {
        EXPECT_GE(sizeOf(b).w, 80) << b;
    }
}
