// The window's assists, drawn over the game and never part of a scene: the helping hand, the
// photo of the finished look, the guard after a panel closes by itself and the paused cover.
// The front end hands every touch here first and draws these over its frame.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/engine.h"
#include "hand_painter.h"
#include "helping_hand.h"
#include "pause_cover.h"
#include "photo_camera.h"
#include "stage_record.h"
#include "touch_guard.h"

namespace window {

struct AssistSettings {
    std::string stageRecordPath;           // empty: in memory
    std::optional<std::string> photoFolder;  // none: no photos
};

class WindowAssists {
public:
    enum class Phase { Down, Move, Up };

    WindowAssists(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, const AssistSettings& settings);

    // Whether the touch goes on to the panels and the game.
    bool letThrough(Phase phase);
    void panelClosedByItself() { guard_.panelClosedByItself(); }
    void pause() { pause_.pause(); }
    bool paused() const { return pause_.paused(); }

    // After each step of the game; `covered` while a panel or the window's absence hides it.
    void advance(eng::Engine& engine, double dt, bool covered);
    // Over the game, under the panels; pictures come from the engine's cache.
    void drawOverGame(eng::Engine& engine) const;
    // Over everything.
    void drawOverPanels() const;

    const assist::HelpingHand& hand() const { return hand_; }
    PhotoCamera* camera() { return camera_.get(); }

private:
    SDL_Renderer* renderer_;
    assist::StageRecord record_;
    assist::HelpingHand hand_{record_};
    HandPainter handPainter_;
    std::unique_ptr<PhotoCamera> camera_;
    TouchGuard guard_;
    PauseCover pause_;
};

}  // namespace window
