// An engine holds all its state: engines side by side on several threads, one ticked inside
// another's call-back, and a definition that leaves its services to the headless stand-ins.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/picture.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "engine/sound.h"
#include "engine/text_label.h"
#include "engine/texture_cache.h"

using namespace eng;

namespace {

// An engine whose warnings are kept, each as "<kind>: <text>".
struct KeptEngine {
    std::vector<std::string> notices;
    Engine engine{{.onWarning = [this](Notice kind, std::string_view text) {
        notices.push_back((kind == Notice::Warning ? "warning: " : "note: ") + std::string(text));
    }}};
};

// A small busy game: pieces moving for ever, a timer adding sparks that leave again, call-backs
// turning the pieces; every kind of change of the trees' shape, frame after frame. `during`
// runs as a call-back of the game's frame `at`.
void startLittleGame(Engine& engine, int at = -1, std::function<void()> during = {}) {
    const EngineScope scope(engine);
    auto scene = std::make_unique<Scene>("Little");
    for (int i = 0; i < 8; ++i) {
        Picture* piece = scene->add(Picture::make("piece.png"));
        piece->setPosition({10.0f * static_cast<float>(i), 0});
        piece->run(forever(sequence(moveBy({5, 3}, 0.25 + i / 60.0), call([piece] { piece->setRotation(piece->rotation() + 1); }))));
    }
    Scene* root = scene.get();
    root->every(0.1, [root] {
        Picture* spark = root->add(Picture::make("spark.png"));
        spark->run(sequence(moveBy({0, 50}, 0.3), call([spark] { spark->removeFromParent(); })));
    });
    if (during) root->run(sequence(delay(at * engine.frameSeconds()), call(std::move(during))));
    engine.runFirst(std::move(scene));
}

// The places of the game's pieces and sparks after `frames` more frames.
std::string playOn(Engine& engine, int frames) {
    for (int f = 0; f < frames; ++f) engine.tick(engine.frameSeconds());
    std::string seen;
    for (const auto& node : engine.runningScene()->children()) {
        char line[80];
        std::snprintf(line, sizeof line, "%.4f %.4f %.1f|", node->position().x, node->position().y, node->rotation());
        seen += line;
    }
    return seen;
}

const std::vector<std::string> kOwnWarnings = {
    "warning: picture \"piece.png\" could not be loaded; drawing a placeholder",
    "warning: picture \"spark.png\" could not be loaded; drawing a placeholder",
};

std::string playedAlone(int frames) {
    KeptEngine alone;
    startLittleGame(alone.engine);
    return playOn(alone.engine, frames);
}

TEST(EngineState, TwoEnginesOnTwoThreadsEachPlayAsIfAlone) {
    const std::string expected = playedAlone(600);
    testing::internal::CaptureStderr();
    KeptEngine engines[2];
    std::string played[2];
    std::latch start(2);
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            startLittleGame(engines[i].engine);
            played[i] = playOn(engines[i].engine, 600);
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "every warning goes to its own engine's sink";
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(played[i], expected) << "engine " << i;
        EXPECT_EQ(engines[i].notices, kOwnWarnings) << "engine " << i;
    }
}

TEST(EngineState, AnEngineTickedInsideAnothersCallBackLeavesTheOuterOneAsItWas) {
    KeptEngine outer, inner;
    std::string innerPlayed;
    Engine* boundAfter = nullptr;
    const Texture* pictureAfter = nullptr;
    startLittleGame(outer.engine, 100, [&] {
        startLittleGame(inner.engine);
        innerPlayed = playOn(inner.engine, 300);
        // Back in the outer engine's frame: what is built now is the outer engine's.
        boundAfter = EngineScope::bound();
        pictureAfter = &Picture::make("late.png")->texture();
    });
    EXPECT_EQ(playOn(outer.engine, 600), playedAlone(600));
    EXPECT_EQ(innerPlayed, playedAlone(300));
    EXPECT_EQ(boundAfter, &outer.engine);
    EXPECT_EQ(pictureAfter, &outer.engine.textures().get("late.png"));
    std::vector<std::string> outerWarnings = kOwnWarnings;
    outerWarnings.push_back("warning: picture \"late.png\" could not be loaded; drawing a placeholder");
    EXPECT_EQ(outer.notices, outerWarnings);
    EXPECT_EQ(inner.notices, kOwnWarnings);
    EXPECT_EQ(EngineScope::bound(), nullptr);
}

TEST(EngineState, ATreeBuiltOutsideEveryEngineCountsInTheEngineItJoins) {
    Engine engine;
    {
        const EngineScope scope(engine);
        engine.runFirst(std::make_unique<Scene>("Quiet"));  // nothing in it changes by itself
    }
    auto loose = std::make_unique<Node>();  // of no engine yet
    Node* holder = loose.get();
    holder->add(std::make_unique<Node>())->run(moveBy({60, 0}, 10.0));
    engine.runningScene()->add(std::move(loose));
    playOn(engine, 1);
    // Added outside every engine call, to a node that was built outside every engine: the
    // steps laid out no longer hold, and the engine must know.
    Node* late = holder->add(std::make_unique<Node>());
    late->run(moveBy({60, 0}, 1.0));
    playOn(engine, 30);
    EXPECT_NEAR(late->position().x, 30, 1e-3);
}

// A sound device that keeps what it was asked to play.
struct KeptSound : SoundDevice {
    std::vector<std::string> played;
    void playMusic(const std::string& file, bool) override { played.push_back(file); }
    void stopMusic() override {}
    void playEffect(const std::string& file, const EffectParams&) override { played.push_back(file); }
    void stopEffects() override {}
};

TEST(EngineState, ADefaultDefinitionRunsOnTheHeadlessStandIns) {
    KeptEngine kept;
    Engine& engine = kept.engine;
    Picture* star = nullptr;
    {
        const EngineScope scope(engine);
        auto scene = std::make_unique<Scene>("Default");
        star = scene->add(Picture::make("star.png"));
        star->run(moveTo({300, 120}, 1.0));
        TextLabel* label = scene->add(TextLabel::make("Hello", {.size = 20}));
        EXPECT_GT(label->contentSize().w, 0);
        engine.runFirst(std::move(scene));
    }
    playOn(engine, 60);
    EXPECT_EQ(star->position(), (Vec2{300, 120}));
    EXPECT_GT(star->contentSize().w, 0) << "a missing picture is a placeholder of a size";
    EXPECT_EQ(kept.notices, std::vector<std::string>{"warning: picture \"star.png\" could not be loaded; drawing a placeholder"});
    engine.settings().setInt("coin", 7);
    EXPECT_EQ(engine.settings().getInt("coin", 0), 7);
    engine.sound().playEffect("ding.wav", {});
    engine.platform().openUrl("https://example.org/");
    engine.ads().cache("home");
    EXPECT_TRUE(engine.ads().isLoaded("home"));

    // A service the host gives is used; only the null ones are stand-ins.
    KeptSound sound;
    Engine partial({.services = {.sound = &sound}});
    partial.sound().playEffect("ding.wav", {});
    EXPECT_EQ(sound.played, std::vector<std::string>{"ding.wav"});
    EXPECT_EQ(partial.settings().getInt("coin", 3), 3);
}

}  // namespace
