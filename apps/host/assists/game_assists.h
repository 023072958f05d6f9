// The game's assists, drawn over the game and never part of a scene: the helping hand, the
// photo of the finished look, the guard after a panel closes by itself, the parental gate's
// ring of time and the paused cover.
// The front end hands every touch here first and draws these over its frame.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/backends/sdl/sdl_fonts.h"
#include "engine/engine.h"
#include "gate_ring.h"
#include "hand_painter.h"
#include "helping_hand.h"
#include "pause_cover.h"
#include "photo_camera.h"
#include "stage_record.h"
#include "touch_guard.h"

namespace host {

struct AssistSettings {
    std::string stageRecordPath;           // empty: in memory
    std::optional<std::string> photoFolder;  // none: no photos (unless a shelf is given)
    PhotoShelf* photoShelf = nullptr;        // the platform's own shelf for photos, in place of a folder
    double gatePatience = 10;              // seconds the parental gate waits for an answer
    bool keepAspect = false;               // the game letterboxed in the view
    std::function<void()> recordWritten;   // told after the stage record is written
};

class PanelPainter;

class GameAssists {
public:
    enum class Phase { Down, Move, Up };

    GameAssists(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, const AssistSettings& settings);

    // Told whenever the helping hand appears or goes (for the "hand" event line).
    void onHand(std::function<void(assist::HelpingHand::Change)> told) { handTold_ = std::move(told); }

    // Whether the touch goes on to the panels and the game.
    bool letThrough(Phase phase);
    void panelClosedByItself() { guard_.panelClosedByItself(); }
    void pause() { pause_.pause(); }
    bool paused() const { return pause_.paused(); }
    // Whether anything of the assists is drawn over the game now with the renderer (the hand,
    // the paused cover); the gate's ring and the photo's flash are painted as the panels are.
    bool drawsOver() const;

    // After each step of the game; `covered` while a panel or the window's absence hides it,
    // `gateUp` while the parental gate asks its sum.
    void advance(eng::Engine& engine, double dt, bool covered, bool gateUp);
    // Over the game, under the panels; pictures come from the engine's cache.
    void drawOverGame(eng::Engine& engine) const;
    // Over the panels: the ring and the flash (through `painter`), then the cover.
    void drawOverPanels(PanelPainter& painter);
    // What of that is painted as the panels are (the ring, the flash), when nothing else is drawn.
    void paintOverPanels(PanelPainter& painter);

    const assist::HelpingHand& hand() const { return hand_; }
    const GateRing& gateRing() const { return ring_; }
    PhotoCamera* camera() { return camera_.get(); }

private:
    void tell(assist::HelpingHand::Change change) const;

    SDL_Renderer* renderer_;
    std::function<void(assist::HelpingHand::Change)> handTold_;
    assist::StageRecord record_;
    assist::HelpingHand hand_{record_};
    HandPainter handPainter_;
    std::unique_ptr<PhotoCamera> camera_;
    TouchGuard guard_;
    PauseCover pause_;
    GateRing ring_;
};

}  // namespace host
