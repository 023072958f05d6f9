#include "application.h"

#include "app/music_state.h"
#include "app/scene_flow.h"
#include "engine/engine.h"
#include "engine/platform.h"

FurbishApp::FurbishApp() { setMusicState(1); }

bool FurbishApp::launched(std::unique_ptr<eng::Scene> first) {
    eng::Engine& e = eng::engine();
    e.ads().init();
    e.setStatsShown(false);
    e.setFrameInterval(1.0 / 60.0);
    e.runFirst(first ? std::move(first) : flow::firstScene());
    return true;
}

void FurbishApp::enteredBackground() { eng::engine().stopLoop(); }

void FurbishApp::enteredForeground() { eng::engine().startLoop(); }
