// The one touch the window and the page take from SDL's pointer events.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/backends/sdl/one_touch.h"

namespace {

using eng::sdl::OneTouch;
using Phase = OneTouch::Phase;

// SDL_Event is a union, so motion and button events fill different members, and a motion drops the
// button argument. A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a finger.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels as for the
// mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

struct Seen {
    Phase phase;
    float x, y;
};

struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<Seen> touches;
};

// A window of half the design size: window pixels are two design points, y turned upwards.
TEST(OneTouch, TakesTheMouseOrTheFirstFingerAndNothingElse) {
    // The mouse at (10, 20) becomes x = 10 * 2 = 20 and y = 640 - 20 * 2 = 600. The finger at
    // (0.5, 0.25) becomes x = 0.5 * 1096 = 548 and y = 640 - 0.25 * 640 = 480.
    const eng::sdl::ExactFit view{548, 320};
    const Case cases[] = {
        {"a click and a drag with the left button",
         {mouse(SDL_MOUSEBUTTONDOWN, 10, 20), mouse(SDL_MOUSEMOTION, 30, 40), mouse(SDL_MOUSEBUTTONUP, 30, 40)},
         {{Phase::Down, 20, 600}, {Phase::Move, 60, 560}, {Phase::Up, 60, 560}}},
        {"moving without a button down is no touch", {mouse(SDL_MOUSEMOTION, 30, 40)}, {}},
        {"the right button is no touch",
         {mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT), mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_RIGHT)},
         {}},
        {"the mouse events SDL makes from fingers are left to the finger events",
         {mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), mouse(SDL_MOUSEMOTION, 30, 40, 0, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERUP, 7, 0.5f, 0.25f), mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
         {{Phase::Down, 548, 480}, {Phase::Up, 548, 480}}},
        {"a second finger while one is down is ignored, also its moves and release",
         {finger(SDL_FINGERDOWN, 1, 0.1f, 0.5f), finger(SDL_FINGERDOWN, 2, 0.9f, 0.5f),
          finger(SDL_FINGERMOTION, 2, 0.8f, 0.5f), finger(SDL_FINGERUP, 2, 0.8f, 0.5f),
          finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f), finger(SDL_FINGERUP, 1, 0.2f, 0.5f)},
         {{Phase::Down, 109.6f, 320}, {Phase::Move, 219.2f, 320}, {Phase::Up, 219.2f, 320}}},
        {"a finger while the mouse holds the touch is ignored",
         {mouse(SDL_MOUSEBUTTONDOWN, 10, 20), finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), finger(SDL_FINGERUP, 1, 0.5f, 0.5f),
          mouse(SDL_MOUSEBUTTONUP, 10, 20)},
         {{Phase::Down, 20, 600}, {Phase::Up, 20, 600}}},
        {"after a release the next finger is the touch",
         {finger(SDL_FINGERDOWN, 1, 0, 0), finger(SDL_FINGERUP, 1, 0, 0), finger(SDL_FINGERDOWN, 2, 1, 1)},
         {{Phase::Down, 0, 640}, {Phase::Up, 0, 640}, {Phase::Down, 1096, 0}}},
    };
    for (const Case& c : cases) {
        // The reader remembers who holds the touch, so every case starts with a new one. The last
        // case ends with a finger still down, which would block the next.
        OneTouch touch;
        std::vector<Seen> seen;
        for (const SDL_Event& e : c.events) {
            OneTouch::Touch t{};
            // read returns true only for events that belong to the one touch; ignored events add
            // nothing to the list.
            if (touch.read(e, view, t)) seen.push_back({t.phase, t.at.x, t.at.y});
        }
        // Equal counts are needed before the loop below indexes both lists.
        ASSERT_EQ(seen.size(), c.touches.size()) << c.name;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].phase, c.touches[i].phase) << c.name << " #" << i;
            // The tolerance takes up float rounding in fractions such as 0.1f * 1096.
            EXPECT_NEAR(seen[i].x, c.touches[i].x, 0.01) << c.name << " #" << i;
            EXPECT_NEAR(seen[i].y, c.touches[i].y, 0.01) << c.name << " #" << i;
        }
    }
}

}  // namespace

namespace {

// A game of another design size gets its touches in its own design space.
TEST(OneTouch, MapsIntoTheEnginesOwnDesignSize) {
    // The scale is again 2, but y is turned at 600 instead of 640: the mouse at (100, 75) gives
    // (200, 600 - 150 = 450).
    const eng::sdl::ExactFit view{400, 300, eng::Size{800, 600}};
    OneTouch touch;
    OneTouch::Touch t{};
    ASSERT_TRUE(touch.read(mouse(SDL_MOUSEBUTTONDOWN, 100, 75), view, t));
    EXPECT_FLOAT_EQ(t.at.x, 200);
    EXPECT_FLOAT_EQ(t.at.y, 450);
    // The mouse must let go first, or the finger below would be ignored while the mouse holds the
    // touch.
    ASSERT_TRUE(touch.read(mouse(SDL_MOUSEBUTTONUP, 100, 75), view, t));
    // The finger lands on (0.5 * 800, 600 - 0.25 * 600) = (400, 450).
    ASSERT_TRUE(touch.read(finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), view, t));
    EXPECT_FLOAT_EQ(t.at.x, 400);
    EXPECT_FLOAT_EQ(t.at.y, 450);
}

}  // namespace
