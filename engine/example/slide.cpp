// A second game on the engine alone: one scene, one picture, one action, run headless.
#include <cstdio>

#include "engine/engine.h"
#include "engine/picture.h"

int main() {
    // Every service the headless stand-in: no window; without a data folder, pictures are placeholders.
    eng::Engine engine({.designSize = {320, 240}, .appName = "slide"});
    const eng::EngineScope scope(engine);
    auto scene = std::make_unique<eng::Scene>("Slide");
    eng::Picture* star = scene->add(eng::Picture::make("star.png"));
    star->run(eng::moveTo({300, 120}, 1.0));
    engine.runFirst(std::move(scene));
    for (int frame = 0; frame < 60; ++frame) engine.tick(engine.frameSeconds());
    std::printf("star at %.0f %.0f\n", star->position().x, star->position().y);
}
