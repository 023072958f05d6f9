// furbish-bench-w1 built for the browser: W1's logic mode only (the headless engine stepped,
// the picture decoded into memory by SDL_image), speaking the same lines as the native
// program. The page sets W1_* from its address (bench/w1_web.html) and reads the lines.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <memory>
#include <vector>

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

}  // namespace

int main() {
    const double origin = w1::originMicros();
    w1::Config c;
    if (!w1::readConfig(c)) return 2;
    if (c.mode != w1::Mode::Logic) {
        std::fprintf(stderr, "furbish-bench-w1: the browser build runs W1_MODE=logic only\n");
        return 2;
    }
    w1::Report report(c, origin);
    report.begin();
    SurfaceLoader loader;
    eng::TextureCache textures(W1_DATA_DIR, loader);
    eng::Engine engine({.services = {.textures = &textures}});
    const eng::EngineScope scope(engine);
    engine.runFirst(w1::makeScene(c.n));
    const eng::Scene& scene = *engine.runningScene();
    report.setupDone();
    for (long k = 1; k <= c.frames; ++k) {
        engine.tick(w1::kStep);
        report.frameDone(k, scene);
    }
    report.finish(c.frames);
    std::fflush(stdout);
    EM_ASM(window.w1Done = true);
    return 0;
}
