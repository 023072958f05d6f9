/*
 * Plays queued commands against the panels, the engine and the store as frames go by. add appends
 * a timeline's steps, applyDue runs the ones whose frame has come, and apply sends each to its
 * target. next_ marks the first step not yet run and only moves forward, so a step runs at most
 * once. The scan stops at the first step that is not due, so steps must be queued in frame order.
 */
#include "script_player.h"

#include <algorithm>

#include "engine/input.h"
#include "state_commands.h"

namespace window {

ScriptPlayer::ScriptPlayer(PlatformPanels& panels, eng::Engine& engine, eng::SettingsStore& store,
                           eng::headless::EventLog& log, std::function<void(bool away)> away)
    : panels_(panels), engine_(engine), store_(store), log_(log), away_(std::move(away)) {}

void ScriptPlayer::add(const Timeline& timeline, long frame) {
    // A new timeline never starts before the queued ones end: with endFrame at 50, adding at frame
    // 30 puts a step of frame 5 on frame 55.
    const long start = std::max(frame, timeline_.endFrame);
    for (const TimedStep& s : timeline.steps) timeline_.steps.push_back({s.frame + start, s.command});
    timeline_.endFrame = start + timeline.endFrame;
}

bool ScriptPlayer::applyDue(long frame, std::string& error) {
    log_.setTime(static_cast<double>(frame) * engine_.frameSeconds());
    while (next_ < timeline_.steps.size() && timeline_.steps[next_].frame <= frame && !engine_.ended()) {
        if (apply(timeline_.steps[next_++].command, error)) continue;
        // A failed step drops the rest of the queue; steps added later would still play.
        next_ = timeline_.steps.size();
        return false;
    }
    return true;
}

bool ScriptPlayer::touch(Touch phase, eng::Vec2 at) {
    // When touches_ is set it takes the touch instead of the panels, not as well as them.
    if (touches_) {
        touches_(phase, at);
        return true;
    }
    if (phase == Touch::Down) panels_.touchDown(engine_, at);
    else if (phase == Touch::Move) panels_.touchMove(engine_, at);
    else panels_.touchUp(engine_, at);
    return true;
}

bool ScriptPlayer::apply(const sim::Command& c, std::string& error) {
    using Op = sim::Command::Op;
    switch (c.op) {
    case Op::Down: return touch(Touch::Down, {c.x1, c.y1});
    case Op::Move: return touch(Touch::Move, {c.x1, c.y1});
    case Op::Up: return touch(Touch::Up, {c.x1, c.y1});
    case Op::Back: panels_.keyUp(engine_, eng::kKeyBack); return true;
    case Op::Key: panels_.keyUp(engine_, eng::kKeyOther); return true;
    case Op::Background:
    case Op::Foreground: away_(c.op == Op::Background); return true;
    case Op::AdLoaded: panels_.ads().force(c.name, true); return true;
    case Op::AdEmpty: panels_.ads().force(c.name, false); return true;
    case Op::Video:
    case Op::Dump:
    case Op::GetInt:
    case Op::GetBool:
    case Op::SetInt:
    case Op::SetBool: return sim::applyStateCommand(c, engine_, store_, log_, error);
    case Op::Wait:
    case Op::Frames:
    case Op::Drag: return true;  // laid out on the clock already
    }
    return true;
}

}  // namespace window
