// The window's platform panels over the running game, drawn offscreen with the software
// renderer: the house-ad card, the rewarded-video card and the parental gate.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/animals.h"
#include "app/application.h"
#include "app/scene_catalogue.h"
#include "bridge/private_message.h"
#include "bridge/reward_video.h"
#include "panel_painter.h"
#include "engine/input.h"
#include "engine/picture.h"
#include "offscreen_stack.h"
#include "platform_panels.h"
#include "test_support.h"

namespace {

using eng::Vec2;
using host::HouseAds;
using host::ParentalGate;
using host::VideoCard;

// The address "rateUs" leads to. The gate tests compare it as a whole string, so it must match
// what the game hands to openUrl letter for letter.
constexpr const char* kRateUsLink = "market://details?id=com.furbishstudio.furbish";

// Halves the sides from the rectangle's corner, so a tap aimed at a button's box lands well inside
// it: x 100 with width 40 gives 120.
Vec2 centre(eng::Rect r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// The game in an offscreen window with the panels wired as the front end wires them, and a
// log of the lifecycle notifications the game gets.
struct Desk : test::OffscreenStack {
    // Runs after the drawing stack's own constructor, so the renderer, fonts and textures used
    // below already exist. The panels come first because the engine's services include pointers to
    // their gate and ads.
    explicit Desk(host::PanelSettings settings = {}) {
        panels = std::make_unique<host::PlatformPanels>(links, settings);
        // The callbacks log first and then tell the game, so the log keeps the order in which
        // panels came up and closed. They capture this, which ties them to the lifetime of this
        // Desk.
        panels->cover().covered = [this] {
            lifecycle.push_back("background");
            app.enteredBackground();
        };
        panels->cover().uncovered = [this] {
            lifecycle.push_back("foreground");
            app.enteredForeground();
        };
        engine = std::make_unique<eng::Engine>(FurbishApp::engineDefinition(
            {textures, measurer, &sound, &store, &panels->gate(), &panels->ads()}));
        // The scope refers to the engine, so it is made after it here and dropped before it in the
        // destructor.
        scope = std::make_unique<eng::EngineScope>(*engine);
        engine->connectVideoSource(&panels->video());
        painter = std::make_unique<host::PanelPainter>(renderer, *fonts);
    }
    // Left to the default order, app would be destroyed before the scope and the engine, since it
    // is declared after them. The explicit resets take the engine down while app, the log and the
    // panels it points to still exist.
    ~Desk() {
        painter.reset();
        scope.reset();
        engine.reset();
    }

    // A game scene that counts the touches and keys it gets.
    void launchCounter() {
        auto scene = std::make_unique<eng::Scene>("Counter");
        auto layer = std::make_unique<eng::Layer>();
        auto touch = std::make_unique<eng::TouchCallbacks>();
        // The comma counts the touch and then returns true, which claims it for this layer, so
        // that the matching release comes here too.
        touch->onDown = [this](Vec2) { return ++gameDowns, true; };
        touch->onUp = [this](Vec2) { ++gameUps; };
        layer->setTouchHandler(std::move(touch));
        layer->setKeyHandler([this](int) { ++gameKeys; });
        scene->add(std::move(layer), 0);
        // The factory moves out of a local variable held by reference, so it can give the scene
        // once and must be called before launched returns.
        app.launched(*engine, [&scene] { return std::move(scene); });
    }
    // Steps panels and game by the same sixtieth of a second, panels first. Tests count time in
    // these steps: 60 frames make one second.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            panels->advance(1.0 / 60.0);
            engine->tick(1.0 / 60.0);
        }
    }
    // Touches go in through the panels rather than straight to the engine, so that a panel that is
    // up can keep them from the game.
    void down(Vec2 p) { panels->touchDown(*engine, p); }
    void up(Vec2 p) { panels->touchUp(*engine, p); }
    void tap(Vec2 p) { down(p), up(p); }
    // The colour drawn at a design point.
    SDL_Color at(Vec2 p) {
        // The scene is drawn first and the panels over it, as a player would see them. The pixel
        // is read before the frame is presented.
        drawer->draw(*engine);
        panels->draw(*painter);
        // Design points count y upwards from the bottom and window pixels downwards from the top:
        // (60, 60) is read at pixel (60, 580). The window has the design size, so no scaling is
        // needed.
        return pixel(static_cast<int>(p.x), static_cast<int>(640 - p.y));
    }

    // Records addresses instead of opening them. It is declared before the panels that are given
    // it, so it outlives them.
    struct Links : eng::Platform {
        std::vector<std::string> opened;
        void openUrl(const std::string& url) override { opened.push_back(url); }
    } links;
    std::unique_ptr<host::PlatformPanels> panels;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::EngineScope> scope;
    FurbishApp app;
    std::unique_ptr<host::PanelPainter> painter;
    std::vector<std::string> lifecycle;
    int gameDowns = 0, gameUps = 0, gameKeys = 0;
};

using Lifecycle = std::vector<std::string>;

// Follows one placement through its life: requested, loaded after the delay, used up by being
// shown, then closed. The touch counts show at each stage whether the game was reached.
TEST(WindowHouseAd, LoadsAfterItsDelayAndCoversTheGameUntilClosed) {
    Desk d({.adLoadDelay = 1.0});
    d.launchCounter();
    privateMessage("showSlot2");  // nothing loaded: nothing shows, "home" is asked for
    EXPECT_FALSE(d.panels->ads().isUp());
    // At 60 frames a second, 59 frames stay just short of the 1.0 s delay and the next one
    // completes it.
    d.frames(59);
    EXPECT_FALSE(d.panels->ads().isLoaded("home"));
    d.frames(1);
    EXPECT_TRUE(d.panels->ads().isLoaded("home"));

    // This press reaches the game and makes gameDowns 1. Its release comes while the card is up,
    // so the game must not see it.
    d.down({300, 300});  // a finger already on the game when the ad comes up
    privateMessage("showSlot2");
    ASSERT_TRUE(d.panels->ads().isUp());
    EXPECT_EQ(d.panels->ads().shownPlacement(), "home");
    // Showing an ad uses up the loaded one, so the placement counts as not loaded again while its
    // card is still up.
    EXPECT_FALSE(d.panels->ads().isLoaded("home"));
    EXPECT_EQ(d.lifecycle, Lifecycle{"background"});
    EXPECT_FALSE(d.engine->loopRunning());
    const SDL_Color card = d.at({60, 60});
    EXPECT_EQ((std::vector<int>{card.r, card.g, card.b}), (std::vector<int>{60, 140, 210}));

    d.up({300, 300});
    d.tap({548, 320});
    // The key is tried twice, straight into the engine and through the panels. Neither way may
    // reach the scene's key handler or close the card.
    d.engine->keyUp(eng::kKeyOther);
    d.panels->keyUp(*d.engine, eng::kKeyOther);
    EXPECT_EQ(d.gameDowns, 1);
    EXPECT_EQ(d.gameUps, 0);
    EXPECT_EQ(d.gameKeys, 0);
    EXPECT_TRUE(d.panels->ads().isUp());

    // Closing needs both the press and the release on the button, so this press, let go in the
    // middle of the card, has no effect.
    d.down(centre(HouseAds::kCloseBox));
    d.up({548, 320});  // let go away from the button: it stays
    EXPECT_TRUE(d.panels->ads().isUp());
    d.tap(centre(HouseAds::kCloseBox));
    EXPECT_FALSE(d.panels->ads().isUp());
    EXPECT_EQ(d.lifecycle, (Lifecycle{"background", "foreground"}));
    EXPECT_TRUE(d.engine->loopRunning());
    // The counting scene draws nothing, so the pixel that had the card's colour is black once the
    // card is gone.
    const SDL_Color game = d.at({60, 60});
    EXPECT_EQ((std::vector<int>{game.r, game.g, game.b}), (std::vector<int>{0, 0, 0}));

    // The touch held under the ad did not stay stuck: the game takes touches again.
    d.tap({548, 320});
    EXPECT_EQ(d.gameDowns, 2);
    EXPECT_EQ(d.gameUps, 1);
}

// With no delay the ad is ready as soon as it is cached, so it can be shown without running a
// frame. The back key is used up by the card: gameKeys stays 0.
TEST(WindowHouseAd, BackKeyClosesTheCard) {
    Desk d({.adLoadDelay = 0});
    d.launchCounter();
    privateMessage("cacheSlot3");
    privateMessage("showSlot3");
    ASSERT_TRUE(d.panels->ads().isUp());
    d.panels->keyUp(*d.engine, eng::kKeyBack);
    EXPECT_FALSE(d.panels->ads().isUp());
    EXPECT_EQ(d.gameKeys, 0);
    EXPECT_EQ(d.lifecycle, (Lifecycle{"background", "foreground"}));
}

// Both cases start at 30 coins: a video watched to its end adds 100 and makes 130, a skipped one
// leaves 30. Either way the game must come back to the stage it left.
TEST(WindowRewardVideo, WatchedToTheEndPaysTheStageAndSkippedPaysNothing) {
    struct Case {
        const char* name;
        bool skip;
        const char* response;
        int balance;
    } cases[] = {{"watched", false, "video_watched", 130}, {"skipped", true, "skipped", 30}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Desk d;
        d.store.setInt(keys::kLevel, 2);
        d.store.setInt(keys::kCoin, 30);
        d.app.launched(*d.engine, [] { return catalogue::makeNamed("Play3"); });
        d.frames(30);
        d.engine->push(catalogue::make(catalogue::SceneId::RewardVideo));
        ASSERT_TRUE(d.panels->video().isUp());
        EXPECT_EQ(d.lifecycle, Lifecycle{"background"});
        d.tap({548, 320});  // the card's picture is no button
        if (k.skip) {
            // Two seconds in, the skip button takes taps.
            d.frames(120);
            d.tap(centre(VideoCard::kSkipBox));
        } else {
            // The video lasts 5 s, which is 300 frames: it is still up after 299 and closes by
            // itself on the last.
            d.frames(299);
            EXPECT_TRUE(d.panels->video().isUp());
            d.frames(1);
        }
        EXPECT_FALSE(d.panels->video().isUp());
        EXPECT_EQ(d.store.getBool(keys::kVideoWatched, !k.skip), !k.skip);
        // A watched video is followed by the stage's "gameover" ad (cached at its set-up).
        EXPECT_EQ(d.panels->ads().isUp(), !k.skip);
        // Closes the "gameover" ad of the watched case. After a skip no card is up here.
        d.tap(centre(HouseAds::kCloseBox));
        // Each card that covers the game adds a "background" and a "foreground": two entries for
        // the video, four when the ad follows it.
        EXPECT_EQ(d.lifecycle.size(), k.skip ? 2u : 4u);
        EXPECT_EQ(d.lifecycle.back(), "foreground");
        // Gives the game half a second to leave the video scene before the running scene and the
        // balance are checked.
        d.frames(30);
        EXPECT_EQ(d.engine->runningScene()->name(), "Play3");
        EXPECT_EQ(d.store.getInt(keys::kCoin, 0), k.balance);
        // The fallback is -1, so this passes only if 0 was really stored: no coins are left
        // waiting to be paid.
        EXPECT_EQ(d.store.getInt(keys::kPendingCoins, -1), 0);
    }
}

// However the gate is closed, the game must be told it is uncovered and must get no touch. The
// link may open only in the two cases with the right answer.
TEST(WindowParentalGate, OpensTheLinkOnlyOnTheRightAnswer) {
    enum class Act { Right, Wrong, Wait, Back, LateRight };
    struct Case {
        const char* name;
        Act act;
        bool opens;
    } cases[] = {{"right answer", Act::Right, true},
                 {"wrong answer", Act::Wrong, false},
                 {"no answer for 10 s", Act::Wait, false},
                 {"back key", Act::Back, false},
                 {"right answer just in time", Act::LateRight, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Desk d;
        d.launchCounter();
        privateMessage("rateUs");
        ParentalGate& gate = d.panels->gate();
        ASSERT_TRUE(gate.isUp());
        EXPECT_TRUE(d.links.opened.empty());
        // The right answer's place is read from the question, as the gate chooses it.
        const int right = gate.question().right;
        switch (k.act) {
        case Act::Right: d.tap(centre(ParentalGate::answerBox(right))); break;
        // The next box, going round at the end: with the right answer in box 3 this taps box 0.
        case Act::Wrong: d.tap(centre(ParentalGate::answerBox((right + 1) % 4))); break;
        case Act::Wait:
            // The gate waits 10 s, or 600 frames: it is still up after 599 and closes on the next.
            d.frames(599);
            EXPECT_TRUE(gate.isUp());
            d.frames(1);
            break;
        case Act::Back: d.panels->keyUp(*d.engine, eng::kKeyBack); break;
        case Act::LateRight:
            // 594 frames are 9.9 s, just inside the limit.
            d.frames(594);
            d.tap(centre(ParentalGate::answerBox(right)));
            break;
        }
        EXPECT_FALSE(gate.isUp());
        EXPECT_EQ(d.links.opened, k.opens ? std::vector<std::string>{kRateUsLink} : std::vector<std::string>{});
        EXPECT_EQ(d.lifecycle, (Lifecycle{"background", "foreground"}));
        EXPECT_EQ(d.gameDowns, 0);
    }
}

TEST(WindowParentalGate, AsksANewSumEachTimeWithOneRightAnswerAmongNearMisses) {
    Desk d;
    d.launchCounter();
    host::GateQuestion last;
    // Each round opens the gate, checks its sum against the one before, and closes it with the
    // back key so that the next message asks again. Two messages take turns, so both are seen to
    // go through the gate.
    for (int i = 0; i < 40; ++i) {
        privateMessage(i % 2 ? "moreGames" : "icon2");
        const host::GateQuestion q = d.panels->gate().question();
        EXPECT_NE(q, last);
        EXPECT_TRUE(q.a >= 10 && q.a <= 99 && q.b >= 10 && q.b <= 99) << q.a << " + " << q.b;
        for (int j = 0; j < 4; ++j) {
            const int answer = q.answers[static_cast<size_t>(j)];
            // Compares two truths, so it fails if the marked answer is wrong and also if another
            // answer equals the sum.
            EXPECT_EQ(answer == q.a + q.b, j == q.right);
            // For 47 + 35 = 82, the choices must lie between 71 and 93.
            EXPECT_LE(std::abs(answer - (q.a + q.b)), 11);
            // Comparing with the earlier answers is enough to check every pair once.
            for (int other = 0; other < j; ++other) EXPECT_NE(answer, q.answers[static_cast<size_t>(other)]);
        }
        last = q;
        d.panels->keyUp(*d.engine, eng::kKeyBack);
    }
    EXPECT_TRUE(d.links.opened.empty());
}

// A game of coloured bands under the panels, so that translucent paint shows what it blends with.
void writeBands(const std::string& file) {
    // A quarter of the window each way: 274 x 160, shown at scale 4, makes 1096 x 640.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 274, 160, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    // Red grows to the right, green downwards, and blue switches between 40 and 240 every 20
    // pixels. At (137, 80) this gives 127, 127, 40. The pitch is in bytes, so it is divided by 4
    // to step in whole pixels.
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            static_cast<SDL_Color*>(s->pixels)[y * s->pitch / 4 + x] = {static_cast<Uint8>(x * 255 / s->w),
                                                                        static_cast<Uint8>(y * 255 / s->h),
                                                                        static_cast<Uint8>((x / 20 % 2) * 200 + 40), 255};
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

std::unique_ptr<eng::Scene> bandsScene() {
    auto scene = std::make_unique<eng::Scene>("Bands");
    auto* p = scene->add(eng::Picture::make("bands.png"), 0);
    p->setPosition({548, 320});
    // At this scale the picture has the window's size, and the position above is the window's
    // middle, so bands lie under the whole panel.
    p->setScale(4);
    return scene;
}

using Frame = std::vector<Uint32>;

// Reads the whole frame as last drawn, four bytes a pixel. The buffer's size is fixed, so the
// window must be 1096 x 640.
Frame readFrame(SDL_Renderer* r) {
    Frame f(1096 * 640);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB888, f.data(), 1096 * 4);
    return f;
}

// The largest difference in one colour channel: 0x102030 and 0x122A30 differ by 2, 10 and 0, which
// gives 10. The channels become int before subtracting, since an unsigned difference would wrap
// below zero. The top byte is left out.
int channelGap(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift : {0, 8, 16})
        most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return most;
}

// Each panel painted into the game's frame by the scene drawer shows what the renderer painted
// over the drawn frame: the same boxes, colours and text, blended alike (rounding apart), and
// never darkened by a fade running under it.
TEST(WindowPanelPaint, PaintedIntoTheFrameItLooksAsTheRenderersPaint) {
    struct Case {
        const char* name;
        void (*open)(Desk&);
    } cases[] = {
        {"house ad", [](Desk&) { privateMessage("cacheSlot3"), privateMessage("showSlot3"); }},
        {"video card, 2.5 s in", [](Desk& d) { d.engine->push(catalogue::make(catalogue::SceneId::RewardVideo)), d.frames(150); }},
        {"parental gate", [](Desk& d) { privateMessage("rateUs"), d.frames(70); }},
        {"parental gate over a fade", [](Desk& d) { d.engine->replace(bandsScene(), 1.0), d.frames(20), privateMessage("rateUs"); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Desk d({.adLoadDelay = 0});
        // The file must be there before the launch below, whose scene loads it by name.
        writeBands((d.dir.path / "bands.png").string());
        d.app.launched(*d.engine, [] { return bandsScene(); });
        d.frames(40);
        k.open(d);
        ASSERT_TRUE(d.panels->up());
        eng::sdl::SceneDrawer intoFrame(d.renderer, *d.fonts);
        eng::sdl::OverPaint over;
        // While a list is set, the painter collects its paint there instead of drawing it. Setting
        // null afterwards sends paint to the renderer again, which the second picture below relies
        // on.
        d.painter->paintInto(&over);
        d.panels->draw(*d.painter);
        d.painter->paintInto(nullptr);
        ASSERT_FALSE(over.empty());
        intoFrame.draw(*d.engine, false, &over);
        const Frame painted = readFrame(d.renderer);
        // No frame is run between the two drawings, so both show the game and the panel at the
        // same moment.
        d.drawer->draw(*d.engine);
        d.panels->draw(*d.painter);
        const Frame byRenderer = readFrame(d.renderer);
        long near = 0, far = 0;
        for (size_t i = 0; i < painted.size(); ++i) {
            const int gap = channelGap(painted[i], byRenderer[i]);
            // A pixel off by 30 counts in both totals. The limits are for the whole frame of
            // 701440 pixels.
            near += gap > 4;
            far += gap > 24;
        }
        // Text edges blend through premultiplied pixels here and straight ones there.
        EXPECT_LT(near, 200) << "pixels off by more than 4";
        EXPECT_LT(far, 10) << "pixels off by more than 24";
    }
}

// With the gate off nothing covers the game, so the link opens within the message itself and the
// lifecycle log stays empty.
TEST(WindowParentalGate, SwitchedOffLinksOpenAtOnce) {
    Desk d({.parentalGate = false});
    d.launchCounter();
    privateMessage("rateUs");
    EXPECT_FALSE(d.panels->gate().isUp());
    EXPECT_EQ(d.links.opened, std::vector<std::string>{kRateUsLink});
    EXPECT_TRUE(d.lifecycle.empty());
}

}  // namespace
