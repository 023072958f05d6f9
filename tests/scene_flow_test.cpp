// The ways between the scenes: where each leads, with which fade, and how the scene that
// asked leaves.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/scene_catalogue.h"
#include "app/scene_flow.h"
#include "engine/texture_cache.h"
#include "test_support.h"

namespace {

using flow::Way;

TEST(SceneFlow, EveryWayLeadsToItsSceneWithItsFade) {
    struct Case {
        const char* from;
        Way way;
        const char* op;
        const char* scene;
        const char* fade;
    };
    const Case cases[] = {
        {"Home", Way::SplashDone, "replace", "Home", "0.8"},
        {"Home", Way::Play, "replace", "Selection1", "1.0"},
        {"Home", Way::AnimalChosen, "replace", "ProgressClassScene", "1.0"},
        {"Home", Way::Loaded, "replace", "Play1", "0.8"},
        {"Play1", Way::StageDone, "replace", "Play2", "1.0"},
        {"Play2", Way::StageDone, "replace", "Play3", "1.0"},
        {"Play3", Way::StageDone, "replace", "Home", "1.0"},  // after the last stage
        {"Home", Way::Home, "replace", "Home", "1.0"},
        {"Play3", Way::PlayAgain, "replace", "Play1", "1.0"},
        {"Home", Way::NextAnimal, "replace", "Selection1", "1.0"},
        {"Home", Way::CoinVideo, "push", "Reward_Video", "0.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.scene);
        sim::Options options;
        options.start = c.from;
        test::Game g(options);
        g.clear();
        flow::go(*g.runner->engine().runningScene(), c.way);
        EXPECT_EQ(g.count(test::sceneChange(c.op, c.scene, c.fade)), 1);
        g.script(std::string(c.op) == "push" ? "wait 0.1\n" : "wait 1.1\n");  // the video pops itself at 0.5 s
        EXPECT_EQ(g.runner->engine().runningScene()->name(), c.scene);
    }
}

// The home menu's intro runs on its layer: a scene that stops on leaving ends it at once.
TEST(SceneFlow, TheSceneThatAsksStopsOrRunsOnThroughTheFade) {
    for (const eng::Leaving leaving : {eng::Leaving::Stops, eng::Leaving::RunsOn}) {
        sim::Options options;
        options.start = "Home";
        test::Game g(options);
        eng::Scene* home = g.runner->engine().runningScene();
        const eng::Node& layer = *home->children().front();
        ASSERT_GT(layer.runningActions(), 0u);
        flow::go(*home, Way::Play, leaving);
        g.script("wait 0.5\n");
        ASSERT_TRUE(g.runner->engine().fading());
        EXPECT_EQ(layer.runningActions() > 0, leaving == eng::Leaving::RunsOn);
    }
}

}  // namespace

namespace {

// The pictures the catalogue reads ahead for a scene are those the scene reads when it is
// built: none decoded in its first frame, none read for nothing.
TEST(SceneFlow, PicturesReadAheadForASceneAreThoseItsBuildReads) {
    int told = 0;
    for (const catalogue::Entry& entry : catalogue::entries()) {
        if (entry.pictures.empty()) continue;
        ++told;
        SCOPED_TRACE(entry.name);
        sim::Options options;
        options.start = entry.name;
        test::Game g(options);
        std::set<std::string> read;
        for (const auto& [file, n] : g.runner->engine().textures().loadCounts()) read.insert(file);
        EXPECT_EQ(read, std::set<std::string>(entry.pictures.begin(), entry.pictures.end()));
    }
    EXPECT_GE(told, 1);  // the selection
}

}  // namespace
