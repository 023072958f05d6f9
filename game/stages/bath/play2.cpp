#include "play2.h"

#include "app/scene_helpers.h"

std::unique_ptr<eng::Scene> Play2::createScene() { return makeSceneWith<Play2>("Play2"); }
