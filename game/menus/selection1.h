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
    static constexpr const char* kBackground = "s1_bg.jpg";
    static constexpr const char* kBoard = "s1_board.png";
    // The animals' pictures, in index order (camel first).
    static constexpr const char* kAnimalPictures[animals::kCount] = {"s1_chr_1.png", "s1_chr_2.png", "s1_chr_3.png",
                                                                     "s1_chr_4.png", "s1_chr_5.png", "s1_chr_6.png"};
    // Every picture the selection shows, read ahead on the way to it.
    static constexpr const char* kPictures[] = {kBackground,        kAnimalPictures[0], kAnimalPictures[1],
                                                kAnimalPictures[2], kAnimalPictures[3], kAnimalPictures[4],
                                                kAnimalPictures[5], kBoard};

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
