// The finished look of the dress-up stage as a photo shows it: the stage's background and the
// animal in its outfit, without buttons, counter, thumbnails, popups or effects. While a
// `LookOnly` lives, everything else in the scene is hidden; it is shown again when it goes,
// before the game's next step, so the game never sees the difference.
#pragma once

#include <vector>

#include "engine/node.h"

namespace host {

// Whether a node's picture belongs to the look (the background, the animal and what it wears).
bool inTheLook(const eng::Node& node);

class LookOnly {
public:
    explicit LookOnly(eng::Node& scene);
    ~LookOnly();
    LookOnly(const LookOnly&) = delete;
    LookOnly& operator=(const LookOnly&) = delete;

private:
    void hideAround(eng::Node& node);
    std::vector<eng::Node*> hidden_;
};

}  // namespace host
