// The browser's frame loop: the page calls `frame` once per animation frame (its display's
// rate, paused by the browser while the tab is hidden) with the wall time since the last one.
#pragma once

#include <functional>

namespace eng::web {

using FrameFunction = std::function<void(double elapsedSeconds)>;

// Starts the loop and returns at once; `frame` runs until `stopAnimationLoop`.
void startAnimationLoop(FrameFunction frame);
void stopAnimationLoop();

}  // namespace eng::web
