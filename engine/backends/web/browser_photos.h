// Photos kept in the browser's own storage: an IndexedDB database of their own ("furbish-photos",
// object store "photos"), apart from the saved folder. The page reads the album once at start
// and keeps a copy in memory, so that listing and reading are immediate; keeping and deleting
// go to IndexedDB and are answered later (a refusal names the browser's reason).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng::web {

class BrowserPhotos {
public:
    // A keep answered: `why` empty when it is in IndexedDB.
    using Answer = std::function<void(const std::string& name, const std::string& why)>;

    // Opens the album and reads it; `ready` runs once that is done (with why it could not be read).
    BrowserPhotos(Answer answered, std::function<void(const std::string& why)> ready);
    ~BrowserPhotos();
    BrowserPhotos(const BrowserPhotos&) = delete;
    BrowserPhotos& operator=(const BrowserPhotos&) = delete;

    // Asks IndexedDB to keep the PNG; answered through `answered`.
    void keep(const std::string& name, const std::string& png);
    // Newest first; a refused photo is listed too (in memory only, for this visit).
    std::vector<std::string> names() const;
    // False for a photo the browser refused to keep.
    bool kept(const std::string& name) const;
    std::string read(const std::string& name) const;
    // Deletes it from the album (at once in memory); "" or why not.
    std::string remove(const std::string& name);

    // From the page's call-backs.
    void answer(const std::string& name, const std::string& why) const;
    void loaded(const std::string& why);

private:
    Answer answered_;
    std::function<void(const std::string&)> ready_;
};

// A file handed to a grown-up: a download of the bytes under `name` (an <a download> of a Blob).
void offerDownload(const std::string& name, const std::string& mime, const std::string& bytes);
// True where the browser can share files (navigator.canShare with files).
bool canShareFiles();
// Shares the file through the browser's share sheet, or downloads it where it cannot.
void shareFile(const std::string& name, const std::string& mime, const std::string& bytes);
// Opens the browser's file picker; `picked` runs with the chosen file's bytes (not at all
// when the grown-up chooses nothing). Files larger than `limit` are given cut at limit + 1.
void pickFile(std::size_t limit, std::function<void(const std::string& bytes)> picked);

}  // namespace eng::web
