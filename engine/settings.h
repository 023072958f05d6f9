// The persistent settings store: integers and booleans by key, a default on every read.
//
// Backed by one small SQLite database (WAL journal where it can be), marked as ours with an
// application id. Every changed write is committed at once, so a crash or a kill loses nothing
// already written; writing an unchanged value touches nothing.
//
// Only real damage (not a database, corrupt, failing its integrity check, a table that cannot
// hold our values) moves a file aside, and only a plain file of ours: it is checked through a
// connection that writes nothing, then moved with its side files byte for byte, and a fresh
// store starts. Anything else (busy, locked, full, read-only, cannot be opened) leaves the file
// where it is: its values are read if they can be, the game plays on from memory with one
// warning naming the cause, and everything held is written as soon as the store takes writes
// again (retried on later writes and once a second of game time, never waiting on a lock).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class StoreLock;
namespace store_schema {
struct Row;
}

class SettingsStore {
public:
    enum class Sync { Full, Normal };
    // Own: a path in a folder the game owns, where a damaged file of ours is kept aside.
    // Named: a path the user gave; anything that is not a store of ours is refused untouched.
    enum class Place { Own, Named };
    enum class Status {
        Saving,   // every write reaches the file
        Held,     // writes are held in memory for now (the reason in `problem()`)
        Refused,  // a named path that is not ours or cannot be opened; nothing was touched
        InUse,    // another running game holds the store
    };
    struct Setup {
        Sync sync = Sync::Full;
        Place place = Place::Own;
        bool sole = false;  // take the one-game-per-store lock first
        // Opened at the first read or write of a value, or by open(), not by the constructor:
        // a page draws its first frame before the file is opened, and nothing can read a
        // value before the file's values are in.
        bool deferred = false;
    };

    // ":memory:" keeps everything in memory.
    explicit SettingsStore(std::string path, Sync sync = Sync::Full);
    SettingsStore(std::string path, Setup setup);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens a deferred store now (nothing when it is open already).
    void open();

    // Values stored outside the int range are read saturated to it.
    int getInt(const std::string& key, int fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    bool has(const std::string& key) const;
    // Every stored key with its raw value, sorted by key.
    std::vector<std::pair<std::string, std::int64_t>> entries() const;
    // True when the key holds a boolean (false for an int or a key not stored).
    bool holdsBool(const std::string& key) const;
    // Writes whatever the disk refused earlier.
    void flush();
    // The frame clock: while writes are held, tries the file again once a second.
    void advance(double seconds);
    // The last try at the end of a game: while writes are held, tries the file again for at
    // most `seconds` (never waiting on a lock). Returns how many changes are still not in the
    // file after it; 0 when everything is saved.
    int finish(double seconds);
    // Changes made while writes were held and not yet in the file.
    int unsavedChanges() const { return pending_.empty() ? 0 : unsaved_; }
    // One line for the end of a game that could not save everything: how many changes, why
    // and where (empty when everything is saved).
    std::string unsavedLine() const;

    // Commits several writes as one: all of them reach the file, or none.
    class Batch {
    public:
        explicit Batch(SettingsStore& s);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };

    // Told of every write the game makes, also one that leaves the value as it was, once the
    // write is committed (inside a batch: when the batch is); a write held in memory is told
    // to `onHeld` instead, and to `onWrite` once it reaches the file.
    using WriteListener = std::function<void(const std::string& key, std::int64_t value, bool isBool)>;
    WriteListener onWrite;
    WriteListener onHeld;

    const std::string& path() const { return path_; }
    // Where a damaged file was moved, if one was (known once the store is open).
    const std::string& movedAside() const { return movedAside_; }
    // True once the file's values are known (read, or there were none): until then the values
    // in memory are only what this game has written.
    bool known() const;
    // False while writes are held in memory only.
    bool writing() const { return pending_.empty(); }
    // False until the file's values have been read (a store held by another program at the
    // start): until then the values are only those this game wrote.
    bool readYet() const { return known(); }
    // A deferred store not opened yet is saving: nothing has been written to hold.
    Status status() const;
    // False while the game's progress does not reach the file.
    bool saving() const { return status() == Status::Saving; }
    // The one line that says why the store is not saving, refused or in use.
    const std::string& problem() const { return problem_; }

    // Caps the file at `pages` database pages (0: no cap), as a full disk would.
    void setPageLimit(int pages);

    // Default location: $XDG_DATA_HOME/<app>/settings.db (or ~/.local/share/<app>/...).
    static std::string defaultPath(const std::string& appName);

private:
    struct Value {
        std::int64_t v;
        bool isBool;
    };
    using Values = std::unordered_map<std::string, Value>;
    using Entry = std::pair<const std::string, Value>;
    struct Opening;

    void set(const std::string& key, std::int64_t v, bool isBool);
    // Every read and write of a value comes through here first (so reads may open it).
    void openDeferred() const;
    void reopen();
    bool openChecked(Opening& o);
    bool openForWriting(Opening& o);
    bool prepareFile(Opening& o);
    void damaged(Opening& o, const std::string& why);
    void refuse(const std::string& why);
    void hold(const std::string& why);
    bool claim();
    std::string cannot(const char* what, const std::string& detail) const;
    void takeRows(const std::vector<store_schema::Row>& rows);
    void takeFresh();
    void closeDb();
    bool persist(const std::string& key, const Value& v);
    void notify();

    std::string path_;
    Setup setup_;
    bool memory_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::unique_ptr<StoreLock> lock_;
    bool refused_ = false;
    bool inUse_ = false;
    bool deferred_ = false;  // made deferred and not opened yet
    bool starting_ = false;  // the first opening, made by the constructor or open()
    bool read_ = false;    // the file's values have been read (so memory is ahead of it)
    double sinceRetry_ = 0;
    std::string problem_;
    std::string heldWhy_;  // why writes are held, without the path
    int unsaved_ = 0;      // changes made since the file last took every write
    std::string warnedAbout_;
    std::string movedAside_;

    // A write as the listeners are told of it, with the entry of `values_` it went to.
    struct Note {
        const Entry* entry;
        Value value;
    };

    // Entries of the map stay where they are, so the lists below point into it.
    Values values_;
    std::vector<const Entry*> pending_;  // changed and not yet on disk
    std::vector<const Entry*> toldHeld_;  // reported as held; reported again once written
    std::vector<Note> notes_;
    std::vector<Note> delivered_;
    bool delivering_ = false;
    int batchDepth_ = 0;
};

}  // namespace eng
