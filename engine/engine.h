// The frame loop, the scene stack with its fades, input dispatch and the services the game
// reaches (pictures, text measuring, sound, settings, links, ads, process exit).
//
// Time is deterministic: the loop advances in frames of a fixed interval. A scene change is
// a request: the new scene is built by the caller and runs from the next frame on; the
// leaving scene keeps running until the fade through black ends and is then destroyed.
// Touches and keys are ignored while a fade runs. A scene covered by a pushed scene pauses.
//
// An engine holds all its state: nothing of it is shared with another engine, so engines may
// run side by side on several threads, or one inside another's call. Nodes built outside
// any tree (a scene and its layers being set up) reach their engine through an
// `EngineScope`, a binding of this thread that lasts for one call: an engine binds itself
// while it runs a frame, input, a scene change or its own destruction, and a host binds it
// for each call of its own that reaches the game (building the first scenes, a command).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame_clock.h"
#include "engine/geometry.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/tree_stepper.h"
#include "engine/warnings.h"

namespace eng {

class TextureCache;
class TextMeasurer;
class SoundDevice;
class SettingsStore;
class Platform;
class AdPlugin;
class VideoSource;
class EmitterDefinitions;
namespace headless {
struct QuietServices;
}

struct Services {
    TextureCache* textures = nullptr;
    TextMeasurer* text = nullptr;
    SoundDevice* sound = nullptr;
    SettingsStore* settings = nullptr;
    Platform* platform = nullptr;
    AdPlugin* ads = nullptr;
};

// What the loop reports, for recording backends.
struct EngineObserver {
    virtual ~EngineObserver() = default;
    virtual void sceneChange(const char* op, const std::string& scene, double fade) { (void)op, (void)scene, (void)fade; }
    virtual void frameLoop(bool running) { (void)running; }
    virtual void exitRequested(int status) { (void)status; }
};

// The size of the space scenes are laid out in, unless a game asks for another.
inline constexpr Size kDesignSize{1096, 640};

// How the scene on top leaves when it is replaced: it stops every action and timer of its
// tree at once, or it runs on through the fade until it is destroyed.
enum class Leaving { Stops, RunsOn };

// What an engine is made with; every field has a default. A service left null is a
// headless stand-in: pictures sized from their files' headers (placeholders without a data
// folder), text measured by estimate, no sound, settings in memory, links and ads ignored.
struct EngineDefinition {
    Size designSize = kDesignSize;
    int framesPerSecond = 60;
    std::string appName = "game";  // names what the game keeps on the device
    Services services;
    // Takes the engine's warnings and notes; without one they are lines on stderr.
    WarningCallback onWarning;
};

class Engine {
public:
    explicit Engine(EngineDefinition definition = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineDefinition& definition() const { return definition_; }
    Size designSize() const { return definition_.designSize; }
    // The length of one frame, in seconds.
    double frameSeconds() const { return clock_.frameSeconds(); }
    // The frames this engine has run, at its frame rate.
    const FrameClock& clock() const { return clock_; }

    // --- services ---
    TextureCache& textures() { return *definition_.services.textures; }
    TextMeasurer& textMeasurer() { return *definition_.services.text; }
    SoundDevice& sound() { return *definition_.services.sound; }
    SettingsStore& settings() { return *definition_.services.settings; }
    Platform& platform() { return *definition_.services.platform; }
    // Every data file readable (see Platform::allDataIn).
    bool allDataIn() const;
    AdPlugin& ads() { return *definition_.services.ads; }
    void setObserver(EngineObserver* o) { observer_ = o; }
    // The rewarded-video source, if the platform has one (null: none).
    void connectVideoSource(VideoSource* source) { videoSource_ = source; }
    VideoSource* videoSource() const { return videoSource_; }
    // Particle definitions read so far, each file once.
    EmitterDefinitions& emitterDefinitions() { return *emitterDefinitions_; }
    // Where this engine's warnings and notes go.
    WarningSink& warnings() { return warnings_; }
    // What the trees of this engine count their changes in.
    detail::TreeChanges& treeChanges() { return changes_; }

    // --- view ---
    void setStatsShown(bool shown) { statsShown_ = shown; }
    bool statsShown() const { return statsShown_; }

    // --- scenes ---
    void runFirst(std::unique_ptr<Scene> scene);
    void replace(std::unique_ptr<Scene> scene, double fade, Leaving leaving = Leaving::RunsOn);
    void push(std::unique_ptr<Scene> scene);
    void pop();
    // Ends the loop; the process then exits with `status`.
    void end(int status);
    bool ended() const { return ended_; }
    int exitStatus() const { return exitStatus_; }
    // The scene on top (the incoming one during a fade).
    Scene* runningScene() const;
    bool fading() const { return fade_.active; }
    // Fraction of black over the picture, 0–1, while a fade runs; and the scene shown.
    float fadeDarkness() const;
    Scene* shownScene() const;
    Scene* coveredScene() const;

    // --- loop ---
    // Advances one frame of `dt` seconds, unless the loop is stopped.
    void tick(double dt);
    void stopLoop();
    void startLoop();
    bool loopRunning() const { return loopRunning_; }

    // --- input, in design coordinates ---
    void touchDown(Vec2 p);
    void touchMove(Vec2 p);
    void touchUp(Vec2 p);
    void keyUp(int key);

private:
    struct Fade {
        bool active = false;
        double duration = 0;
        double elapsed = 0;
        std::unique_ptr<Scene> leaving;
    };
    struct Request {
        enum class Kind { Replace, Push, Pop } kind;
        std::unique_ptr<Scene> scene;
        double fade = 0;
    };
    void own(Scene& scene);
    void apply(Request r);
    void applyRequests();
    void startNextRequest();
    void sweep();
    void purgeClaims();
    bool acceptsInput() const;

    // Declared first, so that they outlive every node and scene the engine holds.
    detail::TreeChanges changes_;
    WarningSink warnings_;
    std::unique_ptr<headless::QuietServices> standIns_;  // the services the definition left null
    EngineDefinition definition_;
    FrameClock clock_;
    std::unique_ptr<EmitterDefinitions> emitterDefinitions_;
    EngineObserver* observer_ = nullptr;
    VideoSource* videoSource_ = nullptr;
    bool statsShown_ = false;
    std::vector<std::unique_ptr<Scene>> stack_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
    std::vector<Request> requests_;
    Fade fade_;
    bool inPass_ = false;
    bool loopRunning_ = true;
    bool ended_ = false;
    int exitStatus_ = 0;
    std::vector<Node*> claims_;
    std::vector<Node*> scratch_;
    TreeStepper steps_;
};

// While it lives, `engine` is the engine that nodes built on this thread outside any tree
// belong to, and its sink takes this thread's warnings. Scopes nest, of one engine or of
// several (an engine ticked from another's call-back): the innermost one holds, and the
// outer one again once it ends. Each thread has its own.
class EngineScope {
public:
    explicit EngineScope(Engine& engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
    // The engine bound now on this thread, or null.
    static Engine* bound();

private:
    Engine* outer_;
    WarningRoute route_;
};

// The engine bound on this thread; outside every scope a fault that stops the process.
Engine& boundEngine();

}  // namespace eng
