// Steps scene trees by one frame, as a walk of each tree does it: a node's actions, then its
// timers and its own simulation, then its children in the order they were added.
//
// The walk is laid out flat: each running step held as a lane is one entry, in walking order,
// and each node with other work (an action to start or end, timers, a simulation) is one
// entry of its own. A frame is then one pass over the entries, without visiting the nodes that
// have nothing to do. Nothing the game can see changes: when a node's work changes the shape
// of the trees (a child added or dying, actions or timers run or stopped), the pass stops
// and the frame goes on by walking the trees from that node, exactly as the walk would have
// gone on; the entries are laid out again before the next frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/action_lane.h"

namespace eng {

class Node;
namespace detail {
struct TreeChanges;
}

class TreeStepper {
public:
    // Steps the trees under `roots` (in order; null entries are skipped) by `dt` seconds. The
    // trees are one engine's, counting their changes in one place; trees of no engine are
    // walked.
    void advance(std::initializer_list<Node*> roots, double dt);

    // Walks the tree under `root` by one frame (the plain walk the entries stand for).
    static void walk(Node& root, double dt);

private:
    // A lane, or (kind None) the whole frame of a node with other work. While the entries
    // hold, no slot's lane kind has changed and the trees' shape is the one laid out, so a
    // lane entry needs no check of its own but whether its step ends in this frame.
    struct Entry {
        Node* node;
        void* slot;  // the node's action slot holding the lane
        std::uint32_t index;
        lane::Kind kind;
    };
    // Where the pass goes on after an entry that needed more than its lane.
    enum class After { NextEntry, NextNode, Walk };
    After stepEntry(const Entry& e, double dt, const detail::TreeChanges& changes, std::uint64_t passStart);
    void layOut(std::initializer_list<Node*> roots, const detail::TreeChanges& changes);
    void layOutNode(Node& n);
    void layOutChildren(Node& n);
    // After `n`'s own frame changed the trees' shape: the rest of the frame, walking.
    static void walkOnFrom(Node& n, std::initializer_list<Node*> roots, std::uint64_t passStart, double dt);

    std::vector<Entry> entries_;
    std::vector<Node*> roots_;
    std::uint64_t laidOutAt_ = ~std::uint64_t{0};  // the count of changes the entries were laid out at
};

}  // namespace eng
