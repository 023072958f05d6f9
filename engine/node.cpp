/*
 * Keeps a tree of nodes usable while call-backs change it in mid-frame. Removal marks a subtree
 * dying and flags its ancestors; a later pass follows those flags down and frees the marked nodes.
 * Stopping works by epochs: raising a counter makes older action and timer slots stale, and the
 * stepping passes skip and then erase them. Changes that a flat layout of steps depends on raise
 * the shared shape or lanes count. World placement is composed on demand from the maps of a node
 * and its ancestors.
 */
#include "engine/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"
#include "engine/input.h"

namespace eng {

Node::Node() : changes_(EngineScope::bound() ? &EngineScope::bound()->treeChanges() : nullptr) {}

Node::~Node() { countShape(); }

void Node::shareChanges(detail::TreeChanges* changes) {
    if (changes_ == changes) return;  // a subtree counts in one place throughout
    changes_ = changes;
    for (auto& c : children_) c->shareChanges(changes);
}

void Node::adopt(std::unique_ptr<Node> child, int z) {
    if (!child) return;
    child->shareChanges(changes_);
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = nextArrival_++;
    // Counted before `adoptedAt_` is read below, so the stored value already includes this
    // adoption.
    countShape();
    child->adoptedAt_ = changes_ ? changes_->shape : 0;
    children_.push_back(std::move(child));
    drawOrderDirty_ = true;
}

void Node::setZ(int z) {
    z_ = z;
    if (parent_) parent_->drawOrderDirty_ = true;
}

void Node::setOpacity(int o) { opacity_ = std::clamp(o, 0, 255); }

const std::vector<Node*>& Node::drawOrder() const {
    if (drawOrderDirty_ || drawOrder_.size() != children_.size()) {
        drawOrder_.clear();
        for (const auto& c : children_) drawOrder_.push_back(c.get());
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [](const Node* a, const Node* b) {
            // Arrival numbers settle ties: children of z 0, 0 and -1 that arrived as 3, 5 and 7
            // are drawn 7, 3, 5.
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        });
        drawOrderDirty_ = false;
    }
    return drawOrder_;
}

// Raising both epochs makes the slots of the whole subtree stale at once, but frees nothing, so a
// call-back can remove the very node that is running it.
void Node::markDying() {
    countShape();
    dying_ = true;
    ++actionEpoch_;
    ++timerEpoch_;
    for (auto& c : children_) c->markDying();
}

void Node::removeFromParent() {
    if (!parent_ || dying_) return;
    markDying();
    // Flagged up to the root, so that `reapDead` can start there and skip branches without dead
    // nodes.
    for (Node* p = parent_; p; p = p->parent_) p->hasDeadChildren_ = true;
}

void Node::reapDead() {
    if (!hasDeadChildren_) return;
    hasDeadChildren_ = false;
    std::erase_if(children_, [](const std::unique_ptr<Node>& c) { return c->dying_; });
    // The cached order still points at the freed children and must be rebuilt before it is used
    // again.
    drawOrderDirty_ = true;
    for (auto& c : children_) c->reapDead();
}

Engine& Node::engine() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    if (Engine* e = root->ownerEngine()) return *e;
    return boundEngine();
}

bool Node::visibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

Affine Node::toParent() const {
    // Negated because positive angles turn counter-clockwise when y grows upwards. At rotation 90
    // and scale 2, an offset of (1, 0) becomes (0, -2).
    const double rad = -static_cast<double>(rotation_) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad)) * scale_;
    const float sn = static_cast<float>(std::sin(rad)) * scale_;
    const float ox = anchor_.x * size_.w, oy = anchor_.y * size_.h;
    // p = position + R*S*(q - anchor offset)
    return {cs, sn, -sn, cs, position_.x - (cs * ox - sn * oy), position_.y - (sn * ox + cs * oy)};
}

Affine Node::toWorld() const {
    Affine m = toParent();
    for (const Node* p = parent_; p; p = p->parent_) m = m.then(p->toParent());
    return m;
}

Vec2 Node::worldPosition() const {
    // `position_` is already in the parent's space, so the node's own map must not be applied to
    // it.
    return parent_ ? parent_->toWorld().apply(position_) : position_;
}

// With a scale of 0 here or in an ancestor the inverse is the zero map, and every point comes out
// as (0, 0).
Vec2 Node::toLocal(Vec2 world) const { return toWorld().inverse().apply(world); }

// Spans the four mapped corners, so the result stays upright: a 100 by 50 node turned by 90
// degrees gives a box about 50 wide and 100 high.
Rect Node::boundingBox() const {
    const Affine m = toParent();
    const Vec2 corners[4] = {m.apply({0, 0}), m.apply({size_.w, 0}), m.apply({0, size_.h}),
                             m.apply({size_.w, size_.h})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void Node::run(ActionPtr action) {
    if (!action || dying_) return;
    countShape();
    // Asked before the move below empties `action`.
    const bool callsBack = action->callsBack();
    actions_.push_back({std::move(action), actionEpoch_, false, false, callsBack});
}

// Slots stay in place until a stepping pass erases them, so an action can stop its own node's
// actions while it is being stepped.
void Node::stopActions() {
    ++actionEpoch_;
    countShape();
}

size_t Node::runningActions() const {
    return static_cast<size_t>(std::count_if(actions_.begin(), actions_.end(), [this](const ActionSlot& s) {
        return !s.finished && s.epoch == actionEpoch_;
    }));
}

void Node::every(double interval, std::function<void()> fn) {
    // An interval of 0 would keep the firing loop in `advanceTimers` from ever ending.
    if (!fn || dying_ || interval <= 0) return;
    countShape();
    timers_.push_back({std::move(fn), interval, 0.0, timerEpoch_});
}

void Node::stopTimers() {
    ++timerEpoch_;
    countShape();
}

void Node::stopEverything() {
    stopActions();
    stopTimers();
    for (auto& c : children_) c->stopEverything();
}

void Node::setTouchHandler(std::unique_ptr<TouchHandler> h) { touch_ = std::move(h); }

void Node::advanceActionsFrom(size_t first, size_t actionCount, double dt, bool sweep) {
    // Entries added while this runs start next frame; the vector may grow meanwhile, so
    // slots are reached by index and the running action is held by its own pointer.
    bool sweepActions = sweep;
    for (size_t i = first; i < actionCount; ++i) {
        ActionSlot& slot = actions_[i];
        if (slot.epoch != actionEpoch_ || slot.finished) {
            sweepActions = true;
            continue;
        }
        if (slot.lane != lane::Kind::None && lane::endsLater(slot.state, dt)) {
            lane::advanceWithin(slot.lane, slot.state, dt, *this);
            continue;
        }
        if (stepWhole(i, dt)) sweepActions = true;
        // The step removed this node: its remaining actions must not run, and its slots go when
        // the node is destroyed.
        if (dying_) return;
    }
    if (sweepActions || actions_.size() > actionCount) {
        std::erase_if(actions_, [this](const ActionSlot& s) { return s.finished || s.epoch != actionEpoch_; });
        countLanes();
    }
}

bool Node::stepWhole(size_t i, double dt) {
    ActionSlot& slot = actions_[i];
    Action* a = slot.action.get();
    if (!slot.started) {
        slot.started = true;
        a->start(*this);
    }
    const lane::Kind was = slot.lane;
    double left = dt;
    bool finished = false;
    // Without call-backs nothing can add an action during the step, so lane and state may be
    // written straight into the slot.
    if (!slot.callsBack) {
        finished = a->stepLent(*this, left, slot.lane, slot.state);
    } else {
        // Held outside the slot: call-backs may add actions, moving the slots.
        lane::Kind kind = slot.lane;
        lane::State state = slot.state;
        finished = a->stepLent(*this, left, kind, state);
        actions_[i].lane = kind;
        actions_[i].state = state;
    }
    ActionSlot& now = actions_[i];
    // Only a change of lane kind is counted; the state may change every frame without notice.
    if (now.lane != was) countLanes();
    now.finished = finished;
    return finished;
}

void Node::advanceTimers(double dt) {
    // Fixed beforehand, so timers added by a call-back first gain time in the next frame.
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount && !dying_; ++i) {
        if (timers_[i].epoch != timerEpoch_) continue;
        timers_[i].elapsed += dt;
        // A long frame fires a short timer several times, and subtracting the interval carries the
        // remainder over. Epoch and `dying_` are tested again after each firing, since the
        // call-back may have stopped the timers or removed the node.
        while (timers_[i].epoch == timerEpoch_ && !dying_ && timers_[i].elapsed + kTimeEpsilon >= timers_[i].interval) {
            timers_[i].elapsed -= timers_[i].interval;
            // Held outside its slot while it runs: the slot may move if the call-back adds
            // a timer. Moved, not copied, so that a firing timer never allocates.
            auto fn = std::move(timers_[i].fn);
            fn();
            timers_[i].fn = std::move(fn);
        }
    }
    if (std::erase_if(timers_, [this](const TimerSlot& t) { return t.epoch != timerEpoch_; })) countLanes();
}

Layer::Layer() {
    setAnchor({0, 0});
    // Needs an engine bound on this thread, even if the layer is added to a scene later.
    setContentSize(boundEngine().designSize());
}

// Remembers the engine, so that nodes under this scene find it through their root without a scope.
Scene::Scene(std::string name) : name_(std::move(name)), engine_(&boundEngine()) {
    setAnchor({0, 0});
    setContentSize(engine_->designSize());
}

}  // namespace eng
