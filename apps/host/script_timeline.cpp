#include "script_timeline.h"


namespace host {

namespace {

sim::Command pointAt(sim::Command::Op op, float x, float y, int line) {
    sim::Command c{};
    c.op = op;
    c.line = line;
    c.x1 = x;
    c.y1 = y;
    return c;
}

}  // namespace

Timeline layOut(const std::vector<sim::Command>& commands, const eng::FrameClock& clock) {
    using Op = sim::Command::Op;
    Timeline t;
    long frame = 0;
    for (const sim::Command& c : commands) {
        switch (c.op) {
        case Op::Wait: frame += clock.framesFor(c.seconds); break;
        case Op::Frames: frame += c.count; break;
        case Op::Drag: {
            t.steps.push_back({frame, pointAt(Op::Down, c.x1, c.y1, c.line)});
            for (long i = 1; i <= c.count; ++i) {
                const float f = static_cast<float>(i) / static_cast<float>(c.count);
                t.steps.push_back({frame, pointAt(Op::Move, c.x1 + (c.x2 - c.x1) * f, c.y1 + (c.y2 - c.y1) * f, c.line)});
                ++frame;
            }
            t.steps.push_back({frame, pointAt(Op::Up, c.x2, c.y2, c.line)});
            break;
        }
        default: t.steps.push_back({frame, c}); break;
        }
    }
    t.endFrame = frame;
    return t;
}

}  // namespace host
