#include "home.h"

#include "app/scene_helpers.h"

std::unique_ptr<eng::Scene> Home::createScene() { return makeSceneWith<Home>("Home"); }
