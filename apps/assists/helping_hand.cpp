#include "helping_hand.h"

#include "app/scene_catalogue.h"

namespace assist {

bool helpsIn(const std::string& scene) { return catalogue::stageNamed(scene) != nullptr; }

double HelpingHand::quietFor(const std::string& stage) const {
    if (!record_.finishedAny()) return kFirstTimeQuiet;
    return record_.finished(stage) ? kKnownStageQuiet : kQuiet;
}

void HelpingHand::touched() {
    quiet_ = 0;
    hide();
}

HelpingHand::Change HelpingHand::hide() {
    if (!shown_) return Change::None;
    shown_ = false;
    move_ = {};
    return Change::Went;
}

HelpingHand::Change HelpingHand::advance(eng::Engine& engine, double dt, bool covered) {
    const eng::Scene* scene = engine.runningScene();
    const std::string name = scene ? scene->name() : std::string();
    if (name != scene_) {
        // A stage left after its next button showed has been finished; the record learns of it
        // only now, so the stage keeps its wait up to its next button.
        if (stageDone_) record_.markFinished(scene_);
        scene_ = name;
        stageDone_ = false;
        quiet_ = 0;
        if (hide() == Change::Went) return Change::Went;
    }
    if (!helpsIn(name)) return Change::None;
    stageDone_ = stageDone_ || findShown(engine, std::string(catalogue::stageNamed(name)->finish));
    // A fade starts the quiet again, and so does a hand sent away by a cover. Otherwise time
    // under a cover (the game away, a panel, the pause) is no quiet at all: the quiet before
    // it goes on after it.
    if (engine.fading() || (covered && shown_)) quiet_ = 0;
    if (covered || engine.fading()) return hide();
    if (shown_) {
        shownFor_ += dt;
        return Change::None;
    }
    quiet_ += dt;
    if (quiet_ + 1e-9 < quietFor(name)) return Change::None;
    Move m = nextMove(engine);
    if (m.kind == Move::Kind::Wait) return Change::None;
    move_ = std::move(m);
    shown_ = true;
    shownFor_ = 0;
    return Change::Appeared;
}

}  // namespace assist
