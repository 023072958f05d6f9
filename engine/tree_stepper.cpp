#include "engine/tree_stepper.h"

#include <algorithm>

#include "engine/node.h"

namespace eng {
namespace {

// A node's own frame: its actions and timers, then its simulation.
void stepItself(Node& n, double dt) {
    n.advance(dt);
    if (n.simulates()) n.simulate(dt);
}

void walkChildren(Node& n, double dt);

// One child in its parent's walk.
void walkChild(Node& c, double dt) {
    if (c.dying()) return;
    stepItself(c, dt);
    // Children added by the node's own call-backs run from this frame, as the node's do.
    walkChildren(c, dt);
}

void walkChildren(Node& n, double dt) {
    const auto& children = n.children();
    const size_t count = children.size();
    for (size_t i = 0; i < count && !n.dying(); ++i) walkChild(*children[i], dt);
}

}  // namespace

void TreeStepper::walk(Node& root, double dt) { walkChild(root, dt); }

void TreeStepper::advance(std::initializer_list<Node*> roots, double dt) {
    const auto first = std::find_if(roots.begin(), roots.end(), [](const Node* r) { return r != nullptr; });
    const detail::TreeChanges* const changes = first == roots.end() ? nullptr : (*first)->changes_;
    if (!changes) {  // trees of no engine count no changes: nothing laid out can be trusted
        for (Node* root : roots)
            if (root) walk(*root, dt);
        return;
    }
    if (laidOutAt_ != changes->all() || !std::equal(roots.begin(), roots.end(), roots_.begin(), roots_.end()))
        layOut(roots, *changes);
    const std::uint64_t passStart = changes->shape;
    const double reach = lane::reach(dt);
    const Entry* const entries = entries_.data();
    const size_t count = entries_.size();
    size_t k = 0;
    for (;;) {
        // The lanes whose steps go on past this frame, in one run without calls.
        for (; k < count; ++k) {
            const Entry& e = entries[k];
            if (e.kind == lane::Kind::None) break;
            lane::State& state = static_cast<Node::ActionSlot*>(e.slot)->state;
            if (!lane::endsBeyond(state, reach)) break;
            lane::advanceWithin(e.kind, state, dt, *e.node);
        }
        if (k == count) return;
        Node* const n = entries[k].node;
        switch (stepEntry(entries[k], dt, *changes, passStart)) {
        case After::NextEntry: ++k; break;
        case After::NextNode:
            while (++k < count && entries[k].node == n) {
            }
            break;
        case After::Walk: return walkOnFrom(*n, roots, passStart, dt);
        }
    }
}

// An entry that is more than a lane going on past this frame.
TreeStepper::After TreeStepper::stepEntry(const Entry& e, double dt, const detail::TreeChanges& changes,
                                          std::uint64_t passStart) {
    Node& n = *e.node;
    if (e.kind == lane::Kind::None) {
        stepItself(n, dt);
        return changes.shape == passStart ? After::NextEntry : After::Walk;
    }
    // The step ends in this frame: the action steps itself. Unless that finished it or
    // changed anything else, the node's other lanes go on from their entries.
    const size_t actionCount = n.actions_.size();
    const bool finished = n.stepWhole(e.index, dt);
    if (!finished && !n.dying_ && changes.shape == passStart) return After::NextEntry;
    // The rest of the node's frame, as its own walk does it.
    if (!n.dying_) n.advanceActionsFrom(e.index + 1, actionCount, dt, finished);
    if (!n.timers_.empty() && !n.dying_) n.advanceTimers(dt);
    return changes.shape == passStart ? After::NextNode : After::Walk;
}

// Each node's steps in walking order: one entry per lane of a node that has nothing else to
// do in a frame, one whole entry for a node with any other work, none for a node with none.
void TreeStepper::layOut(std::initializer_list<Node*> roots, const detail::TreeChanges& changes) {
    entries_.clear();
    roots_.assign(roots.begin(), roots.end());
    for (Node* root : roots)
        if (root && !root->dying()) {
            layOutNode(*root);
            layOutChildren(*root);
        }
    laidOutAt_ = changes.all();
}

void TreeStepper::layOutNode(Node& n) {
    if (n.actions_.empty() && n.timers_.empty() && !n.simulates_) return;
    const bool onlyLanes = n.timers_.empty() && !n.simulates_ &&
                           std::all_of(n.actions_.begin(), n.actions_.end(), [&](const Node::ActionSlot& s) {
                               return s.lane != lane::Kind::None && s.epoch == n.actionEpoch_ && !s.finished;
                           });
    if (!onlyLanes) {
        entries_.push_back({&n, nullptr, 0, lane::Kind::None});
        return;
    }
    for (std::uint32_t i = 0; i < n.actions_.size(); ++i) entries_.push_back({&n, &n.actions_[i], i, n.actions_[i].lane});
}

void TreeStepper::layOutChildren(Node& n) {
    for (const auto& c : n.children_) {
        if (c->dying()) continue;
        layOutNode(*c);
        layOutChildren(*c);
    }
}

// The walk goes on with `n`'s children, then with the rest of each ancestor's children as
// its loop would have met them (not those added during this frame, after the loop began),
// then with the trees after `n`'s.
void TreeStepper::walkOnFrom(Node& n, std::initializer_list<Node*> roots, std::uint64_t passStart, double dt) {
    walkChildren(n, dt);
    Node* top = &n;
    for (; top->parent_; top = top->parent_) {
        Node& parent = *top->parent_;
        const auto& children = parent.children_;
        auto at = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == top; });
        for (size_t i = static_cast<size_t>(at - children.begin()) + 1; i < children.size() && !parent.dying(); ++i) {
            if (children[i]->adoptedAt_ > passStart) break;
            walkChild(*children[i], dt);
        }
    }
    bool after = false;
    for (Node* root : roots) {
        if (!root) continue;
        if (after) walk(*root, dt);
        after = after || root == top;
    }
}

}  // namespace eng
