// The running scene of an in-process game, read and touched as a player does: which node
// shows a picture, whether it is on the screen, a tap on it, a finger rubbing a point.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/node.h"
#include "runner.h"

namespace test {

class SceneProbe {
public:
    explicit SceneProbe(sim::Runner& runner) : runner_(runner) {}

    eng::Scene& scene() const { return *runner_.engine().runningScene(); }
    // The scene's layer as the class that built it; null when it is another.
    template <class LayerT>
    LayerT* layer() const {
        const auto& children = scene().children();
        return children.empty() ? nullptr : dynamic_cast<LayerT*>(children.front().get());
    }

    // The first node of the scene that shows `file` (null: none), and all of them.
    eng::Node* find(const std::string& file) const;
    std::vector<eng::Node*> findAll(const std::string& file) const;
    // A node showing `file` is visible on the screen.
    bool shown(const std::string& file) const;

    // A press and release at the point, or at the middle of the part of the first visible
    // node showing `file` that lies on the screen.
    void tap(eng::Vec2 p);
    bool tap(const std::string& file);
    // The held finger moves to `p` `moves` times, one move a frame.
    void rub(eng::Vec2 p, int moves);

private:
    sim::Runner& runner_;
};

}  // namespace test
