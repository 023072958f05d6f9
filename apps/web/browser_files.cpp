/*
 * Moves progress files between the game and the player's browser, and finds damaged copies lying
 * beside the store. Saving and offering a copy hand bytes to the browser as a download and return
 * a sentence to show; picking passes the chosen file's bytes to a callback. The damaged copies are
 * looked up in the folder on each call, with nothing remembered between calls.
 */
#include "browser_files.h"

#include <emscripten.h>

#include <filesystem>

#include "engine/backends/web/browser_photos.h"
#include "engine/progress_file.h"
#include "engine/store_file.h"

namespace web {

namespace {

constexpr const char* kProgressFile = "furbish-progress.furbish";

// "refused" (a private window answers so too) or "missing" (no way to ask): the browser may
// clear the store.
EM_JS(int, furbish_keeping_refused, (), {
    return Module.engineWebKeeping === "refused" || Module.engineWebKeeping === "missing" ? 1 : 0;
});

// A side file of a damaged copy starts with the same prefix and has a longer name, so without this
// test it could be chosen over the main file.
bool sideFile(const std::string& name) {
    for (const char* side : eng::store_file::kSideFiles)
        if (name.ends_with(side)) return true;
    return false;
}

}  // namespace

std::string BrowserFiles::saveProgress(const std::string& bytes) {
    eng::web::offerDownload(kProgressFile, "application/octet-stream", bytes);
    return std::string("Saved to your downloads as ") + kProgressFile;
}

void BrowserFiles::pickProgress(Picked picked) {
    // The callback is moved into the lambda, so it lives as long as the picker holds on to it.
    eng::web::pickFile(eng::progress_file::kMaxBytes, [picked = std::move(picked)](const std::string& bytes) { picked(bytes, ""); });
}

std::string BrowserFiles::storageNote() const {
    return furbish_keeping_refused() ? "This browser may clear the game's progress: save it to a file now and then" : "";
}

std::string BrowserFiles::newestDamagedCopy() const {
    namespace fs = std::filesystem;
    const fs::path store(storePath_);
    // For a store at /saved/settings.db this is "settings.db.damaged-".
    const std::string prefix = store.filename().string() + ".damaged-";
    // The times in the names have as many digits for centuries, and "-n" comes after: the
    // longest name, then the greatest, is the newest.
    const auto later = [](const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() > b.size() : a > b; };
    std::string newest;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a folder that cannot be opened gives no copy, and a
    // failure midway ends the scan with the best name so far.
    for (fs::directory_iterator it(store.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && !sideFile(name) && it->is_regular_file(ec) && (newest.empty() || later(name, newest)))
            newest = name;
    }
    return newest.empty() ? "" : (store.parent_path() / newest).string();
}

std::string BrowserFiles::offerDamagedCopy() {
    const std::string copy = newestDamagedCopy();
    std::string bytes;
    // The copy may have gone since the caller last asked, so both a missing and an unreadable file
    // end here.
    if (copy.empty() || !eng::store_file::readBytes(copy, bytes)) return "The damaged copy cannot be read";
    const std::string name = "furbish-" + std::filesystem::path(copy).filename().string();
    eng::web::offerDownload(name, "application/octet-stream", bytes);
    return "The damaged copy is in your downloads as " + name;
}

}  // namespace web
