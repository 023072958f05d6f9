// The frame loop, the scene stack with its fades, input dispatch and the services the game
// reaches (pictures, text measuring, sound, settings, links, ads, process exit).
//
// Time is deterministic: the loop advances in frames of a fixed interval. A scene change is
// a request: the new scene is built by the caller and runs from the next frame on; the
// leaving scene keeps running until the fade through black ends and is then destroyed.
// Touches and keys are ignored while a fade runs. A scene covered by a pushed scene pauses.
//
// Nodes built outside any tree (a scene and its layers being set up) reach their engine
// through an `EngineScope`; an engine binds itself while it runs a frame, input or a scene
// change, and a host binds it while it builds the first scenes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame_clock.h"
#include "geometry.h"
#include "input.h"
#include "node.h"
#include "tree_stepper.h"

namespace eng {

class TextureCache;
class TextMeasurer;
class SoundDevice;
class SettingsStore;
class Platform;
class AdPlugin;
class VideoSource;
class EmitterDefinitions;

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

// What an engine is made with; every field has a default.
struct EngineDefinition {
    Size designSize = kDesignSize;
    int framesPerSecond = 60;
    std::string appName = "game";  // names what the game keeps on the device
    Services services;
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
    // Every data file readable (see Platform::allDataIn; without a platform, always).
    bool allDataIn() const;
    AdPlugin& ads() { return *definition_.services.ads; }
    void setObserver(EngineObserver* o) { observer_ = o; }
    // The rewarded-video source, if the platform has one (null: none).
    void connectVideoSource(VideoSource* source) { videoSource_ = source; }
    VideoSource* videoSource() const { return videoSource_; }
    // Particle definitions read so far, each file once.
    EmitterDefinitions& emitterDefinitions() { return *emitterDefinitions_; }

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
    void apply(Request r);
    void applyRequests();
    void startNextRequest();
    void sweep();
    void purgeClaims();
    bool acceptsInput() const;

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

// While it lives, `engine` is the engine that nodes built outside any tree belong to.
// Scopes of the same engine may nest; a scope of another engine inside one is a fault and
// stops the process.
class EngineScope {
public:
    explicit EngineScope(Engine& engine);
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
    // The engine bound now, or null.
    static Engine* bound();

private:
    Engine* outer_;
};

// The bound engine; outside every scope a fault that stops the process.
Engine& boundEngine();

}  // namespace eng
