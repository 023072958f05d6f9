#include "play3.h"

#include "app/scene_helpers.h"

std::unique_ptr<eng::Scene> Play3::createScene() { return makeSceneWith<Play3>("Play3"); }
