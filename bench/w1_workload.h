// The W1 workload: N pictures on a grid, each running two endless loops (move-by (+20, 0) /
// (-20, 0) and scale-to 1.2 / 1.0, 0.3 s each step).
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "engine/actions.h"
#include "engine/node.h"
#include "engine/picture.h"

namespace w1 {

struct Grid {
    int cols = 0;
    int rows = 0;
};

inline Grid gridFor(int n) {
    if (n <= 0) return {};
    const int cols = static_cast<int>(std::ceil(std::sqrt(n * 1096.0 / 640.0)));
    return {cols, (n + cols - 1) / cols};
}

// Adds the N sprites to `scene` (in draw order 0 … N-1) and starts their loops.
inline void populate(eng::Node& scene, int n, const std::string& picture) {
    const Grid g = gridFor(n);
    for (int i = 0; i < n; ++i) {
        auto p = eng::Picture::make(picture);
        p->setPosition({static_cast<float>((i % g.cols + 0.5) * 1096.0 / g.cols),
                        static_cast<float>((i / g.cols + 0.5) * 640.0 / g.rows)});
        p->run(eng::forever(eng::sequence(eng::moveBy({20, 0}, 0.3), eng::moveBy({-20, 0}, 0.3))));
        p->run(eng::forever(eng::sequence(eng::scaleTo(1.2f, 0.3), eng::scaleTo(1.0f, 0.3))));
        scene.add(std::move(p), 0);
    }
}

}  // namespace w1
