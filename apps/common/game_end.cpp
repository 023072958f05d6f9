/*
 * Settles the exit status after the last save: with changes unsaved, 0 becomes 3 but 5 stays 5.
 */
#include "game_end.h"

#include <cstdio>

namespace app {

int endGame(eng::SettingsStore& store, const char* program, int status) {
    if (store.finish(kLastTrySeconds) == 0) return status;
    std::fprintf(stderr, "%s: %s\n", program, store.unsavedLine().c_str());
    return status == 0 ? kUnsavedStatus : status;
}

}  // namespace app
