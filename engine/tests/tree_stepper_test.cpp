// The flat pass over a frame's steps against the plain walk of the same trees: every
// scenario is built twice, one copy stepped by the pass and one walked, and everything a
// game could see (each call-back, with the place of every node at that moment, and the
// trees after each frame) must be the same, through call-backs that change the trees'
// shape in every way the walk's order shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/tree_stepper.h"

using namespace eng;

namespace {

struct World {
    Node first, second;  // two trees, stepped in this order, like a fade's two scenes
    std::vector<Node*> nodes;
    std::vector<std::string> log;

    Node* make(Node& parent) {
        Node* n = parent.add(std::make_unique<Node>());
        nodes.push_back(n);
        return n;
    }
    // What a game could see now: every node's placement, children and whether it is dying.
    void note(const std::string& what) {
        std::string line = what;
        for (const Node* n : nodes) {
            char buf[96];
            std::snprintf(buf, sizeof buf, " (%.6f %.6f %.6f %.3f %zu %d %zu)", n->position().x, n->position().y,
                          n->scale(), n->rotation(), n->children().size(), n->dying(), n->runningActions());
            line += buf;
        }
        log.push_back(line);
    }
    ActionPtr noting(const std::string& what) {
        return call([this, what] { note(what); });
    }
};

// Loops of moves, scales, turns and waits whose steps end in different frames.
void lanes(World& w, Node& n, int i) {
    const double d = 0.1 + 0.05 * (i % 5);
    n.run(forever(sequence(moveBy({10, 0}, d), moveBy({-10, 5}, d * 2))));
    n.run(forever(sequence(scaleTo(1.5f, d * 3), scaleTo(1.0f, d))));
    if (i % 3 == 0) n.run(forever(sequence(rotateBy(30, d), delay(d / 2))));
    (void)w;
}

std::vector<Node*> row(World& w, Node& parent, int count, int from = 0) {
    std::vector<Node*> made;
    for (int i = 0; i < count; ++i) {
        made.push_back(w.make(parent));
        lanes(w, *made.back(), from + i);
    }
    return made;
}

struct Scenario {
    const char* name;
    void (*build)(World&);
};

const Scenario kScenarios[] = {
    {"lanes only, under two roots",
     [](World& w) {
         row(w, w.first, 12);
         row(w, w.second, 5, 12);
     }},
    {"a call-back adds children to its parent, to itself, to an earlier and to a later node",
     [](World& w) {
         auto nodes = row(w, w.first, 8);
         Node* at = nodes[4];
         at->run(sequence(delay(0.2), call([&w, at, nodes] {
                              for (Node* to : {&w.first, at, nodes[1], nodes[6]}) lanes(w, *w.make(*to), 1);
                              w.note("added");
                          })));
     }},
    {"a call-back runs and stops actions of earlier and later nodes, and of itself",
     [](World& w) {
         auto nodes = row(w, w.first, 8);
         Node* at = nodes[3];
         at->run(sequence(delay(0.25), call([&w, at, nodes] {
                              nodes[1]->run(moveBy({3, 3}, 0.1));
                              nodes[6]->run(moveBy({3, 3}, 0.1));
                              nodes[7]->stopActions();
                              nodes[0]->stopActions();
                              at->run(scaleTo(2, 0.2));
                              w.note("ran and stopped");
                          }),
                          delay(0.1), call([&w, at] {
                              at->stopActions();
                              w.note("stopped itself");
                          })));
     }},
    {"a call-back removes an earlier node, a later one, and then itself",
     [](World& w) {
         auto nodes = row(w, w.first, 8);
         for (Node* n : {nodes[2], nodes[5]}) row(w, *n, 2, 3);
         Node* at = nodes[4];
         at->run(sequence(delay(0.3), call([&w, nodes] {
                              nodes[2]->removeFromParent();
                              nodes[5]->removeFromParent();
                              w.note("removed");
                          }),
                          delay(0.2), call([&w, at] {
                              at->removeFromParent();
                              w.note("removed itself");
                          })));
     }},
    {"timers and tints among lanes; a timer adds a timer and a child",
     [](World& w) {
         auto nodes = row(w, w.first, 6);
         nodes[1]->run(forever(sequence(tintTo({10, 20, 30}, 0.2), tintTo({255, 255, 255}, 0.1))));
         Node* at = nodes[2];
         at->every(0.15, [&w, at] {
             w.note("tick");
             if (at->children().size() < 2) at->every(0.05, [&w] { w.note("tock"); });
             lanes(w, *w.make(*at), 2);
         });
     }},
    {"deep trees: a call-back deep inside removes a later sibling of an ancestor and adds to the second root",
     [](World& w) {
         auto top = row(w, w.first, 4);
         auto mid = row(w, *top[1], 3, 4);
         auto deep = row(w, *mid[1], 2, 7);
         row(w, w.second, 3, 9);
         deep[0]->run(sequence(delay(0.35), call([&w, top] {
                                   top[2]->removeFromParent();
                                   lanes(w, *w.make(w.second), 5);
                                   w.note("deep");
                               })));
     }},
    {"call-backs that see the others mid-frame, every frame",
     [](World& w) {
         auto nodes = row(w, w.first, 6);
         for (int i : {0, 3, 5}) nodes[static_cast<size_t>(i)]->run(forever(sequence(delay(1.0 / 60), w.noting("saw"))));
     }},
};

TEST(TreeStepper, ThePassIsTheWalkThroughEveryChangeOfShape) {
    Engine engine;  // the trees are this engine's, and count their changes in it
    const EngineScope scope(engine);
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        World flat, walked;
        s.build(flat);
        s.build(walked);
        TreeStepper stepper;
        for (int frame = 0; frame < 150; ++frame) {
            const double dt = frame % 37 == 36 ? 0.07 : 1.0 / 60;  // now and then a long frame
            stepper.advance({&flat.first, &flat.second}, dt);
            TreeStepper::walk(walked.first, dt);
            TreeStepper::walk(walked.second, dt);
            flat.note("frame");
            walked.note("frame");
        }
        ASSERT_EQ(flat.log.size(), walked.log.size());
        for (size_t i = 0; i < flat.log.size(); ++i) ASSERT_EQ(flat.log[i], walked.log[i]) << "at line " << i;
    }
}

}  // namespace
