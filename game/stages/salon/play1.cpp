#include "play1.h"

#include "app/scene_helpers.h"

std::unique_ptr<eng::Scene> Play1::createScene() { return makeSceneWith<Play1>("Play1"); }
