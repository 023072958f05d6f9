/*
 * Starts the game on an engine handed in from outside and turns background and foreground notices
 * into stopping and starting its loop. Until launched() has stored that engine, both notices do
 * nothing.
 */
#include "application.h"

#include "app/music_state.h"
#include "app/scene_flow.h"
#include "engine/engine.h"
#include "engine/platform.h"

FurbishApp::FurbishApp() { setMusicState(1); }

eng::EngineDefinition FurbishApp::engineDefinition(eng::Services services) {
    return {.designSize = eng::kDesignSize, .framesPerSecond = kFramesPerSecond, .appName = "furbish", .services = services};
}

bool FurbishApp::launched(eng::Engine& engine, const SceneMaker& first) {
    engine_ = &engine;
    // Must stand before the first scene is made, which happens inside this scope.
    const eng::EngineScope scope(engine);
    engine.ads().init();
    engine.setStatsShown(false);
    engine.runFirst(first ? first() : flow::firstScene());
    return true;
}

void FurbishApp::enteredBackground() {
    if (engine_) engine_->stopLoop();
}

void FurbishApp::enteredForeground() {
    if (engine_) engine_->startLoop();
}
