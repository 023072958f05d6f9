// The folder the game saves into, kept in the browser's IndexedDB (emscripten's IDBFS).
//
// The page starts with what IndexedDB holds; every save writes all files changed since the
// last one in one IndexedDB transaction, so a store's commit lands whole or not at all.
// Saves are asynchronous: they are numbered, and `saved()` tells which request is on disk.
// A refused save (full or denied quota, storage switched off, the database cleared) leaves the
// files as they are in memory, marks the folder refusing with its cause, and is tried again
// every few seconds until it goes through; a database the browser closed or deleted is opened
// afresh and given everything in memory.
//
// Reading at start has the same patience as a save. A folder not read in time is kept shut
// (nothing can be created in it), so a fresh store never goes over the saved one: the game
// plays from memory, the read is tried again, and once it lands the store reads its values.
#pragma once

#include <functional>
#include <string>

namespace eng::web {

// Why the folder does not save (the page's codes, in saved_folder.cpp's script, are these).
enum class FolderTrouble {
    None = 0,
    Full = 1,         // the browser says its quota is used up
    Cleared = 2,      // the browser closed or deleted the database under the game
    NoAnswer = 3,     // the browser's storage did not answer in time
    Unavailable = 4,  // no storage at all, or the browser refuses it
    Unread = 5,       // the saved progress has not been read yet
};

class SavedFolder {
public:
    static constexpr double kRetrySeconds = 3.0;
    // A save or a read not answered in this time is taken as refused.
    static constexpr double kPatienceSeconds = 5.0;

    // Mounts the folder at `path` and reads IndexedDB into it; `ready` runs once that is done
    // or its patience ran out (`loaded` false: the game plays from memory for now).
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
    bool refusing() const { return trouble_ != FolderTrouble::None; }
    FolderTrouble trouble() const { return trouble_; }
    // Tries a refused save (or an unanswered read) again once its time has come; `now` in seconds.
    void retryDue(double now);

    // Told after every save that went through, and when the folder's trouble changes.
    std::function<void()> onSaved;
    std::function<void(bool refusing)> onRefusing;

    // From the page's call-backs.
    void loadedFromDisk(bool ok, FolderTrouble why, double now);
    void saveFinished(bool ok, FolderTrouble why, double now);

private:
    void start();
    void setTrouble(FolderTrouble t);

    std::string path_;
    std::function<void(bool)> ready_;
    long requested_ = 0;
    long saved_ = 0;
    long inFlight_ = 0;  // the request a running save covers (0: none running)
    bool read_ = false;  // IndexedDB's files are in the folder
    bool reading_ = false;
    bool mounted_ = true;
    FolderTrouble trouble_ = FolderTrouble::None;
    double retryAt_ = 0;
};

}  // namespace eng::web
