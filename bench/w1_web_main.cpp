// furbish-bench-w1 built for the browser, speaking the same lines as the native program.
// The page (bench/w1_web.html) sets W1_* from its address and reads the lines.
//   logic: the headless engine stepped, the picture decoded into memory by SDL_image;
//   fast, paced: the game's own drawing path in the page, by the SDL backend's scene drawer:
//   SDL's WebGL renderer on the canvas, or, on SDL's software renderer, the sprite drawer
//   (pixman on wasm SIMD) filling the pixels that SDL puts on the 2D canvas, in their own
//   layout; one frame per animation frame of the browser, as the game page runs.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <cstdio>
#include <memory>

#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_handles.h"
#include "engine/backends/sdl/sdl_images.h"
#include "engine/backends/web/animation_loop.h"
#include "engine/engine.h"
#include "engine/texture_cache.h"
#include "w1_clock.h"
#include "w1_run.h"

namespace {

// Pictures decoded into memory as RGBA surfaces, drawn nowhere.
class SurfaceLoader : public eng::ImageLoader {
public:
    bool load(const std::string& path, eng::Texture& out) override {
        SDL_Surface* read = IMG_Load(path.c_str());
        if (!read) return false;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(read);
        if (!rgba) return false;
        out.size = {static_cast<float>(rgba->w), static_cast<float>(rgba->h)};
        out.handle = rgba;
        return true;
    }
    void release(eng::Texture& t) override {
        SDL_FreeSurface(static_cast<SDL_Surface*>(t.handle));
        t.handle = nullptr;
    }
};

EM_JS(void, w1_done, (), { window.w1Done = true; });

// Tells the page which renderer draws (SDL's name for it: "opengles2" is WebGL) and what fills
// the pixels: the sprite drawer on SDL's software renderer, else the renderer itself.
void tellDrawing(SDL_Renderer* renderer, const eng::sdl::SceneDrawer& drawer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) std::printf("renderer=%s\n", info.name);
    std::printf("drawer=%s\n", drawer.software() ? "sprites" : "renderer");
}

// The drawing modes: everything the frames need, alive while the browser's animation frames
// run them (main returns at once; the page calls back).
class DrawnRun {
public:
    DrawnRun(const w1::Config& c, w1::Report& report) : c_(c), report_(report) {}

    bool open() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL");
        IMG_Init(IMG_INIT_PNG);
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        window_.reset(SDL_CreateWindow("W1", 0, 0, static_cast<int>(eng::kDesignSize.w),
                                       static_cast<int>(eng::kDesignSize.h), 0));
        if (!window_) return fail("cannot open the canvas");
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED));
        if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!renderer_) return fail("cannot draw on the canvas");
        loader_ = std::make_unique<eng::sdl::SdlImageLoader>(renderer_.get());
        textures_ = std::make_unique<eng::TextureCache>(W1_DATA_DIR, *loader_);
        fonts_ = std::make_unique<eng::sdl::FontBook>(W1_DATA_DIR);
        drawer_ = std::make_unique<eng::sdl::SceneDrawer>(renderer_.get(), *fonts_);
        tellDrawing(renderer_.get(), *drawer_);
        engine_ = std::make_unique<eng::Engine>(eng::EngineDefinition{.services = {.textures = textures_.get()}});
        {
            // The sprites are made outside any tree: for this engine.
            const eng::EngineScope scope(*engine_);
            engine_->runFirst(w1::makeScene(c_.n));
        }
        report_.setupDone();
        last_ = deadline_ = w1::monotonicSeconds();
        return true;
    }

    void start() {
        eng::web::startAnimationLoop([this](double) { frame(); });
    }

private:
    bool fail(const char* what) {
        std::fprintf(stderr, "furbish-bench-w1: %s (%s)\n", what, SDL_GetError());
        return false;
    }

    // One animation frame: at most one W1 frame (paced: not before its deadline).
    void frame() {
        const double now = w1::monotonicSeconds();
        const bool paced = c_.mode == w1::Mode::Paced;
        // Half a millisecond early still counts: the browser's frames come about on time.
        if (paced && now < deadline_ - 0.0005) return;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        const double dt = paced ? now - last_ : w1::kStep;
        last_ = now;
        engine_->tick(dt);
        // Nothing else draws on the canvas: with the sprite drawer the frame goes straight into
        // the pixels SDL puts on it.
        drawer_->draw(*engine_, true);
        SDL_RenderPresent(renderer_.get());
        report_.frameDone(++shown_, *engine_->runningScene());
        if (paced) {
            deadline_ += w1::kStep;
            if (const double after = w1::monotonicSeconds(); after > deadline_) deadline_ = after;
        }
        if (shown_ < c_.frames) return;
        eng::web::stopAnimationLoop();
        report_.finish(shown_);
        w1_done();
    }

    const w1::Config& c_;
    w1::Report& report_;
    eng::sdl::WindowHandle window_;
    eng::sdl::RendererHandle renderer_;
    std::unique_ptr<eng::sdl::SdlImageLoader> loader_;
    std::unique_ptr<eng::TextureCache> textures_;
    std::unique_ptr<eng::sdl::FontBook> fonts_;
    std::unique_ptr<eng::sdl::SceneDrawer> drawer_;
    std::unique_ptr<eng::Engine> engine_;
    double last_ = 0, deadline_ = 0;
    long shown_ = 0;
};

}  // namespace

int main() {
    const double origin = w1::originMicros();
    static w1::Config c;
    if (!w1::readConfig(c)) return 2;
    static w1::Report report(c, origin);
    report.begin();
    if (c.mode == w1::Mode::Logic) {
        SurfaceLoader loader;
        const int status = w1::runLogic(c, report, loader);
        std::fflush(stdout);
        w1_done();
        return status;
    }
    static DrawnRun run(c, report);
    if (!run.open()) {
        w1_done();
        return 1;
    }
    run.start();
    return 0;
}
