// What the salon and the bath share in the hand: the tool record, the counters of the
// grooming areas, and picking up, letting go, offering and sending away a tool.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "app/key_latch.h"
#include "engine/button_menu.h"
#include "engine/emitter.h"
#include "engine/geometry.h"
#include "engine/picture.h"
#include "stages/common/coin_counter.h"

namespace kit {

// A grooming tool: its button, where a touch picks it up, and its two flags.
struct GroomingTool {
    eng::Picture* sprite = nullptr;
    eng::Rect pickRect{};  // empty until the tool is first offered
    bool active = false;   // held, following the finger
    bool done = false;     // finished; never picked again
    eng::Vec2 homePosition{};
};

// Per area slot A, B, C: the falling counter, the rising counter and the finished flag.
struct AreaCounters {
    std::array<int, 3> zoneCounters{255, 255, 255};
    std::array<int, 3> zoneFadeIns{0, 0, 0};
    std::array<bool, 3> zoneDone{false, false, false};

    // Fresh counters for the next tool.
    void resetZones();
};

// What the salon and the bath both keep beside their tools and pictures.
struct GroomingState : AreaCounters {
    int animalIndex = 1;
    std::string animalText = "1";  // the animal's number as written into file names
    int coinCount = 0;
    bool toolBusy = false;  // a tool is held, or on its way back, away or in: none can be picked
    KeyLatch backKeyLatch;
    std::string coinFontFile = "f_DalelandsUncialCondensed.otf";
    eng::Vec2 coinMenuPosition{548, 590};

    CoinCounter coins;  // coinSprite, coinMenu, coinLabel, coinParticle
    eng::Emitter* doneParticle = nullptr;
    eng::Button* nextButton = nullptr;
    // Hit rectangles of areas A, B, C for the tool now offered.
    std::array<eng::Rect, 3> zoneRects{};
};

// The point picks the tool up: it lies in the pick rectangle, and the tool is neither held,
// finished nor waiting behind a busy one.
bool inReach(const GroomingTool& tool, eng::Vec2 p, bool toolBusy);

// Plays the pick-up sound and the tool's loop (null: none); the tool is held and stops
// pulsing at full size and in its own colours (a tool picked up while it was still losing its
// grey would keep the grey for good).
void pickUp(GroomingTool& tool, const char* loopSound, bool& toolBusy);

// Stops every sound; the tool glides home in 0.5 s and pulses there, and `toolBusy` clears.
void letGo(GroomingTool& tool, bool& toolBusy);

// The next tool regains its colours and starts to pulse.
void offer(eng::Picture* sprite);

// The finished tool flies off by `by` in 1.0 s, then `arrived` runs.
void sendAway(GroomingTool& tool, eng::Vec2 by, std::function<void()> arrived);

}  // namespace kit
