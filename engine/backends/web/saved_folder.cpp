#include "engine/backends/web/saved_folder.h"

#include <emscripten.h>

#include <cstdio>

namespace eng::web {

namespace {

SavedFolder* current = nullptr;

// IndexedDB can be missing altogether (storage switched off): then nothing loads or saves.
EM_JS(void, engine_web_mount_saved_folder, (const char* path), {
    const dir = UTF8ToString(path);
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
        Module.engineWebSavedFolderMounted = true;
    } catch (e) {
        console.warn("saved folder unavailable:", e);
        setTimeout(function() { _engine_web_saved_folder_loaded(0); }, 0);
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn("saved folder cannot be read: " + (err.message || err.name || err.errno || String(err)));
        _engine_web_saved_folder_loaded(err ? 0 : 1);
    });
});

// IDBFS saves a file when its time stamp differs from the saved one, to the millisecond: every
// file of the folder gets a fresh, strictly later stamp first, so no change made within the
// millisecond of the last save is skipped. IDBFS lists the files before it waits for IndexedDB;
// a file SQLite removed in between (a journal) fails the save with ENOENT: save again at once.
// A transaction that IndexedDB aborts (a full quota) never calls back through IDBFS, so a save
// without an answer in time counts as refused, and its late answer is ignored.
EM_JS(void, engine_web_save_folder, (const char* path, double patienceMs), {
    const token = (Module.engineWebSaveToken || 0) + 1;
    Module.engineWebSaveToken = token;
    function finish(ok, why) {
        if (Module.engineWebSaveToken !== token) return;
        Module.engineWebSaveToken = token + 1;
        clearTimeout(watchdog);
        if (!ok) console.warn("saving refused: " + why);
        _engine_web_saved_folder_written(ok ? 1 : 0);
    }
    const watchdog = setTimeout(function() { finish(false, "no answer from the browser's storage"); }, patienceMs);
    if (!Module.engineWebSavedFolderMounted) {
        setTimeout(function() { finish(false, "no storage"); }, 0);
        return;
    }
    const dir = UTF8ToString(path);
    function attempt(left) {
        const stamp = Math.max(Date.now(), (Module.engineWebLastStamp || 0) + 1);
        Module.engineWebLastStamp = stamp;
        try {
            for (const name of FS.readdir(dir)) {
                const file = dir + "/" + name;
                if (name !== "." && name !== ".." && FS.isFile(FS.stat(file).mode)) FS.utime(file, stamp, stamp);
            }
        } catch (e) {
            finish(false, String(e));
            return;
        }
        FS.syncfs(false, function(err) {
            if (err && err.errno === 44 && left > 0) return attempt(left - 1);
            finish(!err, err ? (err.message || err.name || String(err)) : "");
        });
    }
    attempt(3);
});

}  // namespace

SavedFolder::SavedFolder(std::string path, std::function<void(bool)> ready) : path_(std::move(path)), ready_(std::move(ready)) {
    current = this;
    engine_web_mount_saved_folder(path_.c_str());
}

SavedFolder::~SavedFolder() {
    if (current == this) current = nullptr;
}

void SavedFolder::loadedFromDisk(bool ok) {
    if (!ok) {
        refusing_ = true;
        if (onRefusing) onRefusing(true);
    }
    if (auto ready = std::move(ready_)) ready(ok);
}

long SavedFolder::requestSave() {
    ++requested_;
    if (!inFlight_ && !refusing_) start();
    return requested_;
}

void SavedFolder::start() {
    inFlight_ = requested_;
    engine_web_save_folder(path_.c_str(), kPatienceSeconds * 1000.0);
}

void SavedFolder::saveFinished(bool ok, double now) {
    const long covered = inFlight_;
    inFlight_ = 0;
    if (!ok) {
        retryAt_ = now + kRetrySeconds;
        if (!refusing_) {
            refusing_ = true;
            if (onRefusing) onRefusing(true);
        }
        return;
    }
    saved_ = covered;
    if (refusing_) {
        refusing_ = false;
        if (onRefusing) onRefusing(false);
    }
    if (onSaved) onSaved();
    if (requested_ > saved_) start();
}

void SavedFolder::retryDue(double now) {
    if (!refusing_ || inFlight_ || now < retryAt_) return;
    // Nothing new to save still tells whether the storage takes writes again.
    if (requested_ == saved_) ++requested_;
    start();
}

}  // namespace eng::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_web_saved_folder_loaded(int ok) {
    if (eng::web::current) eng::web::current->loadedFromDisk(ok != 0);
}

EMSCRIPTEN_KEEPALIVE void engine_web_saved_folder_written(int ok) {
    if (eng::web::current) eng::web::current->saveFinished(ok != 0, emscripten_get_now() / 1000.0);
}

}
