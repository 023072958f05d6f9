// After a panel closes by itself (the parental gate's timeout, a video that ends), the touch a
// grown-up meant for the panel must not land on the game underneath: for 0.5 s touches are
// ignored, each whole, from its press to its release.
#pragma once

namespace host {

class TouchGuard {
public:
    static constexpr double kSeconds = 0.5;

    void panelClosedByItself() { left_ = kSeconds; }
    // Frames of 1/60 s add up to the half second without a rounding frame more.
    void advance(double dt) { left_ = left_ > dt + 1e-9 ? left_ - dt : 0; }

    // Whether the game may have this touch; a press that is ignored takes its moves and its
    // release with it.
    bool down() {
        ignoring_ = left_ > 0;
        return !ignoring_;
    }
    bool move() const { return !ignoring_; }
    bool up() {
        const bool pass = !ignoring_;
        ignoring_ = false;
        return pass;
    }

private:
    double left_ = 0;
    bool ignoring_ = false;
};

}  // namespace host
