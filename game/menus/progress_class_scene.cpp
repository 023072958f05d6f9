#include "progress_class_scene.h"

#include "app/scene_helpers.h"

std::unique_ptr<eng::Scene> ProgressClassScene::createScene() { return makeSceneWith<ProgressClassScene>("ProgressClassScene"); }
