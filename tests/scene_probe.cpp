/*
 * Finds nodes by the picture they show through the engine's scene queries, and turns taps and rubs
 * into finger calls on the runner, asking for the running scene afresh at each lookup.
 */
#include "scene_probe.h"

#include <algorithm>

#include "engine/scene_query.h"

namespace test {

eng::Node* SceneProbe::find(const std::string& file) const { return eng::findShowing(scene(), file); }

std::vector<eng::Node*> SceneProbe::findAll(const std::string& file) const {
    std::vector<eng::Node*> found;
    eng::visit(scene(), [&](eng::Node& n) {
        if (eng::shows(n, file)) found.push_back(&n);
    });
    return found;
}

bool SceneProbe::shown(const std::string& file) const { return eng::findShown(scene(), file) != nullptr; }

void SceneProbe::tap(eng::Vec2 p) {
    runner_.down(p);
    runner_.up(p);
}

bool SceneProbe::tap(const std::string& file) {
    const eng::Node* n = eng::findShown(scene(), file);
    if (!n) return false;
    const eng::Rect box = eng::worldBox(*n);
    // The box is clipped to the design area so that a partly hidden node is touched where it can
    // be seen: a box from x -100 to 200 becomes 0 to 200 and is tapped at 100, not at 50.
    const float x0 = std::max(box.x, 0.0f), y0 = std::max(box.y, 0.0f);
    const float x1 = std::min(box.x + box.w, eng::kDesignSize.w), y1 = std::min(box.y + box.h, eng::kDesignSize.h);
    tap(eng::Vec2{(x0 + x1) / 2, (y0 + y1) / 2});
    return true;
}

void SceneProbe::rub(eng::Vec2 p, int moves) {
    for (int i = 0; i < moves; ++i) {
        runner_.move(p);
        runner_.frame();
    }
}

}  // namespace test
