// Where the helping hand is while it shows a move: it glides in, presses, then (for a stroke)
// follows the start of the stroke's path, lifts, and shows the move again, until a touch sends
// it away. Front ends draw the hand at the pose; the fingertip is at `at`.
#pragma once

#include "engine/geometry.h"
#include "next_move.h"

namespace assist {

struct HandPose {
    eng::Vec2 at{};        // the fingertip, in design space
    bool pressing = false;  // the finger is down
    float opacity = 0;      // 0–1, of the hand's own semi-transparent look
    int trail = 0;          // stroke points already shown in this round: handPoint(move, 0 .. trail-1)
};

// A stroke is shown sped up: at most this many points of its path, evenly spread over the
// whole of it, at this many points a second.
inline constexpr int kHandMostPoints = 360;
inline constexpr double kHandPointsPerSecond = 180;

// The points of the stroke the hand shows, and the i-th of them.
int handPoints(const Move& move);
eng::Vec2 handPoint(const Move& move, int i);

// The pose `seconds` after the hand appeared with `move`.
HandPose handPose(const Move& move, double seconds);

}  // namespace assist
