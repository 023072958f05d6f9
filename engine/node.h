// The node tree: position, z-order, scale, rotation, opacity, tint and visibility, with the
// node's own timed actions and timers. A parent owns its children; everything else holds
// plain, non-owning pointers. A node's actions and timers die with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/geometry.h"

namespace eng {

class Engine;
struct TouchHandler;
namespace detail {
struct ActionEpoch;
// Changes to the node trees of one engine, counted so that a flat layout of a frame's steps
// knows when it no longer holds. `shape`: what a walk of a tree would meet differently (a
// child added or dying, actions or timers run or stopped, a node gone); `lanes`: a node's
// actions holding lanes differently.
struct TreeChanges {
    std::uint64_t shape = 0;
    std::uint64_t lanes = 0;
    std::uint64_t all() const { return shape + lanes; }
};
}  // namespace detail

// Aligned so that the fields a frame touches take two neighbouring cache lines.
class alignas(128) Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Kind shown in tree dumps: "node", "picture", "button", "menu", "label", "emitter", "layer".
    virtual const char* kind() const { return "node"; }

    // --- tree ---
    template <class T>
    T* add(std::unique_ptr<T> child, int z = 0) {
        T* raw = child.get();
        adopt(std::move(child), z);
        return raw;
    }
    // Removal is carried out at the next safe point; until then the node is inert.
    void removeFromParent();
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Children in drawing order: by z, ties in the order of adding.
    const std::vector<Node*>& drawOrder() const;
    bool dying() const { return dying_; }
    // The engine this node's tree runs in; for a node not yet in a running scene, the bound one.
    Engine& engine() const;

    // --- placement ---
    Vec2 position() const { return position_; }
    void setPosition(Vec2 p) { position_ = p; }
    int z() const { return z_; }
    void setZ(int z);
    float scale() const { return scale_; }
    void setScale(float s) { scale_ = s; }
    float rotation() const { return rotation_; }  // degrees, clockwise
    void setRotation(float degrees) { rotation_ = degrees; }
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 a) { anchor_ = a; }
    Size contentSize() const { return size_; }
    void setContentSize(Size s) { size_ = s; }

    // --- look ---
    int opacity() const { return opacity_; }
    void setOpacity(int o);
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    // Visible itself and through every ancestor.
    bool visibleInTree() const;

    // --- geometry ---
    // The outline in the parent's space: content box around the anchor, scaled and rotated.
    Rect boundingBox() const;
    // Maps this node's own space (origin at its content box's lower-left corner) to the parent's.
    Affine toParent() const;
    Affine toWorld() const;
    Vec2 worldPosition() const;
    Vec2 toLocal(Vec2 world) const;

    // --- actions and timers ---
    void run(ActionPtr action);
    void stopActions();
    size_t runningActions() const;
    // A periodic call-back every `interval` seconds, first after one interval.
    void every(double interval, std::function<void()> fn);
    void stopTimers();
    // Stops every action and timer of this node and all its descendants.
    void stopEverything();
    // Advances this node's actions, then its timers, by one frame.
    void advance(double dt) {
        if (!actions_.empty()) advanceActionsFrom(0, actions_.size(), dt);
        if (!timers_.empty() && !dying_) advanceTimers(dt);
    }
    // Per-frame work of the node itself (particles); runs after its actions and timers, for
    // nodes that asked for it with `wantsSimulation`.
    virtual void simulate(double dt) { (void)dt; }
    bool simulates() const { return simulates_; }

protected:
    void wantsSimulation() { simulates_ = true; }
    // The engine that owns this node as a scene, if it is one.
    virtual Engine* ownerEngine() const { return nullptr; }

public:

    // --- input ---
    TouchHandler* touchHandler() const { return touch_.get(); }
    void setTouchHandler(std::unique_ptr<TouchHandler> h);
    const std::function<void(int key)>& keyHandler() const { return onKeyUp_; }
    void setKeyHandler(std::function<void(int key)> fn) { onKeyUp_ = std::move(fn); }

private:
    friend class Engine;
    friend class TreeStepper;
    friend struct detail::ActionEpoch;

    void markDying();
    void reapDead();
    // Counts this subtree's changes in `changes` from now on (the counts of the tree it joins).
    void shareChanges(detail::TreeChanges* changes);
    void countShape() {
        if (changes_) ++changes_->shape;
    }
    void countLanes() {
        if (changes_) ++changes_->lanes;
    }
    // Changes whenever this node's actions are stopped; lets a running composite notice.
    std::uint32_t actionEpoch() const { return actionEpoch_ + (dying_ ? 0x80000000u : 0u); }

    void adopt(std::unique_ptr<Node> child, int z);
    // Steps actions `first` … `count` - 1; `sweep`: an earlier one has finished.
    void advanceActionsFrom(size_t first, size_t count, double dt, bool sweep = false);
    // Steps action `i` itself (not its lane); true once it has finished.
    bool stepWhole(size_t i, double dt);
    void advanceTimers(double dt);

    // An action, and its running step held flat as a lane while a frame can step it alone.
    struct alignas(64) ActionSlot {
        ActionPtr action;
        std::uint32_t epoch;
        bool started = false;
        bool finished = false;
        bool callsBack = false;  // whether stepping it may run game code
        lane::Kind lane = lane::Kind::None;
        lane::State state;
    };
    struct TimerSlot {
        std::function<void()> fn;
        double interval;
        double elapsed;
        std::uint32_t epoch;
        bool finished = false;
    };

    // What every frame reads and writes comes first, packed: the actions and what they
    // change in the first cache line, what the walk of the tree asks in the second.
    std::vector<ActionSlot> actions_;
    Vec2 position_{};
    float scale_ = 1;
    float rotation_ = 0;
    std::uint32_t actionEpoch_ = 0;
    bool dying_ = false;
    bool hasDeadChildren_ = false;
    bool simulates_ = false;
    bool visible_ = true;
    std::uint32_t timerEpoch_ = 0;
    Color tint_ = kWhite;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<TimerSlot> timers_;

    Node* parent_ = nullptr;
    // The counts of the engine whose tree this is: the bound one when built, then the one of
    // each tree it joins; null for a node built outside every engine and not yet in a tree.
    detail::TreeChanges* changes_;
    mutable std::vector<Node*> drawOrder_;
    mutable bool drawOrderDirty_ = false;
    std::uint32_t arrival_ = 0;
    std::uint32_t nextArrival_ = 0;
    std::uint64_t adoptedAt_ = 0;  // the shape count when it was added to its parent
    int z_ = 0;
    Vec2 anchor_{0.5f, 0.5f};
    Size size_{};
    int opacity_ = 255;

    std::unique_ptr<TouchHandler> touch_;
    std::function<void(int key)> onKeyUp_;
};

namespace detail {
// What a running composite action reads of its node, to notice its actions being stopped.
struct ActionEpoch {
    static std::uint32_t of(const Node& n) { return n.actionEpoch(); }
};
}  // namespace detail

// Keeps the origin of its own space at its position: full-screen containers such as a
// scene's layer or a button menu, whose children use design-space positions. Its size is
// the design size of the engine it is built for.
class Layer : public Node {
public:
    Layer();
    const char* kind() const override { return "layer"; }
};

// The root of one screen of the game, named after the class that built it; it belongs to
// the engine it is built for, and is the design size of that engine.
class Scene : public Node {
public:
    explicit Scene(std::string name);
    const std::string& name() const { return name_; }
    const char* kind() const override { return "scene"; }

protected:
    Engine* ownerEngine() const override { return engine_; }

private:
    friend class Engine;
    std::string name_;
    Engine* engine_;
};

}  // namespace eng
