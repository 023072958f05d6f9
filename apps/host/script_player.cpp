/*
 * Walks a laid-out timeline with one index, carrying out the steps whose frame has come. Touches
 * and keys enter through the platform panels, so a script meets an open panel as a player would;
 * the remaining commands go to the ads, the `away_` callback or the shared state commands. Adding
 * a timeline only appends steps, so the index stays valid.
 */
#include "script_player.h"

#include <algorithm>

#include "engine/input.h"
#include "state_commands.h"

namespace host {

ScriptPlayer::ScriptPlayer(PlatformPanels& panels, eng::Engine& engine, eng::SettingsStore& store,
                           eng::headless::EventLog& log, std::function<void(bool away)> away)
    : panels_(panels), engine_(engine), store_(store), log_(log), away_(std::move(away)) {}

void ScriptPlayer::add(Timeline timeline, long frame) { timeline_.append(std::move(timeline), frame); }

app::Expected<void> ScriptPlayer::applyDue(long frame) {
    // The log's clock is set before the steps run, so that what they log carries this frame's
    // time.
    log_.setTime(static_cast<double>(frame) * engine_.frameSeconds());
    // Steps from skipped frames are caught up here in order; once the engine has ended, the
    // remaining steps stay unplayed.
    while (next_ < timeline_.steps.size() && timeline_.steps[next_].frame <= frame && !engine_.ended()) {
        auto applied = apply(timeline_.command(timeline_.steps[next_++]));
        if (applied) continue;
        // Moving the index to the end drops the remaining steps, so later calls do nothing until
        // more are added.
        next_ = timeline_.steps.size();
        return applied;
    }
    return {};
}

void ScriptPlayer::touch(Touch phase, eng::Vec2 at) {
    if (touches_) return touches_(phase, at);
    if (phase == Touch::Down) panels_.touchDown(engine_, at);
    else if (phase == Touch::Move) panels_.touchMove(engine_, at);
    else panels_.touchUp(engine_, at);
}

app::Expected<void> ScriptPlayer::apply(const sim::Command& c) {
    using Op = sim::Command::Op;
    switch (c.op) {
    case Op::Down: touch(Touch::Down, {c.x1, c.y1}); return {};
    case Op::Move: touch(Touch::Move, {c.x1, c.y1}); return {};
    case Op::Up: touch(Touch::Up, {c.x1, c.y1}); return {};
    case Op::Back: panels_.keyUp(engine_, eng::kKeyBack); return {};
    case Op::Key: panels_.keyUp(engine_, eng::kKeyOther); return {};
    case Op::Background:
    case Op::Foreground: away_(c.op == Op::Background); return {};
    case Op::AdLoaded: panels_.ads().force(c.name, true); return {};
    case Op::AdEmpty: panels_.ads().force(c.name, false); return {};
    case Op::Video:
    case Op::Dump:
    case Op::GetInt:
    case Op::GetBool:
    case Op::SetInt:
    case Op::SetBool: return sim::applyStateCommand(c, engine_, store_, log_);
    case Op::Wait:
    case Op::Frames:
    case Op::Drag: return {};  // laid out on the clock already
    }
    return {};
}

}  // namespace host
