/*
 * Works out the pose from the move and the elapsed time alone, with no state kept between calls.
 * handPose() wraps the time into one round and tests its phases in order, taking the stroke's
 * points from handPoints() and handPoint(). roundLength() has to add up the same phases, or the
 * wrap would cut a round short or stretch it.
 */
#include "hand_pose.h"

#include <algorithm>
#include <cmath>

namespace assist {

namespace {

constexpr double kGlide = 0.4;    // in from beside the target
constexpr double kPress = 0.35;   // held down before it moves
constexpr double kLift = 0.6;     // up and away after the move
constexpr eng::Vec2 kGlideFrom{70, -70};

eng::Vec2 lerp(eng::Vec2 a, eng::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

double roundLength(const Move& move) {
    return kGlide + kPress + static_cast<double>(handPoints(move)) / kHandPointsPerSecond + kLift;
}

}  // namespace

int handPoints(const Move& move) {
    return move.kind == Move::Kind::Stroke ? std::min(static_cast<int>(move.path.size()), kHandMostPoints) : 0;
}

// With 1000 path points 360 are shown, and i = 359 gives 359 * 999 / 359 = 999, the last index.
eng::Vec2 handPoint(const Move& move, int i) {
    const size_t n = move.path.size();
    const int points = handPoints(move);
    // Catches a stroke with an empty path too, where n - 1 would wrap around.
    if (points <= 0) return move.press;
    // Spread from the first point to the last.
    const size_t at = points == 1 ? 0 : static_cast<size_t>(i) * (n - 1) / static_cast<size_t>(points - 1);
    return move.path[std::min(at, n - 1)];
}

HandPose handPose(const Move& move, double seconds) {
    if (move.kind == Move::Kind::Wait) return {};
    // A tap's round takes 0.4 + 0.35 + 0.6 = 1.35 s; 360 stroke points add 2 s.
    const double t = std::fmod(std::max(0.0, seconds), roundLength(move));
    const eng::Vec2 start{move.press.x + kGlideFrom.x, move.press.y + kGlideFrom.y};
    if (t < kGlide) {
        const float u = static_cast<float>(t / kGlide);
        return {.at = lerp(start, move.press, u), .pressing = false, .opacity = u, .trail = 0};
    }
    if (t < kGlide + kPress) return {.at = move.press, .pressing = true, .opacity = 1, .trail = 0};
    const int points = handPoints(move);
    const double moving = t - kGlide - kPress;
    const int reached = static_cast<int>(moving * kHandPointsPerSecond);
    if (reached < points) {
        return {.at = handPoint(move, reached), .pressing = true, .opacity = 1, .trail = reached + 1};
    }
    // A tap has no points, so it lifts from where it pressed.
    const eng::Vec2 last = points > 0 ? handPoint(move, points - 1) : move.press;
    const float u = static_cast<float>(std::clamp((moving - points / kHandPointsPerSecond) / kLift, 0.0, 1.0));
    return {.at = lerp(last, {last.x + kGlideFrom.x, last.y + kGlideFrom.y}, u), .pressing = false,
            .opacity = 1 - u, .trail = points};
}

}  // namespace assist
