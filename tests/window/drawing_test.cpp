// Frames drawn offscreen with the software renderer, checked pixel by pixel.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "offscreen_stack.h"
#include "engine/backends/headless/stand_in_ads.h"
#include "engine/backends/sdl/loaded_image.h"
#include "engine/backends/sdl/sdl_images.h"
#if ENGINE_SOFT_DRAWING
#include <pixman.h>

#include "engine/backends/sdl/picture_reader.h"
#include "engine/backends/sdl/soft_image.h"
#include "engine/backends/sdl/sprite_drawer.h"
#endif
#include "engine/picture.h"
#include "engine/text_label.h"
#include "test_support.h"

namespace {

using eng::Color;
using eng::Vec2;

// An offscreen window with the whole drawing stack and a bare engine running one scene.
struct Canvas : test::OffscreenStack {
    explicit Canvas(int w = 1096, int h = 640, eng::sdl::LoadedImage::Keep keep = eng::sdl::LoadedImage::Keep::NotClear)
        : OffscreenStack(w, h, keep) {
        engine = std::make_unique<eng::Engine>(
            eng::EngineDefinition{.services = {textures, measurer, &sound, &store, &platform, &ads}});
        scope = std::make_unique<eng::EngineScope>(*engine);
        engine->runFirst(std::make_unique<eng::Scene>("Test"));
    }
    ~Canvas() {
        scope.reset();
        engine.reset();
    }

    // A picture file of one colour.
    std::string png(const std::string& name, Color c, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
        EXPECT_EQ(IMG_SavePNG(s, dir.file(name).c_str()), 0);
        SDL_FreeSurface(s);
        return name;
    }
    eng::Picture* picture(eng::Node& parent, const std::string& file, Vec2 at, int z = 0) {
        auto* p = parent.add(eng::Picture::make(file), z);
        p->setPosition(at);
        return p;
    }
    eng::Scene& scene() { return *engine->runningScene(); }
    void frame() { drawer->draw(*engine); }
    SDL_Color at(int x, int y) { return pixel(x, y); }

    struct NoLinks : eng::Platform {
        void openUrl(const std::string&) override {}
    } platform;
    eng::headless::StandInAds ads;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::EngineScope> scope;
};

constexpr Color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
constexpr Color kNone{0, 0, 0};

#define EXPECT_NEAR_COLOR(actual, want)                                                         \
    do {                                                                                        \
        const SDL_Color a_ = (actual);                                                          \
        const Color w_ = (want);                                                                \
        EXPECT_NEAR(a_.r, w_.r, 3) << "red";                                                    \
        EXPECT_NEAR(a_.g, w_.g, 3) << "green";                                                  \
        EXPECT_NEAR(a_.b, w_.b, 3) << "blue";                                                   \
    } while (0)

TEST(WindowDrawing, PictureCoversItsBoxAroundItsAnchorWithDesignYUp) {
    Canvas c;
    c.picture(c.scene(), c.png("red.png", kRed, 100, 60), {300, 200});
    c.frame();
    // The box spans design x 250–350 and y 170–230: window rows 410–470.
    struct Probe {
        int x, y;
        Color want;
    } probes[] = {{300, 440, kRed}, {252, 412, kRed}, {348, 468, kRed}, {246, 440, kNone},
                  {354, 440, kNone}, {300, 406, kNone}, {300, 474, kNone}, {300, 200, kNone}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_NEAR_COLOR(c.at(p.x, p.y), p.want);
    }
}

TEST(WindowDrawing, OpacityAndTintModulateTheNodeAloneAndMissingPicturesShow) {
    struct Case {
        Color tint;
        int opacity;
        Color want;
    } cases[] = {
        {eng::kWhite, 255, {255, 255, 255}},
        {{0, 255, 0}, 255, {0, 255, 0}},
        {eng::kWhite, 128, {128, 128, 128}},
        {{0, 0, 255}, 64, {0, 0, 64}},
        {eng::kWhite, 0, kNone},
    };
    for (const Case& k : cases) {
        Canvas c;
        auto* p = c.picture(c.scene(), c.png("white.png", eng::kWhite, 40, 40), {100, 100});
        p->setTint(k.tint);
        p->setOpacity(k.opacity);
        // Opacity is not passed on to children.
        c.picture(*p, c.png("red.png", kRed, 10, 10), {0, 0});
        c.frame();
        SCOPED_TRACE(testing::Message() << "opacity " << k.opacity);
        EXPECT_NEAR_COLOR(c.at(100, 540), k.want);
        EXPECT_NEAR_COLOR(c.at(82, 558), kRed);
    }

    Canvas c;
    c.picture(c.scene(), "missing.png", {548, 320});
    c.frame();
    bool magenta = false;
    for (int y = 290; y < 350; y += 2)
        for (int x = 518; x < 578; x += 2) {
            const SDL_Color px = c.at(x, y);
            magenta = magenta || (px.r > 200 && px.g < 40 && px.b > 200);
        }
    EXPECT_TRUE(magenta) << "a placeholder shows as a magenta box";
}

TEST(WindowDrawing, ChildrenArePlacedFromTheParentsLowerLeftAndFollowItsTransform) {
    struct Case {
        float scale;
        float rotation;
        Vec2 childAt;  // where the child's centre lands in design space
    } cases[] = {
        {1, 0, {410, 260}},   // lower-left (400, 250) + (10, 10)
        {2, 0, {320, 220}},   // lower-left (300, 200) + 2 × (10, 10)
        {1, 180, {590, 340}}, // turned half round about the centre (500, 300)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << k.scale << " rotation " << k.rotation);
        Canvas c;
        auto* parent = c.picture(c.scene(), c.png("red.png", kRed, 200, 100), {500, 300});
        parent->setScale(k.scale);
        parent->setRotation(k.rotation);
        c.picture(*parent, c.png("blue.png", kBlue, 10, 10), {10, 10});
        // Behind the parent (negative z): covered wherever the parent is.
        c.picture(*parent, c.png("green.png", kGreen, 10, 10), {100, 50}, -1);
        c.frame();
        EXPECT_NEAR_COLOR(c.at(static_cast<int>(k.childAt.x), 640 - static_cast<int>(k.childAt.y)), kBlue);
        EXPECT_NEAR_COLOR(c.at(500, 340), kRed);

        parent->hide();
        c.frame();
        EXPECT_NEAR_COLOR(c.at(static_cast<int>(k.childAt.x), 640 - static_cast<int>(k.childAt.y)), kNone);
    }
}

TEST(WindowDrawing, SceneChangeFadesThroughBlackAtItsMidpoint) {
    Canvas c;
    c.picture(c.scene(), c.png("red.png", kRed, 1096, 640), {548, 320});
    auto next = std::make_unique<eng::Scene>("Next");
    next->add(eng::Picture::make(c.png("green.png", kGreen, 1096, 640)))->setPosition({548, 320});
    c.engine->replace(std::move(next), 1.0);
    struct Step {
        int frames;  // frames run since the previous step
        Color want;
    } steps[] = {
        {15, {128, 0, 0}},  // a quarter through: the old scene half dark
        {15, kNone},        // the midpoint: black
        {15, {0, 128, 0}},  // three quarters: the new scene half bright
        {16, kGreen},       // done
    };
    for (const Step& s : steps) {
        for (int i = 0; i < s.frames; ++i) c.engine->tick(1.0 / 60.0);
        c.frame();
        SCOPED_TRACE(testing::Message() << "darkness " << c.engine->fadeDarkness());
        EXPECT_NEAR_COLOR(c.at(548, 320), s.want);
    }
}

TEST(WindowDrawing, DesignSpaceStretchesToFitAWiderWindowExactly) {
    Canvas c(1280, 640);
    c.picture(c.scene(), c.png("red.png", kRed, 10, 10), {548, 320});
    auto* edge = c.picture(c.scene(), c.png("blue.png", kBlue, 100, 100), {1096, 100});
    edge->setAnchor({1, 0.5f});
    c.frame();
    // 1280 / 1096 wide: the centre lands in the window's centre, the right edge on its edge.
    EXPECT_NEAR_COLOR(c.at(640, 320), kRed);
    EXPECT_NEAR_COLOR(c.at(640 + 8, 320), kNone);
    EXPECT_NEAR_COLOR(c.at(1279, 540), kBlue);
    EXPECT_NEAR_COLOR(c.at(1166, 540), kBlue);   // left edge at 996 × 1280 / 1096 ≈ 1163
    EXPECT_NEAR_COLOR(c.at(1160, 540), kNone);
    EXPECT_NEAR_COLOR(c.at(1279, 485), kNone);   // y is not stretched: the box is 100 rows high
}

TEST(WindowDrawing, LabelTextIsRenderedAgainOnlyWhenItChanges) {
    Canvas c;
    auto* label = c.scene().add(eng::TextLabel::make("12", {.font = "Arial", .size = 40, .color = kRed}));
    label->setPosition({548, 320});
    for (int i = 0; i < 3; ++i) c.frame();
    EXPECT_EQ(c.drawer->labelRenders(), 1);
    EXPECT_GT(label->contentSize().w, 10);
    label->setText("12");
    c.frame();
    EXPECT_EQ(c.drawer->labelRenders(), 1);
    label->setText("345");
    c.frame();
    c.frame();
    EXPECT_EQ(c.drawer->labelRenders(), 2);
    bool red = false;
    for (int x = 500; x < 600; ++x) red = red || (c.at(x, 320).r > 200 && c.at(x, 320).g < 60);
    EXPECT_TRUE(red) << "the text is drawn in the label's colour";
}

}  // namespace

namespace {

// The whole output as RGBA bytes.
std::vector<Uint8> frameBytes(SDL_Renderer* r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<Uint8> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4);
    return px;
}

TEST(WindowDrawing, DrawingOnlyWhatChangedGivesTheSameFramesAsDrawingEverything) {
    Canvas c;
    eng::sdl::SceneDrawer incremental(c.renderer, *c.fonts);
    incremental.setIncremental(true);
    c.picture(c.scene(), c.png("bg.png", kBlue, 1096, 640), {548, 320}, -1);
    auto* mover = c.picture(c.scene(), c.png("red.png", kRed, 60, 40), {100, 100});
    mover->run(eng::forever(eng::sequence(eng::moveBy({300, 50}, 0.5), eng::moveBy({-300, -50}, 0.5))));
    auto* pulse = c.picture(c.scene(), c.png("green.png", kGreen, 80, 80), {700, 400}, 2);
    pulse->run(eng::forever(eng::sequence(eng::scaleTo(1.3f, 0.3), eng::scaleTo(0.8f, 0.3))));
    pulse->run(eng::forever(eng::rotateBy(90, 0.7)));
    auto* still = c.picture(c.scene(), "missing.png", {900, 500});
    auto* label = c.scene().add(eng::TextLabel::make("10", {.size = 32, .color = eng::kWhite}), 5);
    label->setPosition({548, 560});
    // Overlapping cards added, removed and moved in the draw order: their areas only are drawn again.
    const std::string card = c.png("card.png", kGreen, 90, 70);
    std::vector<eng::Picture*> cards;
    for (int k = 0; k < 40; ++k) cards.push_back(c.picture(c.scene(), card, {300.0f + 12 * k, 250.0f + 3 * k}, 1));
    for (int k = 0; k < 40; k += 3) cards[static_cast<size_t>(k)]->setTint({static_cast<Uint8>(6 * k), 80, 200});
    for (int frame = 1; frame <= 150; ++frame) {
        c.engine->tick(1.0 / 60.0);
        if (frame == 40) label->setText("20");
        if (frame == 60) still->hide();
        if (frame == 80) still->show(), still->setTint({90, 90, 90});
        if (frame == 10) c.picture(c.scene(), card, {320, 260}, 1)->setTint({250, 20, 20});  // over the others
        if (frame == 12) c.picture(c.scene(), card, {330, 270}, 0);                          // under them
        const auto remove = [&](size_t k) { std::exchange(cards[k], nullptr)->removeFromParent(); };
        if (frame == 14) remove(5), remove(30);
        if (frame == 16) cards[7]->setZ(3);                                                   // to the top
        if (frame == 18) cards[20]->setZ(0), cards[3]->setZ(4), remove(9);
        if (frame == 20) c.picture(c.scene(), card, {500, 300}, 2), cards[2]->setZ(-2);      // added and moved
        if (frame == 22)
            for (int k = 10; k < 20; ++k) cards[static_cast<size_t>(k)]->setZ(5 + (k * 7) % 10);  // shuffled
        if (frame == 24)
            for (int k = 21; k < 30; ++k) cards[static_cast<size_t>(k)]->setZ(-1);           // under the rest
        if (frame == 26)
            for (int k = 0; k < 40; ++k)
                if (cards[static_cast<size_t>(k)]) cards[static_cast<size_t>(k)]->setZ(100 - k);  // all turned round
        if (frame == 100) c.engine->replace(std::make_unique<eng::Scene>("Next"), 0.4);
        c.frame();
        const auto everything = frameBytes(c.renderer);
        incremental.draw(*c.engine);
        ASSERT_EQ(frameBytes(c.renderer), everything) << "frame " << frame;
        // A few cards changing their place in the order redraw their areas, not the frame.
        if (frame >= 10 && frame <= 24) {
            EXPECT_LT(incremental.drawnPixels(), 1096 * 640 / 3) << "frame " << frame;
        }
        if (frame == 26) {
            EXPECT_EQ(incremental.drawnPixels(), 1096 * 640);
        }
    }
}

}  // namespace

namespace {

// A picture of soft colour and alpha gradients: any change in how it is sampled shows.
std::string gradientPng(test::TempDir& dir, const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<SDL_Color*>(s->pixels)[y * s->pitch / 4 + x] = {
                static_cast<Uint8>(x * 255 / w), static_cast<Uint8>(y * 255 / h), static_cast<Uint8>((x * 7 + y * 3) % 256),
                static_cast<Uint8>(std::min(255, 40 + (x + y) * 4))};
    EXPECT_EQ(IMG_SavePNG(s, dir.file(name).c_str()), 0);
    SDL_FreeSurface(s);
    return name;
}

TEST(WindowDrawing, PicturesShownAgainAtASizeLookTheSameAsTheFirstTime) {
    // A pulsing picture comes back to the same sizes: from the second time the sprite drawer
    // copies a stretched copy instead of sampling again. A drawer made afresh for each frame
    // has no copies; the frames must match to the last bit.
    Canvas c;
    const std::string file = gradientPng(c.dir, "soft.png", 90, 70);
    for (int i = 0; i < 3; ++i) {
        auto* p = c.picture(c.scene(), file, {200.0f + 250.0f * static_cast<float>(i), 300});
        p->run(eng::forever(eng::sequence(eng::scaleTo(1.7f, 0.25), eng::scaleTo(0.6f, 0.25))));
        p->setOpacity(i == 1 ? 150 : 255);
        if (i == 2) p->setTint({200, 90, 255});
    }
    for (int frame = 1; frame <= 75; ++frame) {
        c.engine->tick(1.0 / 60.0);
        c.frame();
        const auto kept = frameBytes(c.renderer);
        eng::sdl::SceneDrawer fresh(c.renderer, *c.fonts);
        fresh.draw(*c.engine);
        ASSERT_EQ(frameBytes(c.renderer), kept) << "frame " << frame;
    }
}

// A picture file of clear pixels but for soft colour and alpha gradients over `seen`.
std::string partlySeenPng(test::TempDir& dir, const std::string& name, int w, int h, eng::sdl::PixelBox seen) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, 0);
    for (int y = seen.y0; y < seen.y1; ++y)
        for (int x = seen.x0; x < seen.x1; ++x)
            static_cast<SDL_Color*>(s->pixels)[y * s->pitch / 4 + x] = {
                static_cast<Uint8>(x * 255 / w), static_cast<Uint8>(y * 255 / h), static_cast<Uint8>((x * 7 + y * 3) % 256),
                static_cast<Uint8>(std::min(255, 30 + (x + 2 * y) * 5))};
    EXPECT_EQ(IMG_SavePNG(s, dir.file(name).c_str()), 0);
    SDL_FreeSurface(s);
    return name;
}

TEST(WindowDrawing, PicturesKeepingOnlyWhatIsNotClearDrawTheWholePicturesPixels) {
    // A picture keeps only its pixels that are not clear, with a clear pixel round them, and
    // keeps the whole picture's size. Drawn at its size, grown and shrunk (pulsing, so that its
    // stretched copies are used), mirrored, turned, tinted and faded, moving over a kept frame
    // drawn again only where it changed, every frame must be the whole picture's to the bit.
    using eng::sdl::PixelBox;
    struct Seen {
        const char* name;
        PixelBox seen, kept;
    } cases[] = {
        {"in the middle", {15, 10, 35, 30}, {14, 9, 36, 31}},
        {"at the top left corner", {0, 0, 12, 9}, {0, 0, 13, 10}},
        {"at the bottom right corner", {40, 27, 60, 45}, {39, 26, 60, 45}},
        {"one pixel", {30, 22, 31, 23}, {29, 21, 32, 24}},
        {"a line across", {0, 20, 60, 21}, {0, 19, 60, 22}},
        {"all of it", {0, 0, 60, 45}, {0, 0, 60, 45}},
        {"nothing", {}, {0, 0, 1, 1}},
    };
    using Keep = eng::sdl::LoadedImage::Keep;
    const auto frames = [&](Keep keep) {
        Canvas c(1096, 640, keep);
        eng::sdl::SceneDrawer incremental(c.renderer, *c.fonts);
        incremental.setIncremental(true);
        c.picture(c.scene(), gradientPng(c.dir, "under.png", 1096, 640), {548, 320}, -1);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Seen& k = cases[i];
            SCOPED_TRACE(k.name);
            const std::string file = partlySeenPng(c.dir, "seen" + std::to_string(i) + ".png", 60, 45, k.seen);
            const auto* image = static_cast<const eng::sdl::LoadedImage*>(c.textures->get(file).handle);
            EXPECT_TRUE(image);
            if (!image) continue;
            EXPECT_EQ(c.textures->get(file).size, (eng::Size{60, 45})) << "the game sees the whole picture";
            EXPECT_EQ(image->kept(), (keep == Keep::Whole ? PixelBox{0, 0, 60, 45} : k.kept));
            const float y = 45.0f + 88.0f * static_cast<float>(i);
            const auto at = [&](float x) { return c.picture(c.scene(), file, {x, y}); };
            at(60)->run(eng::forever(eng::sequence(eng::moveBy({40, 3}, 0.2), eng::moveBy({-40, -3}, 0.2))));
            at(230)->run(eng::forever(eng::sequence(eng::scaleTo(1.6f, 0.15), eng::scaleTo(0.4f, 0.15))));
            at(400)->setScale(1.37f);
            at(570)->setScale(-1.2f);  // mirrored both ways
            at(740)->run(eng::forever(eng::rotateBy(90, 0.5)));
            auto* tinted = at(910);
            tinted->setTint({200, 90, 255}), tinted->setOpacity(150), tinted->setScale(0.83f);
        }
        std::vector<std::vector<Uint8>> out;
        for (int frame = 0; frame < 40; ++frame) {
            c.engine->tick(1.0 / 60.0);
            incremental.draw(*c.engine);
            out.push_back(frameBytes(c.renderer));
        }
        return out;
    };
    const auto whole = frames(Keep::Whole), kept = frames(Keep::NotClear);
    ASSERT_EQ(kept.size(), whole.size());
    for (size_t f = 0; f < whole.size(); ++f) {
        long off = 0;
        for (size_t i = 0; i < whole[f].size(); ++i) off += whole[f][i] != kept[f][i];
        EXPECT_EQ(off, 0) << "frame " << f;
    }
}

}  // namespace

// The sprite drawer's own pictures and frames, in builds that have it.
#if ENGINE_SOFT_DRAWING
namespace {

// Every colour under every alpha, in `format` (a colour key keeps one colour out, when asked).
SDL_Surface* allColoursUnderAllAlphas(Uint32 format, bool keyed) {
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c)
            static_cast<SDL_Color*>(rgba->pixels)[a * rgba->pitch / 4 + c] = {static_cast<Uint8>(c), static_cast<Uint8>(255 - c),
                                                                              static_cast<Uint8>(c ^ 0x5a), static_cast<Uint8>(a)};
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rgba, format, 0);
    SDL_FreeSurface(rgba);
    if (s && keyed) SDL_SetColorKey(s, SDL_TRUE, SDL_MapRGB(s->format, 10, 245, 10 ^ 0x5a));
    return s;
}

}  // namespace

// Pictures are premultiplied at load straight from the layouts they are decoded in: the same
// pixels as SDL's conversion followed by its premultiplying, for every layout.
TEST(WindowDrawing, PicturesArePremultipliedExactlyAsSdlWouldInEveryLayout) {
    struct Case {
        const char* name;
        Uint32 format;
        bool keyed;
    } cases[] = {{"RGBA bytes", SDL_PIXELFORMAT_RGBA32, false},
                 {"ARGB words", SDL_PIXELFORMAT_ARGB8888, false},
                 {"RGB bytes", SDL_PIXELFORMAT_RGB24, false},
                 {"RGB bytes with a colour key", SDL_PIXELFORMAT_RGB24, true},
                 {"BGR bytes", SDL_PIXELFORMAT_BGR24, false},
                 {"ABGR words", SDL_PIXELFORMAT_ABGR8888, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SDL_Surface* s = allColoursUnderAllAlphas(k.format, k.keyed);
        ASSERT_TRUE(s) << SDL_GetError();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        std::vector<Uint32> want(256 * 256);
        ASSERT_EQ(SDL_PremultiplyAlpha(256, 256, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                                       SDL_PIXELFORMAT_ARGB8888, want.data(), 256 * 4), 0);
        SDL_FreeSurface(argb);
        const auto image = eng::sdl::SoftImage::from(s, false);
        SDL_FreeSurface(s);
        ASSERT_TRUE(image);
        const auto* got = reinterpret_cast<const Uint32*>(pixman_image_get_data(image->view(0)));
        long off = 0;
        for (size_t i = 0; i < want.size(); ++i) off += got[i] != want[i];
        EXPECT_EQ(off, 0);
    }
}

// A fade put on the kept frame on its way out gives the pixels the fade's black drawn over the
// frame gives, at every darkness.
TEST(WindowDrawing, DarkeningTheKeptFrameEqualsDrawingTheFadeIntoIt) {
    SDL_Surface* s = allColoursUnderAllAlphas(SDL_PIXELFORMAT_RGBA32, false);
    ASSERT_TRUE(s);
    eng::sdl::LoadedImage picture;
    picture.w = s->w, picture.h = s->h;
    picture.soft = eng::sdl::SoftImage::from(s, false);
    SDL_FreeSurface(s);
    ASSERT_TRUE(picture.soft);
    // The picture over the left of the frame, stretched; a tinted copy, turned, on the right.
    const std::vector<eng::sdl::DrawItem> items = {
        {&picture, &picture, {2, 0, 0, 2.5f, 0, 0}, {0, 0, 512, 640}, eng::kWhite, 255, true},
        {&items, &picture, {1.2f, 0.9f, -0.9f, 1.2f, 800, 20}, {300, 0, 1096, 640}, {200, 120, 40}, 200, false},
    };
    eng::sdl::SpriteDrawer drawer(3), reference(0);
    drawer.resize(1096, 640), reference.resize(1096, 640);
    std::vector<Uint32> window(1096 * 640);
    drawer.setOutside(window.data(), 1096);
    drawer.prepare(items), reference.prepare(items);
    drawer.draw(items, {0, 0, 1096, 640}, 0, items.size());
    for (int fade : {1, 60, 128, 200, 254, 255}) {
        SCOPED_TRACE(fade);
        reference.draw(items, {0, 0, 1096, 640}, fade, items.size());
        drawer.copyOut({0, 0, 1096, 640}, fade);
        const Uint32* dark = window.data();
        long off = 0;
        for (size_t i = 0; i < 1096u * 640u; ++i) off += (dark[i] & 0xffffff) != (reference.pixels()[i] & 0xffffff);
        EXPECT_EQ(off, 0);
    }
}
#endif

namespace {

TEST(WindowDrawing, PicturesTurnedByWholeTurnsLookAsNotTurned) {
    // A button spun by 360° in an intro ends with sines of about 1e-16, not 0: it must still
    // be drawn as the upright picture it looks like (edges on whole pixels), while a real turn,
    // however small, is drawn turned.
    struct Case {
        float degrees;
        bool same;
    } cases[] = {{360, true}, {-360, true}, {720, true}, {1080, true}, {0.5f, false}, {-2, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.degrees << "°");
        Canvas c;
        const std::string file = gradientPng(c.dir, "soft.png", 90, 70);
        auto* p = c.picture(c.scene(), file, {300.3f, 200.6f});
        p->setScale(1.37f);
        c.frame();
        const auto upright = frameBytes(c.renderer);
        p->setRotation(k.degrees);
        c.frame();
        EXPECT_EQ(frameBytes(c.renderer) == upright, k.same);
    }
}

}  // namespace

#if ENGINE_SOFT_DRAWING
namespace {

std::vector<Uint32> pixelsOf(const eng::Texture& t) {
    const auto* image = static_cast<const eng::sdl::LoadedImage*>(t.handle);
    if (!image || !image->soft) return {};
    const auto* p = reinterpret_cast<const Uint32*>(pixman_image_get_data(image->soft->view(0)));
    return {p, p + static_cast<size_t>(image->soft->width()) * static_cast<size_t>(image->soft->height())};
}

}  // namespace

// Pictures read ahead on the loader's own thread are the pictures a plain load gives, counted
// as loaded once, when first asked for; a missing one read ahead still shows its placeholder,
// and pictures read ahead but never asked for go with the loader.
TEST(WindowDrawing, PicturesReadAheadAreThePicturesLoadedInTheFrame) {
    Canvas c;
    const std::string soft = gradientPng(c.dir, "soft.png", 90, 70), other = gradientPng(c.dir, "other.png", 33, 21);
    const auto plain = pixelsOf(c.textures->get(soft));
    ASSERT_FALSE(plain.empty());
    std::vector<std::string> passedBy;
    for (int i = 0; i < 12; ++i) passedBy.push_back(gradientPng(c.dir, "passed" + std::to_string(i) + ".png", 8 + i, 8));
    struct Case {
        const char* name;
        std::string file;
        int readAheads;
        bool placeholder;
        bool thenMany;  // a dozen others read ahead after it, none asked for
    } cases[] = {{"read ahead", soft, 1, false, false}, {"read ahead twice", soft, 2, false, false},
                 {"missing", "none.png", 1, true, false}, {"not read ahead", soft, 0, false, false},
                 {"read ahead before a dozen others", soft, 1, false, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        eng::sdl::SdlImageLoader loader(c.renderer);
        eng::TextureCache cache(c.dir.path.string(), loader);
        for (int i = 0; i < k.readAheads; ++i) cache.readAhead(k.file);
        cache.readAhead(other);  // never asked for
        if (k.thenMany) {
            for (const std::string& f : passedBy) cache.readAhead(f);
            SDL_Delay(50);  // some of them read, so that the oldest may be let go
            for (const std::string& f : passedBy) cache.readAhead(f);
        }
        EXPECT_EQ(cache.loads(k.file), 0);
        const eng::Texture& t = cache.get(k.file);
        EXPECT_EQ(cache.loads(k.file), 1);
        EXPECT_EQ(t.placeholder, k.placeholder);
        if (!k.placeholder) {
            EXPECT_EQ(pixelsOf(t), plain);
        }
        EXPECT_EQ(&cache.get(k.file), &t);
        EXPECT_EQ(cache.loads(k.file), 1);
    }
}
#endif

#if ENGINE_SOFT_DRAWING
// Pictures read ahead and not taken are kept within a number of bytes, the latest first: the
// oldest are let go (and read in the frame that wants them), never the one just read.
TEST(WindowDrawing, PicturesReadAheadAreKeptWithinTheirBytes) {
    Canvas c;
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i) files.push_back(c.dir.file(gradientPng(c.dir, "p" + std::to_string(i) + ".png", 90, 70)));
    constexpr size_t kOne = 90 * 70 * 4;
    struct Case {
        size_t mostBytes;
        std::vector<bool> kept;  // of the first four, once the fifth is read
    } cases[] = {{0, {false, false, false, false}},
                 {kOne, {false, false, false, false}},
                 {3 * kOne, {false, false, true, true}},
                 {3 * kOne + 1, {false, false, true, true}},
                 {5 * kOne, {true, true, true, true}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mostBytes);
        eng::sdl::PictureReader reader(eng::sdl::LoadedImage::Keep::NotClear, k.mostBytes);
        for (const std::string& f : files) reader.ask(f);
        EXPECT_TRUE(reader.take(files[4])) << "the latest is kept whatever the room";
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(reader.take(files[i]) != nullptr, k.kept[i]) << files[i];
    }
}

namespace {

std::vector<std::uint32_t> softPixels(const eng::sdl::SoftImage& image) {
    const auto* p = pixman_image_get_data(image.view(0));
    return {p, p + static_cast<size_t>(image.width()) * static_cast<size_t>(image.height())};
}

TEST(WindowDrawing, PicturesWithoutAlphaReadAsTheSamePixelsAsThroughSdlsConversion) {
    // Pictures without alpha take a short way into the sprite drawer's layout: the pixels must
    // be those of SDL's conversion, every channel in its place, rows of padded surfaces too.
    for (const Uint32 format : {SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_BGR24}) {
        SCOPED_TRACE(SDL_GetPixelFormatName(format));
        const int w = 7, h = 5;  // rows of 21 bytes, padded to 24
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, format);
        ASSERT_TRUE(s);
        ASSERT_GT(s->pitch, w * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SDL_FillRect(s, std::array<SDL_Rect, 1>{SDL_Rect{x, y, 1, 1}}.data(),
                             SDL_MapRGB(s->format, static_cast<Uint8>(x * 37), static_cast<Uint8>(y * 51), static_cast<Uint8>(200 - x * y)));
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        ASSERT_TRUE(argb);
        const auto quick = eng::sdl::SoftImage::from(s, false), general = eng::sdl::SoftImage::from(argb, false);
        ASSERT_TRUE(quick && general);
        EXPECT_EQ(softPixels(*quick), softPixels(*general));
        EXPECT_EQ(softPixels(*quick)[static_cast<size_t>(3 * w + 2)], 0xff4a99c2u);  // (74, 153, 194), opaque
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }
}

}  // namespace
#endif
