/*
 * Wraps SQLite's built-in file layer so that a store's commits also start a save of the browser
 * folder. Opening a file puts a wrapper around the built-in layer's file and notes whether its
 * path lies under the folder; the file calls then pass straight through to the wrapped file. Sync
 * is the exception: for a file under the folder it asks for a save after the real sync succeeds.
 * The built-in layer, the folder and the method table are shared by the open files, so
 * installSavingVfs must set them before SQLite opens a file through the layer.
 */
#include "engine/backends/web/saving_vfs.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace eng::web {

namespace {

// SQLite hands back a pointer to `base`, which is cast to this struct, so `base` must stay the
// first member.
struct SavingFile {
    sqlite3_file base;
    sqlite3_file* real;  // the built-in layer's file, right after this struct
    bool saved;          // under the folder
};

sqlite3_vfs* builtIn = nullptr;
SavedFolder* folder = nullptr;
sqlite3_vfs layer;
sqlite3_io_methods methods;

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<SavingFile*>(f)->real; }

int fileClose(sqlite3_file* f) {
    sqlite3_file* r = real(f);
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int fileRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) { return real(f)->pMethods->xRead(real(f), out, n, at); }
int fileWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
    return real(f)->pMethods->xWrite(real(f), in, n, at);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }

// A sync is where SQLite makes a commit durable: save the folder.
int fileSync(sqlite3_file* f, int flags) {
    auto* file = reinterpret_cast<SavingFile*>(f);
    // requestSave only starts a save, so a refusal cannot fail the commit that asked for it; it
    // shows here, at a later sync.
    if (file->saved && folder->refusing()) return SQLITE_FULL;
    const int rc = file->real->pMethods->xSync(file->real, flags);
    if (rc == SQLITE_OK && file->saved) folder->requestSave();
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) { return real(f)->pMethods->xShmLock(real(f), offset, n, flags); }
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int fileFetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return real(f)->pMethods->xFetch(real(f), at, n, out); }
int fileUnfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return real(f)->pMethods->xUnfetch(real(f), at, p); }

bool underFolder(const char* name) {
    if (!name) return false;
    const std::string& dir = folder->path();
    // The slash check keeps neighbours out: for the folder "/save", "/save/a.db" matches and
    // "/saved/a.db" does not. Equal prefixes mean the name is at least that long, so the index
    // reaches its terminator at worst.
    return std::strncmp(name, dir.c_str(), dir.size()) == 0 && name[dir.size()] == '/';
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<SavingFile*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->saved = underFolder(name);
    f->pMethods = nullptr;
    const int rc = builtIn->xOpen(builtIn, name, file->real, flags, outFlags);
    // SQLite closes a file whose pMethods is set even when the open failed, so the wrapper follows
    // what the built-in layer left there.
    if (file->real->pMethods) f->pMethods = &methods;
    return rc;
}

}  // namespace

bool installSavingVfs(SavedFolder& savedFolder) {
    if (folder) return true;
    builtIn = sqlite3_vfs_find(nullptr);
    if (!builtIn) return false;
    folder = &savedFolder;
    // The copy keeps the built-in delete, access and other calls; just the name, size, link and
    // xOpen differ.
    layer = *builtIn;
    layer.zName = "engine-saving";
    // SQLite allocates this many bytes per file, which makes room for the built-in file that
    // openFile places right behind the wrapper.
    layer.szOsFile = static_cast<int>(sizeof(SavingFile)) + builtIn->szOsFile;
    layer.pNext = nullptr;
    layer.xOpen = openFile;
    methods = sqlite3_io_methods{3, fileClose, fileRead, fileWrite, fileTruncate, fileSync, fileSize, fileLock,
                                 fileUnlock, fileCheckLock, fileControl, fileSectorSize, fileDevice, fileShmMap,
                                 fileShmLock, fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch};
    return sqlite3_vfs_register(&layer, 1) == SQLITE_OK;
}

}  // namespace eng::web
