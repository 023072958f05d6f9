/*
 * Reduces SDL's mouse and finger events to one sequence of down, moves and up. source_ tells which
 * kind of pointer holds the touch: a down is taken only while nothing holds it, and moves and the
 * up only from the holder, whose up frees it for the next. When an event is ignored, read returns
 * false and leaves `out` unchanged.
 */
#include "engine/backends/sdl/one_touch.h"

namespace eng::sdl {

bool OneTouch::read(const SDL_Event& e, const ExactFit& view, Touch& out) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: return readMouse(e, view, out);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: return readFinger(e.tfinger, view.design, out);
    default: return false;
    }
}

bool OneTouch::readMouse(const SDL_Event& e, const ExactFit& view, Touch& out) {
    if (e.type == SDL_MOUSEMOTION) {
        // Motion counts only while the left button holds the touch, so hovering gives no moves.
        if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) return false;
        out = {Phase::Move, view.toDesign({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)})};
        return true;
    }
    const SDL_MouseButtonEvent& b = e.button;
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return false;  // fingers come as finger events
    const Vec2 at = view.toDesign({static_cast<float>(b.x), static_cast<float>(b.y)});
    if (e.type == SDL_MOUSEBUTTONDOWN && source_ == Source::None) {
        source_ = Source::Mouse;
        out = {Phase::Down, at};
        return true;
    }
    // A release whose press was ignored, because a finger held the touch, ends nothing.
    if (e.type == SDL_MOUSEBUTTONUP && source_ == Source::Mouse) {
        source_ = Source::None;
        out = {Phase::Up, at};
        return true;
    }
    return false;
}

// Finger positions are fractions of the window, so they need only the design size.
bool OneTouch::readFinger(const SDL_TouchFingerEvent& f, Size design, Touch& out) {
    // SDL's fractions grow downwards, so y is turned over: with a design height of 640, an f.y of
    // 0.25 gives 480.
    const Vec2 at{f.x * design.w, (1.0f - f.y) * design.h};
    if (f.type == SDL_FINGERDOWN) {
        if (source_ != Source::None) return false;  // a second finger while one is down
        source_ = Source::Finger;
        finger_ = f.fingerId;
        out = {Phase::Down, at};
        return true;
    }
    if (source_ != Source::Finger || finger_ != f.fingerId) return false;
    if (f.type == SDL_FINGERMOTION) {
        out = {Phase::Move, at};
        return true;
    }
    // Only SDL_FINGERUP is left here, as read passes on just three finger events.
    source_ = Source::None;
    out = {Phase::Up, at};
    return true;
}

}  // namespace eng::sdl
