// The real-time front ends' clock: wall time accumulates and whole logic steps of 1/60 s run
// from it; the left-over time flows into the next frame. Long stalls (a debugger, a suspended
// laptop, a tab brought back) are dropped rather than caught up, and one frame runs at most a
// few steps, so a slow device slows the game down instead of spiralling.
#pragma once

#include <algorithm>

namespace eng::sdl {

class FixedSteps {
public:
    static constexpr double kStep = 1.0 / 60.0;
    static constexpr double kLongestGap = 0.25;
    static constexpr int kMostStepsPerFrame = 8;

    // Adds `elapsed` wall seconds; returns how many steps to run now.
    int advance(double elapsed) {
        carry_ += std::clamp(elapsed, 0.0, kLongestGap);
        int steps = 0;
        while (carry_ >= kStep && steps < kMostStepsPerFrame) {
            carry_ -= kStep;
            ++steps;
        }
        carry_ = std::min(carry_, kStep);
        return steps;
    }
    // Forgets the carried time (after a pause, so that the pause is not caught up).
    void reset() { carry_ = 0; }
    double carry() const { return carry_; }

private:
    double carry_ = 0;
};

}  // namespace eng::sdl
