// The one line a grown-up reads on the page when progress is not being kept as it should be:
// it names the real cause, as far as the browser lets it be known.
#pragma once

#include <string>

#include "engine/backends/web/saved_folder.h"
#include "engine/backends/web/store_keeping.h"

namespace eng::web {

struct StorageView {
    FolderTrouble folder = FolderTrouble::None;
    bool storeHeld = false;  // the store holds writes in memory for a cause of its own
    bool damagedKept = false;  // a damaged store was kept aside in this visit
};

// "" when nothing needs saying.
std::string storageNote(const StorageView& view);

// What the grown-ups' corner says of the browser's promise to keep the store ("" when kept
// or not answered yet).
std::string keepingNote(Keeping keeping);

}  // namespace eng::web
