// A lane: the running timed step (a move, scale, turn or wait) of one of a node's actions,
// copied out flat beside the node. A frame that ends inside that step (the common case of a
// running loop) is then stepped straight from the node's own array of actions, without
// reaching the action, its sequence or its loop, and with the very same arithmetic the step
// itself would use. When the step ends, a sequence finishes it from the lane and goes on;
// anything else that has to run the action as a whole gets the lane handed back first, so
// the action always resumes from its exact state.
#pragma once

#include <cstdint>

#include "engine/geometry.h"

namespace eng {

class Action;

// Tolerance for deciding that a step has reached its end, in seconds.
inline constexpr double kTimeEpsilon = 1e-9;

namespace lane {

enum class Kind : std::uint8_t { None, Move, Scale, Turn, Wait };

// What a running step reads and writes in a frame. `a`, `b`, `c` by kind: a move's start,
// last position set and offset; a scale's (from, to) in `a`; a turn's (from, by) in `a`.
struct State {
    double elapsed = 0, duration = 0, perSecond = 0;
    Vec2 a{}, b{}, c{};
};

// How far a frame of `dt` reaches when deciding whether a step ends inside it.
inline double reach(double dt) { return dt + kTimeEpsilon; }
// Whether a frame reaching `reach` ends inside the running step.
inline bool endsBeyond(const State& s, double reach) { return reach < s.duration - s.elapsed; }
inline bool endsLater(const State& s, double dt) { return endsBeyond(s, reach(dt)); }

// A move keeps what else moved the node since its last update, so moves running together add
// up. Both coordinates at once, with the arithmetic of each: x and y each computed as
// start + delta * t in double, rounded back to float.
inline Vec2 moved(Vec2 now, Vec2& start, Vec2& last, Vec2 delta, double t) {
    using Floats = float __attribute__((vector_size(8)));
    using Doubles = double __attribute__((vector_size(16)));
    const auto pair = [](Vec2 v) { return Floats{v.x, v.y}; };
    const Floats from = pair(start) + (pair(now) - pair(last));
    const Doubles at = __builtin_convertvector(from, Doubles) + __builtin_convertvector(pair(delta), Doubles) * Doubles{t, t};
    const Floats p = __builtin_convertvector(at, Floats);
    start = {from[0], from[1]};
    last = {p[0], p[1]};
    return last;
}
inline float scaled(float from, float to, double t) {
    return t >= 1.0 ? to : static_cast<float>(from + (to - from) * t);
}
inline float turned(float from, float by, double t) { return static_cast<float>(from + by * t); }

// Puts the step at progress `t` in [0, 1] onto `n` (a node: position, scale, rotation).
template <class N>
[[gnu::always_inline]] inline void apply(Kind kind, State& s, double t, N& n) {
    switch (kind) {
    case Kind::Move: return n.setPosition(moved(n.position(), s.a, s.b, s.c, t));
    case Kind::Scale: return n.setScale(scaled(s.a.x, s.a.y, t));
    case Kind::Turn: return n.setRotation(turned(s.a.x, s.a.y, t));
    case Kind::Wait:
    case Kind::None: return;
    }
}

// The rest of `dt` inside the running step (`endsLater(s, dt)` holds).
template <class N>
[[gnu::always_inline]] inline void advanceWithin(Kind kind, State& s, double dt, N& n) {
    s.elapsed += dt;
    apply(kind, s, s.elapsed * s.perSecond, n);
}

// What is left of `dt` once the running step has ended inside it.
inline double leftAfter(const State& s, double dt) {
    const double rest = dt - (s.duration - s.elapsed);
    return rest > 0 ? rest : 0.0;
}

// Ends the running step inside `dt` (`endsLater(s, dt)` does not hold), leaving in `dt`
// what is left of it.
template <class N>
void finish(Kind kind, State& s, double& dt, N& n) {
    dt = leftAfter(s, dt);
    s.elapsed = s.duration;
    apply(kind, s, 1.0, n);
}

// Copies out the running step of `action` if a frame inside it steps that step alone;
// Kind::None otherwise.
Kind borrow(Action& action, State& out);
// Hands the state back to the step it was borrowed from, before the action steps itself.
void giveBack(Action& action, Kind kind, const State& in);

}  // namespace lane
}  // namespace eng
