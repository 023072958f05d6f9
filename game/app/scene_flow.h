// The ways between the game's scenes. A scene asks to go one way; the flow builds the next
// scene and hands it to the engine with the way's fade. No scene builds another.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "engine/node.h"

namespace flow {

enum class Way {
    SplashDone,    // the splash, after 1.5 s: the home menu
    Play,          // the home menu's play button: the animal selection
    AnimalChosen,  // an animal touched: the loading scene
    Loaded,        // the loading bar finished: the first stage
    StageDone,     // a stage's next button: the stage after it in the catalogue (after the last, home)
    Home,          // the back key of the selection and the stages, the completion's home button
    PlayAgain,     // the completion's play-again button: the first stage, the same animal
    NextAnimal,    // the completion's next button: the animal selection
    CoinVideo,     // the coin store's video button: the rewarded video, on top of the stage
};

// The scene the game starts with.
std::unique_ptr<eng::Scene> firstScene();

// Goes the way from the scene `from` belongs to: that scene leaves as `leaving` says (a pushed
// scene covers it instead).
void go(eng::Node& from, Way way, eng::Leaving leaving = eng::Leaving::Stops);

// Reads ahead the pictures of the scene the way from `from` leads to, where the catalogue
// tells them: a scene that goes there after a moment finds them read.
void readAhead(eng::Node& from, Way way);

}  // namespace flow
