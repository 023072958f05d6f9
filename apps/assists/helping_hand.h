// The helping hand: after a quiet spell in a grooming or dress-up stage, a hand shows the next
// move (next_move.h) and goes at the next touch. The quiet it waits for is 3 s for a player
// who has never finished a stage, 10 s in a stage this player has finished before, and 6 s
// otherwise. Only time the player could have touched the game counts: a fade starts the quiet
// again, time under a cover (the game in the background, a panel, the pause) is left out of
// it, and a hand the cover sent away waits its whole quiet again. The runner and every front end keep the quiet through this one clock. It reads the
// scene and never changes it.
#pragma once

#include <string>

#include "engine/engine.h"
#include "next_move.h"
#include "stage_record.h"

namespace assist {

inline constexpr double kFirstTimeQuiet = 3;
inline constexpr double kQuiet = 6;
inline constexpr double kKnownStageQuiet = 10;

class HelpingHand {
public:
    enum class Change { None, Appeared, Went };

    explicit HelpingHand(StageRecord& record) : record_(record) {}

    // A touch of the player (down, move or up): the hand goes and the quiet starts again.
    void touched();
    // One frame of the game, after its step; `covered` while a panel or the pause is over it.
    Change advance(eng::Engine& engine, double dt, bool covered);

    bool shown() const { return shown_; }
    // The move shown (while `shown`), and for how long it has been.
    const Move& move() const { return move_; }
    double shownFor() const { return shownFor_; }
    // The quiet the hand waits for in the stage of that scene name.
    double quietFor(const std::string& stage) const;

private:
    Change hide();

    StageRecord& record_;
    std::string scene_;
    bool stageDone_ = false;  // the running stage's next button has shown
    double quiet_ = 0;
    bool shown_ = false;
    Move move_;
    double shownFor_ = 0;
};

// Whether a scene of that name is one of the stages the hand helps in.
bool helpsIn(const std::string& scene);

}  // namespace assist
