// Runs the game from launch on a virtual frame clock, driven by a script, recording every
// observable event as a JSON line. While a runner lives, its engine is the bound one.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/backends/headless/estimated_text.h"
#include "engine/backends/headless/event_log.h"
#include "engine/backends/headless/header_image_loader.h"
#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/settings.h"
#include "engine/text_label.h"
#include "engine/texture_cache.h"
#include "expected.h"
#include "helping_hand.h"
#include "script.h"

namespace sim {

struct Options {
    std::string dataDir;       // empty: no files, placeholders
    std::string settingsPath;  // empty: a fresh temporary store, deleted afterwards
    // A path the user named is refused unless it is a store of ours; the game's own folder
    // keeps a damaged file aside instead.
    eng::SettingsStore::Place settingsPlace = eng::SettingsStore::Place::Named;
    std::optional<unsigned> seed;
    std::string start;  // a scene to run in place of the splash
    // Saved integers written before launch, as an earlier run would have left them (tests).
    std::vector<std::pair<std::string, int>> presetInts;
    std::FILE* out = stdout;
    // The front ends' assists: the helping hand, told as "hand" lines (off: the game alone).
    bool assists = false;
};

class Runner {
public:
    explicit Runner(Options options);
    ~Runner();

    // Launches the game; the error names the known scenes when the start scene is unknown, or
    // says why the settings file is refused or in use by another game.
    app::Expected<void> launch();
    // Runs the commands; gives the exit status: 0 at the end, the game's status when it ends
    // the process, 1 when the events cannot be written. A command that cannot be carried out
    // is the error.
    app::Expected<int> run(const std::vector<Command>& commands);

    // Single steps, also used by the autoplay bot and the tests.
    void frame();
    void frames(long n);
    void wait(double seconds);
    void down(eng::Vec2 p);
    void move(eng::Vec2 p);
    void up(eng::Vec2 p);
    void drag(eng::Vec2 from, eng::Vec2 to, long moves);
    bool finished() const { return engine_->ended(); }
    double time() const { return clock_.time(); }

    // Writes every input and frame from now on as script lines into `script`, so that the
    // same play can be replayed, for example in the window.
    void recordInto(std::string* script) { record_ = script; }
    void flushRecord();

    eng::Engine& engine() { return *engine_; }
    eng::SettingsStore& store() { return *store_; }
    eng::headless::RecordingPlatform& platform() { return platform_; }
    eng::headless::EventLog& log() { return log_; }
    eng::headless::RecordingAds& ads() { return ads_; }
    FurbishApp& app() { return app_; }
    // The helping hand, with --assists (else null).
    const assist::HelpingHand* hand() const { return hand_.get(); }
    // The stages this player has finished, as the hand knows them (beside the store, or in
    // memory on a temporary store).
    assist::StageRecord& stageRecord() { return stages_; }

private:
    app::Expected<void> apply(const Command& c);

    Options options_;
    std::string tempPath_;
    eng::headless::EventLog log_;
    eng::headless::RecordingSound sound_;
    eng::headless::RecordingPlatform platform_;
    eng::headless::RecordingAds ads_;
    eng::headless::RecordingObserver observer_;
    eng::headless::HeaderImageLoader loader_;
    eng::headless::EstimatedText measurer_;
    std::unique_ptr<eng::TextureCache> textures_;
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<eng::Engine> engine_;
    FurbishApp app_;
    eng::FrameClock clock_;
    bool away_ = false;  // in the background, by the script: no quiet for the hand
    std::string* record_ = nullptr;
    long recordedFrames_ = 0;
    void recordTouch(const char* what, eng::Vec2 p);
    void touched();
    void tell(assist::HelpingHand::Change change);

    assist::StageRecord stages_;
    std::unique_ptr<assist::HelpingHand> hand_;
};

}  // namespace sim
