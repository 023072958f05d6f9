#include "engine/backends/web/animation_loop.h"

#include <emscripten.h>

namespace eng::web {

namespace {

FrameFunction current;
double lastMs = -1;

void onAnimationFrame() {
    const double now = emscripten_get_now();
    const double elapsed = lastMs < 0 ? 0 : (now - lastMs) / 1000.0;
    lastMs = now;
    if (current) current(elapsed);
}

}  // namespace

void startAnimationLoop(FrameFunction frame) {
    current = std::move(frame);
    lastMs = -1;
    // 0 frames per second: the browser's animation frames pace the loop.
    emscripten_set_main_loop(onAnimationFrame, 0, 0);
}

void stopAnimationLoop() {
    emscripten_cancel_main_loop();
    current = nullptr;
}

}  // namespace eng::web
