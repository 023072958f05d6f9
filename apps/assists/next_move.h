// The next move of a grooming or dress-up stage as a child would make it, read from the running
// scene's tree by the pictures it shows: the tool to pick up and the stroke over the animal, or
// the button, category or item to tap. The autoplay bot plays whole games with it; the helping
// hand shows it to a child who is stuck.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace assist {

struct Move {
    enum class Kind {
        Wait,    // nothing to do now (an item on its way, the next button still to come, another scene)
        Tap,     // press and release at `press`
        Stroke,  // press the tool at `press`, then move over `path`, one point a frame
    };
    Kind kind = Kind::Wait;
    std::string target;  // the picture pressed
    eng::Vec2 press{};
    std::vector<eng::Vec2> path;
    std::string items;  // tapping a dress-up item: its category's thumbnails, items + n + ".png"
};

// The next move in the scene shown by `engine`; Wait outside the stages and during fades.
Move nextMove(eng::Engine& engine);

// The zig-zag over every picture of the animal, its outline widened below and above, where
// the grooming areas lie.
std::vector<eng::Vec2> strokeOverAnimal(eng::Scene& scene);

// --- reading the scene tree ---

// The first visible node showing `file` in the running scene, or null.
eng::Node* findShown(eng::Engine& engine, const std::string& file);
// Where a finger touches the node: the middle of its part on the screen.
eng::Vec2 touchPoint(const eng::Node& node);
// Whether the node has left the screen to the right (a finished tool flies off).
bool sentAway(const eng::Node& node);

}  // namespace assist
