// The parental gate's remaining time as a ring on its board that shrinks from full to nothing
// as the gate's patience runs out, so a grown-up sees that it will close by itself. It counts
// on the frame clock from the moment the gate opens, as the gate does.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

namespace host {

class PanelPainter;

class GateRing {
public:
    explicit GateRing(double patience) : patience_(patience) {}
    ~GateRing();
    GateRing(const GateRing&) = delete;
    GateRing& operator=(const GateRing&) = delete;

    // After the panels' step: whether the gate is up now.
    void advance(bool gateUp, double dt);
    bool shown() const { return up_; }
    // The part of the patience left, 1 when the gate opens, 0 when it closes itself.
    double left() const;

    // Over the panels, in the current output (or viewport) of `renderer`: a picture of the
    // ring's pixels, made again only when the ring or the output changed.
    void paint(SDL_Renderer* renderer, PanelPainter& painter);

private:
    void makePicture(int viewW, int viewH);

    double patience_;
    bool up_ = false;
    double elapsed_ = 0;
    SDL_Surface* picture_ = nullptr;
    int pictureX_ = 0, pictureY_ = 0, viewW_ = 0, viewH_ = 0;
    double pictureLeft_ = -1;
    std::uint32_t serial_ = 0;
};

}  // namespace host
