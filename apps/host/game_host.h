// The game on any platform: builds the game's stack over the platform's window and renderer
// (pictures, fonts, text measuring, sound, the platform panels, the engine, the game, its
// drawer, the script player), runs the fixed-step loop, maps keys and one touch through the
// view's fit, follows the lifecycle (away and shown, panels covering) and draws the frame with
// the panels, the assists and the grown-up note over the game.
//
// A platform hands over only what is its own (HostSetup): its window and renderer, the store
// it opened (and locked), how a link opens, where photos go, and whether it paints the
// grown-up note or shows its own. It pumps its events into handle() and calls catchUp() or
// step() and showFrame() from its own loop (the event pump, or the animation-frame callback).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/application.h"
#include "assists/game_assists.h"
#include "assists/turn_sign.h"
#include "drawing_services.h"
#include "engine/backends/headless/event_log.h"
#include "engine/backends/sdl/one_touch.h"
#include "engine/backends/sdl/over_paint.h"
#include "engine/backends/sdl/sdl_drawing.h"
#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/backends/sdl/sdl_sound.h"
#include "engine/engine.h"
#include "engine/frame_clock.h"
#include "engine/platform.h"
#include "engine/settings.h"
#include "frame_stats.h"
#include "grownups_corner.h"
#include "panel_painter.h"
#include "platform_panels.h"
#include "script.h"
#include "script_player.h"

namespace host {

// How the game's design space fills the view.
enum class Fit {
    Exact,  // stretched along each axis to the whole view
    Kept,   // scaled evenly, bars beside or above it
};

struct HostSetup {
    SDL_Window* window = nullptr;      // the platform's, open
    SDL_Renderer* renderer = nullptr;  // the platform's, drawing into `window`
    std::string dataDir;
    eng::SettingsStore* store = nullptr;  // opened (and locked) by the platform
    eng::Platform* links = nullptr;       // how a link opens once the gate lets it
    eng::sdl::MixerSound::Opening soundOpening = eng::sdl::MixerSound::Opening::Now;
    PanelSettings panels;
    std::optional<AssistSettings> assists;  // none: no assists
    Fit fit = Fit::Exact;
    bool followsOnlyScript = false;  // the desktop's focus is not followed (a scripted run)
    bool drawsOnlyChanges = false;   // keeps the frame, presents only what changed (software renderer)
    bool paintsNote = true;          // paints "progress is not being saved"; else the platform shows its own
    bool holdsSoundAway = false;     // the sound pauses while the game is away
    bool asksLandscape = false;      // on a view taller than wide the game is held under the turn sign
    GrownupsFiles* grownups = nullptr;  // the grown-ups' corner (its mark on the home menu); none: no corner
    bool tellsPhotos = false;        // prints a "photo" line for each photo kept or refused
    bool tellsHand = false;          // prints the helping hand's "hand" lines, as the headless runner does
    SDL_Color barColour{0, 0, 0, 255};  // beside the game when its shape is kept
};

// Each call that reaches the game binds its engine for the length of the call.
class GameHost {
public:
    // Asked before each step whether a scripted run is through (the run then ends).
    using Through = std::function<bool(long frame)>;

    explicit GameHost(const HostSetup& setup);
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    // Starts the game at its splash, or at the scene named (which must be known).
    void launch(const std::string& start = {});
    // Plays a runner script from the current frame on, after whatever is still to come.
    void play(const std::vector<sim::Command>& script);
    // The same for a script laid out already.
    void play(Timeline timeline);

    // The loop: `seconds` of wall time pass; the steps due run (at most a few, a long stall
    // dropped rather than caught up; a part of a step left over flows on to the next frame).
    void catchUp(double seconds);
    // One step of the game on the frame clock, with the script's commands due before it.
    void step();
    void setThrough(Through through) { through_ = std::move(through); }
    // Told after every step (a platform's screenshots on the frame clock).
    void onStepped(std::function<void()> stepped) { stepped_ = std::move(stepped); }
    // Told a script line that cannot be carried out, in place of ending the run with status 2.
    void onScriptFailed(std::function<void(const std::string&)> failed) { scriptFailed_ = std::move(failed); }
    bool done() const { return done_ || engine_->ended(); }
    // The exit status: the game's own, or 2 after a bad script line.
    int status() const { return engine_->ended() ? engine_->exitStatus() : status_; }

    // Draws the frame and presents it.
    void showFrame();
    // Draws the frame without presenting it; returns the view's areas that changed.
    const std::vector<eng::sdl::PixelBox>& drawFrame(bool onlyChanges = false);
    // The next frame is shown whole (the view was exposed or resized).
    void showWhole() { shownWhole_ = true; }

    // A key or a touch from the platform's events (other events are left alone).
    void handle(const SDL_Event& e);
    // The back key from elsewhere (the page's own back).
    void backKey();

    // The platform's lifecycle: away (minimised, unfocused, a hidden tab) pauses the game
    // under its cover; back, it goes on (with the cover up, at the first touch).
    void toBackground();
    void toForeground();
    void setMinimized(bool minimized) { minimized_ = minimized; }
    bool minimized() const { return minimized_; }
    bool away() const { return away_ || scriptAway_; }
    // The view is taller than wide and the platform asks for landscape: the game is held.
    bool turnSignShown() const { return portrait_; }
    bool background() const { return background_; }

    // A shown frame's figures (when FURBISH_STATS asks for them), in seconds.
    bool keepsStats() const { return stats_ != nullptr; }
    void recordFrame(double logicSeconds, double drawSeconds);
    bool writeStats() const;

    eng::Engine& engine() { return *engine_; }
    const eng::FrameClock& clock() const { return clock_; }
    eng::headless::EventLog& log() { return log_; }
    eng::TextureCache& textures() { return *drawing_->textures; }
    eng::sdl::MixerSound& sound() { return *sound_; }
    eng::sdl::SceneDrawer& drawer() { return *drawer_; }
    PlatformPanels& panels() { return *panels_; }
    GrownupsCorner* corner() { return corner_.get(); }
    // Whether the grown-ups' mark stands over the game now (the home menu, nothing covering it).
    bool markShown() const;
    ScriptPlayer& player() { return *player_; }
    GameAssists* assists() { return assists_.get(); }

private:
    void failScript(const std::string& message);
    void followShape();
    bool inBar(eng::Vec2 p) const;
    void syncLifecycle();
    void tellPhoto(const std::string& name, const std::string& why);
    void openCorner();
    void setScriptAway(bool away);
    void touchDown(eng::Vec2 p);
    void touchMove(eng::Vec2 p);
    void touchUp(eng::Vec2 p);
    bool assistsDrawOver() const { return assists_ && assists_->drawsOver(); }
    void paintOverGame(bool assistsWithRenderer);
    void fillBars(const SDL_Rect& area);
    void drawNotSavingNote();

    HostSetup setup_;
    eng::FrameClock clock_{FurbishApp::kFramesPerSecond};
    eng::headless::EventLog log_{stdout};
    eng::sdl::OneTouch touch_;
    Through through_;
    std::function<void()> stepped_;
    std::function<void(const std::string&)> scriptFailed_;
    bool done_ = false;
    int status_ = 0;
    bool background_ = false;  // as last told to the game
    bool away_ = false;        // the platform's: minimised, out of focus, a hidden tab
    bool scriptAway_ = false;  // sent away by the script
    bool minimized_ = false;
    bool portrait_ = false;     // held under the turn sign
    bool swallowing_ = false;   // the touch under way began in a bar or on the turn sign: none of it is the game's
    bool assistsShown_ = false;  // the assists drew over the game in the last frame shown
    bool shownWhole_ = true;     // the next frame is shown whole (first, exposed, after a screenshot)
    bool panelsAdvancing_ = false;  // a panel that closes now closes by itself

    // Declared in the order of building; torn down in reverse.
    std::unique_ptr<DrawingServices> drawing_;
    std::unique_ptr<eng::sdl::MixerSound> sound_;
    std::unique_ptr<PlatformPanels> panels_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<FurbishApp> app_;
    std::unique_ptr<eng::sdl::SceneDrawer> drawer_;
    std::unique_ptr<FrameStats> stats_ = FrameStats::fromEnvironment();
    std::unique_ptr<PanelPainter> painter_;
    eng::sdl::OverPaint over_;  // the panels, the note, the gate's ring, the flash: drawn into the game's frame
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<GameAssists> assists_;
    TurnSign turnSign_;
    std::unique_ptr<GrownupsCorner> corner_;
    bool touchOnMark_ = false;  // the touch began on the grown-ups' mark
};

}  // namespace host
