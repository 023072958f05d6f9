/*
 * Turns the state of the browser's storage into sentences for a grown-up, or an empty string when
 * there is nothing to say. One function speaks of saving trouble and picks a single cause by order
 * of precedence; the other speaks of whether the browser promised to keep the data. Both work from
 * their argument alone and hold no state.
 */
#include "engine/backends/web/storage_notes.h"

namespace eng::web {

namespace {

constexpr const char* kPlaysOn = " The game goes on, and progress is saved as soon as the browser lets it.";

}  // namespace

std::string storageNote(const StorageView& view) {
    const std::string start = "For grown-ups: ";
    // Folder trouble comes first: with a full folder and a held store, the note names the full
    // storage and not the store.
    switch (view.folder) {
    case FolderTrouble::Full: return start + "this browser's storage for the game is full." + kPlaysOn;
    case FolderTrouble::Cleared: return start + "this browser's storage for the game was cleared while playing." + kPlaysOn;
    case FolderTrouble::NoAnswer: return start + "this browser's storage is not answering (it may be full)." + kPlaysOn;
    // This note leaves out kPlaysOn, whose promise of a later save would contradict its own
    // ending.
    case FolderTrouble::Unavailable:
        return start + "this browser does not let the game save (its storage is switched off or refused). The game goes on, "
                       "but progress lasts only until this page is closed.";
    case FolderTrouble::Unread:
        return start + "this browser's storage did not give back the saved progress in time. The game goes on, and what is "
                       "earned now is added to it as soon as it can be read.";
    case FolderTrouble::None: break;
    }
    // Reached only when the folder has no trouble. A store that cannot save now outranks a damaged
    // copy kept from before.
    if (view.storeHeld) return start + "the game cannot save right now." + kPlaysOn;
    if (view.damagedKept) {
        return start + "the saved progress was damaged, so the game started afresh. The damaged copy is kept and can be "
                       "downloaded in the grown-ups' corner.";
    }
    return "";
}

std::string keepingNote(Keeping keeping) {
    switch (keeping) {
    case Keeping::Refused:
        return "This browser has not promised to keep the game's progress: it may clear it when space runs short or after "
               "some time without a visit, and a private window ends it when the window closes. Save the progress to a "
               "file to keep it.";
    case Keeping::Missing:
        return "This browser cannot be asked to keep the game's progress, so it may clear it. Save the progress to a file "
               "to keep it.";
    case Keeping::NotAsked:
    case Keeping::Asking:
    case Keeping::Kept: break;
    }
    return "";
}

}  // namespace eng::web
