// A runner script laid out on the frame clock: every command becomes a step due when a
// given number of frames has run, as the headless runner would carry it out. Waits only move
// the clock; a drag becomes its press, one move a frame, and its release.
#pragma once

#include <vector>

#include "app/application.h"
#include "engine/frame_clock.h"
#include "script.h"

namespace host {

struct TimedStep {
    long frame;  // due once this many frames have run
    sim::Command command;
};

struct Timeline {
    std::vector<TimedStep> steps;  // in order of frame
    long endFrame = 0;             // the frame count when the script is through
};

Timeline layOut(const std::vector<sim::Command>& commands,
                const eng::FrameClock& clock = eng::FrameClock(FurbishApp::kFramesPerSecond));

}  // namespace host
