/*
 * Shows the hopping animals and turns one touch into a stored choice. init() writes the reset
 * markers, hooks up touch and the back key, then builds the pictures, with buildAnimals recording
 * the rectangles that onTouchDown tests. choose() saves the index under keys::kLevel, halts the
 * hopping and schedules the departure; chosen_ makes later touches ignored, so the choice is made
 * once per visit.
 */
#include "selection1.h"

#include <string>

#include "app/animals.h"
#include "app/positions.h"
#include "app/scene_flow.h"
#include "bridge/private_message.h"
#include "effects/sound_fx.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/settings.h"

namespace {

// One row per animal, in index order (camel first).
struct SelectionAnimal {
    eng::Vec2 home;
    double startDelay;
};
constexpr SelectionAnimal kAnimals[animals::kCount] = {
    {{498, 390}, 0.5}, {{248, 170}, 0.8}, {{448, 230}, 1.1},
    {{848, 400}, 1.4}, {{348, 310}, 1.7}, {{838, 250}, 2.0},
};
constexpr eng::Vec2 kHopUp{0, 20};
constexpr eng::Vec2 kHopDown{0, -20};
constexpr double kHopStep = 0.2;

eng::ActionPtr hop() { return eng::sequence(eng::moveBy(kHopUp, kHopStep), eng::moveBy(kHopDown, kHopStep)); }

}  // namespace


bool Selection1::init() {
    privateMessage("cacheSlot2");
    auto touch = std::make_unique<eng::TouchCallbacks>();
    touch->onDown = [this](eng::Vec2 p) { return onTouchDown(p); };
    setTouchHandler(std::move(touch));
    // Reset markers, written on every visit before any touch.
    eng::SettingsStore& store = engine().settings();
    for (const char* key : keys::kCheck) store.setInt(key, -1);
    setKeyHandler([this](int key) { onBackKey(key); });
    store.setInt(keys::kPart, 0);
    auto* background = add(eng::Picture::make(kBackground), -1);
    background->setPosition(positions::kCentre);
    buildAnimals();
    auto* board = add(eng::Picture::make(kBoard), 1);
    board->setPosition({738, 150});
    return true;
}

void Selection1::buildAnimals() {
    for (int k = 0; k < animals::kCount; ++k) {
        const SelectionAnimal& row = kAnimals[k];
        animals_[k] = add(eng::Picture::make(kAnimalPictures[k]), 0);
        animals_[k]->setPosition(row.home);
        // Must follow setPosition and precede the hop, so that the rectangle describes the animal
        // at rest.
        hitRects_[k] = animals_[k]->boundingBox();
        // The start delay lies inside the loop and so counts in every round: the camel's takes 0.5
        // + 0.4 + 5.0 = 5.9 s, the last row's 7.4 s, and the animals drift out of step.
        animals_[k]->run(eng::forever(eng::sequence(eng::delay(row.startDelay), hop(), eng::delay(5.0))));
    }
}

// The first resting rectangle that holds the point wins; the touch is never claimed.
bool Selection1::onTouchDown(eng::Vec2 p) {
    if (chosen_) return false;
    for (int k = 0; k < animals::kCount; ++k) {
        if (!hitRects_[k].contains(p)) continue;
        choose(k);
        break;
    }
    return false;
}

void Selection1::choose(int position) {
    stopAllEffects();
    playEffect("m_menuClick.mp3");
    chosen_ = true;
    chosenPosition_ = position;
    engine().settings().setInt(keys::kLevel, position);
    for (int k = 0; k < animals::kCount; ++k) {
        animals_[k]->stopActions();
        // An animal stopped in mid-hop would stay up to 20 too high, so each is put back before
        // the chosen one hops once more.
        animals_[k]->setPosition(kAnimals[k].home);
    }
    animals_[position]->run(hop());
    // Positions count from 0 but nameWord is given a number from 1: the camel, position 0, asks
    // for word 1.
    playEffect("m_" + animals::nameWord(position + 1) + ".mp3");
    run(eng::sequence(eng::delay(1.0), eng::call([this] { flow::go(*this, flow::Way::AnimalChosen); })));
}

// Also cancels a pending change to the loading scene.
void Selection1::onBackKey(int key) {
    if (key != eng::kKeyBack || !backKeyLatch_.pass(*this)) return;
    stopAllEffects();
    playEffect("m_click.mp3");
    flow::go(*this, flow::Way::Home);
}
