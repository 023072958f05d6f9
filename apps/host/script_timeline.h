// A runner script laid out on the frame clock: every command becomes a step due when a
// given number of frames has run, as the headless runner would carry it out. Waits only move
// the clock; a drag becomes its press, one move a frame, and its release. A recorded game of
// 80,000 lines is laid out in about a megabyte.
#pragma once

#include <cstdint>
#include <vector>

#include "app/application.h"
#include "engine/frame_clock.h"
#include "script.h"

namespace host {

// One step of a laid-out script, small: a touch (nearly every step of a recorded game) is
// held in the step itself; any other command once beside the steps.
struct TimedStep {
    long frame;  // due once this many frames have run
    sim::Command::Op op;
    int line = 0;
    float x = 0, y = 0;       // a touch's point
    std::uint32_t other = 0;  // any other command: its place in Timeline::others
};

struct Timeline {
    std::vector<TimedStep> steps;      // in order of frame
    std::vector<sim::Command> others;  // the commands that are not touches
    long endFrame = 0;                 // the frame count when the script is through

    // The command step `s` carries out.
    sim::Command command(const TimedStep& s) const;
    // Plays `more` from `frame` on, after whatever is still to come.
    void append(Timeline&& more, long frame);
};

// Lays a script out a command at a time, as it is read.
class TimelineBuilder {
public:
    explicit TimelineBuilder(const eng::FrameClock& clock = eng::FrameClock(FurbishApp::kFramesPerSecond)) : clock_(clock) {}
    void add(const sim::Command& c);
    Timeline take();

private:
    void point(sim::Command::Op op, float x, float y, int line) { t_.steps.push_back({t_.endFrame, op, line, x, y}); }

    eng::FrameClock clock_;
    Timeline t_;  // its end frame: the frame the next command is due at
};

Timeline layOut(const std::vector<sim::Command>& commands,
                const eng::FrameClock& clock = eng::FrameClock(FurbishApp::kFramesPerSecond));

}  // namespace host
