#include "application.h"

#include "app/music_state.h"
#include "app/splash_scene.h"
#include "engine/engine.h"
#include "engine/platform.h"

FurbishApp::FurbishApp() { setMusicState(1); }

bool FurbishApp::launched(const SceneMaker& first) {
    eng::Engine& e = eng::engine();
    e.ads().init();
    e.setStatsShown(false);
    e.setFrameInterval(1.0 / 60.0);
    e.runFirst(first ? first() : SplashScene::createScene());
    return true;
}

void FurbishApp::enteredBackground() { eng::engine().stopLoop(); }

void FurbishApp::enteredForeground() { eng::engine().startLoop(); }
