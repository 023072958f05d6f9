// The persistent settings store: integers and booleans by key, a default on every read.
//
// Backed by one small SQLite database (WAL journal). Every changed write is committed at
// once, so a crash or a kill loses nothing already written; writing an unchanged value
// touches nothing. A file that is not a valid store is moved aside (kept, never deleted)
// with one warning line, and a fresh store starts. When the disk refuses writes the game
// goes on from memory, and the store writes again once it can.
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

class SettingsStore {
public:
    enum class Sync { Full, Normal };
    // ":memory:" keeps everything in memory.
    explicit SettingsStore(std::string path, Sync sync = Sync::Full);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Values stored outside the int range are read saturated to it.
    int getInt(const std::string& key, int fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    void setInt(const std::string& key, int value);
    void setBool(const std::string& key, bool value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Every stored key with its raw value, sorted by key.
    std::vector<std::pair<std::string, std::int64_t>> entries() const;
    // Writes whatever the disk refused earlier.
    void flush();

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
    // write is committed (inside a batch: when the batch is).
    std::function<void(const std::string& key, std::int64_t value, bool isBool)> onWrite;

    const std::string& path() const { return path_; }
    // Where a damaged file was moved, if one was.
    const std::string& movedAside() const { return movedAside_; }
    // False while writes are held in memory only.
    bool writing() const { return pending_.empty(); }

    // Caps the file at `pages` database pages (0: no cap), as a full disk would.
    void setPageLimit(int pages);

    // Default location: $XDG_DATA_HOME/furbish/settings.db (or ~/.local/share/...).
    static std::string defaultPath();

private:
    struct Value {
        std::int64_t v;
        bool isBool;
    };
    void set(const std::string& key, std::int64_t v, bool isBool);
    bool openFile();
    void moveAside(const std::string& why);
    bool persist(const std::string& key, const Value& v);
    void warnOnce(const std::string& what);
    void notify();

    std::string path_;
    Sync sync_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    // A write as `onWrite` is told of it; the key is the one held in `values_`.
    struct Note {
        const std::string* key;
        Value value;
    };
    using Entry = std::pair<const std::string, Value>;

    // Entries of the map stay where they are, so the lists below point into it.
    std::unordered_map<std::string, Value> values_;
    std::vector<const Entry*> pending_;  // changed and not yet on disk
    std::vector<Note> notes_;
    std::vector<Note> delivered_;
    bool delivering_ = false;
    int batchDepth_ = 0;
    bool warned_ = false;
    std::string movedAside_;
};

}  // namespace eng
