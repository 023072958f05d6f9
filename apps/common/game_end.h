// The end of a game on every platform that keeps a store on disk: one last short try to save
// what the store still holds; what it cannot save is told in one line (how many changes, why,
// where) and the run ends with a status of its own, never 0.
#pragma once

#include "engine/settings.h"

namespace app {

// The exit status of a game that ended with changes the store could not save.
inline constexpr int kUnsavedStatus = 3;
// How long the last try may take: short, never waiting on a lock.
inline constexpr double kLastTrySeconds = 0.5;

// `status` as the game ended with it, or kUnsavedStatus (told on stderr after `program`'s
// name) when it was 0 and changes are still not saved; an earlier failure keeps its status.
int endGame(eng::SettingsStore& store, const char* program, int status);

}  // namespace app
