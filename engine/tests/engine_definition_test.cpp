// What an engine is made with, how nodes reach their engine, and the frame clock.
#include <gtest/gtest.h>

#include "engine/backends/headless/quiet_services.h"
#include "engine/button_menu.h"
#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/picture.h"

using namespace eng;

namespace {

// Nothing hands the size to the scene, the layer or the menu, so the engine bound by the scope is
// where they must get it from.
TEST(EngineDefinition, ScenesLayersAndMenusTakeTheDesignSizeOfTheirEngine) {
    headless::QuietServices quiet;
    Engine engine({.designSize = {800, 480}, .framesPerSecond = 30, .services = quiet.services()});
    const EngineScope scope(engine);
    auto scene = std::make_unique<Scene>("Small");
    EXPECT_EQ(scene->contentSize(), (Size{800, 480}));
    EXPECT_EQ(scene->add(std::make_unique<Layer>())->contentSize(), (Size{800, 480}));
    EXPECT_EQ(scene->add(ButtonMenu::make())->contentSize(), (Size{800, 480}));
    EXPECT_DOUBLE_EQ(engine.frameSeconds(), 1.0 / 30);
    // Made inside the scope of the 800 by 480 engine, a default engine still has its own default
    // size.
    EXPECT_EQ(Engine().designSize(), kDesignSize);
}

TEST(EngineDefinition, ANodeReachesTheEngineOfItsSceneOutsideEveryScope) {
    headless::QuietServices quiet;
    Engine first({.services = quiet.services()});
    Engine second({.services = quiet.services()});
    Node* inFirst = nullptr;
    Node* inSecond = nullptr;
    {
        const EngineScope scope(first);
        first.runFirst(std::make_unique<Scene>("First"));
        // Two levels below the scene, so the engine must be found through a parent that is not the
        // scene itself. The raw pointer stays good because the tree owns the node.
        inFirst = first.runningScene()->add(std::make_unique<Node>())->add(std::make_unique<Node>());
        EXPECT_EQ(&Node().engine(), &first);  // not yet in a tree: the bound engine
    }
    {
        const EngineScope scope(second);
        second.runFirst(std::make_unique<Scene>("Second"));
        inSecond = second.runningScene()->add(std::make_unique<Node>());
    }
    // With nothing bound, the answers below can only come from the trees the nodes are in.
    EXPECT_EQ(EngineScope::bound(), nullptr);
    EXPECT_EQ(&inFirst->engine(), &first);
    EXPECT_EQ(&inSecond->engine(), &second);
}

TEST(EngineDefinition, AnEngineIsBoundWhileItRunsAFrameAndAScopeOfItMayNest) {
    headless::QuietServices quiet;
    Engine engine({.services = quiet.services()});
    const EngineScope outer(engine);
    engine.runFirst(std::make_unique<Scene>("Test"));
    Engine* boundInFrame = nullptr;
    // Only noted when the scene's actions run, which is during the tick below.
    engine.runningScene()->run(call([&] { boundInFrame = EngineScope::bound(); }));
    {
        const EngineScope inner(engine);
        engine.tick(engine.frameSeconds());
    }
    EXPECT_EQ(boundInFrame, &engine);
    // Had the end of the inner scope cleared the binding instead of putting back the one before
    // it, this would be null.
    EXPECT_EQ(EngineScope::bound(), &engine);
}

TEST(EngineDefinition, ItsClockCountsTheFramesItRanAtItsFrameRate) {
    headless::QuietServices quiet;
    Engine engine({.framesPerSecond = 30, .services = quiet.services()});
    const EngineScope scope(engine);
    engine.runFirst(std::make_unique<Scene>("Test"));
    for (int i = 0; i < 3; ++i) engine.tick(engine.frameSeconds());
    engine.stopLoop();
    for (int i = 0; i < 2; ++i) engine.tick(engine.frameSeconds());  // a stopped loop runs no frame
    engine.startLoop();
    engine.tick(engine.frameSeconds());
    // Three frames before the stop, none during it and one after the restart: 3 + 0 + 1 = 4, or
    // 4/30 of a second.
    EXPECT_EQ(engine.clock().frame(), 4);
    EXPECT_DOUBLE_EQ(engine.clock().time(), 4.0 / 30);
}

// Bindings behave as a stack: each scope's end brings back the engine bound before it, and the
// last leaves none.
TEST(EngineDefinition, ScopesOfSeveralEnginesNestAndTheInnermostHolds) {
    Engine one;
    Engine other;
    {
        const EngineScope outer(one);
        {
            const EngineScope inner(other);
            EXPECT_EQ(EngineScope::bound(), &other);
            EXPECT_EQ(&Node().engine(), &other);
        }
        EXPECT_EQ(EngineScope::bound(), &one);
    }
    EXPECT_EQ(EngineScope::bound(), nullptr);
}

TEST(EngineDefinitionDeath, APictureBuiltOutsideEveryScopeIsAFault) {
    // The statement runs in a child process, which must die with this text on stderr; the test
    // process itself goes on.
    EXPECT_DEATH(Picture::make("x.png"), "outside every engine scope");
}

TEST(FrameClock, CountsFramesAndTurnsTimesAndRealTimeIntoFrames) {
    FrameClock clock(60);
    EXPECT_DOUBLE_EQ(clock.frameSeconds(), 1.0 / 60);
    EXPECT_EQ(clock.framesFor(0.5), 30);
    // Rounded to the nearest frame: at 60 a second 0.0083 s is 0.498 of a frame and gives 0, while
    // 0.0084 s is 0.504 and gives 1.
    EXPECT_EQ(clock.framesFor(0.0083), 0);
    EXPECT_EQ(clock.framesFor(0.0084), 1);
    clock.count(90);
    EXPECT_DOUBLE_EQ(clock.time(), 1.5);

    // Real time, in frames of a quarter second: 2.5 frames' worth gives two and carries the half.
    FrameClock paced(4);
    int frames = 0;
    paced.addRealTime(0.625, 3.0);
    for (; paced.frameDue(); ++frames) paced.takeFrame();
    EXPECT_EQ(frames, 2);
    // The half frame carried over is 0.125 s, so another 0.125 s makes exactly one frame of 0.25
    // s. These fractions are exact in binary, so no rounding can blur the result.
    paced.addRealTime(0.125, 3.0);
    EXPECT_TRUE(paced.frameDue());
    // A stall: at most 3 s counts; what a loop could not catch up is dropped, all but a frame.
    FrameClock stalled(4);
    stalled.addRealTime(10.0, 3.0);
    // The 10 s count as 3 s, which is 12 frames; the loop takes 8 and leaves 4 for dropBacklog to
    // cut down to one.
    for (frames = 0; stalled.frameDue() && frames < 8; ++frames) stalled.takeFrame();
    stalled.dropBacklog();
    ASSERT_TRUE(stalled.frameDue());
    stalled.takeFrame();
    EXPECT_FALSE(stalled.frameDue());
}

}  // namespace
