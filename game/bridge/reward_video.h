// The rewarded-video scene: pushed over the dress-up stage, it leaves by itself after 0.5 s,
// or when a video source delivers its result to `gameTestMethod`. While the platform has a
// video source connected, the scene plays a video from it and waits for its result instead,
// at most 30 s.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/node.h"

using ResultMap = std::map<std::string, std::string>;

class Reward_Video : public eng::Layer {
public:
    bool init();
    // The result handler; `value` is null when the result is not a keyed map.
    void gameTestMethod(eng::Node* element, const ResultMap* value);

private:
    void leave();
    bool leaving_ = false;
    // A result that arrives after the scene is gone is dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
