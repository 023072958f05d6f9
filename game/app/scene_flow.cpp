/*
 * Turns a way into a scene change: go() looks the way up in a table of routes, calls that route's
 * creator and hands the new scene to the engine, either as a replacement with a fade or pushed on
 * top. A compile-time check keeps the table and the list of ways in step.
 */
#include "scene_flow.h"

#include "app/splash_scene.h"
#include "bridge/reward_video.h"
#include "menus/home.h"
#include "menus/progress_class_scene.h"
#include "menus/selection1.h"
#include "stages/bath/play2.h"
#include "stages/dressup/play3.h"
#include "stages/salon/play1.h"

namespace flow {

namespace {

enum class Change { Replace, Push };

struct Route {
    Way way;
    std::unique_ptr<eng::Scene> (*create)();
    double fade;
    Change change = Change::Replace;
};

constexpr Route kRoutes[] = {
    {Way::SplashDone, Home::createScene, 0.8},
    {Way::Play, Selection1::createScene, 1.0},
    {Way::AnimalChosen, ProgressClassScene::createScene, 1.0},
    {Way::Loaded, Play1::createScene, 0.8},
    {Way::SalonDone, Play2::createScene, 1.0},
    {Way::BathDone, Play3::createScene, 1.0},
    {Way::Home, Home::createScene, 1.0},
    {Way::PlayAgain, Play1::createScene, 1.0},
    {Way::NextAnimal, Selection1::createScene, 1.0},
    {Way::CoinVideo, Reward_Video::createScene, 0.0, Change::Push},
};

// Counts the routes of each value from 0 to CoinVideo, so CoinVideo must stay the last way: one
// added after it would go unchecked. A second route for Home would make its count 2 and stop the
// build.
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
    // No named way gets here, since the check above gives each one a route.
    return kRoutes[0];
}

}  // namespace

std::unique_ptr<eng::Scene> firstScene() { return SplashScene::createScene(); }

void go(eng::Node& from, Way way, eng::Leaving leaving) {
    const Route& route = routeOf(way);
    eng::Engine& engine = from.engine();
    // A push takes neither fade nor `leaving`, so the 0.0 in CoinVideo's route is never read.
    if (route.change == Change::Push) {
        engine.push(route.create());
        return;
    }
    engine.replace(route.create(), route.fade, leaving);
}

}  // namespace flow
