// The window's assists: the photo of the finished look (its pixels and its failures), the
// folder and names of photos, the guard after a panel closes by itself, the paused cover and
// the letterbox of --keep-aspect.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "app/application.h"
#include "app/scene_catalogue.h"
#include "assists/finished_look.h"
#include "assists/gate_ring.h"
#include "panel_painter.h"
#include "assists/pause_cover.h"
#include "assists/photo_camera.h"
#include "assists/photo_name.h"
#include "photo_folder.h"
#include "assists/touch_guard.h"
#include "assists/game_assists.h"
#include "engine/backends/headless/quiet_services.h"
#include "engine/button_menu.h"
#include "engine/scene_query.h"
#include "engine/emitter.h"
#include "engine/picture.h"
#include "engine/warnings.h"
#include "letterbox.h"
#include "next_move.h"
#include "stages/common/stage_finish.h"
#include "offscreen_stack.h"
#include "front_end.h"
#include "options.h"
#include "script.h"

namespace fs = std::filesystem;

namespace {

// The dress-up stage with the real pack, in an offscreen window, played by the planner's taps.
struct DressUp : test::OffscreenStack {
    DressUp() {
        pack = std::make_unique<eng::TextureCache>(FURBISH_ASSET_DIR, *loader);
        store.setInt("level", 0);
        engine = std::make_unique<eng::Engine>(
            FurbishApp::engineDefinition({pack.get(), measurer, &sound, &store, &platform, &ads}));
        scope = std::make_unique<eng::EngineScope>(*engine);
        engine->runFirst(catalogue::makeNamed("Play3"));
        camera = std::make_unique<host::PhotoCamera>(renderer, *fonts, photos.path.string());
    }
    ~DressUp() {
        camera.reset();
        scope.reset();
        engine.reset();
        pack.reset();
    }
    void step() {
        engine->tick(1.0 / 60.0);
        camera->advance(*engine, 1.0 / 60.0);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // Taps what the planner says until `until` holds (at most `most` taps).
    void tapUntil(const std::function<bool()>& until, int most = 20) {
        for (int i = 0; i < most && !until(); ++i) {
            const assist::Move m = assist::nextMove(*engine);
            if (m.kind == assist::Move::Kind::Tap) {
                engine->touchDown(m.press);
                engine->touchUp(m.press);
            }
            steps(40);
        }
    }
    // Every node's own visibility, in tree order.
    std::vector<bool> visibility() {
        std::vector<bool> v;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            v.push_back(n.visible());
            for (const auto& c : n.children()) walk(*c);
        };
        walk(*engine->runningScene());
        return v;
    }

    struct NoLinks : eng::Platform {
        void openUrl(const std::string&) override {}
    } platform;
    eng::headless::StandInAds ads;
    std::unique_ptr<eng::TextureCache> pack;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::EngineScope> scope;
    test::TempDir photos;
    std::unique_ptr<host::PhotoCamera> camera;
};

// The window's pixels as RGB24.
std::vector<Uint8> readFrame(SDL_Renderer* r, int w, int h) {
    std::vector<Uint8> px(static_cast<size_t>(w * h * 3));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGB24, px.data(), w * 3);
    return px;
}

// The boxes, in window pixels, of everything shown that is not the look.
std::vector<SDL_Rect> interfaceBoxes(eng::Node& root) {
    std::vector<SDL_Rect> boxes;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        if (!n.visible()) return;
        const std::string kind = n.kind();
        if (kind == "picture" || kind == "button" || kind == "label" || kind == "emitter") {
            if (!host::inTheLook(n) || kind != "picture") {
                // Live particles may fly anywhere.
                const auto* emitter = dynamic_cast<const eng::Emitter*>(&n);
                const eng::Rect b = emitter ? eng::Rect{0, 0, 1096, 640} : eng::worldBox(n);
                if (!emitter || !emitter->particles().empty())
                    boxes.push_back({static_cast<int>(b.x) - 2, 640 - static_cast<int>(b.y + b.h) - 2, static_cast<int>(b.w) + 4,
                                     static_cast<int>(b.h) + 4});
                return;
            }
        }
        for (const auto& c : n.children()) walk(*c);
    };
    walk(root);
    return boxes;
}

TEST(Photo, IsTheStageFrameWithoutItsInterface) {
    DressUp d;
    d.steps(30);
    d.tapUntil([&] { return assist::findShown(*d.engine, kit::kNextButton) != nullptr; });
    ASSERT_TRUE(assist::findShown(*d.engine, kit::kNextButton)) << "the planner dresses every category";
    d.steps(120);  // the last sparkles die out

    // The photo and the frame the window shows, at the same moment.
    const std::vector<bool> before = d.visibility();
    const host::SurfacePtr photo = d.camera->takePhoto(*d.engine);
    ASSERT_TRUE(photo);
    EXPECT_EQ(d.visibility(), before) << "the scene is left as it was";
    d.drawer->draw(*d.engine);
    const std::vector<Uint8> frame = readFrame(d.renderer, 1096, 640);
    ASSERT_EQ(photo->w, 1096);
    ASSERT_EQ(photo->h, 640);

    // Equal everywhere outside the interface's outlines; different where buttons and the
    // counter stood.
    const std::vector<SDL_Rect> ui = interfaceBoxes(*d.engine->runningScene());
    ASSERT_FALSE(ui.empty());
    long compared = 0, unequal = 0;
    auto photoAt = [&](int x, int y, int c) { return static_cast<const Uint8*>(photo->pixels)[y * photo->pitch + x * 3 + c]; };
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 1096; ++x) {
            const SDL_Point p{x, y};
            bool inUi = false;
            for (const SDL_Rect& r : ui) inUi = inUi || SDL_PointInRect(&p, &r);
            if (inUi) continue;
            ++compared;
            for (int c = 0; c < 3; ++c) unequal += photoAt(x, y, c) != frame[static_cast<size_t>((y * 1096 + x) * 3 + c)];
        }
    EXPECT_GT(compared, 1096L * 640 / 2);
    EXPECT_EQ(unequal, 0);
    for (const char* file : {"p3_btn_1.png", "c_btn_next.png"}) {
        const eng::Node* n = assist::findShown(*d.engine, file);
        ASSERT_TRUE(n) << file;
        const eng::Vec2 at = assist::touchPoint(*n);
        const int x = static_cast<int>(at.x), y = 640 - static_cast<int>(at.y);
        int differ = 0;
        for (int c = 0; c < 3; ++c) differ += photoAt(x, y, c) != frame[static_cast<size_t>((y * 1096 + x) * 3 + c)];
        EXPECT_GT(differ, 0) << file << " is not in the photo";
    }
}

TEST(HelpingHandDrawn, OverTheKeptFrameAndGoneWithoutATrace) {
    DressUp d;
    d.drawer->setIncremental(true);
    host::GameAssists assists(d.renderer, *d.fonts, {});
    auto frame = [&] {
        d.engine->tick(1.0 / 60);
        assists.advance(*d.engine, 1.0 / 60, false, false);
        d.drawer->draw(*d.engine);
        assists.drawOverGame(*d.engine);
    };
    for (int i = 0; i < 200 && !assists.hand().shown(); ++i) frame();
    ASSERT_TRUE(assists.hand().shown());
    for (int i = 0; i < 30; ++i) frame();  // pressing the category button
    const std::vector<Uint8> withHand = readFrame(d.renderer, 1096, 640);
    // A touch on nothing sends it away; the next frame is the game's alone, as a full redraw.
    ASSERT_TRUE(assists.letThrough(host::GameAssists::Phase::Down));
    assists.letThrough(host::GameAssists::Phase::Up);
    frame();
    EXPECT_FALSE(assists.hand().shown());
    const std::vector<Uint8> kept = readFrame(d.renderer, 1096, 640);
    eng::sdl::SceneDrawer fresh(d.renderer, *d.fonts);
    fresh.draw(*d.engine);
    EXPECT_EQ(kept, readFrame(d.renderer, 1096, 640));
    EXPECT_NE(withHand, kept) << "the hand was drawn";
}

TEST(Photo, IsTakenWhenTheCompletionOverlayComesAndSavedByDateAndAnimal) {
    DressUp d;
    d.steps(30);
    d.tapUntil([&] { return assist::findShown(*d.engine, "c_complete.png") != nullptr; });
    ASSERT_FALSE(d.camera->lastSaved().empty());
    EXPECT_TRUE(d.camera->flashing());
    const fs::path saved = d.camera->lastSaved();
    EXPECT_EQ(saved.parent_path(), d.photos.path);
    EXPECT_TRUE(saved.filename().string().ends_with(" camel.png")) << saved;
    SDL_Surface* loaded = IMG_Load(saved.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 1096);
    SDL_FreeSurface(loaded);
    // One photo per finished look; no half-written files beside it.
    d.steps(120);
    EXPECT_FALSE(d.camera->flashing());
    int files = 0;
    for (const auto& e : fs::directory_iterator(d.photos.path)) {
        ++files;
        EXPECT_FALSE(e.path().filename().string().starts_with("."));
    }
    EXPECT_EQ(files, 1);
}

TEST(Photo, ThatCannotBeSavedCostsOneWarningAndTheGameGoesOn) {
    DressUp d;
    d.steps(30);
    const host::SurfacePtr photo = d.camera->takePhoto(*d.engine);
    ASSERT_TRUE(photo);
    // A folder that cannot be made: a plain file stands where it would go.
    const std::string plain = d.photos.file("plain");
    std::ofstream(plain) << "not a folder";
    host::PhotoCamera blocked(d.renderer, *d.fonts, plain + "/Furbish");
    eng::WarningCapture warnings;
    EXPECT_FALSE(blocked.save(*photo, "camel"));
    EXPECT_EQ(warnings.count("cannot save the photo"), 1);
    EXPECT_TRUE(blocked.lastSaved().empty());
    // Names already taken get a number; nothing is overwritten.
    ASSERT_TRUE(d.camera->save(*photo, "cat"));
    const std::string first = d.camera->lastSaved();
    ASSERT_TRUE(d.camera->save(*photo, "cat"));
    EXPECT_NE(d.camera->lastSaved(), first);
    EXPECT_TRUE(fs::exists(first));
    d.steps(10);  // still running
    EXPECT_EQ(d.engine->runningScene()->name(), "Play3");
}

// A photo is whole under its name or not there at all: a full disk leaves no empty or half
// photo behind (and warns once), and a dangling link at a temporary name in the folder is
// never written through.
TEST(Photo, IsWholeOrNotThereAndNeverWrittenThroughALink) {
    DressUp d;
    d.steps(30);
    const host::SurfacePtr photo = d.camera->takePhoto(*d.engine);
    ASSERT_TRUE(photo);
    struct Case {
        const char* name;
        // Readies the folder (false: cannot be done here).
        std::function<bool(const std::string& folder, const std::string& outside)> make;
        bool saved;
    };
    // The temporary names a photo of this second or the next could be written under.
    auto linkTemporaries = [](const std::string& folder, const std::string& outside) {
        for (const int later : {0, 1}) {
            const std::time_t t = std::time(nullptr) + later;
            std::tm when{};
            localtime_r(&t, &when);
            const std::string name = host::photoFileName(when, "camel");
            for (const std::string& temporary :
                 {"." + name + ".part", "." + name + "." + std::to_string(getpid()) + "-0.part"})
                fs::create_symlink(outside + "/" + temporary, folder + "/" + temporary);
        }
        return true;
    };
    const std::vector<Case> cases = {
        {"a full disk",
         [](const std::string& folder, const std::string&) {
             return mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") == 0;
         },
         false},
        {"dangling links at the temporary names", linkTemporaries, true},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string folder = dir.file("photos"), outside = dir.file("outside");
        fs::create_directories(folder);
        fs::create_directories(outside);
        if (!c.make(folder, outside)) {
            std::printf("skipped: %s cannot be made here\n", c.name);
            continue;
        }
        host::PhotoCamera camera(d.renderer, *d.fonts, folder);
        eng::WarningCapture warnings;
        EXPECT_EQ(camera.save(*photo, "camel"), c.saved) << c.name;
        EXPECT_EQ(warnings.count("cannot save the photo"), c.saved ? 0 : 1) << c.name;
        EXPECT_TRUE(fs::is_empty(outside)) << c.name << ": written through a link";
        int photos = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            if (fs::is_symlink(e.symlink_status())) continue;
            ++photos;
            EXPECT_FALSE(e.path().filename().string().starts_with(".")) << c.name << ": " << e.path();
            SDL_Surface* loaded = IMG_Load(e.path().c_str());
            EXPECT_TRUE(loaded) << c.name << ": " << e.path() << " is not a whole picture";
            if (loaded) SDL_FreeSurface(loaded);
        }
        EXPECT_EQ(photos, c.saved ? 1 : 0) << c.name;
        umount2(folder.c_str(), MNT_DETACH);
    }
}

// Puts an environment variable for the test's lifetime.
struct ScopedEnv {
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PhotoFolder, IsTheDesktopsPicturesFolderOrPicturesAtHome) {
    test::TempDir dir;
    const ScopedEnv home("HOME", dir.file("home"));
    const ScopedEnv config("XDG_CONFIG_HOME", dir.file("config"));
    fs::create_directories(dir.file("config"));
    struct Case {
        const char* userDirs;  // the line in user-dirs.dirs, or none
        std::string folder;
    } const cases[] = {
        {nullptr, dir.file("home") + "/Pictures/Furbish"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"", dir.file("home") + "/Bilder/Furbish"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos/Furbish"},
        {"XDG_PICTURES_DIR=\"$HOME/\"", dir.file("home") + "/Pictures/Furbish"},
    };
    for (const Case& c : cases) {
        fs::remove(dir.file("config/user-dirs.dirs"));
        if (c.userDirs) std::ofstream(dir.file("config/user-dirs.dirs")) << "# written by a desktop\n" << c.userDirs << "\n";
        EXPECT_EQ(window::defaultPhotoFolder(), c.folder) << (c.userDirs ? c.userDirs : "no user-dirs.dirs");
    }
    std::tm when{};
    when.tm_year = 126, when.tm_mon = 11, when.tm_mday = 24, when.tm_hour = 18, when.tm_min = 5, when.tm_sec = 9;
    EXPECT_EQ(host::photoFileName(when, "lion"), "2026-12-24 18-05-09 lion.png");
}

// The window run offscreen on a script, its printed lines captured.
std::string runWindow(window::Options options, const std::string& script) {
    const auto commands = sim::parseScript(script);
    EXPECT_TRUE(commands);
    test::TempDir dir;
    const std::string out = dir.file("out.jsonl");
    std::fflush(stdout);
    const int saved = dup(1);
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    close(fd);
    EXPECT_EQ(window::runGame(options, host::layOut(*commands)), 0);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(TouchGuard, KeepsALateTapOffTheGameAfterTheParentalGateClosedItself) {
    // The gate opens from the home menu's rating strip and closes itself 10 s later; a tap on
    // the play button 0.2 s after, then the scene is read.
    const std::string script = "wait 3\ndown 928 70\nup 928 70\nwait 10.2\ndown 498 240\nup 498 240\nwait 2\ndump\n";
    struct Case {
        bool assists;
        const char* scene;
    } const cases[] = {{true, "\"scene\":\"Home\""}, {false, "\"scene\":\"Selection1\""}};
    for (const Case& c : cases) {
        test::TempDir dir;
        window::Options o;
        o.dataDir = FURBISH_ASSET_DIR;
        o.settingsPath = dir.file("settings.db");
        o.start = "Home";
        o.scriptPath = "gate.script";  // a scripted run: offscreen, on the frame clock
        o.assists = c.assists;
        o.photos = false;
        const std::string out = runWindow(o, script);
        EXPECT_NE(out.find(c.scene), std::string::npos) << (c.assists ? "with" : "without") << " assists";
    }
}

TEST(TouchGuard, IgnoresWholeTouchesForHalfASecondAfterAPanelClosedByItself) {
    host::TouchGuard g;
    EXPECT_TRUE(g.down());
    EXPECT_TRUE(g.up());
    g.panelClosedByItself();
    EXPECT_FALSE(g.down()) << "the grown-up's late tap";
    g.advance(0.6);
    EXPECT_FALSE(g.move()) << "its moves and release stay ignored after the time";
    EXPECT_FALSE(g.up());
    EXPECT_TRUE(g.down());
    EXPECT_TRUE(g.move());
    EXPECT_TRUE(g.up());
    // Frames of 1/60 s: ignored up to 0.5 s, not after.
    g.panelClosedByItself();
    for (int i = 0; i < 29; ++i) g.advance(1.0 / 60);
    EXPECT_FALSE(g.down());
    g.up();
    g.advance(1.0 / 60);
    EXPECT_TRUE(g.down());
}

TEST(GateRing, ShrinksWithThePatienceLeftAndStartsAfreshEachTime) {
    host::GateRing ring(10);
    ring.advance(false, 1.0 / 60);
    EXPECT_FALSE(ring.shown());
    ring.advance(true, 1.0 / 60);  // the step the gate opened in
    EXPECT_TRUE(ring.shown());
    EXPECT_DOUBLE_EQ(ring.left(), 1);
    for (int i = 0; i < 300; ++i) ring.advance(true, 1.0 / 60);
    EXPECT_NEAR(ring.left(), 0.5, 1e-9);
    for (int i = 0; i < 400; ++i) ring.advance(true, 1.0 / 60);
    EXPECT_EQ(ring.left(), 0) << "never below nothing";
    ring.advance(false, 1.0 / 60);
    EXPECT_FALSE(ring.shown());
    ring.advance(true, 1.0 / 60);
    EXPECT_DOUBLE_EQ(ring.left(), 1) << "a new question, a full ring";
}

TEST(PauseCover, TheFirstTouchResumesAndGoesNoFurther) {
    host::PauseCover p;
    EXPECT_FALSE(p.down()) << "not paused: touches are the game's";
    EXPECT_FALSE(p.up());
    p.pause();
    EXPECT_TRUE(p.paused());
    EXPECT_TRUE(p.down());
    EXPECT_FALSE(p.paused());
    EXPECT_TRUE(p.swallowing());
    EXPECT_TRUE(p.up());
    EXPECT_FALSE(p.down()) << "the next touch plays";
}

TEST(Letterbox, KeepsTheShapeCentredAndMapsTouchesIntoIt) {
    struct Case {
        float w, h;
        SDL_Rect area;
    } const cases[] = {
        {1096, 640, {0, 0, 1096, 640}},
        {2192, 640, {548, 0, 1096, 640}},
        {1096, 1280, {0, 320, 1096, 640}},
        {548, 320, {0, 0, 548, 320}},
    };
    for (const Case& c : cases) {
        const host::Letterbox box{c.w, c.h};
        const SDL_Rect a = box.area();
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.w, c.area.w);
        EXPECT_EQ(a.h, c.area.h);
        const eng::Vec2 topLeft = box.toDesign({static_cast<float>(a.x), static_cast<float>(a.y)});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 640, 1e-3);
        const eng::Vec2 bottomRight = box.toDesign({static_cast<float>(a.x + a.w), static_cast<float>(a.y + a.h)});
        EXPECT_NEAR(bottomRight.x, 1096, 1e-3);
        EXPECT_NEAR(bottomRight.y, 0, 1e-3);
    }
    // A touch on a bar lies outside the design.
    const eng::Vec2 onBar = host::Letterbox{2192, 640}.toDesign({100, 300});
    EXPECT_LT(onBar.x, 0);
}

TEST(WindowOptions, ReadsTheAssistsOptions) {
    const auto read = window::parseOptions({"--keep-aspect", "--no-assists", "--photos", "/tmp/p"});
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_TRUE(read->keepAspect);
    EXPECT_FALSE(read->assists);
    EXPECT_TRUE(read->photos);
    EXPECT_EQ(read->photoFolder, "/tmp/p");
    const auto defaults = window::parseOptions({});
    ASSERT_TRUE(defaults);
    EXPECT_FALSE(defaults->keepAspect);
    EXPECT_TRUE(defaults->assists);
    EXPECT_TRUE(defaults->photos);
    const auto none = window::parseOptions({"--no-photos"});
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->photos);
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--photos"}, {"--photos", ""}})
        EXPECT_FALSE(window::parseOptions(bad)) << bad.size();
}

}  // namespace

namespace {

// The colour at a design point of the ring painted over a grey game, into the scene drawer's
// frame or with the renderer over the drawn frame.
struct RingCanvas : test::OffscreenStack {
    RingCanvas() {
        engine = std::make_unique<eng::Engine>(eng::EngineDefinition{.services = {textures, measurer, &sound, &store}});
        scope = std::make_unique<eng::EngineScope>(*engine);
        engine->runFirst(std::make_unique<eng::Scene>("Grey"));
        painter = std::make_unique<host::PanelPainter>(renderer, *fonts);
    }
    ~RingCanvas() {
        painter.reset();
        scope.reset();
        engine.reset();
    }
    std::vector<Uint32> paint(host::GateRing& ring, bool intoFrame) {
        eng::sdl::OverPaint over;
        painter->paintInto(intoFrame ? &over : nullptr);
        if (intoFrame) ring.paint(renderer, *painter);
        drawer->draw(*engine, false, &over);
        if (!intoFrame) ring.paint(renderer, *painter);
        painter->paintInto(nullptr);
        std::vector<Uint32> p(1096 * 640);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, p.data(), 1096 * 4);
        return p;
    }
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::EngineScope> scope;
    std::unique_ptr<host::PanelPainter> painter;
};

}  // namespace

// The ring shows the time left from the top, clockwise, in blue over its light track, and
// nothing inside or outside its band; painted into the frame it is what the renderer paints.
TEST(GateRing, ShowsTheTimeLeftClockwiseFromTheTop) {
    constexpr Uint32 kTime = 0x4682c8, kTrack = 0xdcd6c8, kClear = 0;
    struct Case {
        int steps;  // of 1/60 s after the gate opened
        Uint32 top, right, bottom, left;
    } cases[] = {{0, kTime, kTime, kTime, kTime}, {150, kTime, kTime, kTime, kTrack},
                 {300, kTime, kTime, kTrack, kTrack}, {599, kTrack, kTrack, kTrack, kTrack}};
    RingCanvas c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.steps);
        host::GateRing ring(10);
        ring.advance(true, 1.0 / 60);
        for (int i = 0; i < k.steps; ++i) ring.advance(true, 1.0 / 60);
        const auto frame = c.paint(ring, true);
        // Design points on the band's middle (radius 32.5 around 878, 512), a little past each
        // quarter, and the centre and a point outside.
        const auto at = [&](float x, float y) { return frame[static_cast<size_t>(640 - y) * 1096 + static_cast<size_t>(x)] & 0xffffff; };
        EXPECT_EQ(at(880, 544.5f), k.top);
        EXPECT_EQ(at(910.5f, 510), k.right);
        EXPECT_EQ(at(876, 479.5f), k.bottom);
        EXPECT_EQ(at(845.5f, 514), k.left);
        EXPECT_EQ(at(878, 512), kClear);
        EXPECT_EQ(at(878, 560), kClear);
        EXPECT_EQ(c.paint(ring, false), frame);
    }
}
