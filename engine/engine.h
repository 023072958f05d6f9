// The frame loop, the scene stack with its fades, input dispatch and the services the game
// reaches (pictures, text measuring, sound, settings, links, ads, process exit).
//
// Time is deterministic: the loop advances in frames of a fixed interval. A scene change is
// a request: the new scene is built by the caller and runs from the next frame on; the
// leaving scene keeps running until the fade through black ends and is then destroyed.
// Touches and keys are ignored while a fade runs. A scene covered by a pushed scene pauses.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry.h"
#include "input.h"
#include "node.h"

namespace eng {

class TextureCache;
class TextMeasurer;
class SoundDevice;
class SettingsStore;
class Platform;
class AdPlugin;
class VideoSource;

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

inline constexpr Size kDesignSize{1096, 640};

// How the scene on top leaves when it is replaced: it stops every action and timer of its
// tree at once, or it runs on through the fade until it is destroyed.
enum class Leaving { Stops, RunsOn };

class Engine {
public:
    explicit Engine(Services services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- services ---
    TextureCache& textures() { return *services_.textures; }
    TextMeasurer& textMeasurer() { return *services_.text; }
    SoundDevice& sound() { return *services_.sound; }
    SettingsStore& settings() { return *services_.settings; }
    Platform& platform() { return *services_.platform; }
    AdPlugin& ads() { return *services_.ads; }
    void setObserver(EngineObserver* o) { observer_ = o; }
    // The rewarded-video source, if the platform has one (null: none).
    void connectVideoSource(VideoSource* source) { videoSource_ = source; }
    VideoSource* videoSource() const { return videoSource_; }

    // --- view ---
    void setFrameInterval(double seconds) { frameInterval_ = seconds; }
    double frameInterval() const { return frameInterval_; }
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
    void tick() { tick(frameInterval_); }
    void stopLoop();
    void startLoop();
    bool loopRunning() const { return loopRunning_; }
    long frames() const { return frames_; }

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
    void advanceTree(Node& n, double dt);
    void advanceChildren(Node& n, double dt);
    void purgeClaims();
    bool acceptsInput() const;

    Services services_;
    EngineObserver* observer_ = nullptr;
    VideoSource* videoSource_ = nullptr;
    double frameInterval_ = 1.0 / 60.0;
    bool statsShown_ = false;
    std::vector<std::unique_ptr<Scene>> stack_;
    std::vector<std::unique_ptr<Scene>> graveyard_;
    std::vector<Request> requests_;
    Fade fade_;
    bool inPass_ = false;
    bool loopRunning_ = true;
    bool ended_ = false;
    int exitStatus_ = 0;
    long frames_ = 0;
    std::vector<Node*> claims_;
    std::vector<Node*> scratch_;
};

// The engine the game runs in (the most recently built one).
Engine& engine();

}  // namespace eng
