// Timing of the shared effect recipes.
#include <gtest/gtest.h>

#include "effects/animations.h"
#include "effects/my_class.h"
#include "test_support.h"

using namespace eng;

namespace {

// Steps shared animation recipes frame by frame and checks the exact frame at which each visible
// change lands. The fixture starts a game, swaps in a bare scene with one layer, and the tests add
// nodes to that layer, which the scene owns. Frame counts stand for time at 60 a second, so 258
// frames are 4.3 s, and each count within a test builds on the frames already run.
struct Effects : ::testing::Test {
    test::Game g{{.start = "Reward_Video"}};
    // Declared after g because it is built from g's engine; members are destroyed in reverse, so
    // the scope ends while that engine still exists.
    const EngineScope scope{g.runner->engine()};  // the elements are built as the game's scenes build them
    Layer* layer = nullptr;
    void SetUp() override {
        // A scene of our own to hold the elements.
        auto scene = std::make_unique<Scene>("Fixture");
        // The raw pointer is taken before the scene is moved away; the layer itself stays put, so
        // the pointer holds while the scene lives.
        layer = scene->add(std::make_unique<Layer>());
        g.runner->engine().replace(std::move(scene), 0);
        g.clear();
    }
    void frames(int n) { g.runner->frames(n); }
};

TEST_F(Effects, RectSizeIsTheFullSizeOutlineWithAdjustments) {
    Picture* p = layer->add(Picture::make("x.png"));  // a 64 x 64 placeholder
    p->setPosition({548, 320});
    EXPECT_EQ(Animations::rectSize(p, 0, 0, 0, 0), (Rect{516, 288, 64, 64}));
    p->setScale(0.5f);
    // The half scale does not shrink the result: 288 - 60 gives y 228 and 64 + 10 gives width 74.
    EXPECT_EQ(Animations::rectSize(p, 0, -60, 10, 0), (Rect{516, 228, 74, 64}));
    // The width becomes 64 - 100 = -36, and such a rectangle must contain no point, not even one
    // on its left edge.
    const Rect empty = Animations::rectSize(p, 0, 0, -100, 0);
    EXPECT_FALSE(empty.contains({516, 300}));
}

TEST_F(Effects, CoinLabelChangesWhenTheCoinArrives) {
    auto* coin = layer->add(Picture::make("c_coin.png"));
    auto* label = layer->add(TextLabel::make("10", {}));
    label->setPosition({573, 588});
    auto* sparkle = layer->add(Emitter::make("p_coin.plist"));
    // Sparkle and coin start off, so seeing them on later proves the recipe did it.
    sparkle->stop();
    coin->hide();
    MyClass::coins(coin, label, sparkle, 20);
    EXPECT_TRUE(coin->visible());
    EXPECT_EQ(coin->scale(), 2.0f);
    EXPECT_EQ(g.count(test::effect("m_coin.mp3")), 1);
    frames(29);
    EXPECT_EQ(label->text(), "10");
    frames(1);
    EXPECT_EQ(label->text(), "20");
    EXPECT_FALSE(coin->visible());
    EXPECT_EQ(coin->position(), (Vec2{573, 588}));
    // The sparkle is checked one frame after the label changes, at frame 31.
    frames(1);
    EXPECT_TRUE(sparkle->emitting());
    frames(60);
    EXPECT_FALSE(sparkle->emitting());
    MyClass::coins(coin, label, sparkle, 0);
    MyClass::coins(coin, label, sparkle, -5);
    frames(31);
    EXPECT_EQ(label->text(), "-5");  // the latest call wins
}

TEST_F(Effects, LevelCompleteSendsTheAdNowAndSettlesAtFourPointThreeSeconds) {
    auto* overlay = layer->add(Picture::make("c_complete.png"));
    overlay->setPosition({548, 920});
    overlay->hide();
    auto* burst = layer->add(Emitter::make("p_scene_done.plist"));
    MyClass::levelComplete(overlay, burst);
    frames(1);
    EXPECT_EQ(g.count(test::command("showSlot3")), 1);
    // Frame 179 is the last one hidden; the overlay appears on frame 180, at 3 s.
    frames(178);
    EXPECT_FALSE(overlay->visible());
    frames(1);
    EXPECT_TRUE(overlay->visible());
    EXPECT_FALSE(burst->emitting());
    frames(48);
    EXPECT_EQ(overlay->position(), (Vec2{548, 320}));
    EXPECT_EQ(overlay->scale(), 1.0f);
    frames(12);
    EXPECT_EQ(overlay->position(), (Vec2{548, 335}));
    frames(17);
    EXPECT_NE(overlay->position(), (Vec2{548, 320}));
    frames(1);
    EXPECT_EQ(overlay->position(), (Vec2{548, 320}));  // frame 258: 4.3 s
}

TEST_F(Effects, EyeBlinkCycleLastsOnePointSixSeconds) {
    auto* eyes = layer->add(Picture::make("open.png"));
    MyClass::eyeOpenClose(eyes, "open.png", "shut.png");
    // Frames are absolute. The cycle is 96 frames, so the shut eye of frame 12 returns at 84 and
    // at 96 + 12 = 108.
    const std::pair<int, const char*> expect[] = {{1, "open.png"},  {11, "open.png"}, {12, "shut.png"},
                                                  {24, "open.png"}, {83, "open.png"}, {84, "shut.png"},
                                                  {95, "shut.png"}, {96, "open.png"}, {108, "shut.png"}};
    int at = 0;
    for (const auto& [frame, file] : expect) {
        frames(frame - at);
        at = frame;
        EXPECT_EQ(eyes->file(), file) << "frame " << frame;
    }
}

TEST_F(Effects, PulsesAndTints) {
    auto* a = layer->add(std::make_unique<Node>());
    a->setScale(0.5f);
    Animations::scaleUpDown2(a);
    frames(18);
    EXPECT_FLOAT_EQ(a->scale(), 1.2f);
    frames(18);
    EXPECT_FLOAT_EQ(a->scale(), 1.0f);
    // Halfway through the next 18-frame rise from 1.0 to 1.2, which shows that the pulse repeats.
    frames(9);
    EXPECT_FLOAT_EQ(a->scale(), 1.1f);
    auto* b = layer->add(std::make_unique<Node>());
    MyClass::TintTo(b);
    MyClass::ScaleTo(b);
    frames(12);
    EXPECT_EQ(b->tint(), (Color{128, 128, 128}));
    MyClass::TintOut(b);
    frames(12);
    EXPECT_EQ(b->tint(), kWhite);
    // The scaling ran on through both tints: 12 + 12 = 24 frames, 18 of them before the shrink,
    // giving about 0.967.
    EXPECT_NEAR(b->scale(), 1.0f - 0.1f * 6 / 18, 1e-5);  // 6 frames into the shrink
}

TEST_F(Effects, PopupAndPanelSwap) {
    auto* popup = layer->add(Picture::make("c_coin_bg.png"));
    auto* store = layer->add(Picture::make("c_store_bg.png"));
    store->hide();
    MyClass::buyCoins(popup);
    EXPECT_EQ(popup->position(), (Vec2{548, -680}));
    frames(60);
    EXPECT_EQ(popup->position(), (Vec2{548, 320}));
    MyClass::miniGameBtn(store, popup);
    frames(36);
    EXPECT_FALSE(popup->visible());
    EXPECT_EQ(popup->position(), (Vec2{548, -680}));
    EXPECT_EQ(popup->scale(), 0.0f);
    // The store panel arrives at frame 60 of the swap, 24 frames after the popup has been hidden
    // and reset.
    frames(24);
    EXPECT_EQ(store->position(), (Vec2{548, 320}));
    MyClass::buyCoins(popup);  // always starts from below, whatever the swap left
    EXPECT_EQ(popup->position(), (Vec2{548, -680}));
}

}  // namespace
