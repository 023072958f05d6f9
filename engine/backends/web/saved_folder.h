// The folder the game saves into, kept in the browser's IndexedDB (emscripten's IDBFS).
//
// The page starts with what IndexedDB holds; every save writes all files changed since the
// last one in one IndexedDB transaction, so a store's commit lands whole or not at all.
// Saves are asynchronous: they are numbered, and `saved()` tells which request is on disk.
// A refused save (full or denied quota, storage switched off) leaves the files as they are in
// memory, marks the folder refusing and is tried again every few seconds until it goes through.
#pragma once

#include <functional>
#include <string>

namespace eng::web {

class SavedFolder {
public:
    static constexpr double kRetrySeconds = 3.0;
    // A save not answered in this time is taken as refused.
    static constexpr double kPatienceSeconds = 5.0;

    // Mounts the folder at `path` and reads IndexedDB into it; `ready` runs once that is done
    // (`loaded` false: nothing could be read, the game starts afresh and plays from memory).
    SavedFolder(std::string path, std::function<void(bool loaded)> ready);
    ~SavedFolder();
    SavedFolder(const SavedFolder&) = delete;
    SavedFolder& operator=(const SavedFolder&) = delete;

    const std::string& path() const { return path_; }
    // Asks for the files as they are now to be saved; returns the request's number.
    long requestSave();
    // The last request known to be on disk.
    long saved() const { return saved_; }
    long requested() const { return requested_; }
    bool refusing() const { return refusing_; }
    // Tries a refused save again once its time has come; `now` in seconds.
    void retryDue(double now);

    // Told after every save that went through, and when the folder starts or stops refusing.
    std::function<void()> onSaved;
    std::function<void(bool refusing)> onRefusing;

    // From the page's call-backs.
    void loadedFromDisk(bool ok);
    void saveFinished(bool ok, double now);

private:
    void start();

    std::string path_;
    std::function<void(bool)> ready_;
    long requested_ = 0;
    long saved_ = 0;
    long inFlight_ = 0;  // the request a running save covers (0: none running)
    bool refusing_ = false;
    double retryAt_ = 0;
};

}  // namespace eng::web
