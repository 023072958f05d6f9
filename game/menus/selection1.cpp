#include "selection1.h"

#include "app/scene_helpers.h"

std::unique_ptr<eng::Scene> Selection1::createScene() { return makeSceneWith<Selection1>("Selection1"); }
