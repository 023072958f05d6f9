#include "splash_scene.h"

#include "app/positions.h"
#include "app/scene_flow.h"
#include "bridge/private_message.h"
#include "engine/engine.h"

eng::Picture* spritebg = nullptr;


SplashScene::~SplashScene() { spritebg = nullptr; }

bool SplashScene::init() {
    spritebg = add(eng::Picture::make("Splash.png"), 1);
    spritebg->setPosition(positions::kCentre);
    // A move to its own place serves as the 1.5 s wait, counted in frame time.
    spritebg->run(eng::sequence(eng::moveTo(positions::kCentre, 1.5), eng::call([this] {
        privateMessage("showSlot1");
        flow::go(*this, flow::Way::SplashDone, eng::Leaving::RunsOn);
    })));
    return true;
}
