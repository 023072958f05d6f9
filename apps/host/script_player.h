// Plays a runner script on a front end's frame clock: at each frame the steps due are carried
// out as the headless runner would (touches and keys through the platform panels, the state
// commands on the engine and the store).
#pragma once

#include <functional>
#include <string>

#include "engine/backends/headless/event_log.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "expected.h"
#include "platform_panels.h"
#include "script_timeline.h"

namespace host {

class ScriptPlayer {
public:
    // `away` is told the script's background (true) and foreground (false) commands.
    ScriptPlayer(PlatformPanels& panels, eng::Engine& engine, eng::SettingsStore& store, eng::headless::EventLog& log,
                 std::function<void(bool away)> away);

    // Plays `timeline` from `frame` on, after whatever is still to come.
    void add(Timeline timeline, long frame);
    // Carries out the steps due once `frame` frames have run; false, with `error` naming the
    // line, when a step cannot be carried out (the rest is dropped).
    app::Expected<void> applyDue(long frame);
    bool through(long frame) const { return next_ == timeline_.steps.size() && frame >= timeline_.endFrame; }
    // Where the script's touches go, in place of straight to the panels (the front end's
    // assists see them first).
    enum class Touch { Down, Move, Up };
    void routeTouches(std::function<void(Touch, eng::Vec2)> to) { touches_ = std::move(to); }
    bool empty() const { return timeline_.steps.empty() && timeline_.endFrame == 0; }

private:
    app::Expected<void> apply(const sim::Command& c);
    void touch(Touch phase, eng::Vec2 at);

    PlatformPanels& panels_;
    eng::Engine& engine_;
    eng::SettingsStore& store_;
    eng::headless::EventLog& log_;
    std::function<void(bool)> away_;
    std::function<void(Touch, eng::Vec2)> touches_;
    Timeline timeline_;
    size_t next_ = 0;
};

}  // namespace host
