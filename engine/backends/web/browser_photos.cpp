/*
 * Keeps the photo album in two places: a list in the page's memory, which answers listing and
 * reading at once, and IndexedDB, whose answers come later. The C++ methods call the JavaScript
 * functions directly; late answers return through the exported functions at the end, which pass
 * them to the BrowserPhotos that `current` points at. Text from JavaScript crosses as allocated
 * strings that `taken` copies and frees. Downloading, sharing and picking files do not use the
 * album.
 */
#include "browser_photos.h"

#include <emscripten.h>

#include <cstdlib>

namespace eng::web {

namespace {

// The latest BrowserPhotos constructed, or null once that one is destroyed; answers that arrive
// while it is null are dropped.
BrowserPhotos* current = nullptr;
// Held here because the choice comes back long after pickFile has returned; the next pickFile
// replaces it.
std::function<void(const std::string&)> pickedFile;

// The album in memory: Module.furbishPhotos = {db, list: [{name, bytes, taken}]}, newest first.
EM_JS(void, engine_web_photos_open, (), {
    const album = Module.furbishPhotos = {db: null, list: []};
    function done(why) { _engine_web_photos_loaded(stringToNewUTF8(why)); }
    let request;
    try {
        request = indexedDB.open("furbish-photos", 1);
    } catch (e) {
        // Even an immediate failure is reported from a timer, so `ready` does not run inside the
        // BrowserPhotos constructor, before its caller has the object.
        setTimeout(function() { done(String(e.message || e)); }, 0);
        return;
    }
    request.onupgradeneeded = function() { request.result.createObjectStore("photos", {keyPath: "name"}); };
    request.onerror = function() { done(String(request.error && request.error.message || "the album cannot be opened")); };
    request.onsuccess = function() {
        // Set before the list is read, so an album whose photos cannot be read can still take new
        // ones.
        album.db = request.result;
        const all = album.db.transaction("photos").objectStore("photos").getAll();
        all.onsuccess = function() {
            // The later time comes first: 2000 goes before 1000, as 1000 - 2000 is negative. Equal
            // times give 0 and fall through to the names, where "b" goes before "a".
            album.list = all.result.sort(function(a, b) { return b.taken - a.taken || (a.name < b.name ? 1 : -1); });
            done("");
        };
        all.onerror = function() { done(String(all.error && all.error.message || "the album cannot be read")); };
    };
});

// A photo is in the album once its transaction completes; an abort (a full quota) or an error
// is its refusal, as is no answer within five seconds.
EM_JS(void, engine_web_photos_keep, (const char* cname, const char* data, int size), {
    const name = UTF8ToString(cname);
    const bytes = HEAPU8.slice(data, data + size);
    const album = Module.furbishPhotos;
    let answered = false;
    function answer(why) {
        // The timer, the transaction's error and its abort can each arrive for the same photo; the
        // first one settles the answer.
        if (answered) return;
        answered = true;
        // `watchdog` and `entry` are declared further down. This works because answer runs only
        // from timers and events, after both have been set.
        clearTimeout(watchdog);
        // A refused photo stays in memory for this visit, so that it can still be saved as a file.
        if (why) entry.unkept = true;
        // The photo is listed only now, when its fate is known, so names() does not show one that
        // is still being written.
        if (album) album.list.unshift(entry);
        if (why) console.warn("photo refused: " + why);
        const n = stringToNewUTF8(name), w = stringToNewUTF8(why);
        _engine_web_photos_answered(n, w);
    }
    function refusal(e) {
        return e && e.name === "QuotaExceededError" ? "the browser's storage for the game is full" : String(e && e.message || "refused");
    }
    const entry = {name: name, bytes: bytes, taken: Date.now()};
    const watchdog = setTimeout(function() { answer("no answer from the browser's storage"); }, 5000);
    if (!album || !album.db) {
        setTimeout(function() { answer("this browser keeps no photos here (storage is switched off)"); }, 0);
        return;
    }
    try {
        const tx = album.db.transaction("photos", "readwrite");
        // put stores a copy of the entry as it is now, so an `unkept` mark added later stays in
        // memory only.
        tx.objectStore("photos").put(entry);
        tx.oncomplete = function() { answer(""); };
        tx.onabort = tx.onerror = function() { answer(refusal(tx.error)); };
    } catch (e) {
        setTimeout(function() { answer(refusal(e)); }, 0);
    }
});

// A name that is not listed gives 0 too, so a photo still waiting for its answer does not count as
// kept.
EM_JS(int, engine_web_photos_kept, (const char* cname), {
    const name = UTF8ToString(cname);
    const found = Module.furbishPhotos && Module.furbishPhotos.list.find(function(p) { return p.name === name; });
    return found && !found.unkept ? 1 : 0;
});

EM_JS(int, engine_web_photos_count, (), { return Module.furbishPhotos ? Module.furbishPhotos.list.length : 0; });
// `i` must be below the count; names() runs its whole loop without returning to the browser, so
// the list cannot change under it.
EM_JS(char*, engine_web_photos_name, (int i), { return stringToNewUTF8(Module.furbishPhotos.list[i].name); });

// Copies the photo's bytes into memory of the game's (freed by the caller); null when none.
EM_JS(char*, engine_web_photos_read, (const char* cname, int* size), {
    const name = UTF8ToString(cname);
    const found = Module.furbishPhotos && Module.furbishPhotos.list.find(function(p) { return p.name === name; });
    if (!found) return 0;
    const at = _malloc(found.bytes.length);
    HEAPU8.set(found.bytes, at);
    HEAP32[size >> 2] = found.bytes.length;
    return at;
});

// Takes the photo off the list, then starts the delete without waiting for it. An empty answer
// means that the delete has begun or that nothing was stored; a refusal that comes later shows
// only as the photo's return to the list.
EM_JS(char*, engine_web_photos_remove, (const char* cname), {
    const name = UTF8ToString(cname);
    const album = Module.furbishPhotos;
    if (!album || !album.db) return stringToNewUTF8("the album cannot be changed");
    const gone = album.list.find(function(p) { return p.name === name; });
    album.list = album.list.filter(function(p) { return p !== gone; });
    if (!gone || gone.unkept) return stringToNewUTF8("");
    // A delete the browser refuses puts the photo back in the album, as it still is in storage.
    function keepListed() {
        // An error is followed by an abort, so this can run twice for one photo; the test stops a
        // second listing.
        if (album.list.indexOf(gone) < 0) album.list.push(gone);
        album.list.sort(function(a, b) { return b.taken - a.taken; });
    }
    try {
        const tx = album.db.transaction("photos", "readwrite");
        tx.objectStore("photos").delete(name);
        tx.onabort = tx.onerror = function() {
            console.warn("photo not deleted: " + (tx.error && tx.error.message));
            keepListed();
        };
    } catch (e) {
        keepListed();
        return stringToNewUTF8(String(e.message || e));
    }
    return stringToNewUTF8("");
});

// The Blob holds its own copy of the bytes, so the caller's may go once this returns. Its URL
// lives for another minute, to give the download time to read it.
EM_JS(void, engine_web_offer_download, (const char* cname, const char* cmime, const char* data, int size), {
    const blob = new Blob([HEAPU8.slice(data, data + size)], {type: UTF8ToString(cmime)});
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(cname);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
});

// Some browsers share text and links but not files, so the question is asked with a tiny file,
// which is itself not shared.
EM_JS(int, engine_web_can_share_files, (), {
    try {
        const probe = new File([new Uint8Array(1)], "probe.png", {type: "image/png"});
        return navigator.canShare && navigator.canShare({files: [probe]}) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// Falls back to a download when the browser cannot share this file or the share fails. AbortError
// means that the share sheet was closed without sharing, so nothing more happens then.
EM_JS(void, engine_web_share_file, (const char* cname, const char* cmime, const char* data, int size), {
    const name = UTF8ToString(cname), mime = UTF8ToString(cmime);
    const bytes = HEAPU8.slice(data, data + size);
    const file = new File([bytes], name, {type: mime});
    function download() {
        const link = document.createElement("a");
        link.href = URL.createObjectURL(file);
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
    }
    if (!(navigator.canShare && navigator.canShare({files: [file]}))) return download();
    navigator.share({files: [file]}).catch(function(e) { if (e && e.name !== "AbortError") download(); });
});

EM_JS(void, engine_web_pick_file, (int limit), {
    const input = document.createElement("input");
    input.type = "file";
    input.style.display = "none";
    input.onchange = function() {
        const file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        // The one extra byte shows that a file was too large: with a limit of 1000, a file of 5000
        // bytes arrives as 1001, while one of exactly 1000 arrives whole.
        file.slice(0, limit + 1).arrayBuffer().then(function(buffer) {
            const bytes = new Uint8Array(buffer);
            // An empty file still asks for one byte, as malloc(0) may return null; the length
            // passed on stays 0.
            const at = _malloc(Math.max(1, bytes.length));
            HEAPU8.set(bytes, at);
            _engine_web_file_picked(at, bytes.length);
            // Can be freed at once, because engine_web_file_picked copies the bytes into a string.
            _free(at);
        });
    };
    document.body.appendChild(input);
    input.click();
});

// Takes ownership of `text`, which must come from malloc, as stringToNewUTF8's strings do; null
// gives an empty string.
std::string taken(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

BrowserPhotos::BrowserPhotos(Answer answered, std::function<void(const std::string&)> ready)
    : answered_(std::move(answered)), ready_(std::move(ready)) {
    current = this;
    engine_web_photos_open();
}

BrowserPhotos::~BrowserPhotos() {
    // If a newer object has taken over `current`, destroying this one must not cut that one off.
    if (current == this) current = nullptr;
}

void BrowserPhotos::keep(const std::string& name, const std::string& png) {
    // The page copies the bytes before this returns, so `png` need not outlive the call.
    engine_web_photos_keep(name.c_str(), png.data(), static_cast<int>(png.size()));
}

std::vector<std::string> BrowserPhotos::names() const {
    std::vector<std::string> out;
    const int n = engine_web_photos_count();
    for (int i = 0; i < n; ++i) out.push_back(taken(engine_web_photos_name(i)));
    return out;
}

std::string BrowserPhotos::read(const std::string& name) const {
    int size = 0;
    char* bytes = engine_web_photos_read(name.c_str(), &size);
    if (!bytes) return "";
    // Built with its length, since a PNG contains zero bytes that would end a C string early.
    std::string out(bytes, static_cast<std::size_t>(size));
    std::free(bytes);
    return out;
}

bool BrowserPhotos::kept(const std::string& name) const { return engine_web_photos_kept(name.c_str()) != 0; }

std::string BrowserPhotos::remove(const std::string& name) { return taken(engine_web_photos_remove(name.c_str())); }

void BrowserPhotos::answer(const std::string& name, const std::string& why) const {
    if (answered_) answered_(name, why);
}

void BrowserPhotos::loaded(const std::string& why) {
    // The call-back runs from a local, so whatever it captured is released when this returns.
    if (auto ready = std::move(ready_)) ready(why);
}

void offerDownload(const std::string& name, const std::string& mime, const std::string& bytes) {
    engine_web_offer_download(name.c_str(), mime.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

bool canShareFiles() { return engine_web_can_share_files() != 0; }

void shareFile(const std::string& name, const std::string& mime, const std::string& bytes) {
    engine_web_share_file(name.c_str(), mime.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

void pickFile(std::size_t limit, std::function<void(const std::string&)> picked) {
    pickedFile = std::move(picked);
    // `limit` must fit in an int with room for the one byte added to it.
    engine_web_pick_file(static_cast<int>(limit));
}

}  // namespace eng::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void engine_web_photos_loaded(char* why) {
    // Taken before `current` is tested, so the string is freed even when no album object is left.
    const std::string text = eng::web::taken(why);
    if (eng::web::current) eng::web::current->loaded(text);
}

EMSCRIPTEN_KEEPALIVE void engine_web_photos_answered(char* name, char* why) {
    const std::string n = eng::web::taken(name), w = eng::web::taken(why);
    if (eng::web::current) eng::web::current->answer(n, w);
}

EMSCRIPTEN_KEEPALIVE void engine_web_file_picked(const char* data, int size) {
    if (eng::web::pickedFile) eng::web::pickedFile(std::string(data, static_cast<std::size_t>(size)));
}

}
