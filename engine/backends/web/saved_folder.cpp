#include "engine/backends/web/saved_folder.h"

#include <emscripten.h>

#include <utility>

namespace eng::web {

namespace {

SavedFolder* current = nullptr;

// Mounts IDBFS at `path`; 0 when IndexedDB is missing altogether (storage switched off), and
// then the read is answered at once as failed. Once per page, IDBFS is watched:
// - a database the browser closes (clearing site data) or another page deletes is let go of,
//   so the delete goes through and the next save opens it afresh and writes every file;
// - a read given up on may still answer later: only the read being waited for fills the
//   folder, and it may do so while the folder is shut.
// Module.engineWebTroubleOf names a failure as a FolderTrouble code.
EM_JS(int, engine_web_mount_saved_folder, (const char* path), {
    const dir = UTF8ToString(path);
    Module.engineWebSavedDir = dir;
    Module.engineWebTroubleOf = function(err) {
        const name = (err && err.name) || "";
        const text = String((err && err.message) || err || "");
        if (name === "QuotaExceededError" || /quota/i.test(text)) return 1;
        if (name === "InvalidStateError" || /closing|closed|deleted|versionchange/i.test(text)) return 2;
        return 4;
    };
    Module.engineWebDescribe = function(err) {
        return String((err && (err.message || err.name || err.errno)) || err);
    };
    Module.engineWebLetGo = function() {
        const db = IDBFS.dbs[dir];
        if (!db) return;
        delete IDBFS.dbs[dir];
        try { db.close(); } catch (e) {}
    };
    try {
        FS.mkdirTree(dir);
        FS.mount(IDBFS, {}, dir);
    } catch (e) {
        console.warn("saved folder unavailable:", e);
        setTimeout(function() { _engine_web_saved_folder_loaded(0, 4); }, 0);
        return 0;
    }
    if (!IDBFS.engineWatching) {
        IDBFS.engineWatching = true;
        const getDB = IDBFS.getDB;
        IDBFS.getDB = function(name, callback) {
            getDB(name, function(err, db) {
                if (db && !db.engineWatched) {
                    db.engineWatched = true;
                    db.onversionchange = function() {
                        if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
                        db.close();
                    };
                    db.onclose = function() { if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name]; };
                }
                callback(err, db);
            });
        };
        const store = IDBFS.storeLocalEntry;
        IDBFS.storeLocalEntry = function(path, entry, callback) {
            if (!Module.engineWebReading) return callback(new Error("a read given up on"));
            const was = FS.ignorePermissions;
            FS.ignorePermissions = true;
            try { return store(path, entry, callback); } finally { FS.ignorePermissions = was; }
        };
        const remove = IDBFS.removeLocalEntry;
        IDBFS.removeLocalEntry = function(path, callback) {
            if (!Module.engineWebReading) return callback(new Error("a read given up on"));
            const was = FS.ignorePermissions;
            FS.ignorePermissions = true;
            try { return remove(path, callback); } finally { FS.ignorePermissions = was; }
        };
    }
    return 1;
});

// Reads IndexedDB into the folder, answering within `patienceMs`. A folder not read is shut
// (nothing in it can be found or made) until a later read has filled it whole: the store never
// sees a file half read.
EM_JS(void, engine_web_load_saved_folder, (double patienceMs), {
    const dir = Module.engineWebSavedDir;
    const token = (Module.engineWebReadToken || 0) + 1;
    Module.engineWebReadToken = token;
    Module.engineWebReading = token;
    function finish(ok, trouble, why) {
        if (Module.engineWebReadToken !== token) return;
        Module.engineWebReadToken = token + 1;
        Module.engineWebReading = 0;
        clearTimeout(watchdog);
        try { FS.chmod(dir, ok ? 511 : 0); } catch (e) {}
        if (!ok) {
            console.warn("saved folder cannot be read: " + why);
            if (trouble !== 3) Module.engineWebLetGo();
        }
        _engine_web_saved_folder_loaded(ok ? 1 : 0, trouble);
    }
    const watchdog = setTimeout(function() { finish(false, 3, "no answer from the browser's storage"); }, patienceMs);
    const was = FS.ignorePermissions;
    FS.ignorePermissions = true;  // the folder's own listing, made at once, in a shut folder
    try {
        FS.syncfs(true, function(err) {
            finish(!err, err ? Module.engineWebTroubleOf(err) : 0, err ? Module.engineWebDescribe(err) : "");
        });
    } catch (e) {
        finish(false, Module.engineWebTroubleOf(e), Module.engineWebDescribe(e));
    } finally {
        FS.ignorePermissions = was;
    }
});

// IDBFS saves a file when its time stamp differs from the saved one, to the millisecond: every
// file of the folder gets a fresh, strictly later stamp first, so no change made within the
// millisecond of the last save is skipped. IDBFS lists the files before it waits for IndexedDB;
// a file SQLite removed in between (a journal) fails the save with ENOENT: save again at once.
// A connection the browser closed fails with "closing": open it afresh and save again at once.
// A transaction that IndexedDB aborts (a full quota) never calls back through IDBFS, so a save
// without an answer in time counts as refused, and its late answer is ignored.
EM_JS(void, engine_web_save_folder, (int mounted, double patienceMs), {
    const token = (Module.engineWebSaveToken || 0) + 1;
    Module.engineWebSaveToken = token;
    function finish(ok, trouble, why) {
        if (Module.engineWebSaveToken !== token) return;
        Module.engineWebSaveToken = token + 1;
        clearTimeout(watchdog);
        if (!ok) console.warn("saving refused: " + why);
        _engine_web_saved_folder_written(ok ? 1 : 0, trouble);
    }
    const watchdog = setTimeout(function() { finish(false, 3, "no answer from the browser's storage"); }, patienceMs);
    if (!mounted) {
        setTimeout(function() { finish(false, 4, "no storage"); }, 0);
        return;
    }
    const dir = Module.engineWebSavedDir;
    function attempt(missing, closed) {
        const stamp = Math.max(Date.now(), (Module.engineWebLastStamp || 0) + 1);
        Module.engineWebLastStamp = stamp;
        try {
            for (const name of FS.readdir(dir)) {
                const file = dir + "/" + name;
                if (name !== "." && name !== ".." && FS.isFile(FS.stat(file).mode)) FS.utime(file, stamp, stamp);
            }
        } catch (e) {
            finish(false, 4, String(e));
            return;
        }
        FS.syncfs(false, function(err) {
            if (!err) return finish(true, 0, "");
            if (err.errno === 44 && missing > 0) return attempt(missing - 1, closed);
            const trouble = Module.engineWebTroubleOf(err);
            if (trouble === 2) Module.engineWebLetGo();
            if (trouble === 2 && closed > 0) return attempt(missing, closed - 1);
            finish(false, trouble, Module.engineWebDescribe(err));
        });
    }
    attempt(3, 1);
});

FolderTrouble troubleFrom(int code) {
    switch (code) {
    case 0: return FolderTrouble::None;
    case 1: return FolderTrouble::Full;
    case 2: return FolderTrouble::Cleared;
    case 3: return FolderTrouble::NoAnswer;
    default: return FolderTrouble::Unavailable;
    }
}

}  // namespace

SavedFolder::SavedFolder(std::string path, std::function<void(bool)> ready) : path_(std::move(path)), ready_(std::move(ready)) {
    current = this;
    mounted_ = engine_web_mount_saved_folder(path_.c_str()) != 0;
    reading_ = mounted_;
    if (mounted_) engine_web_load_saved_folder(kPatienceSeconds * 1000.0);
}

SavedFolder::~SavedFolder() {
    if (current == this) current = nullptr;
}

void SavedFolder::setTrouble(FolderTrouble t) {
    if (t == trouble_) return;
    trouble_ = t;
    if (onRefusing) onRefusing(refusing());
}

void SavedFolder::loadedFromDisk(bool ok, FolderTrouble why, double now) {
    reading_ = false;
    retryAt_ = now + kRetrySeconds;
    if (!mounted_) {
        // Nothing is kept anywhere: the folder is memory alone, and every save says so.
        read_ = true;
        setTrouble(why);
    } else if (ok) {
        read_ = true;
        setTrouble(FolderTrouble::None);
    } else {
        setTrouble(FolderTrouble::Unread);
    }
    // Once only: a moved-from function is not sure to be empty.
    if (auto ready = std::exchange(ready_, nullptr)) ready(ok);
}

long SavedFolder::requestSave() {
    ++requested_;
    if (!inFlight_ && !refusing()) start();
    return requested_;
}

void SavedFolder::start() {
    inFlight_ = requested_;
    engine_web_save_folder(mounted_ ? 1 : 0, kPatienceSeconds * 1000.0);
}

void SavedFolder::saveFinished(bool ok, FolderTrouble why, double now) {
    const long covered = inFlight_;
    inFlight_ = 0;
    if (!ok) {
        retryAt_ = now + kRetrySeconds;
        setTrouble(why);
        return;
    }
    saved_ = covered;
    setTrouble(FolderTrouble::None);
    if (onSaved) onSaved();
    if (requested_ > saved_) start();
}

void SavedFolder::retryDue(double now) {
    if (!refusing() || inFlight_ || reading_ || now < retryAt_) return;
    if (!read_) {
        reading_ = true;
        engine_web_load_saved_folder(kPatienceSeconds * 1000.0);
        return;
    }
    // Nothing new to save still tells whether the storage takes writes again.
    if (requested_ == saved_) ++requested_;
    start();
}

}  // namespace eng::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_web_saved_folder_loaded(int ok, int trouble) {
    if (eng::web::current) {
        eng::web::current->loadedFromDisk(ok != 0, eng::web::troubleFrom(trouble), emscripten_get_now() / 1000.0);
    }
}

EMSCRIPTEN_KEEPALIVE void engine_web_saved_folder_written(int ok, int trouble) {
    if (eng::web::current) {
        eng::web::current->saveFinished(ok != 0, eng::web::troubleFrom(trouble), emscripten_get_now() / 1000.0);
    }
}

}
