// A platform panel over the game (a house ad, the video card, the parental gate): while one
// is up the game is covered, it gets no input and is told it is in the background.
#pragma once

#include <functional>

#include "engine/geometry.h"

namespace host {

class PanelPainter;

// The game under the panels: the first panel to open sends `covered`, the last to close
// `uncovered`; `up()` already tells the new state when they are sent.
class Cover {
public:
    std::function<void()> covered;
    std::function<void()> uncovered;
    bool up() const { return count_ > 0; }
    void raise() {
        if (count_++ == 0 && covered) covered();
    }
    void lower() {
        if (count_ == 0) return;
        if (--count_ == 0 && uncovered) uncovered();
    }

private:
    int count_ = 0;
};

// Touches in design-space points. A button fires when a touch ends on the button it began on.
class Panel {
public:
    explicit Panel(Cover& cover) : cover_(cover) {}
    virtual ~Panel() = default;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    bool isUp() const { return up_; }
    // Moves the panel's clock on by one frame (also while it is closed: loading ads).
    virtual void advance(double dt) = 0;
    virtual void draw(PanelPainter& painter) const = 0;
    // The back key.
    virtual void back() = 0;

    void touchDown(eng::Vec2 p) { pressed_ = up_ ? buttonAt(p) : -1; }
    void touchUp(eng::Vec2 p) {
        const int b = pressed_;
        pressed_ = -1;
        if (up_ && b >= 0 && b == buttonAt(p)) pressButton(b);
    }

protected:
    // The button under `p`, or -1.
    virtual int buttonAt(eng::Vec2 p) const = 0;
    virtual void pressButton(int button) = 0;
    int pressed() const { return pressed_; }
    void open() {
        if (up_) return;
        up_ = true;
        pressed_ = -1;
        cover_.raise();
    }
    void close() {
        if (!up_) return;
        up_ = false;
        pressed_ = -1;
        cover_.lower();
    }

private:
    Cover& cover_;
    bool up_ = false;
    int pressed_ = -1;
};

}  // namespace host
