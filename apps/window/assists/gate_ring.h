// The parental gate's remaining time as a ring on its board that shrinks from full to nothing
// as the gate's patience runs out, so a grown-up sees that it will close by itself. It counts
// on the frame clock from the moment the gate opens, as the gate does.
#pragma once

#include <SDL.h>

namespace window {

class GateRing {
public:
    explicit GateRing(double patience) : patience_(patience) {}

    // After the panels' step: whether the gate is up now.
    void advance(bool gateUp, double dt);
    bool shown() const { return up_; }
    // The part of the patience left, 1 when the gate opens, 0 when it closes itself.
    double left() const;

    // Over the panels, in the current output (or viewport).
    void draw(SDL_Renderer* renderer) const;

private:
    double patience_;
    bool up_ = false;
    double elapsed_ = 0;
};

}  // namespace window
