// The rewarded-video scene with a video source connected: it plays one video and waits for
// its result, at most 30 s, instead of leaving after 0.5 s.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "app/animals.h"
#include "app/scene_catalogue.h"
#include "bridge/reward_video.h"
#include "engine/platform.h"
#include "test_support.h"

namespace {

// A source that answers only when the test says so.
struct HeldSource : eng::VideoSource {
    int plays = 0;
    std::function<void(const Result&)> done;
    void play(std::function<void(const Result&)> d) override {
        ++plays;
        done = std::move(d);
    }
};

bool videoRunning(test::BareEngine& b) { return b.engine->runningScene()->name() == "Reward_Video"; }

TEST(RewardVideoSource, WaitsForTheResultAtMostThirtySeconds) {
    struct Case {
        const char* name;
        std::optional<double> answerAt;  // seconds after the push; none: never
        const char* response;
        int pendingCoins;
    } cases[] = {
        {"watched after 12 s", 12.0, "video_watched", 100},
        {"skipped after 2 s", 2.0, "skipped", 0},
        {"no answer", std::nullopt, "", 0},
        {"an answer after the scene gave up", 31.0, "video_watched", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::BareEngine b;
        HeldSource source;
        b.engine->connectVideoSource(&source);
        b.engine->push(catalogue::make(catalogue::SceneId::RewardVideo));
        b.frames(1);
        ASSERT_TRUE(videoRunning(b));
        EXPECT_EQ(source.plays, 1);

        const int answerFrame = k.answerAt ? static_cast<int>(*k.answerAt * 60) : 1800;
        b.frames(std::min(answerFrame, 1799) - 1);
        EXPECT_TRUE(videoRunning(b));  // well past 0.5 s
        if (k.answerAt) {
            b.frames(answerFrame - std::min(answerFrame, 1799));
            source.done({{"test_response", k.response}});
        }
        b.frames(2);
        EXPECT_FALSE(videoRunning(b));
        EXPECT_EQ(b.quiet.store.getInt(keys::kPendingCoins, 0), k.pendingCoins);
    }
}

TEST(RewardVideoSource, WithoutASourceLeavesAfterHalfASecond) {
    test::BareEngine b;
    b.engine->push(catalogue::make(catalogue::SceneId::RewardVideo));
    b.frames(29);
    EXPECT_TRUE(videoRunning(b));
    b.frames(1);
    EXPECT_FALSE(videoRunning(b));
}

}  // namespace
