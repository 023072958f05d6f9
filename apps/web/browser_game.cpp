#include "browser_game.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string_view>

#include "app/application.h"
#include "app/scene_catalogue.h"
#include "bridge/private_message.h"
#include "engine/backends/headless/event_log.h"
#include "engine/backends/sdl/sdl_handles.h"
#include "engine/backends/web/animation_loop.h"
#include "engine/backends/web/browser_page.h"
#include "engine/backends/web/saved_folder.h"
#include "engine/backends/web/saving_vfs.h"
#include "engine/backends/web/storage_notes.h"
#include "engine/backends/web/store_keeping.h"
#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/settings.h"
#include "browser_files.h"
#include "browser_shelf.h"
#include "game_host.h"
#include "parental_gate.h"
#include "stage_record.h"

namespace web {

namespace {

// Beside the evenly scaled game on a screen of another shape: a soft, dark backdrop.
constexpr SDL_Color kBarColour{38, 44, 56, 255};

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

// The grown-ups' corner as the page sees it: whether it is up, its photos, what it says.
EM_JS(void, furbish_publish_corner, (int up, const char* photos, const char* message, const char* refused, const char* note, int mark), {
    const s = Module.furbishState || (Module.furbishState = {firstFrameMs: -1});
    const list = UTF8ToString(photos);
    s.corner = {up: !!up, photos: list ? list.split("\n") : [], message: UTF8ToString(message), refused: UTF8ToString(refused),
                note: UTF8ToString(note), mark: !!mark};
});

// The parental gate's question while it is up (what its picture shows anyone who looks).
EM_JS(void, furbish_publish_gate, (int up, int a, int b, int right), {
    const s = Module.furbishState || (Module.furbishState = {firstFrameMs: -1});
    s.gate = {up: !!up, a: a, b: b, right: right};
});

// A failure can come before the first publish, so the state object is made here if it is missing,
// with -1 meaning that no frame has been drawn yet.
EM_JS(void, furbish_failed, (const char* why), {
    const s = Module.furbishState || (Module.furbishState = {firstFrameMs: -1});
    s.error = UTF8ToString(why);
    console.error("furbish: " + s.error);
});

// A store report ("set" line) waits until the save holding its commit is done.
struct Report {
    // Number of the folder save to wait for, compared with the folder's saved() count.
    long save;
    std::string line;
};

// The page's own: its saved folder in IndexedDB, the animation frames, the page's events and
// calls, its grown-up note, and the store's reports told once saved; the game runs on the host.
class BrowserGame {
public:
    explicit BrowserGame(PageOptions options) : options_(std::move(options)) {
        const eng::FrameClock clock(FurbishApp::kFramesPerSecond);
        for (double s : options_.holds) holds_.push_back(clock.framesFor(s));
        std::sort(holds_.begin(), holds_.end());
    }

    // The saved folder and the album are read first; the game starts once both are, and the
    // canvas, whose context is made while IndexedDB reads them.
    void begin() {
        shelf_ = std::make_unique<BrowserShelf>([this] { partReady(); });
        folder_ = std::make_unique<eng::web::SavedFolder>(options_.savedFolder, [this](bool) { partReady(); });
        folder_->onRefusing = [this](bool) { showNote(); };
        folder_->onSaved = [this] {
            releaseReports();
            keepIfProgress();
        };
        if (openCanvas()) partReady();
    }

    bool play(const std::vector<sim::Command>& script, int speed) {
        if (!host_) return false;
        host_->play(script);
        speed_ = std::max(1, speed);
        scripted_ = true;
        return true;
    }

    void releaseHold() { held_ = false; }

    bool writeStats() const { return host_ && host_->writeStats(); }

private:
    void partReady() {
        if (++partsReady_ == 3) start();
    }

    void start() {
        if (!open()) return;
        const auto& names = catalogue::names();
        const bool known = options_.start.empty() || std::find(names.begin(), names.end(), options_.start) != names.end();
        if (!known) {
            fail("unknown scene \"" + options_.start + "\"");
            return;
        }
        host_->launch(options_.start);
        if (!options_.script.empty()) play(options_.script, options_.speed);
        eng::web::listenToPage({[this](bool shown) { pageShown(shown); }, [this] { host_->backKey(); }});
        if (!eng::web::pageShown()) host_->toBackground();
        publish(false);
        eng::web::startAnimationLoop([this](double elapsed) { animationFrame(elapsed); });
    }

    bool openCanvas() {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("cannot start SDL: ") + SDL_GetError());
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // The page sizes the canvas; a resizable window follows it (the game scaled evenly in it).
        // SDL's software renderer puts its frames on the canvas pixel for pixel, so its canvas
        // keeps the page's own pixels (the browser scales it to the screen's): at the screen's
        // density its frame would fill only a corner of the canvas.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool software = driver && std::string_view(driver) == "software";
        window_.reset(SDL_CreateWindow("Furbish", 0, 0, eng::kDesignSize.w, eng::kDesignSize.h,
                                       SDL_WINDOW_RESIZABLE | (software ? 0 : SDL_WINDOW_ALLOW_HIGHDPI)));
        if (!window_) return fail(std::string("cannot open the canvas: ") + SDL_GetError());
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer_) return fail(std::string("cannot draw on the canvas: ") + SDL_GetError());
        return true;
    }

    // The store is made here and opened once the first frame is up (or at once, should
    // anything read or write a value before that): the splash reads none.
    bool open() {
        if (!eng::web::installSavingVfs(*folder_)) return fail("cannot set up saving");
        store_ = std::make_unique<eng::SettingsStore>(storePath(), eng::SettingsStore::Setup{.deferred = true});
        store_->onWrite = [this](const std::string& key, std::int64_t value, bool isBool) { report(key, value, isBool); };
        // A write held in memory is told at once as held (the runner's "held" line).
        store_->onHeld = [this](const std::string& key, std::int64_t value, bool isBool) {
            auto& log = host_->log();
            log.setTime(host_->clock().time());
            auto j = log.begin("held").key("key").str(key).key("value");
            if (isBool) j.boolean(value != 0);
            else j.integer(value);
            log.emit();
            std::fflush(stdout);
        };
        host_ = std::make_unique<host::GameHost>(setup());
        observer_ = std::make_unique<eng::headless::RecordingObserver>(host_->log());
        host_->engine().setObserver(observer_.get());
        host_->onStepped([this] { holdDue(); });
        host_->onScriptFailed([this](const std::string& error) { fail(error); });
        // The page's event lines tell the game's commands, as the headless runner's do.
        setCommandObserver([this](std::string_view text) {
            auto& log = host_->log();
            log.setTime(host_->clock().time());
            log.begin("command").key("text").str(text);
            log.emit();
            std::fflush(stdout);
        });
        return true;
    }

    void openStore() {
        store_->open();
        keepIfProgress();  // values read from disk are progress already
        showNote();
    }

    // What the page hands the host: its canvas, its store, its links; its own note.
    host::HostSetup setup() {
        // Scripted runs ask the same questions every time, so their answers can be scripted.
        const std::uint32_t seed = options_.script.empty() ? static_cast<std::uint32_t>(eng::web::pageNowMs()) : 1u;
        host::AssistSettings assists{.stageRecordPath = assist::StageRecord::besideSettings(storePath()),
                                     .gatePatience = host::ParentalGate::kPatience};
        // The record is a file of the saved folder: written, it is saved with the folder.
        assists.recordWritten = [this] { folder_->requestSave(); };
        assists.photoShelf = shelf_.get();
        return {.window = window_.get(),
                .renderer = renderer_.get(),
                .dataDir = options_.dataDir,
                .store = store_.get(),
                .links = &platform_,
                // The sound device opens after the first frame (or at the first sound), not before it.
                .soundOpening = eng::sdl::MixerSound::Opening::Later,
                .panels = {.adLoadDelay = 1.0, .parentalGate = options_.parentalGate, .gateSeed = seed},
                .assists = assists,
                .fit = host::Fit::Kept,
                .paintsNote = false,
                .holdsSoundAway = true,
                .asksLandscape = true,
                .grownups = &files_,
                .tellsPhotos = true,
                .tellsHand = true,
                .barColour = kBarColour};
    }

    std::string storePath() const { return options_.savedFolder + "/settings.db"; }

    // The constant false lets open() report a problem and leave in one statement.
    bool fail(const std::string& why) {
        furbish_failed(why.c_str());
        return false;
    }

    void animationFrame(double elapsed) {
        // The first frame is on the screen: the store opens before the next steps.
        if (framesShown_ == 1) openStore();
        const double t0 = eng::web::pageNowMs();
        SDL_Event e;
        while (SDL_PollEvent(&e)) host_->handle(e);
        folder_->retryDue(t0 / 1000.0);
        showNote();
        if (scripted_) {
            for (int i = 0; i < speed_ && !held_ && !host_->engine().ended(); ++i) host_->step();
        } else {
            host_->catchUp(elapsed);
        }
        const double t1 = eng::web::pageNowMs();
        host_->showFrame();
        host_->recordFrame((t1 - t0) / 1000.0, (eng::web::pageNowMs() - t1) / 1000.0);
        publish(true);
        // The frames before are on the screen and the store is open: the sound device opens
        // now (the page has no threads, so it opens here, in this frame's time).
        if (++framesShown_ == 3) host_->sound().openAside();
        if (host_->engine().ended()) eng::web::stopAnimationLoop();
    }

    void holdDue() {
        while (!holds_.empty() && holds_.front() <= host_->clock().frame()) {
            holds_.pop_front();
            held_ = true;
        }
    }

    void publish(bool drawn) {
        const eng::Scene* scene = host_ ? host_->engine().runningScene() : nullptr;
        const long frame = host_ ? host_->clock().frame() : 0;
        furbish_publish(frame, scene ? scene->name().c_str() : "", held_ ? 1 : 0,
                        host_ && scripted_ && host_->player().through(frame) ? 1 : 0, folder_->refusing() ? 1 : 0,
                        static_cast<int>(reports_.size()), drawn ? 1 : 0, Mix_PausedMusic(),
                        !folder_->refusing() && store_ && store_->saving() ? 1 : 0,
                        static_cast<int>(folder_->requested() - folder_->saved()), static_cast<int>(folder_->trouble()),
                        store_ ? store_->problem().c_str() : "");
        if (host_) {
            const auto& gate = host_->panels().gate();
            furbish_publish_gate(gate.isUp() ? 1 : 0, gate.question().a, gate.question().b, gate.question().right);
        }
        if (host::GrownupsCorner* corner = host_ ? host_->corner() : nullptr) {
            std::string photos;
            for (const auto& name : shelf_->names()) photos += (photos.empty() ? "" : "\n") + name;
            furbish_publish_corner(corner->isUp() ? 1 : 0, photos.c_str(), corner->message().c_str(), shelf_->refused().c_str(),
                                   files_.storageNote().c_str(), host_->markShown() ? 1 : 0);
        }
    }

    // No animation frames come while the tab is hidden: the page hears of it from here.
    void pageShown(bool shown) {
        if (shown) host_->toForeground();
        else host_->toBackground();
        publish(false);
    }

    void report(const std::string& key, std::int64_t value, bool isBool) {
        std::string line;
        reportLog_.captureInto(&line);
        reportLog_.setTime(host_->clock().time());
        auto j = reportLog_.begin("set").key("key").str(key).key("value");
        if (isBool) j.boolean(value != 0);
        else j.integer(value);
        reportLog_.emit();
        // Told once committed: the save its sync asked for is the last one requested.
        reports_.push_back({folder_->requested(), std::move(line)});
        releaseReports();
    }

    void releaseReports() {
        // Stopping at the first report still waiting keeps the lines in the order of the writes.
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

    // A damaged store may be found at the start or at a later opening (a read that answered
    // late): either way the grown-up is told.
    void showNote() {
        const bool damagedKept = store_ && !store_->movedAside().empty();
        const std::string note = eng::web::storageNote(
            {.folder = folder_->trouble(), .storeHeld = store_ && !store_->saving(), .damagedKept = damagedKept});
        if (note == note_) return;
        note_ = note;
        eng::web::showGrownUpNote(!note.empty(), note);
    }

    PageOptions options_;
    std::deque<long> holds_;
    int speed_ = 1;
    long framesShown_ = 0;
    bool scripted_ = false;
    bool held_ = false;
    bool askedToKeep_ = false;
    std::string note_;
    // Has no stream of its own; report() points it at a string before each line.
    eng::headless::EventLog reportLog_{nullptr};
    std::deque<Report> reports_;

    int partsReady_ = 0;
    std::unique_ptr<BrowserShelf> shelf_;
    BrowserFiles files_{storePath()};
    std::unique_ptr<eng::web::SavedFolder> folder_;
    eng::sdl::WindowHandle window_;
    eng::sdl::RendererHandle renderer_;
    std::unique_ptr<eng::SettingsStore> store_;
    eng::web::BrowserPlatform platform_;
    std::unique_ptr<eng::headless::RecordingObserver> observer_;  // tells the game's events in the host's log
    std::unique_ptr<host::GameHost> host_;
};

// The page holds one game for its whole life.
BrowserGame* game = nullptr;

}  // namespace

// A second call is ignored. The game is never deleted, since the page's callbacks and the
// animation loop keep using it.
void startGame(PageOptions options) {
    if (game) return;
    game = new BrowserGame(std::move(options));
    game->begin();
}

// The text is parsed before the game is looked for, so a bad script is reported as such even when
// no game is running. The error is filled in only when the result is false.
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
