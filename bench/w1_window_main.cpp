// furbish-bench-w1-window: the drawing modes of W1 (`paced`, `fast`), started by
// furbish-bench-w1. An SDL window of 1096 × 640 drawn by the window backend's scene drawer
// with SDL's own software renderer (SDL_RENDER_DRIVER chooses another), no vsync, no audio.
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "w1_clock.h"
#include "w1_run.h"

namespace {

// SDL's own allocations, counted when asked for.
long gSdlAllocations = 0;
long gSdlAtFirstFrame = 0;
SDL_malloc_func gMalloc;
SDL_calloc_func gCalloc;
SDL_realloc_func gRealloc;
SDL_free_func gFree;

// Has to run before SDL allocates anything, which is why main calls it ahead of run: SDL's blocks
// then come and go through one set of functions. Frees are passed on uncounted.
void countSdlAllocations() {
    // The originals are saved first because the replacements forward to them. SDL takes plain
    // function pointers, so the lambdas can capture nothing and use globals.
    SDL_GetOriginalMemoryFunctions(&gMalloc, &gCalloc, &gRealloc, &gFree);
    SDL_SetMemoryFunctions([](size_t n) { return ++gSdlAllocations, gMalloc(n); },
                           [](size_t n, size_t s) { return ++gSdlAllocations, gCalloc(n, s); },
                           [](void* p, size_t n) { return ++gSdlAllocations, gRealloc(p, n); },
                           [](void* p) { gFree(p); });
}

// Ties shutdown to scope, so each return from run after this object exists also quits SDL_image
// and SDL.
struct Sdl {
    bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    ~Sdl() {
        IMG_Quit();
        SDL_Quit();
    }
};

// Sleeps to an absolute time on the monotonic clock: 12.25 becomes 12 s and 250,000,000 ns. An
// interrupted sleep resumes with the same target, so signals do not stretch it.
void sleepUntil(double monotonic) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(monotonic);
    ts.tv_nsec = static_cast<long>((monotonic - static_cast<double>(ts.tv_sec)) * 1e9);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

// Frames until the count is reached or the window is closed; returns the frames shown.
long loop(const w1::Config& c, w1::Report& report, eng::Engine& engine, eng::sdl::SceneDrawer& drawer,
          SDL_Renderer* renderer) {
    const eng::Scene& scene = *engine.runningScene();
    double last = w1::monotonicSeconds();
    double deadline = last;
    long k = 0;
    while (k < c.frames) {
        SDL_Event e;
        bool quit = false;
        while (SDL_PollEvent(&e)) quit = quit || e.type == SDL_QUIT;
        if (quit) break;
        double dt = w1::kStep;
        // Paced frames advance by real elapsed time, the first by almost nothing; fast mode keeps
        // the fixed 1/60 s step, so its animation does not depend on drawing speed.
        if (c.mode == w1::Mode::Paced) {
            const double now = w1::monotonicSeconds();
            dt = now - last;
            last = now;
        }
        engine.tick(dt);
        // Nothing else draws in the window: the frame goes straight into the window's pixels.
        drawer.draw(engine, true);
        SDL_RenderPresent(renderer);
        report.frameDone(++k, scene);
        if (k == 1) gSdlAtFirstFrame = gSdlAllocations;
        if (c.mode != w1::Mode::Paced) continue;
        // The deadline moves by a fixed step, so small oversleeps do not add up. A late frame
        // resets it: due at 1.017 but finished at 1.030, the next is due at 1.047, without a burst
        // of catch-up frames.
        deadline += w1::kStep;
        const double now = w1::monotonicSeconds();
        if (now > deadline) deadline = now;
        else sleepUntil(deadline);
    }
    return k;
}

int run(const w1::Config& c, w1::Report& report) {
    // The hints below have to be in place before the window and renderer are created, as SDL
    // consults them then.
    const bool software = !std::getenv("SDL_RENDER_DRIVER");
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // W1 takes no text input: the desktop's input method and its compose tables stay unread.
    setenv("LC_ALL", "C", 1);
    Sdl sdl;
    if (!sdl.ok) {
        std::fprintf(stderr, "furbish-bench-w1: cannot open a window (%s)\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    SDL_Window* window = SDL_CreateWindow("W1", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(eng::kDesignSize.w), static_cast<int>(eng::kDesignSize.h), 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : 0) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "furbish-bench-w1: cannot draw in a window (%s)\n", SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        return 1;
    }
    // Declared outside the block so the exit code can use it; the block's end destroys the drawer,
    // textures and loader, which depend on the renderer, before the renderer itself goes.
    long shown = 0;
    {
        eng::sdl::SdlImageLoader loader(renderer);
        eng::TextureCache textures(W1_DATA_DIR, loader);
        eng::sdl::FontBook fonts(W1_DATA_DIR);
        eng::sdl::SceneDrawer drawer(renderer, fonts);
        eng::Engine engine({.services = {.textures = &textures}});
        const eng::EngineScope scope(engine);
        engine.runFirst(w1::makeScene(c.n));
        report.setupDone();
        shown = loop(c, report, engine, drawer, renderer);
        // Called before the block ends, so teardown is neither timed nor counted.
        report.finish(shown, gSdlAllocations - gSdlAtFirstFrame);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // Closing the window early shows fewer frames and so gives exit code 1, as does failing to
    // open it.
    return shown == c.frames ? 0 : 1;
}

}  // namespace

int main() {
    const double origin = w1::originMicros();
    w1::Config c;
    if (!w1::readConfig(c)) return 2;
    if (c.allocs) countSdlAllocations();
    w1::Report report(c, origin);
    report.begin();
    return run(c, report);
}
