// The kept frame as a player sees it: the game and its panels in a real window on the
// display (run under Xvfb by CTest), drawn every frame by the kept-frame drawer, and each
// shown frame compared with a full redraw of the same frame. The offscreen path draws only at
// screenshots, so it cannot show a frame kept from the one before.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/scene_catalogue.h"
#include "panel_painter.h"
#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/picture.h"
#include "engine/text_label.h"
#include "engine/settings.h"
#include "engine/backends/headless/silent_sound.h"
#include "engine/texture_cache.h"
#include "front_end.h"
#include "options.h"
#include "platform_panels.h"
#include "script.h"
#include "script_timeline.h"
#include "test_support.h"
#include "window/drawing_stack.h"
#include "window/real_size.h"

namespace {

// A display, and SDL drawing on it (test::startVideo asks for X11 by name).
bool hasDisplay() {
    const char* d = std::getenv("DISPLAY");
    if (!d || !*d) return false;
    if (!test::startVideo()) return false;
    SDL_Quit();
    return true;
}

using Pixels = std::vector<Uint32>;

// The game in a window on the display, with the drawing stack the front end uses where
// there is no graphics device, and a second drawer that redraws every frame in full.
struct Screen : test::DrawingStack {
    explicit Screen(const std::string& first) : DrawingStack(FURBISH_ASSET_DIR, {}, true) {
        panels = std::make_unique<host::PlatformPanels>(links, host::PanelSettings{});
        panels->cover().covered = [this] { app.enteredBackground(); };
        panels->cover().uncovered = [this] { app.enteredForeground(); };
        engine = std::make_unique<eng::Engine>(FurbishApp::engineDefinition(
            {textures, measurer, &sound, &store, &panels->gate(), &panels->ads()}));
        scope = std::make_unique<eng::EngineScope>(*engine);
        engine->connectVideoSource(&panels->video());
        kept = std::make_unique<eng::sdl::SceneDrawer>(renderer, *fonts);
        kept->setIncremental(true);
        full = std::make_unique<eng::sdl::SceneDrawer>(renderer, *fonts);
        painter = std::make_unique<host::PanelPainter>(renderer, *fonts);
        if (first.empty()) app.launched(*engine);
        else app.launched(*engine, [&first] { return catalogue::makeNamed(first); });
    }
    ~Screen() {
        painter.reset();
        kept.reset();
        full.reset();
        scope.reset();
        engine.reset();
        panels.reset();
    }

    void step() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        panels->advance(1.0 / 60.0);
        engine->tick(1.0 / 60.0);
    }
    // As the front end shows a frame: the panels are painted into the drawer's frame, and after
    // the first frame the kept drawer copies only what changed (panels too) onto what the
    // window already holds.
    Pixels show(eng::sdl::SceneDrawer& drawer) {
        const bool onlyChanges = &drawer == kept.get() && keptBefore;
        keptBefore = keptBefore || &drawer == kept.get();
        over.clear();
        painter->paintInto(&over);
        panels->draw(*painter);
        painter->paintInto(nullptr);
        drawer.draw(*engine, onlyChanges, &over);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        Pixels p(static_cast<size_t>(w * h));
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, p.data(), w * 4);
        return p;
    }
    void apply(const sim::Command& c) {
        using Op = sim::Command::Op;
        if (c.op == Op::Down) panels->touchDown(*engine, {c.x1, c.y1});
        if (c.op == Op::Move) panels->touchMove(*engine, {c.x1, c.y1});
        if (c.op == Op::Up) panels->touchUp(*engine, {c.x1, c.y1});
        if (c.op == Op::Back) panels->keyUp(*engine, eng::kKeyBack);
    }

    struct NoLinks : eng::Platform {
        void openUrl(const std::string&) override {}
    } links;
    std::unique_ptr<host::PlatformPanels> panels;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::EngineScope> scope;
    FurbishApp app;
    std::unique_ptr<eng::sdl::SceneDrawer> kept, full;
    std::unique_ptr<host::PanelPainter> painter;
    eng::sdl::OverPaint over;
    bool keptBefore = false;
};

long differing(const Pixels& a, const Pixels& b) {
    long n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) n += (a[i] & 0xffffff) != (b[i] & 0xffffff);
    return n + static_cast<long>(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

struct Tour {
    const char* start;
    const char* script;
    int leastFades, leastPanelCloses;
};

// Fades between scenes and every panel's close: the house ad at the salon's start, the
// parental gate closed with the back key and answered, the video card and its ad.
const Tour kTours[] = {
    {"Selection1",
     "wait 0.2\ndown 498 400\nup 498 400\nwait 6.5\ndown 1012 556\nup 1012 556\nwait 1\nback\nwait 3\n"
     "down 928 70\nup 928 70\nwait 1\nback\nwait 1\ndown 928 70\nup 928 70\nwait 1\ndown 454 246\nup 454 246\nwait 1\n",
     3, 3},
    {"Play3",
     "wait 1.5\ndown 103 465\nup 103 465\nwait 0.5\ndown 238 365\nup 238 365\nwait 1\ndown 450 244\nup 450 244\n"
     "wait 1.5\ndown 568 390\nup 568 390\nwait 7\ndown 1012 556\nup 1012 556\nwait 1\nback\nwait 3\n",
     1, 1},
};

TEST(RealWindow, EveryShownFrameEqualsAFullRedrawThroughFadesAndPanelCloses) {
    if (!hasDisplay()) FAIL() << "needs an X display: CTest runs it on one of its own (test real_window)";
    for (const Tour& tour : kTours) {
        SCOPED_TRACE(tour.start);
        Screen s(tour.start);
        const auto commands = sim::parseScript(tour.script);
        ASSERT_TRUE(commands);
        const host::Timeline t = host::layOut(*commands);
        size_t next = 0;
        int fadeEnds = 0, panelCloses = 0;
        bool wasFading = false, wasUp = false;
        long badFrames = 0;
        for (long frame = 0; frame <= t.endFrame; ++frame) {
            while (next < t.steps.size() && t.steps[next].frame <= frame) s.apply(t.command(t.steps[next++]));
            s.step();
            const bool fading = s.engine->fading() || s.engine->fadeDarkness() > 0;
            fadeEnds += wasFading && !fading;
            panelCloses += wasUp && !s.panels->up();
            wasFading = fading, wasUp = s.panels->up();
            const Pixels shown = s.show(*s.kept);
            SDL_RenderPresent(s.renderer);
            const long off = differing(shown, s.show(*s.full));
            if (off > 0 && ++badFrames <= 5) ADD_FAILURE() << "frame " << frame << ": " << off << " pixels differ";
        }
        EXPECT_EQ(badFrames, 0);
        EXPECT_GE(fadeEnds, tour.leastFades);
        EXPECT_GE(panelCloses, tour.leastPanelCloses);
    }
}

// The still sky of the home menu, once the splash has faded into it, is the background
// picture itself (the window is the design size: one picture pixel per window pixel).
TEST(RealWindow, HomeMenusStillSkyIsItsBackgroundAfterTheFade) {
    if (!hasDisplay()) FAIL() << "needs an X display: CTest runs it on one of its own (test real_window)";
    Screen s("");
    for (int frame = 0; frame < 330; ++frame) {
        s.step();
        s.show(*s.kept);
        SDL_RenderPresent(s.renderer);
    }
    ASSERT_EQ(s.engine->runningScene()->name(), "Home");
    const Pixels shown = s.show(*s.kept);
    SDL_Surface* loaded = IMG_Load((std::string(FURBISH_ASSET_DIR) + "/h_bg.jpg").c_str());
    ASSERT_TRUE(loaded);
    SDL_Surface* bg = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(bg);
    ASSERT_EQ(bg->w, 1096);
    const auto at = [&](int x, int y) { return static_cast<const Uint32*>(bg->pixels)[y * bg->pitch / 4 + x] & 0xffffff; };
    EXPECT_EQ(shown[320 * 1096 + 58] & 0xffffff, at(58, 320));
    SDL_FreeSurface(bg);
}

// One window drawn by the sprite drawer (SDL's software renderer) or by batched geometry
// (OpenGL, which Xvfb emulates), running its own copy of one scene.
struct Drawn : test::DrawingStack {
    explicit Drawn(const char* driver)
        : DrawingStack(FURBISH_ASSET_DIR, {1096, 640, driver == std::string("opengl") ? Uint32{SDL_WINDOW_OPENGL} : Uint32{0}, driver}, false) {
        if (!renderer) return;
        engine = std::make_unique<eng::Engine>(
            eng::EngineDefinition{.services = {textures, measurer, &sound, &store}});
        scope = std::make_unique<eng::EngineScope>(*engine);
        drawer = std::make_unique<eng::sdl::SceneDrawer>(renderer, *fonts);
        drawer->setIncremental(true);
        engine->runFirst(scene());
    }
    ~Drawn() {
        drawer.reset();
        scope.reset();
        engine.reset();
    }
    // Pictures of the game scaled, turned, flipped, tinted and half shown, text, a fade.
    static std::unique_ptr<eng::Scene> scene() {
        auto s = std::make_unique<eng::Scene>("Both");
        s->add(eng::Picture::make("h_bg.jpg"), -1)->setPosition({548, 320});
        const char* files[] = {"c_home.png", "c_coin.png", "c_next.png", "c_play_again.png"};
        for (int i = 0; i < 12; ++i) {
            auto* p = s->add(eng::Picture::make(files[i % 4]), i);
            p->setPosition({100.0f + 80.0f * static_cast<float>(i), 150.0f + 30.0f * static_cast<float>(i % 5)});
            p->setScale(0.6f + 0.15f * static_cast<float>(i % 4));
            if (i % 3 == 1) p->run(eng::forever(eng::rotateBy(90, 1.0)));
            if (i % 4 == 2) p->setTint({250, 120, 40});
            if (i % 5 == 3) p->setOpacity(140);
            p->run(eng::forever(eng::sequence(eng::moveBy({40, 25}, 0.5), eng::moveBy({-40, -25}, 0.5))));
        }
        auto* text = s->add(eng::TextLabel::make("Furbish 123", {.font = "Arial", .size = 48, .color = {30, 60, 200}}), 20);
        text->setPosition({548, 560});
        return s;
    }
    Pixels frame() {
        engine->tick(1.0 / 60.0);
        drawer->draw(*engine);
        Pixels p(1096 * 640);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, p.data(), 1096 * 4);
        SDL_RenderPresent(renderer);
        return p;
    }

    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::EngineScope> scope;
    std::unique_ptr<eng::sdl::SceneDrawer> drawer;
};

int channelGap(Uint32 a, Uint32 b) {
    int most = 0;
    for (int shift : {0, 8, 16}) most = std::max(most, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
    return most;
}

TEST(RealWindow, SpriteDrawerAndGeometryDrawTheSameFrames) {
    if (!hasDisplay()) FAIL() << "needs an X display: CTest runs it on one of its own (test real_window)";
    struct Video {
        Video() { test::startVideo(), IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
        ~Video() { IMG_Quit(), SDL_Quit(); }
    } video;
    // One after the other: one engine is bound at a time.
    constexpr int kFrames = 90, kEvery = 3;
    std::vector<Pixels> softFrames;
    {
        Drawn soft("software");
        ASSERT_TRUE(soft.renderer) << SDL_GetError();
        ASSERT_TRUE(soft.drawer->software());
        for (int frame = 1; frame <= kFrames; ++frame) {
            if (frame == 50) soft.engine->replace(Drawn::scene(), 0.5);
            Pixels p = soft.frame();
            if (frame % kEvery == 0) softFrames.push_back(std::move(p));
        }
    }
    Drawn gl("opengl");
    ASSERT_TRUE(gl.renderer) << SDL_GetError();
    ASSERT_FALSE(gl.drawer->software());
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (frame == 50) gl.engine->replace(Drawn::scene(), 0.5);
        const Pixels b = gl.frame();
        if (frame % kEvery != 0) continue;
        const Pixels& a = softFrames[static_cast<size_t>(frame / kEvery - 1)];
        long near = 0, far = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const int gap = channelGap(a[i], b[i]);
            near += gap > 2;
            far += gap > 24;
        }
        // Linear filtering rounds a little differently; only the soft edges of pictures may
        // differ by more (OpenGL filters their colours before the alpha, the sprite drawer
        // after it).
        EXPECT_LT(near, static_cast<long>(a.size() / 100)) << "frame " << frame;
        EXPECT_LT(far, 2500) << "frame " << frame;
    }
}

// --fullscreen on a display without a window manager, and a window resized after it opened:
// the window's real size is the one SDL reports, which the game draws at and maps touches to.
TEST(RealWindow, FullscreenAndResizedWindowsDrawAtTheirRealSize) {
    if (!hasDisplay()) FAIL() << "needs an X display: CTest runs it on one of its own (test real_window)";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_TRUE(test::startVideo()) << SDL_GetError();
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    SDL_DisplayMode desktop{};
    SDL_GetDesktopDisplayMode(0, &desktop);
    struct Case {
        bool fullscreen;
        int resizeW, resizeH;  // 0: not resized
        int wantW, wantH;
    } cases[] = {{true, 0, 0, desktop.w, desktop.h}, {false, 0, 0, 1096, 640}, {false, 800, 500, 800, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fullscreen << " " << c.resizeW);
        window::Options o;
        o.fullscreen = c.fullscreen;
        SDL_Window* w = window::openGameWindow(o);
        ASSERT_TRUE(w) << SDL_GetError();
        SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
        if (c.resizeW) SDL_SetWindowSize(w, c.resizeW, c.resizeH);
        // The display answers in its own time on a loaded machine: up to 3 s.
        for (int i = 0; i < 300; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
            int sw = 0, sh = 0;
            SDL_GetWindowSize(w, &sw, &sh);
            const SDL_Point real = test::realSize(w);
            if (i >= 10 && sw == c.wantW && sh == c.wantH && real.x == c.wantW && real.y == c.wantH) break;
            SDL_Delay(10);
        }
        int sw = 0, sh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(w, &sw, &sh);
        SDL_GetRendererOutputSize(r, &ow, &oh);
        const SDL_Point real = test::realSize(w);
        EXPECT_EQ(real.x, c.wantW);
        EXPECT_EQ(real.y, c.wantH);
        EXPECT_EQ(sw, real.x);  // what touches are mapped by
        EXPECT_EQ(sh, real.y);
        EXPECT_EQ(ow, real.x);  // what the frame is drawn for
        EXPECT_EQ(oh, real.y);
        SDL_DestroyRenderer(r);
        SDL_DestroyWindow(w);
    }
    SDL_Quit();
}

}  // namespace
