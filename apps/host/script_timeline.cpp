/*
 * Turns commands into steps stamped with frame numbers, and joins timelines end to end. The
 * builder uses the timeline's end frame as its running clock: waits, frame counts and drags push
 * it on, and each step takes its value at that moment. Touches live in the step; other commands
 * sit in a side list that steps refer to by index.
 */
#include "script_timeline.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace host {

namespace {

bool touch(sim::Command::Op op) {
    using Op = sim::Command::Op;
    return op == Op::Down || op == Op::Move || op == Op::Up;
}

}  // namespace

sim::Command Timeline::command(const TimedStep& s) const {
    if (!touch(s.op)) return others[s.other];
    sim::Command c{};
    c.op = s.op, c.line = s.line, c.x1 = s.x, c.y1 = s.y;
    return c;
}

void Timeline::append(Timeline&& more, long frame) {
    // With an end frame of 100, asking for frame 40 starts at 100, and asking for 250 starts at
    // 250.
    const long start = std::max(frame, endFrame);
    const auto shift = static_cast<std::uint32_t>(others.size());
    steps.reserve(steps.size() + more.steps.size());
    for (TimedStep s : more.steps) {
        s.frame += start;
        // The indexes of `more` count from its own list: with 3 commands already here, its command
        // 0 becomes 3.
        if (!touch(s.op)) s.other += shift;
        steps.push_back(s);
    }
    others.insert(others.end(), std::make_move_iterator(more.others.begin()), std::make_move_iterator(more.others.end()));
    endFrame = start + more.endFrame;
}

void TimelineBuilder::add(const sim::Command& c) {
    using Op = sim::Command::Op;
    long& frame = t_.endFrame;
    switch (c.op) {
    case Op::Wait: frame += clock_.framesFor(c.seconds); break;
    case Op::Frames: frame += c.count; break;
    case Op::Drag: {
        point(Op::Down, c.x1, c.y1, c.line);
        // A drag from x 0 to 100 in 4 moves, begun at frame 10, presses at 10, moves to 25, 50, 75
        // and 100 at frames 10 to 13, and releases at 14.
        for (long i = 1; i <= c.count; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(c.count);
            point(Op::Move, c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f, c.line);
            ++frame;
        }
        point(Op::Up, c.x2, c.y2, c.line);
        break;
    }
    case Op::Down:
    case Op::Move:
    case Op::Up: point(c.op, c.x1, c.y1, c.line); break;
    default:
        t_.steps.push_back({frame, c.op, c.line, 0, 0, static_cast<std::uint32_t>(t_.others.size())});
        t_.others.push_back(c);
        break;
    }
}

Timeline TimelineBuilder::take() {
    t_.steps.shrink_to_fit();
    return std::exchange(t_, {});
}

Timeline layOut(const std::vector<sim::Command>& commands, const eng::FrameClock& clock) {
    TimelineBuilder b(clock);
    for (const sim::Command& c : commands) b.add(c);
    return b.take();
}

}  // namespace host
