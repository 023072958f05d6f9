// Asking the browser to keep the store: without it, storage pressure or a browser that clears
// a site's data after some days without a visit may erase the progress without asking.
// Headless and private windows refuse; a private window cannot be told from a normal one,
// only that the storage is not kept for sure.
#pragma once

namespace eng::web {

enum class Keeping {
    NotAsked,
    Asking,
    Kept,     // the browser keeps the store until the user clears it
    Refused,  // the browser may clear it (also what a private window answers)
    Missing,  // the browser has no way to ask
};

// Asks once per page (later calls do nothing); the answer comes later, see `keeping()`.
void askToKeepStore();
Keeping keeping();
// Whether the grown-ups' corner should say that progress may not be kept.
inline bool keepingRefused() {
    const Keeping k = keeping();
    return k == Keeping::Refused || k == Keeping::Missing;
}

}  // namespace eng::web
