/*
 * Passes touches and frames through the assists and settles which of them act. A touch sends the
 * hand away first, then meets the pause cover and the guard, either of which can keep it from the
 * game. The pause also counts as a cover for the hand.
 */
#include "game_assists.h"

namespace host {

GameAssists::GameAssists(SDL_Renderer* renderer, eng::sdl::FontBook& fonts, const AssistSettings& settings)
    : renderer_(renderer),
      record_(settings.stageRecordPath.empty() ? assist::StageRecord() : assist::StageRecord(settings.stageRecordPath)),
      handPainter_(renderer),
      ring_(settings.gatePatience) {
    record_.written = settings.recordWritten;
    // A shelf wins over a folder; with neither, camera_ stays null.
    if (settings.photoShelf) camera_ = std::make_unique<PhotoCamera>(renderer, fonts, *settings.photoShelf, settings.keepAspect);
    else if (settings.photoFolder) camera_ = std::make_unique<PhotoCamera>(renderer, fonts, *settings.photoFolder, settings.keepAspect);
}

void GameAssists::tell(assist::HelpingHand::Change change) const {
    if (change != assist::HelpingHand::Change::None && handTold_) handTold_(change);
}

bool GameAssists::letThrough(Phase phase) {
    // Read before touched(), which hides the hand without reporting that it went.
    const bool handWas = hand_.shown();
    hand_.touched();
    if (handWas) tell(assist::HelpingHand::Change::Went);
    switch (phase) {
    case Phase::Down:
        if (pause_.down()) return false;
        return guard_.down();
    case Phase::Move: return !pause_.swallowing() && guard_.move();
    case Phase::Up: {
        // The pause hears of the release first and the guard is told in either case; a release
        // that ended the pause goes no further.
        const bool resumed = pause_.up();
        return guard_.up() && !resumed;
    }
    }
    return true;
}

void GameAssists::advance(eng::Engine& engine, double dt, bool covered, bool gateUp) {
    guard_.advance(dt);
    ring_.advance(gateUp, dt);
    tell(hand_.advance(engine, dt, covered || pause_.paused()));
    if (camera_) camera_->advance(engine, dt);
}

bool GameAssists::drawsOver() const {
    return hand_.shown() || pause_.paused();
}

void GameAssists::drawOverGame(eng::Engine& engine) const {
    if (!pause_.paused()) handPainter_.draw(hand_, engine.textures());
}

void GameAssists::drawOverPanels(PanelPainter& painter) {
    paintOverPanels(painter);
    pause_.draw(renderer_);
}

void GameAssists::paintOverPanels(PanelPainter& painter) {
    ring_.paint(renderer_, painter);
    if (camera_) camera_->paintFlash(painter);
}

}  // namespace host
