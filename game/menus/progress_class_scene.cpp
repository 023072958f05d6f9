#include "progress_class_scene.h"

#include "app/positions.h"
#include "app/scene_flow.h"
#include "engine/engine.h"
#include "engine/picture.h"

namespace {

// Drawn in this order; the frame covers the bar, which shows where the frame is clear.
struct LoadingSprite {
    const char* picture;
    eng::Vec2 position;
};
constexpr LoadingSprite kSprites[3] = {
    {"s_back.png", {548, 320}},      // backdrop
    {"s_load_bar.png", {-52, 320}},  // the bar, which moves
    {"s_bg.png", {548, 320}},        // the frame
};
constexpr int kBarRow = 1;

constexpr eng::Vec2 kBarNearEnd{498, 320};
constexpr eng::Vec2 kBarEnd{548, 320};

// While the stages' files are still coming (a page streams them in), the full bar pulses and
// the scene looks again every tenth of a second.
constexpr eng::Color kBarDim{140, 140, 140};
constexpr double kPulseSeconds = 0.4;
constexpr double kLookAgainSeconds = 0.1;

}  // namespace


bool ProgressClassScene::init() {
    eng::Picture* sprites[3] = {};
    for (int i = 0; i < 3; ++i) {
        sprites[i] = add(eng::Picture::make(kSprites[i].picture), 1);
        sprites[i]->setPosition(kSprites[i].position);
    }
    eng::Picture* bar = sprites[kBarRow];
    bar->run(eng::sequence(eng::moveTo(kBarNearEnd, 3.0), eng::moveTo(kBarEnd, 0.1), eng::delay(0.3),
                           eng::call([this, bar] { goWhenIn(*bar); })));
    return true;
}

void ProgressClassScene::goWhenIn(eng::Picture& bar) {
    if (engine().allDataIn()) {
        flow::go(*this, flow::Way::Loaded);
        return;
    }
    if (!waiting_) {
        waiting_ = true;
        bar.run(eng::forever(eng::sequence(eng::tintTo(kBarDim, kPulseSeconds), eng::tintTo(eng::kWhite, kPulseSeconds))));
    }
    run(eng::sequence(eng::delay(kLookAgainSeconds), eng::call([this, &bar] { goWhenIn(bar); })));
}
