/*
 * Maps scene names to their creators in one table, from which both createSceneNamed() and
 * sceneNames() draw, so a scene added there can be found and is listed alike.
 */
#include "scene_directory.h"

#include <functional>
#include <map>

#include "app/splash_scene.h"
#include "bridge/reward_video.h"
#include "menus/home.h"
#include "menus/progress_class_scene.h"
#include "menus/selection1.h"
#include "stages/bath/play2.h"
#include "stages/dressup/play3.h"
#include "stages/salon/play1.h"

namespace {
const std::map<std::string, std::function<std::unique_ptr<eng::Scene>()>>& creators() {
    // Built on the first call and kept for the rest of the run, so iterators into it stay good
    // between calls.
    static const std::map<std::string, std::function<std::unique_ptr<eng::Scene>()>> table = {
        {"SplashScene", SplashScene::createScene}, {"Home", Home::createScene},
        {"Selection1", Selection1::createScene},   {"ProgressClassScene", ProgressClassScene::createScene},
        {"Play1", Play1::createScene},             {"Play2", Play2::createScene},
        {"Play3", Play3::createScene},             {"Reward_Video", Reward_Video::createScene},
    };
    return table;
}
}  // namespace

std::unique_ptr<eng::Scene> createSceneNamed(const std::string& name) {
    const auto it = creators().find(name);
    // The creator runs at each successful lookup; the table holds functions, not scenes.
    return it == creators().end() ? nullptr : it->second();
}

const std::vector<std::string>& sceneNames() {
    // Filled once, in the map's sorted key order: "Home" comes first and "SplashScene" last.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const auto& [n, f] : creators()) v.push_back(n);
        return v;
    }();
    return names;
}
