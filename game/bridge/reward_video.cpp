/*
 * Covers the stage while a rewarded video plays and records the outcome in the settings store. A
 * timer always runs; where a video source exists, its callback runs beside it, and both end in
 * leave(), so whichever comes first pops the scene. Only the result "video_watched" leaves pending
 * coins behind.
 */
#include "reward_video.h"

#include "app/animals.h"
#include "app/positions.h"
#include "bridge/private_message.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/text_label.h"


namespace {

constexpr double kFixedWait = 0.5;
constexpr double kLongestVideoWait = 30.0;

}  // namespace

bool Reward_Video::init() {
    eng::VideoSource* source = engine().videoSource();
    run(eng::sequence(eng::delay(source ? kLongestVideoWait : kFixedWait), eng::call([this] { leave(); })));
    if (source) {
        // The weak pointer expires with the layer's alive_, so the callback can test it before it
        // touches `this`.
        source->play([this, alive = std::weak_ptr<bool>(alive_)](const ResultMap& result) {
            if (!alive.expired()) gameTestMethod(nullptr, &result);
        });
    }
    return true;
}

// Leaves once: a result and the 0.5 s wait ending in the same frame must not pop twice.
void Reward_Video::leave() {
    if (leaving_) return;
    leaving_ = true;
    engine().pop();
}

void Reward_Video::gameTestMethod(eng::Node* element, const ResultMap* value) {
    (void)element;
    // Once the timer has begun the exit, a late result is ignored and writes no settings.
    if (!value || leaving_) return;
    const auto it = value->find("test_response");
    const std::string s = it == value->end() ? std::string() : it->second;
    auto label = eng::TextLabel::make(s, {.font = "Arial", .size = 24, .color = eng::kWhite, .align = eng::TextAlign::Center});
    label->setPosition(positions::kCentre);
    add(std::move(label), 11);
    eng::SettingsStore& store = engine().settings();
    if (s == "video_watched") {
        privateMessage("showSlot3");
        store.setBool(keys::kVideoWatched, true);
        // Sets the pending amount to 100; it does not add to an earlier one.
        store.setInt(keys::kPendingCoins, 100);
    } else {
        store.setBool(keys::kVideoWatched, false);
    }
    leave();
}
