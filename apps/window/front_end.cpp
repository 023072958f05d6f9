#include "front_end.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/scene_directory.h"
#include "engine/backends/headless/event_log.h"
#include "engine/backends/sdl/exact_fit.h"
#include "engine/backends/sdl/one_touch.h"
#include "panel_painter.h"
#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_handles.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/backends/sdl/sdl_sound.h"
#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/settings.h"
#include "engine/texture_cache.h"
#include "assists/photo_folder.h"
#include "assists/window_assists.h"
#include "frame_stats.h"
#include "letterbox.h"
#include "platform_panels.h"
#include "script_player.h"
#include "script_timeline.h"

namespace window {

namespace fs = std::filesystem;

namespace {

// Longer stalls (a debugger, a suspended laptop) are dropped rather than caught up.
constexpr double kLongestGap = 0.25;
constexpr int kMostStepsPerLoop = 8;

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// Without a graphics device, OpenGL would be emulated on the CPU at many times the cost of
// SDL's own software renderer (a server, a container, a virtual display).
bool hasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    return true;
#endif
}

// Writes the picture as a PNG file. The file's closing counts: a full disk shows only there.
app::Expected<void> savePng(SDL_Surface* picture, const std::string& file) {
    SDL_RWops* out = SDL_RWFromFile(file.c_str(), "wb");
    if (!out) return app::Error{SDL_GetError()};
    const bool written = IMG_SavePNG_RW(picture, out, 0) == 0;
    const std::string why = written ? "" : SDL_GetError();
    if (SDL_RWclose(out) != 0 && written) return app::Error{SDL_GetError()};
    if (!written) return app::Error{why};
    return {};
}

// SDL's video started under the C locale: the game takes no typed text, and the desktop's
// input method would read its compose tables at start (about a third of SDL's start on X).
// `alongside` runs meanwhile on a thread of its own; the locale asked for is put back once
// both are done, so that nothing reads the environment while it changes.
bool startVideo(const std::function<void()>& alongside) {
    const char* asked = std::getenv("LC_ALL");
    const std::string was = asked ? asked : "";
    setenv("LC_ALL", "C", 1);
    std::thread other(alongside);
    const bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    other.join();
    if (asked) setenv("LC_ALL", was.c_str(), 1);
    else unsetenv("LC_ALL");
    return ok;
}

// SDL and SDL_image for the lifetime of the front end.
struct SdlLibrary {
    bool ok;
    explicit SdlLibrary(const std::function<void()>& alongside) : ok(startVideo(alongside)) {
        if (ok) IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    }
    ~SdlLibrary() {
        if (!ok) return;
        IMG_Quit();
        SDL_Quit();
    }
};

class FrontEnd {
public:
    FrontEnd(const Options& options, const std::vector<sim::Command>& script);
    int run();

private:
    bool openStore();
    bool open();
    void handle(const SDL_Event& e);
    void handleWindow(const SDL_WindowEvent& e);
    void handleTouch(const SDL_Event& e);
    void toBackground();
    void toForeground();
    void syncLifecycle();
    const std::vector<eng::sdl::PixelBox>& drawFrame(bool onlyChanges = false);
    void showFrame();
    bool assistsDrawOver() const { return assists_ && assists_->drawsOver(); }
    void paintOverGame(bool assistsWithRenderer);
    void drawNotSavingNote();
    void touchDown(eng::Vec2 p);
    void touchMove(eng::Vec2 p);
    void touchUp(eng::Vec2 p);
    void makeAssists();

    void catchUp(Uint64& last);
    void stepFrame();
    void record(Uint64 loopStart, Uint64 drawStart);
    bool through() const;
    void applyDue();
    void shootDue();
    bool saveScreenshot(const std::string& file);
    void pace(Uint64 loopStart) const;

    Options options_;
    Timeline timeline_;
    std::vector<Screenshot> shots_;
    size_t nextShot_ = 0;
    eng::FrameClock clock_{FurbishApp::kFramesPerSecond};
    bool offscreen_ = false;
    bool done_ = false;
    bool background_ = false;  // as last told to the game
    bool away_ = false;        // minimised, out of focus, or sent away by the script
    bool minimized_ = false;
    bool assistsShown_ = false;  // the assists drew over the game in the last frame shown
    bool shownWhole_ = true;    // the next frame is shown whole (first, exposed, after a screenshot)
    bool storeRefused_ = false;
    int status_ = 0;
    eng::sdl::OneTouch touch_;
    eng::headless::EventLog log_{stdout};

    // Declared in the order of building; torn down in reverse.
    std::unique_ptr<SdlLibrary> sdl_;
    eng::sdl::WindowHandle window_;
    eng::sdl::RendererHandle renderer_;
    std::unique_ptr<eng::sdl::SdlImageLoader> loader_;
    std::unique_ptr<eng::TextureCache> textures_;
    std::unique_ptr<eng::sdl::FontBook> fonts_;
    std::unique_ptr<eng::sdl::SdlTextMeasurer> measurer_;
    std::unique_ptr<eng::sdl::MixerSound> sound_;
    std::unique_ptr<eng::SettingsStore> store_;
    eng::sdl::SdlPlatform platform_;
    std::unique_ptr<PlatformPanels> panels_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::EngineScope> scope_;
    std::unique_ptr<FurbishApp> app_;
    std::unique_ptr<eng::sdl::SceneDrawer> drawer_;
    std::unique_ptr<FrameStats> stats_ = FrameStats::fromEnvironment();
    std::unique_ptr<window::PanelPainter> painter_;
    eng::sdl::OverPaint over_;  // the panels, the note, the gate's ring, the flash: drawn into the game's frame
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<WindowAssists> assists_;
    bool panelsAdvancing_ = false;  // a panel that closes now closes by itself
};

FrontEnd::FrontEnd(const Options& options, const std::vector<sim::Command>& script)
    : options_(options), timeline_(layOut(script)), shots_(options.screenshots) {
    std::stable_sort(shots_.begin(), shots_.end(), [this](const Screenshot& a, const Screenshot& b) {
        return clock_.framesFor(a.seconds) < clock_.framesFor(b.seconds);
    });
}

// Before any window: a settings file that is refused or held by another game ends the run.
bool FrontEnd::openStore() {
    using Store = eng::SettingsStore;
    const bool named = !options_.settingsPath.empty();
    store_ = std::make_unique<Store>(named ? options_.settingsPath : Store::defaultPath(FurbishApp::engineDefinition({}).appName),
                                     Store::Setup{.place = named ? Store::Place::Named : Store::Place::Own, .sole = true});
    const auto status = store_->status();
    if (status != Store::Status::Refused && status != Store::Status::InUse) return true;
    std::fprintf(stderr, "furbish: %s\n", store_->problem().c_str());
    return false;
}

bool FrontEnd::open() {
    offscreen_ = options_.scripted() && !hasDisplay();
    if (offscreen_) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // SDL_RENDER_DRIVER in the environment chooses the renderer itself.
    const bool software = offscreen_ || (!std::getenv("SDL_RENDER_DRIVER") && !hasGraphicsDevice());
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The settings are opened while SDL starts: a store refused or held by another game still
    // ends the run before any window opens.
    bool stored = false;
    sdl_ = std::make_unique<SdlLibrary>([&] { stored = openStore(); });
    if (!stored) {
        storeRefused_ = true;
        return false;
    }
    if (!sdl_->ok) {
        std::fprintf(stderr, "furbish: cannot open a window (%s)%s\n", SDL_GetError(),
                     hasDisplay() ? "" : "; no display found (--script and --screenshot runs need none)");
        return false;
    }
    window_.reset(openGameWindow(options_));
    if (!window_) {
        std::fprintf(stderr, "furbish: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    if (!software) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) {
        std::fprintf(stderr, "furbish: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }

    loader_ = std::make_unique<eng::sdl::SdlImageLoader>(renderer_.get());
    textures_ = std::make_unique<eng::TextureCache>(options_.dataDir, *loader_);
    fonts_ = std::make_unique<eng::sdl::FontBook>(options_.dataDir);
    measurer_ = std::make_unique<eng::sdl::SdlTextMeasurer>(*fonts_);
    sound_ = std::make_unique<eng::sdl::MixerSound>(options_.dataDir, eng::sdl::MixerSound::Opening::Later);
    // Scripted runs ask the same questions every time, so their answers can be scripted.
    const std::uint32_t seed = options_.scripted() ? 1u : std::random_device{}();
    panels_ = std::make_unique<PlatformPanels>(
        platform_, PanelSettings{.adLoadDelay = options_.adLoadDelay, .parentalGate = options_.parentalGate, .gateSeed = seed});
    panels_->cover().covered = [this] { syncLifecycle(); };
    panels_->cover().uncovered = [this] {
        if (assists_ && panelsAdvancing_) assists_->panelClosedByItself();
        syncLifecycle();
    };
    engine_ = std::make_unique<eng::Engine>(FurbishApp::engineDefinition(
        {textures_.get(), measurer_.get(), sound_.get(), store_.get(), &panels_->gate(), &panels_->ads()}));
    scope_ = std::make_unique<eng::EngineScope>(*engine_);
    engine_->connectVideoSource(&panels_->video());
    app_ = std::make_unique<FurbishApp>();
    drawer_ = std::make_unique<eng::sdl::SceneDrawer>(renderer_.get(), *fonts_);
    drawer_->setIncremental(true);
    painter_ = std::make_unique<window::PanelPainter>(renderer_.get(), *fonts_);
    player_ = std::make_unique<ScriptPlayer>(*panels_, *engine_, *store_, log_, [this](bool away) {
        away_ = away;
        syncLifecycle();
    });
    player_->add(timeline_, 0);
    player_->routeTouches([this](ScriptPlayer::Touch phase, eng::Vec2 at) {
        if (phase == ScriptPlayer::Touch::Down) touchDown(at);
        else if (phase == ScriptPlayer::Touch::Move) touchMove(at);
        else touchUp(at);
    });
    if (options_.assists) makeAssists();
    return true;
}

int FrontEnd::run() {
    const auto& names = sceneNames();
    if (!options_.start.empty() && std::find(names.begin(), names.end(), options_.start) == names.end()) {
        std::string known;
        for (const auto& n : names) known += " " + n;
        std::fprintf(stderr, "furbish: unknown scene \"%s\"; one of:%s\n", options_.start.c_str(), known.c_str());
        return 2;
    }
    if (!open()) return storeRefused_ ? 2 : 1;
    if (options_.start.empty()) app_->launched(*engine_);
    else app_->launched(*engine_, [this] { return createSceneNamed(options_.start); });
    shootDue();
    Uint64 last = SDL_GetPerformanceCounter();
    while (!done_ && !engine_->ended()) {
        const Uint64 loopStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (offscreen_) {
            stepFrame();
            continue;
        }
        catchUp(last);
        const Uint64 drawStart = stats_ ? SDL_GetPerformanceCounter() : 0;
        if (!minimized_) showFrame();
        if (stats_) record(loopStart, drawStart);
        // The first frame is up: the sound device opens meanwhile, for the first sound.
        sound_->openAside();
        pace(loopStart);
    }
    if (stats_ && !stats_->write(*textures_)) std::fprintf(stderr, "furbish: cannot write the frame figures\n");
    if (engine_->ended()) return engine_->exitStatus();
    return status_;
}

// A shown frame for the figures: its logic steps (with the input before them) and its drawing.
void FrontEnd::record(Uint64 loopStart, Uint64 drawStart) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 end = SDL_GetPerformanceCounter();
    static const std::string kNone = "-";
    const eng::Scene* scene = engine_->runningScene();
    const bool over = panels_->up() || !store_->saving() || assistsShown_;
    stats_->frame(scene ? scene->name() : kNone, static_cast<double>(drawStart - loopStart) / frequency,
                  static_cast<double>(end - drawStart) / frequency, {drawer_->drawnPixels(), over});
}

void FrontEnd::catchUp(Uint64& last) {
    const Uint64 now = SDL_GetPerformanceCounter();
    clock_.addRealTime(static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency()), kLongestGap);
    last = now;
    for (int i = 0; clock_.frameDue() && i < kMostStepsPerLoop && !done_ && !engine_->ended(); ++i) {
        stepFrame();
        clock_.takeFrame();
    }
    clock_.dropBacklog();
}

// Without vsync the loop would spin: sleep away what is left of the frame.
void FrontEnd::pace(Uint64 loopStart) const {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - loopStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double left = clock_.frameSeconds() - spent;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

void FrontEnd::makeAssists() {
    AssistSettings settings{.gatePatience = ParentalGate::kPatience, .keepAspect = options_.keepAspect};
    // Scripted runs keep no record: each begins as a first-time player.
    if (!options_.scripted()) settings.stageRecordPath = assist::StageRecord::besideSettings(store_->path());
    if (options_.photos) settings.photoFolder = options_.photoFolder.empty() ? defaultPhotoFolder() : options_.photoFolder;
    assists_ = std::make_unique<WindowAssists>(renderer_.get(), *fonts_, settings);
}

// The game with the panels and the note over it, in one frame of the scene drawer; while an
// assist draws over the game, all of it is painted with the renderer over the drawn frame.
// Returns the window areas that changed (see SceneDrawer::draw).
const std::vector<eng::sdl::PixelBox>& FrontEnd::drawFrame(bool onlyChanges) {
    if (options_.keepAspect) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        SDL_RenderSetViewport(renderer_.get(), nullptr);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        const SDL_Rect area = Letterbox{static_cast<float>(w), static_cast<float>(h)}.area();
        SDL_RenderSetViewport(renderer_.get(), &area);
    }
    const bool assists = assistsDrawOver();
    over_.clear();
    if (!assists) {
        painter_->paintInto(&over_);
        paintOverGame(false);
        painter_->paintInto(nullptr);
    }
    const auto& changed = drawer_->draw(*engine_, onlyChanges, &over_);
    if (assists) {
        assists_->drawOverGame(*engine_);
        paintOverGame(true);
    }
    if (options_.keepAspect) SDL_RenderSetViewport(renderer_.get(), nullptr);
    shownWhole_ = true;
    return changed;
}

// The panels, the assists over them and the note, with the renderer's assists or without.
void FrontEnd::paintOverGame(bool assistsWithRenderer) {
    panels_->draw(*painter_);
    if (assists_ && assistsWithRenderer) assists_->drawOverPanels(*painter_);
    else if (assists_) assists_->paintOverPanels(*painter_);
    if (!store_->saving()) drawNotSavingNote();
}

// Draws and presents a frame. On the software renderer, while no assist is drawn over the game
// (now or in the last frame) and the game fills the window, only what changed, panels and
// notes included, is copied to the window and sent to the display: an idle menu, or a panel
// standing still, costs next to nothing.
void FrontEnd::showFrame() {
    const bool assists = assistsDrawOver();
    const bool onlyChanges = drawer_->software() && !assists && !assistsShown_ && !shownWhole_ && !options_.keepAspect;
    assistsShown_ = assists;
    if (!onlyChanges) {
        drawFrame();
        shownWhole_ = false;
        SDL_RenderPresent(renderer_.get());
        return;
    }
    const auto& changed = drawFrame(true);
    shownWhole_ = false;
    SDL_RenderFlush(renderer_.get());
    std::array<SDL_Rect, 16> rects{};
    int n = 0;
    for (const auto& a : changed) {
        if (n == static_cast<int>(rects.size())) break;
        rects[static_cast<size_t>(n++)] = {a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    }
    if (n > 0) SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), n);
}

// For a grown-up: small, in a corner, over whatever the game shows.
void FrontEnd::drawNotSavingNote() {
    painter_->begin();
    painter_->fill({4, 4, 188, 18}, eng::kBlack, 110);
    painter_->text("Progress is not being saved", {98, 13}, 11, eng::kWhite);
}

void FrontEnd::stepFrame() {
    applyDue();
    if (done_ || engine_->ended()) return;
    if (through()) {
        done_ = true;
        return;
    }
    panelsAdvancing_ = true;
    panels_->advance(clock_.frameSeconds());
    panelsAdvancing_ = false;
    engine_->tick(clock_.frameSeconds());
    if (assists_) assists_->advance(*engine_, clock_.frameSeconds(), panels_->up() || away_, panels_->gate().isUp());
    clock_.count();
    shootDue();
}

bool FrontEnd::through() const {
    return options_.scripted() && player_->through(clock_.frame()) && nextShot_ == shots_.size();
}

void FrontEnd::applyDue() {
    const auto applied = player_->applyDue(clock_.frame());
    if (applied) return;
    std::fprintf(stderr, "furbish: %s\n", applied.error().message.c_str());
    done_ = true;
    status_ = 2;
}

void FrontEnd::shootDue() {
    while (nextShot_ < shots_.size() && clock_.framesFor(shots_[nextShot_].seconds) <= clock_.frame()) {
        if (!saveScreenshot(shots_[nextShot_].file)) status_ = 1;
        ++nextShot_;
    }
}

bool FrontEnd::saveScreenshot(const std::string& file) {
    drawFrame();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    const bool read =
        shot && SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0;
    const auto saved = read ? savePng(shot, file) : app::Expected<void>(app::Error{SDL_GetError()});
    if (!saved)
        std::fprintf(stderr, "furbish: cannot save screenshot %s: %s\n", file.c_str(), saved.error().message.c_str());
    if (shot) SDL_FreeSurface(shot);
    return static_cast<bool>(saved);
}

void FrontEnd::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: engine_->end(0); break;  // as the exit dialog's yes
    case SDL_WINDOWEVENT: handleWindow(e.window); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handleTouch(e); break;
    case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool back = k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
        panels_->keyUp(*engine_, back ? eng::kKeyBack : eng::kKeyOther);
        break;
    }
    default: break;
    }
}

void FrontEnd::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; toBackground(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: toBackground(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: shownWhole_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: minimized_ = false; toForeground(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: toForeground(); break;
    default: break;
    }
}

// A scripted run follows its own background and foreground commands, not the desktop's focus.
// With the assists the game stays paused, under its cover, until the player touches it again.
void FrontEnd::toBackground() {
    if (options_.scripted()) return;
    away_ = true;
    if (assists_) assists_->pause();
    syncLifecycle();
}

void FrontEnd::toForeground() {
    if (minimized_ || (assists_ && assists_->paused())) return;
    away_ = false;
    syncLifecycle();
}

// The game is in the foreground only while the window is there and no panel covers it.
void FrontEnd::syncLifecycle() {
    const bool background = away_ || panels_->up();
    if (background == background_) return;
    background_ = background;
    if (background) app_->enteredBackground();
    else app_->enteredForeground();
}

void FrontEnd::handleTouch(const SDL_Event& e) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const eng::sdl::ExactFit window{static_cast<float>(w), static_cast<float>(h), engine_->designSize()};
    eng::sdl::OneTouch::Touch t{};
    if (!touch_.read(e, window, t)) return;
    // With the shape kept, the point on the window is read again into the letterboxed game.
    if (options_.keepAspect) t.at = Letterbox{window.width, window.height}.toDesign(window.toWindow(t.at));
    using Phase = eng::sdl::OneTouch::Phase;
    switch (t.phase) {
    case Phase::Down: touchDown(t.at); break;
    case Phase::Move: touchMove(t.at); break;
    case Phase::Up: touchUp(t.at); break;
    }
}

// Every touch passes the assists first: a touch that resumes the paused game, or one just
// after a panel closed by itself, goes no further.
void FrontEnd::touchDown(eng::Vec2 p) {
    const bool paused = assists_ && assists_->paused();
    if (assists_ && !assists_->letThrough(WindowAssists::Phase::Down)) {
        if (paused && !minimized_) {
            away_ = false;
            syncLifecycle();
        }
        return;
    }
    panels_->touchDown(*engine_, p);
}

void FrontEnd::touchMove(eng::Vec2 p) {
    if (assists_ && !assists_->letThrough(WindowAssists::Phase::Move)) return;
    panels_->touchMove(*engine_, p);
}

void FrontEnd::touchUp(eng::Vec2 p) {
    if (assists_ && !assists_->letThrough(WindowAssists::Phase::Up)) return;
    panels_->touchUp(*engine_, p);
}

}  // namespace

SDL_Window* openGameWindow(const Options& options) {
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int w = options.width, h = options.height;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        // Opened at the screen's size: without a window manager to grow it, a fullscreen
        // window keeps the size it was made with while SDL reports the screen's.
        if (SDL_DisplayMode desktop{}; SDL_GetDesktopDisplayMode(0, &desktop) == 0) w = desktop.w, h = desktop.h;
    }
    return SDL_CreateWindow("Furbish", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
}

int runGame(const Options& options, const std::vector<sim::Command>& script) {
    FrontEnd front(options, script);
    return front.run();
}

}  // namespace window
