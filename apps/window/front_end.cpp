#include "front_end.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/application.h"
#include "app/scene_catalogue.h"
#include "engine/backends/sdl/sdl_handles.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/settings.h"
#include "game_end.h"
#include "game_host.h"
#include "parental_gate.h"
#include "photo_folder.h"
#include "progress_folder.h"
#include "stage_record.h"

namespace window {

namespace fs = std::filesystem;

namespace {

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

// The window's own: opening it, its event pump and pacing, the store's lock, where photos go
// and the screenshots on the frame clock; the game runs on the host.
class FrontEnd {
public:
    FrontEnd(const Options& options, host::Timeline script);
    int run();

private:
    bool openStore();
    bool open();
    host::HostSetup setup();
    void handle(const SDL_Event& e);
    void handleWindow(const SDL_WindowEvent& e);
    void record(Uint64 loopStart, Uint64 drawStart);
    void shootDue();
    bool saveScreenshot(const std::string& file);
    void pace(Uint64 loopStart) const;
    double secondsSince(Uint64& last) const;

    Options options_;
    host::Timeline script_;
    std::vector<Screenshot> shots_;
    size_t nextShot_ = 0;
    eng::FrameClock shotClock_{FurbishApp::kFramesPerSecond};
    bool offscreen_ = false;
    bool storeRefused_ = false;
    int status_ = 0;

    // Declared in the order of building; torn down in reverse.
    std::unique_ptr<SdlLibrary> sdl_;
    eng::sdl::WindowHandle window_;
    eng::sdl::RendererHandle renderer_;
    std::unique_ptr<eng::SettingsStore> store_;
    eng::sdl::SdlPlatform platform_;
    std::unique_ptr<ProgressFolder> progress_;  // the grown-ups' corner's files
    std::unique_ptr<host::GameHost> host_;
};

FrontEnd::FrontEnd(const Options& options, host::Timeline script)
    : options_(options), script_(std::move(script)), shots_(options.screenshots) {
    std::stable_sort(shots_.begin(), shots_.end(), [this](const Screenshot& a, const Screenshot& b) {
        return shotClock_.framesFor(a.seconds) < shotClock_.framesFor(b.seconds);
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
    host_ = std::make_unique<host::GameHost>(setup());
    host_->play(std::move(script_));
    host_->setThrough([this](long frame) {
        return options_.scripted() && host_->player().through(frame) && nextShot_ == shots_.size();
    });
    host_->onStepped([this] { shootDue(); });
    return true;
}

// What the window hands the host: its window, its store, its links, its photos folder.
host::HostSetup FrontEnd::setup() {
    host::HostSetup s{.window = window_.get(),
                      .renderer = renderer_.get(),
                      .dataDir = options_.dataDir,
                      .store = store_.get(),
                      .links = &platform_,
                      .soundOpening = eng::sdl::MixerSound::Opening::Later,
                      // Scripted runs ask the same questions every time, so their answers can be scripted.
                      .panels = {.adLoadDelay = options_.adLoadDelay,
                                 .parentalGate = options_.parentalGate,
                                 .gateSeed = options_.scripted() ? 1u : std::random_device{}()},
                      .fit = options_.keepAspect ? host::Fit::Kept : host::Fit::Exact,
                      .followsOnlyScript = options_.scripted(),
                      .drawsOnlyChanges = true};
    if (!options_.assists) return s;
    host::AssistSettings assists{.gatePatience = host::ParentalGate::kPatience};
    // Scripted runs keep no record: each begins as a first-time player.
    if (!options_.scripted()) assists.stageRecordPath = assist::StageRecord::besideSettings(store_->path());
    if (options_.photos) assists.photoFolder = options_.photoFolder.empty() ? defaultPhotoFolder() : options_.photoFolder;
    s.assists = assists;
    // The grown-ups' corner keeps the progress file beside the photos, or beside the store.
    const std::string folder = assists.photoFolder ? *assists.photoFolder
                                                   : std::filesystem::path(store_->path()).parent_path().string();
    progress_ = std::make_unique<ProgressFolder>(folder, *store_);
    s.grownups = progress_.get();
    return s;
}

int FrontEnd::run() {
    const auto& names = catalogue::names();
    if (!options_.start.empty() && std::find(names.begin(), names.end(), options_.start) == names.end()) {
        std::string known;
        for (const auto& n : names) known += " " + n;
        std::fprintf(stderr, "furbish: unknown scene \"%s\"; one of:%s\n", options_.start.c_str(), known.c_str());
        return 2;
    }
    if (!open()) return storeRefused_ ? 2 : 1;
    host_->launch(options_.start);
    shootDue();
    Uint64 last = SDL_GetPerformanceCounter();
    while (!host_->done()) {
        const Uint64 loopStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(e);
        if (offscreen_) {
            host_->step();
            continue;
        }
        host_->catchUp(secondsSince(last));
        const Uint64 drawStart = host_->keepsStats() ? SDL_GetPerformanceCounter() : 0;
        if (!host_->minimized()) host_->showFrame();
        if (host_->keepsStats()) record(loopStart, drawStart);
        // The first frame is up: the sound device opens meanwhile, for the first sound.
        host_->sound().openAside();
        pace(loopStart);
    }
    if (!host_->writeStats() && host_->keepsStats()) std::fprintf(stderr, "furbish: cannot write the frame figures\n");
    const int status = host_->engine().ended() ? host_->status() : status_ != 0 ? status_ : host_->status();
    return app::endGame(*store_, "furbish", status);
}

double FrontEnd::secondsSince(Uint64& last) const {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double seconds = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    last = now;
    return seconds;
}

// A shown frame for the figures: its logic steps (with the input before them) and its drawing.
void FrontEnd::record(Uint64 loopStart, Uint64 drawStart) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 end = SDL_GetPerformanceCounter();
    host_->recordFrame(static_cast<double>(drawStart - loopStart) / frequency, static_cast<double>(end - drawStart) / frequency);
}

// Without vsync the loop would spin: sleep away what is left of the frame.
void FrontEnd::pace(Uint64 loopStart) const {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - loopStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    const double left = host_->clock().frameSeconds() - spent;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

void FrontEnd::shootDue() {
    const long frame = host_->clock().frame();
    while (nextShot_ < shots_.size() && shotClock_.framesFor(shots_[nextShot_].seconds) <= frame) {
        if (!saveScreenshot(shots_[nextShot_].file)) status_ = 1;
        ++nextShot_;
    }
}

bool FrontEnd::saveScreenshot(const std::string& file) {
    host_->drawFrame();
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
    case SDL_QUIT: host_->engine().end(0); break;  // as the exit dialog's yes
    case SDL_WINDOWEVENT: handleWindow(e.window); break;
    default: host_->handle(e); break;
    }
}

void FrontEnd::handleWindow(const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
        host_->setMinimized(true);
        host_->toBackground();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: host_->toBackground(); break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: host_->showWhole(); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        host_->setMinimized(false);
        host_->toForeground();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: host_->toForeground(); break;
    default: break;
    }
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

int runGame(const Options& options, host::Timeline script) {
    FrontEnd front(options, std::move(script));
    return front.run();
}

}  // namespace window
