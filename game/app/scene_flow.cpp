/*
 * Turns a way out of a scene into the next scene. The route table gives the way its target, fade
 * and kind of change, and targetOf settles stage targets through the catalogue. From there go
 * builds the scene and hands it to the engine, while readAhead makes the same lookup but only
 * passes the target's listed pictures to the texture cache.
 */
#include "scene_flow.h"

#include <string_view>

#include "app/scene_catalogue.h"
#include "engine/texture_cache.h"

namespace flow {

namespace {

using catalogue::SceneId;

enum class Change { Replace, Push };
// Where a way leads: to one scene, or to a stage by its place in the catalogue.
enum class To { Scene, FirstStage, NextStage };

struct Route {
    Way way;
    To to;
    SceneId scene;  // for To::Scene
    double fade;
    Change change = Change::Replace;
};

// The empty scene in the stage rows is SceneId's zero value, Splash; targetOf does not read it for
// those.
constexpr Route kRoutes[] = {
    {Way::SplashDone, To::Scene, SceneId::Home, 0.8},
    {Way::Play, To::Scene, SceneId::Selection, 1.0},
    {Way::AnimalChosen, To::Scene, SceneId::Loading, 1.0},
    {Way::Loaded, To::FirstStage, {}, 0.8},
    {Way::StageDone, To::NextStage, {}, 1.0},
    {Way::Home, To::Scene, SceneId::Home, 1.0},
    {Way::PlayAgain, To::FirstStage, {}, 1.0},
    {Way::NextAnimal, To::Scene, SceneId::Selection, 1.0},
    {Way::CoinVideo, To::Scene, SceneId::RewardVideo, 0.0, Change::Push},
};

// Way::CoinVideo must stay the last way, as the loop stops there.
constexpr bool everyWayHasOneRoute() {
    for (int w = 0; w <= static_cast<int>(Way::CoinVideo); ++w) {
        int routes = 0;
        for (const Route& r : kRoutes) routes += static_cast<int>(r.way) == w ? 1 : 0;
        if (routes != 1) return false;
    }
    return true;
}
static_assert(everyWayHasOneRoute());

const Route& routeOf(Way way) {
    for (const Route& r : kRoutes)
        if (r.way == way) return r;
    return kRoutes[0];
}

// The name of the scene `node` belongs to (empty outside a scene).
std::string_view sceneOf(const eng::Node& node) {
    // Climbs to the root of the tree; if that is not a Scene the name is empty, and stageAfter
    // then answers Home.
    const eng::Node* root = &node;
    while (root->parent()) root = root->parent();
    const auto* scene = dynamic_cast<const eng::Scene*>(root);
    return scene ? std::string_view(scene->name()) : std::string_view();
}

SceneId targetOf(const Route& route, const eng::Node& from) {
    switch (route.to) {
    case To::Scene: return route.scene;
    case To::FirstStage: return catalogue::firstStage();
    // The stage being left is known only by its scene's name, which must match its catalogue row:
    // "Play2" leads to DressUp, "Play3" to Home.
    case To::NextStage: return catalogue::stageAfter(sceneOf(from));
    }
    return route.scene;
}

}  // namespace

std::unique_ptr<eng::Scene> firstScene() { return catalogue::make(catalogue::SceneId::Splash); }

void go(eng::Node& from, Way way, eng::Leaving leaving) {
    const Route& route = routeOf(way);
    eng::Engine& engine = from.engine();
    const eng::EngineScope scope(engine);  // the next scene is built for the engine of `from`
    const SceneId to = targetOf(route, from);
    // A push uses neither the route's fade nor `leaving`.
    if (route.change == Change::Push) {
        engine.push(catalogue::make(to));
        return;
    }
    engine.replace(catalogue::make(to), route.fade, leaving);
}

void readAhead(eng::Node& from, Way way) {
    const catalogue::Entry& to = catalogue::entryOf(targetOf(routeOf(way), from));
    // Only the Selection row lists pictures, so for ways leading elsewhere this loop does nothing.
    for (const char* picture : to.pictures) from.engine().textures().readAhead(picture);
}

}  // namespace flow
