// The game's scenes by class name, for starting the game at one of them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

// Null for a name that is not one of the game's scenes.
std::unique_ptr<eng::Scene> createSceneNamed(const std::string& name);
const std::vector<std::string>& sceneNames();
