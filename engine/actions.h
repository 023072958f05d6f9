// Timed actions: small values with one verb, composed into sequences and loops.
//
// Every action advances by `step(target, dt)`: it uses what it needs of `dt`, subtracts
// that from `dt`, and says whether it has finished. Start values (position, scale, tint)
// are read when a step starts, not when it is built, and time left over when a step ends
// inside a frame flows on into the next step, so loops never drift.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/action_lane.h"
#include "engine/geometry.h"

namespace eng {

class Node;

class Action {
public:
    virtual ~Action() = default;
    // Called when the action begins (again, for loops); reads the target's start values.
    virtual void start(Node& target) { (void)target; }
    // Advances by up to `dt` seconds; subtracts the time used; true once finished.
    virtual bool step(Node& target, double& dt) = 0;
    // Whether stepping may run game code (a call-back), which can stop the node's actions.
    virtual bool callsBack() const { return false; }
    // The timed step under way to which this action's step passes a frame that ends inside
    // it, untouched, with nothing else to do; null when there is none.
    virtual Action* runningStep() { return nullptr; }
    // Steps the action while the state of its running step is held in a lane (`kind` None:
    // nothing held): hands that back, steps, then lends out the step running now, if any.
    virtual bool stepLent(Node& target, double& dt, lane::Kind& kind, lane::State& state);

    // Actions come and go by the dozen with every tap and drag: their memory is kept for
    // the next ones instead of going back to the heap, so a running game allocates nothing.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // A step of fixed length (move, scale, turn, tint, delay), which composites step directly.
    bool timed() const { return timed_; }

protected:
    bool timed_ = false;
};

using ActionPtr = std::unique_ptr<Action>;

ActionPtr moveTo(Vec2 to, double seconds);
ActionPtr moveBy(Vec2 by, double seconds);
ActionPtr scaleTo(float to, double seconds);
ActionPtr rotateBy(float degrees, double seconds);
ActionPtr tintTo(Color to, double seconds);
ActionPtr delay(double seconds);
ActionPtr call(std::function<void()> fn);
ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr together(std::vector<ActionPtr> parts);
ActionPtr repeat(int times, ActionPtr body);
ActionPtr forever(ActionPtr body);

namespace detail {
// A sequence or a simultaneous group of the `n` actions moved out of `items`.
ActionPtr sequenceOf(ActionPtr* items, std::size_t n);
ActionPtr togetherOf(ActionPtr* items, std::size_t n);
}  // namespace detail

// One step after another.
template <class... A>
ActionPtr sequence(ActionPtr first, A&&... rest) {
    ActionPtr items[] = {std::move(first), ActionPtr(std::forward<A>(rest))...};
    return detail::sequenceOf(items, 1 + sizeof...(rest));
}

// All parts at once; finished when the longest one is.
template <class... A>
ActionPtr together(ActionPtr first, A&&... rest) {
    ActionPtr items[] = {std::move(first), ActionPtr(std::forward<A>(rest))...};
    return detail::togetherOf(items, 1 + sizeof...(rest));
}

}  // namespace eng
