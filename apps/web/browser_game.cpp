#include "browser_game.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "app/application.h"
#include "app/scene_directory.h"
#include "bridge/private_message.h"
#include "engine/backends/headless/event_log.h"
#include "engine/backends/sdl/exact_fit.h"
#include "engine/backends/sdl/one_touch.h"
#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_handles.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/backends/sdl/sdl_sound.h"
#include "engine/backends/web/animation_loop.h"
#include "engine/backends/web/browser_page.h"
#include "engine/backends/web/saved_folder.h"
#include "engine/backends/web/saving_vfs.h"
#include "engine/backends/web/storage_notes.h"
#include "engine/backends/web/store_keeping.h"
#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/input.h"
#include "engine/settings.h"
#include "engine/texture_cache.h"
#include "frame_stats.h"
#include "panel_painter.h"
#include "platform_panels.h"
#include "script_player.h"
#include "script_timeline.h"

namespace web {

namespace {

// As the window: longer stalls (a tab brought back, a busy device) are dropped rather than
// caught up, and one animation frame runs at most a few steps.
constexpr double kLongestGap = 0.25;
constexpr int kMostStepsPerFrame = 8;

// What the page sees of the game, refreshed after every animation frame.
EM_JS(void, furbish_publish, (long frame, const char* scene, int held, int through, int refusing, int pendingReports,
                              int drawn, int musicPaused, int saving, int savesBehind, int trouble, const char* problem),
      {
          const s = Module.furbishState || (Module.furbishState = {firstFrameMs: -1});
          s.musicPaused = !!musicPaused;
          s.saving = !!saving;
          s.savesBehind = savesBehind;
          s.trouble = ["", "full", "cleared", "no answer", "unavailable", "unread"][trouble] || "";
          s.problem = UTF8ToString(problem);
          s.frame = frame;
          s.scene = UTF8ToString(scene);
          s.held = !!held;
          s.through = !!through;
          s.refusing = !!refusing;
          s.pendingReports = pendingReports;
          if (drawn && s.firstFrameMs < 0) s.firstFrameMs = performance.now();
          if (Module.onFurbishState) Module.onFurbishState(s);
      });

EM_JS(void, furbish_failed, (const char* why), {
    const s = Module.furbishState || (Module.furbishState = {firstFrameMs: -1});
    s.error = UTF8ToString(why);
    console.error("furbish: " + s.error);
});

// A store report ("set" line) waits until the save holding its commit is done.
struct Report {
    long save;
    std::string line;
};

class BrowserGame {
public:
    explicit BrowserGame(PageOptions options) : options_(std::move(options)) {
        for (double s : options_.holds) holds_.push_back(clock_.framesFor(s));
        std::sort(holds_.begin(), holds_.end());
    }

    void begin() {
        folder_ = std::make_unique<eng::web::SavedFolder>(options_.savedFolder, [this](bool) { start(); });
        folder_->onRefusing = [this](bool) { showNote(); };
        folder_->onSaved = [this] {
            releaseReports();
            keepIfProgress();
        };
    }

    bool play(const std::vector<sim::Command>& script, int speed) {
        if (!player_) return false;
        player_->add(window::layOut(script, clock_), clock_.frame());
        speed_ = std::max(1, speed);
        scripted_ = true;
        return true;
    }

    void releaseHold() { held_ = false; }

    bool writeStats() const { return stats_ && stats_->write(*textures_); }

private:
    void start() {
        if (!open()) return;
        const auto& names = sceneNames();
        const bool known = options_.start.empty() || std::find(names.begin(), names.end(), options_.start) != names.end();
        if (!known) {
            fail("unknown scene \"" + options_.start + "\"");
            return;
        }
        if (options_.start.empty()) app_->launched(*engine_);
        else app_->launched(*engine_, [this] { return createSceneNamed(options_.start); });
        if (!options_.script.empty()) play(options_.script, options_.speed);
        eng::web::listenToPage({[this](bool shown) { pageShown(shown); }, [this] { backKey(); }});
        away_ = !eng::web::pageShown();
        syncLifecycle();
        publish(false);
        eng::web::startAnimationLoop([this](double elapsed) { animationFrame(elapsed); });
    }

    bool open() {
        if (!eng::web::installSavingVfs(*folder_)) return fail("cannot set up saving");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("cannot start SDL: ") + SDL_GetError());
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The page sizes the canvas; a resizable window follows it (the exact fit of the view).
        window_.reset(SDL_CreateWindow("Furbish", 0, 0, eng::kDesignSize.w, eng::kDesignSize.h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) return fail(std::string("cannot open the canvas: ") + SDL_GetError());
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer_) return fail(std::string("cannot draw on the canvas: ") + SDL_GetError());

        loader_ = std::make_unique<eng::sdl::SdlImageLoader>(renderer_.get());
        textures_ = std::make_unique<eng::TextureCache>(options_.dataDir, *loader_);
        fonts_ = std::make_unique<eng::sdl::FontBook>(options_.dataDir);
        measurer_ = std::make_unique<eng::sdl::SdlTextMeasurer>(*fonts_);
        sound_ = std::make_unique<eng::sdl::MixerSound>(options_.dataDir);
        store_ = std::make_unique<eng::SettingsStore>(options_.savedFolder + "/settings.db");
        damagedKept_ = !store_->movedAside().empty();
        keepIfProgress();  // values read from disk are progress already
        store_->onWrite = [this](const std::string& key, std::int64_t value, bool isBool) { report(key, value, isBool); };
        // A write held in memory is told at once as held (the runner's "held" line).
        store_->onHeld = [this](const std::string& key, std::int64_t value, bool isBool) {
            log_.setTime(clock_.time());
            auto j = log_.begin("held").key("key").str(key).key("value");
            if (isBool) j.boolean(value != 0);
            else j.integer(value);
            log_.emit();
            std::fflush(stdout);
        };
        // Scripted runs ask the same questions every time, so their answers can be scripted.
        const std::uint32_t seed = options_.script.empty() ? static_cast<std::uint32_t>(eng::web::pageNowMs()) : 1u;
        panels_ = std::make_unique<window::PlatformPanels>(
            platform_, window::PanelSettings{.adLoadDelay = 1.0, .parentalGate = options_.parentalGate, .gateSeed = seed});
        panels_->cover().covered = [this] { syncLifecycle(); };
        panels_->cover().uncovered = [this] { syncLifecycle(); };
        engine_ = std::make_unique<eng::Engine>(FurbishApp::engineDefinition(
            {textures_.get(), measurer_.get(), sound_.get(), store_.get(), &panels_->gate(), &panels_->ads()}));
        scope_ = std::make_unique<eng::EngineScope>(*engine_);
        engine_->connectVideoSource(&panels_->video());
        engine_->setObserver(&observer_);
        // The page's event lines tell the game's commands, as the headless runner's do.
        setCommandObserver([this](std::string_view text) {
            log_.setTime(clock_.time());
            log_.begin("command").key("text").str(text);
            log_.emit();
            std::fflush(stdout);
        });
        app_ = std::make_unique<FurbishApp>();
        drawer_ = std::make_unique<eng::sdl::SceneDrawer>(renderer_.get(), *fonts_);
        painter_ = std::make_unique<window::PanelPainter>(renderer_.get(), *fonts_);
        player_ = std::make_unique<window::ScriptPlayer>(*panels_, *engine_, *store_, log_, [this](bool away) {
            scriptAway_ = away;
            syncLifecycle();
        });
        return true;
    }

    bool fail(const std::string& why) {
        furbish_failed(why.c_str());
        return false;
    }

    void animationFrame(double elapsed) {
        const double t0 = eng::web::pageNowMs();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        folder_->retryDue(t0 / 1000.0);
        showNote();
        if (scripted_) {
            for (int i = 0; i < speed_ && !held_ && !engine_->ended(); ++i) step();
        } else {
            clock_.addRealTime(elapsed, kLongestGap);
            for (int i = 0; clock_.frameDue() && i < kMostStepsPerFrame && !engine_->ended(); ++i) {
                step();
                clock_.takeFrame();
            }
            clock_.dropBacklog();
        }
        const double t1 = eng::web::pageNowMs();
        drawer_->draw(*engine_);
        panels_->draw(*painter_);
        SDL_RenderPresent(renderer_.get());
        if (stats_) {
            static const std::string kNone = "-";
            const eng::Scene* scene = engine_->runningScene();
            stats_->frame(scene ? scene->name() : kNone, (t1 - t0) / 1000.0, (eng::web::pageNowMs() - t1) / 1000.0);
        }
        publish(true);
        if (engine_->ended()) eng::web::stopAnimationLoop();
    }

    void step() {
        if (const auto applied = player_->applyDue(clock_.frame()); !applied) {
            const std::string& error = applied.error().message;
            std::fprintf(stderr, "furbish: %s\n", error.c_str());
            fail(error);
        }
        if (engine_->ended()) return;
        panels_->advance(clock_.frameSeconds());
        engine_->tick(clock_.frameSeconds());
        clock_.count();
        while (!holds_.empty() && holds_.front() <= clock_.frame()) {
            holds_.pop_front();
            held_ = true;
        }
    }

    void publish(bool drawn) {
        const eng::Scene* scene = engine_ ? engine_->runningScene() : nullptr;
        furbish_publish(clock_.frame(), scene ? scene->name().c_str() : "", held_ ? 1 : 0,
                        player_ && scripted_ && player_->through(clock_.frame()) ? 1 : 0, folder_->refusing() ? 1 : 0,
                        static_cast<int>(reports_.size()), drawn ? 1 : 0, Mix_PausedMusic(),
                        !folder_->refusing() && store_ && store_->saving() ? 1 : 0,
                        static_cast<int>(folder_->requested() - folder_->saved()), static_cast<int>(folder_->trouble()),
                        store_ ? store_->problem().c_str() : "");
    }

    void handle(const SDL_Event& e) {
        if (e.type == SDL_KEYUP) {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool back = k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
            panels_->keyUp(*engine_, back ? eng::kKeyBack : eng::kKeyOther);
            return;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.get(), &w, &h);
        eng::sdl::OneTouch::Touch t{};
        if (!touch_.read(e, eng::sdl::ExactFit{static_cast<float>(w), static_cast<float>(h), engine_->designSize()}, t)) return;
        using Phase = eng::sdl::OneTouch::Phase;
        switch (t.phase) {
        case Phase::Down: panels_->touchDown(*engine_, t.at); break;
        case Phase::Move: panels_->touchMove(*engine_, t.at); break;
        case Phase::Up: panels_->touchUp(*engine_, t.at); break;
        }
    }

    void backKey() {
        if (engine_) panels_->keyUp(*engine_, eng::kKeyBack);
    }

    // No animation frames come while the tab is hidden: the page hears of it from here.
    void pageShown(bool shown) {
        away_ = !shown;
        syncLifecycle();
        publish(false);
    }

    // The game is in the foreground only while the tab is shown, no panel covers it and the
    // script has not sent it away. Away, the music holds; back, the wall clock starts afresh.
    void syncLifecycle() {
        const bool background = away_ || scriptAway_ || panels_->up();
        sound_->setPaused(away_ || scriptAway_);
        if (background == background_) return;
        background_ = background;
        if (background) {
            app_->enteredBackground();
        } else {
            clock_.dropBacklog();
            app_->enteredForeground();
        }
    }

    void report(const std::string& key, std::int64_t value, bool isBool) {
        std::string line;
        reportLog_.captureInto(&line);
        reportLog_.setTime(clock_.time());
        auto j = reportLog_.begin("set").key("key").str(key).key("value");
        if (isBool) j.boolean(value != 0);
        else j.integer(value);
        reportLog_.emit();
        // Told once committed: the save its sync asked for is the last one requested.
        reports_.push_back({folder_->requested(), std::move(line)});
        releaseReports();
    }

    void releaseReports() {
        while (!reports_.empty() && reports_.front().save <= folder_->saved()) {
            std::fputs(reports_.front().line.c_str(), stdout);
            reports_.pop_front();
        }
        std::fflush(stdout);
        showNote();
    }

    // Once the store on disk holds progress (read at start, or a save with values landed), the
    // browser is asked not to clear it.
    void keepIfProgress() {
        if (askedToKeep_ || !store_ || store_->entries().empty()) return;
        askedToKeep_ = true;
        eng::web::askToKeepStore();
    }

    void showNote() {
        const std::string note = eng::web::storageNote(
            {.folder = folder_->trouble(), .storeHeld = store_ && !store_->saving(), .damagedKept = damagedKept_});
        if (note == note_) return;
        note_ = note;
        eng::web::showGrownUpNote(!note.empty(), note);
    }

    PageOptions options_;
    std::deque<long> holds_;
    int speed_ = 1;
    bool scripted_ = false;
    bool held_ = false;
    bool away_ = false;
    bool scriptAway_ = false;
    bool background_ = false;
    bool damagedKept_ = false;
    bool askedToKeep_ = false;
    std::string note_;
    eng::FrameClock clock_{FurbishApp::kFramesPerSecond};
    eng::sdl::OneTouch touch_;
    eng::headless::EventLog log_{stdout};
    eng::headless::RecordingObserver observer_{log_};
    eng::headless::EventLog reportLog_{nullptr};
    std::deque<Report> reports_;

    std::unique_ptr<eng::web::SavedFolder> folder_;
    eng::sdl::WindowHandle window_;
    eng::sdl::RendererHandle renderer_;
    std::unique_ptr<eng::sdl::SdlImageLoader> loader_;
    std::unique_ptr<eng::TextureCache> textures_;
    std::unique_ptr<eng::sdl::FontBook> fonts_;
    std::unique_ptr<eng::sdl::SdlTextMeasurer> measurer_;
    std::unique_ptr<eng::sdl::MixerSound> sound_;
    std::unique_ptr<eng::SettingsStore> store_;
    eng::web::BrowserPlatform platform_;
    std::unique_ptr<window::PlatformPanels> panels_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::EngineScope> scope_;
    std::unique_ptr<FurbishApp> app_;
    std::unique_ptr<eng::sdl::SceneDrawer> drawer_;
    std::unique_ptr<window::PanelPainter> painter_;
    std::unique_ptr<window::ScriptPlayer> player_;
    std::unique_ptr<window::FrameStats> stats_ = window::FrameStats::fromEnvironment();
};

// The page holds one game for its whole life.
BrowserGame* game = nullptr;

}  // namespace

void startGame(PageOptions options) {
    if (game) return;
    game = new BrowserGame(std::move(options));
    game->begin();
}

bool playScript(const std::string& text, int speed, std::string& error) {
    auto commands = sim::parseScript(text);
    if (!commands) {
        error = commands.error().message();
        return false;
    }
    if (!game || !game->play(*commands, speed)) {
        error = "the game has not started yet";
        return false;
    }
    return true;
}

void releaseHold() {
    if (game) game->releaseHold();
}

bool writeFrameStats() { return game && game->writeStats(); }

}  // namespace web
