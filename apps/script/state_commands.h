// The script commands that look at or change the game's state rather than its input or clock
// (video, dump, get, set), shared by the headless runner and the window.
#pragma once

#include "engine/backends/headless/event_log.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "expected.h"
#include "script.h"

namespace sim {

bool isStateCommand(Command::Op op);

// Carries the command out; the error names the script line when it cannot be.
app::Expected<void> applyStateCommand(const Command& c, eng::Engine& engine, eng::SettingsStore& store,
                                      eng::headless::EventLog& log);

}  // namespace sim
