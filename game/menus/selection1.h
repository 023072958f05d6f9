// The animal selection: every animal hopping; touching one stores the choice and leads, one
// second later, to the loading scene. The back key returns home.
#pragma once

#include <memory>

#include "app/animals.h"
#include "app/key_latch.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/picture.h"

class Selection1 : public eng::Layer {
public:
    bool init();

    bool chosen() const { return chosen_; }
    int chosenPosition() const { return chosenPosition_; }

private:
    void buildAnimals();
    bool onTouchDown(eng::Vec2 p);
    void choose(int position);
    void onBackKey(int key);

    eng::Picture* animals_[animals::kCount] = {};
    // Taken once at the home positions, so they do not follow the hops.
    eng::Rect hitRects_[animals::kCount] = {};
    bool chosen_ = false;
    int chosenPosition_ = 0;
    KeyLatch backKeyLatch_;
};
