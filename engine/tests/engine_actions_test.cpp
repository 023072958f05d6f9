// Timing and ownership of timed actions, timers and scene changes.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/picture.h"
#include "test_support.h"

using namespace eng;

namespace {

// Runs timed actions, timers and scene changes on a headless engine frame by frame, then checks
// where nodes stand and in which frame a call-back ran. The expected counts take 60 frames to the
// second, so 0.3 s is 18 frames. The fixture adds one node to the scene on first use and keeps a
// plain pointer to it, while the scene owns it. A test that removes that node must therefore look
// at the scene afterwards and not ask the fixture for the node again. Tests that need other frame
// lengths or several engines build their own and tick them directly.
struct Actions : ::testing::Test {
    test::BareEngine e;
    Node* node() {
        if (!n) n = e.scene().add(std::make_unique<Node>());
        return n;
    }
    Node* n = nullptr;
};

// The two moves take 18 frames each, so the call belongs to frame 36. Running on to frame 40 also
// shows that the finished moves do not overshoot.
TEST_F(Actions, SequenceCarriesLeftOverTimeAcrossFrames) {
    int frameOfCall = -1, frame = 0;
    node()->run(sequence(moveBy({30, 0}, 0.3), moveBy({0, 30}, 0.3), call([&] { frameOfCall = frame; })));
    for (frame = 1; frame <= 40; ++frame) e.frames(1);
    EXPECT_EQ(frameOfCall, 36);
    EXPECT_FLOAT_EQ(node()->position().x, 30);
    EXPECT_FLOAT_EQ(node()->position().y, 30);
}

// Engines of its own, one after another: not the fixture's, which would be bound meanwhile.
TEST(ActionTiming, SequenceEndsAtTheSameTimeWhateverTheFrameLength) {
    // The lengths 0.07 and 0.25 do not divide 0.3, so a sequence that dropped the rest of a frame
    // at each step would end late. At 0.07 the total of 0.6 s is passed in frame 9, at 0.63;
    // rounding each delay up to five frames would give 0.70 and miss the upper bound of 0.67.
    for (double dt : {1.0 / 60, 1.0 / 30, 0.07, 0.25}) {
        test::BareEngine fresh;
        Node* m = fresh.scene().add(std::make_unique<Node>());
        double t = 0, calledAt = -1;
        m->run(sequence(delay(0.3), delay(0.3), call([&] { calledAt = t; })));
        while (t < 1.0) {
            // Time moves on before the tick, so the call-back records the end of the frame it runs
            // in.
            t += dt;
            fresh.engine->tick(dt);
        }
        // The small margin absorbs the rounding of the summed frame lengths. A call that never ran
        // leaves -1 and fails here.
        EXPECT_GE(calledAt, 0.6 - 1e-9) << dt;
        EXPECT_LT(calledAt, 0.6 + dt) << dt;
    }
}

// One round of either loop is 36 frames, so 100 rounds must come back to the start. Time lost or
// gained at each turn of the loop would add up and show. The 18 frames after that are half a
// round, where both loops stand at their far end.
TEST_F(Actions, ForeverLoopDoesNotDrift) {
    node()->run(forever(sequence(moveBy({20, 0}, 0.3), moveBy({-20, 0}, 0.3))));
    node()->run(forever(sequence(scaleTo(1.2f, 0.3), scaleTo(1.0f, 0.3))));
    e.frames(36 * 100);
    EXPECT_NEAR(node()->position().x, 0, 1e-3);
    EXPECT_NEAR(node()->scale(), 1.0f, 1e-5);
    e.frames(18);
    EXPECT_NEAR(node()->position().x, 20, 1e-3);
    EXPECT_NEAR(node()->scale(), 1.2f, 1e-5);
}

TEST_F(Actions, StartValuesAreReadWhenTheStepStarts) {
    node()->setPosition({100, 100});
    node()->run(sequence(delay(0.5), moveTo({200, 100}, 0.5)));
    // These 10 frames lie inside the 30-frame delay. After 35 more the move is 15 of its 30 frames
    // in; had it read its start when it was handed to the node, x would be 150 here and not 100.
    e.frames(10);
    node()->setPosition({0, 100});  // moved by someone else before the move starts
    e.frames(35);
    EXPECT_FLOAT_EQ(node()->position().x, 100);  // half-way from 0 to 200
    e.frames(15);
    EXPECT_FLOAT_EQ(node()->position().x, 200);
}

// Two actions change the same position at once, which works only if each adds its own share and
// does not write an absolute place. After 12 frames, 0.2 s, x has covered a tenth of 100 and y the
// first 7 up. Both actions last 2 s, so frame 120 ends them together.
TEST_F(Actions, SimultaneousMovesAddUp) {
    node()->setPosition({0, 0});
    node()->run(moveTo({100, 0}, 2.0));
    node()->run(repeat(5, sequence(moveBy({0, 7}, 0.2), moveBy({0, -7}, 0.2))));
    e.frames(12);
    EXPECT_NEAR(node()->position().y, 7, 1e-4);
    EXPECT_NEAR(node()->position().x, 10, 1e-3);
    e.frames(108);
    EXPECT_NEAR(node()->position().x, 100, 1e-3);
    EXPECT_NEAR(node()->position().y, 0, 1e-3);
}

TEST_F(Actions, TintScaleRotateReachTheirEnds) {
    node()->run(together(tintTo({128, 128, 128}, 0.2), scaleTo(0.0f, 0.5), rotateBy(360, 1.0)));
    // Half of the tint's 0.2 s has passed: midway between 255 and 128 is 191.5, which rounds to
    // 192.
    e.frames(6);
    EXPECT_EQ(node()->tint().r, 192);
    // 66 frames in all go past the longest part, the one-second turn. The ends of tint and scale
    // are compared exactly, since a finished step must land on its target, and the finished group
    // must have left the node.
    e.frames(60);
    EXPECT_EQ(node()->tint(), (Color{128, 128, 128}));
    EXPECT_EQ(node()->scale(), 0.0f);
    EXPECT_FLOAT_EQ(node()->rotation(), 360);
    EXPECT_EQ(node()->runningActions(), 0u);
}

TEST_F(Actions, CallBackRunsInTheFrameItsStepIsReached) {
    int calls = 0;
    node()->run(sequence(delay(0.5), call([&] { ++calls; })));
    // 29 frames fall just short of the half second; the thirtieth reaches it, and the call runs in
    // that same frame.
    e.frames(29);
    EXPECT_EQ(calls, 0);
    e.frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(Actions, CallBackOfARemovedNodeNeverRuns) {
    int calls = 0;
    node()->run(sequence(delay(0.2), call([&] { ++calls; })));
    Node* other = e.scene().add(std::make_unique<Node>());
    // The other node removes this one after 0.1 s, while its call is still 0.1 s away. The 30
    // frames run well past that moment, so a call that survived would be counted.
    other->run(sequence(delay(0.1), call([this] { n->removeFromParent(); })));
    e.frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(e.scene().children().size() == 1);
}

TEST_F(Actions, CallBackRemovingItsOwnNodeStopsTheRest) {
    int after = 0;
    // Both calls take no time and would run in the same frame, so the sequence has to notice the
    // removal between two steps. The second action covers the node's other work, which must end as
    // well.
    node()->run(sequence(call([this] { n->removeFromParent(); }), call([&] { ++after; })));
    node()->run(sequence(delay(0.1), call([&] { ++after; })));
    e.frames(20);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(e.scene().children().empty());
}

TEST_F(Actions, StoppingActionsInsideACallBackEndsTheSequence) {
    int after = 0;
    // Unlike a removal, this leaves the node in the tree, so it can still be asked for its running
    // actions afterwards.
    node()->run(sequence(call([this] { n->stopActions(); }), call([&] { ++after; })));
    e.frames(2);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node()->runningActions(), 0u);
}

TEST_F(Actions, ActionsAddedDuringAPassStartNextFrame) {
    int secondRanAt = -1, frame = 0;
    // The outer call runs in frame 1 and adds an action while the node's actions are being
    // stepped. The new one waits for frame 2, so an action that starts a copy of itself cannot
    // keep one frame going for ever.
    node()->run(call([&] { n->run(call([&] { secondRanAt = frame; })); }));
    for (frame = 1; frame <= 3; ++frame) e.frames(1);
    EXPECT_EQ(secondRanAt, 2);
}

TEST_F(Actions, TimerFiresEveryIntervalAndStopsWithItsSubtree) {
    int fires = 0;
    Node* child = node()->add(std::make_unique<Node>());
    child->every(0.2, [&] { ++fires; });
    // 0.2 s is 12 frames, so the fifth firing is due exactly in frame 60.
    e.frames(60);
    EXPECT_EQ(fires, 5);
    // The stop is asked of the parent, and the timer belongs to its child.
    node()->stopEverything();
    e.frames(60);
    EXPECT_EQ(fires, 5);
}

TEST_F(Actions, StoppedFrameLoopFreezesAWait) {
    int calls = 0;
    node()->run(sequence(delay(0.5), call([&] { ++calls; })));
    e.frames(15);
    e.engine->stopLoop();
    // Ticks of a stopped loop add no time. The wait stands at 15 of 30 frames and needs 15 more
    // after the restart; had the 300 counted, the call would come in the first of them.
    e.frames(300);
    EXPECT_EQ(calls, 0);
    e.engine->startLoop();
    e.frames(14);
    EXPECT_EQ(calls, 0);
    e.frames(1);
    EXPECT_EQ(calls, 1);
}

// Composition laws: every way of nesting loops, sequences and groups, stepped over frames
// of the given lengths (cycled), with where the node stands after so many frames.
struct Law {
    const char* law;
    // A function, so that the action is built inside the loop, once that law's engine exists.
    std::function<ActionPtr()> make;
    // Must not be empty, because the frame number is taken modulo its size.
    std::vector<double> frameLengths;
    // In rising order of frames: the frame counter runs on from one entry to the next and never
    // goes back.
    std::vector<std::pair<int, Vec2>> positions;  // after this many frames, here
};

// One round: 10 points to the right in 0.5 s, in two steps.
ActionPtr tenRight() { return sequence(moveBy({5, 0}, 0.25), moveBy({5, 0}, 0.25)); }
// One round that takes no time: a point to the right.
ActionPtr instantRight() { return sequence(moveBy({1, 0}, 0)); }

TEST(ActionLaws, CompositionsMoveAsTheirPartsAddUp) {
    // The round moves 20 points a second, so positions follow from the time passed: with frames of
    // 0.3 and 0.2 s, three frames are 0.8 s and give x 16. Entries past the end of a finite action
    // check that the node stays put. An endless loop of instant rounds must give way after one
    // round a frame, or the frame would never end.
    const Law laws[] = {
        {"repeat(2, repeat(3, s)) is six rounds of s", [] { return repeat(2, repeat(3, tenRight())); },
         {0.25}, {{2, {10, 0}}, {12, {60, 0}}, {16, {60, 0}}}},
        {"repeat(2, repeat(3, move)) is six moves", [] { return repeat(2, repeat(3, moveBy({10, 0}, 0.5))); },
         {0.25}, {{2, {10, 0}}, {12, {60, 0}}, {16, {60, 0}}}},
        {"repeat(3, repeat(2, s)) over uneven frames", [] { return repeat(3, repeat(2, tenRight())); },
         {0.3, 0.2}, {{1, {6, 0}}, {3, {16, 0}}, {12, {60, 0}}, {13, {60, 0}}}},
        {"repeat(2, forever(s)) runs forever", [] { return repeat(2, forever(tenRight())); },
         {0.25}, {{12, {60, 0}}, {40, {200, 0}}}},
        {"forever(repeat(3, s)) runs forever", [] { return forever(repeat(3, tenRight())); },
         {0.25}, {{12, {60, 0}}, {40, {200, 0}}}},
        {"forever(s) over uneven frames", [] { return forever(tenRight()); },
         {0.3}, {{1, {6, 0}}, {10, {60, 0}}, {11, {66, 0}}}},
        {"forever of an instant round: once a frame", [] { return forever(instantRight()); },
         {1.0 / 60}, {{1, {1, 0}}, {4, {4, 0}}}},
        {"forever(repeat(3, instant)): three rounds a frame", [] { return forever(repeat(3, instantRight())); },
         {1.0 / 60}, {{1, {3, 0}}, {4, {12, 0}}}},
        {"repeat(3, s)", [] { return repeat(3, tenRight()); },
         {0.2}, {{3, {12, 0}}, {8, {30, 0}}, {9, {30, 0}}}},
        {"repeat(3, together(s)) equals repeat(3, s)", [] { return repeat(3, together(tenRight())); },
         {0.2}, {{3, {12, 0}}, {8, {30, 0}}, {9, {30, 0}}}},
        {"repeat(0, s) takes no time", [] { return sequence(repeat(0, tenRight()), moveBy({0, 10}, 0.5)); },
         {0.25}, {{1, {0, 5}}, {2, {0, 10}}}},
        {"sequence of sequences", [] {
             // Frame 2 ends at 0.6 s: the first move is done and the second has had 0.1 of its 0.5
             // s, hence y 2.
             return sequence(sequence(moveBy({10, 0}, 0.5), moveBy({0, 10}, 0.5)), sequence(moveBy({-10, 0}, 0.5)));
         },
         {0.3}, {{1, {6, 0}}, {2, {10, 2}}, {4, {6, 10}}, {5, {0, 10}}, {6, {0, 10}}}},
        {"sequence(repeat(2, s), s)", [] { return sequence(repeat(2, tenRight()), tenRight()); },
         {0.25}, {{4, {20, 0}}, {6, {30, 0}}, {8, {30, 0}}}},
        {"together of sequences ends with the longest", [] {
             // The group lasts 1 s, as long as its longer part. Frame 4 ends at 1.2 s, so the move
             // down gets the 0.2 s left over and y falls from 10 to 6.
             return sequence(together(sequence(moveBy({10, 0}, 0.5), moveBy({10, 0}, 0.5)), sequence(moveBy({0, 10}, 0.25))),
                             moveBy({0, -10}, 0.5));
         },
         {0.3}, {{1, {6, 10}}, {2, {12, 10}}, {4, {20, 6}}, {5, {20, 0}}}},
        {"repeat(2, together(s, up))", [] { return repeat(2, together(tenRight(), sequence(moveBy({0, 4}, 0.25)))); },
         {0.25}, {{1, {5, 4}}, {2, {10, 4}}, {3, {15, 8}}, {4, {20, 8}}, {6, {20, 8}}}},
    };
    for (const Law& law : laws) {
        test::BareEngine e;
        Node* n = e.scene().add(std::make_unique<Node>());
        n->run(law.make());
        int frame = 0;
        for (const auto& [after, at] : law.positions) {
            for (; frame < after; ++frame) e.engine->tick(law.frameLengths[frame % law.frameLengths.size()]);
            EXPECT_NEAR(n->position().x, at.x, 1e-3) << law.law << ", after frame " << after;
            EXPECT_NEAR(n->position().y, at.y, 1e-3) << law.law << ", after frame " << after;
        }
    }
}

TEST(Scenes, CallBackThatReplacesTheSceneIsSafeAndTheFadeTimesHold) {
    test::BareEngine e;
    Scene* first = &e.scene();
    int laterCalls = 0;
    Node* n = first->add(std::make_unique<Node>());
    n->run(sequence(call([&e] { e.engine->replace(std::make_unique<Scene>("Next"), 1.0); }), delay(2.0),
                    call([&] { ++laterCalls; })));
    // The request is made inside this frame, and the new scene already counts as the running one
    // when it ends.
    e.frames(1);
    EXPECT_EQ(e.engine->runningScene()->name(), "Next");
    EXPECT_TRUE(e.engine->fading());
    // The one-second fade counts its 60 frames from the frame after the request, so it is still on
    // here and ends with the next.
    e.frames(59);
    EXPECT_TRUE(e.engine->fading());
    e.frames(1);
    EXPECT_FALSE(e.engine->fading());
    // By now 261 frames have run, far beyond the two-second delay, so a surviving old sequence
    // would have made its call.
    e.frames(200);
    EXPECT_EQ(laterCalls, 0);  // the old scene was destroyed with its actions
}

TEST(Scenes, NewSceneRunsFromTheFrameAfterTheRequestAndTheOldOneDuringTheFade) {
    test::BareEngine e;
    int oldTicks = 0, newCalledAt = -1, frame = 0;
    // A delay of one frame followed by a call counts once a frame, so the total is the number of
    // frames the old scene lived: 0.8 s, or 48.
    e.scene().add(std::make_unique<Node>())->run(forever(sequence(delay(1.0 / 60), call([&] { ++oldTicks; }))));
    auto next = std::make_unique<Scene>("Next");
    next->add(std::make_unique<Node>())->run(sequence(delay(0.5), call([&] { newCalledAt = frame; })));
    e.engine->replace(std::move(next), 0.8);
    for (frame = 1; frame <= 60; ++frame) e.frames(1);
    EXPECT_EQ(newCalledAt, 30);
    EXPECT_EQ(oldTicks, 48);
}

// How the replaced scene leaves: stopped at the request (its actions and timers, also those of
// its children, and whatever follows in the sequence that asked), or running through the fade.
TEST(Scenes, TheReplacedSceneStopsOrRunsOnThroughTheFade) {
    struct Case {
        Leaving leaving;
        bool fromItsOwnCallBack;
        // Counted over the 40 frames after the request, except the last, which counts the step
        // following the request in its own sequence.
        int actionTicks, timerTicks, afterRequest;
    };
    const Case cases[] = {
        {Leaving::RunsOn, false, 40, 40, 0},
        {Leaving::Stops, false, 0, 0, 0},
        {Leaving::RunsOn, true, 40, 40, 1},
        {Leaving::Stops, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.leaving == Leaving::Stops ? "stops" : "runs on") + (c.fromItsOwnCallBack ? ", asked by its own call-back" : ""));
        test::BareEngine e;
        int actionTicks = 0, timerTicks = 0, afterRequest = 0;
        // Two levels below the scene, so stopping the scene has to reach the whole subtree.
        Node* child = e.scene().add(std::make_unique<Node>())->add(std::make_unique<Node>());
        child->run(forever(sequence(delay(1.0 / 60), call([&] { ++actionTicks; }))));
        child->every(1.0 / 60, [&] { ++timerTicks; });
        const auto request = [&e, &c] { e.engine->replace(std::make_unique<Scene>("Next"), 0.8, c.leaving); };
        if (c.fromItsOwnCallBack) {
            e.scene().run(sequence(call(request), call([&] { ++afterRequest; })));
            e.frames(1);
        } else {
            request();
        }
        // The frame that made the request may already have ticked these two. The third count is
        // kept, because the step after the request can run in that same frame.
        actionTicks = timerTicks = 0;
        // Fewer than the fade's 48 frames, so the old scene still exists while it is measured.
        e.frames(40);
        EXPECT_TRUE(e.engine->fading());
        EXPECT_EQ(actionTicks, c.actionTicks);
        EXPECT_EQ(timerTicks, c.timerTicks);
        EXPECT_EQ(afterRequest, c.afterRequest);
    }
}

TEST(Scenes, PushedScenePausesTheCoveredOneUntilPopped) {
    test::BareEngine e;
    int ticks = 0;
    e.scene().add(std::make_unique<Node>())->every(1.0 / 60, [&] { ++ticks; });
    e.frames(10);
    auto top = std::make_unique<Scene>("Top");
    top->add(std::make_unique<Node>())->run(sequence(delay(0.5), call([&e] { e.engine->pop(); })));
    e.engine->push(std::move(top));
    // The top scene pops itself in the last of these frames. The count is still 10, so the covered
    // scene gets no time in that frame either and resumes with the next.
    e.frames(30);
    EXPECT_EQ(e.engine->runningScene()->name(), "Test");
    EXPECT_EQ(ticks, 10);
    e.frames(5);
    EXPECT_EQ(ticks, 15);
}

}  // namespace
