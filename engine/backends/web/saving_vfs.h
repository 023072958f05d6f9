// SQLite's file layer for a store in a SavedFolder: the built-in one, plus a save of the
// folder after every sync of one of its files (a commit), so that each commit is saved on
// its own. While the folder refuses saves, syncs fail as a full disk would: the settings
// store then keeps its writes in memory and writes them again later, and never takes the
// file for damaged.
#pragma once

#include "engine/backends/web/saved_folder.h"

namespace eng::web {

// Makes the layer SQLite's default for files under `folder`'s path. Call once, before the
// store opens.
bool installSavingVfs(SavedFolder& folder);

}  // namespace eng::web
