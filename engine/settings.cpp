#include "settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace eng {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'bool')),"
    " value INTEGER NOT NULL)";

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// True when the file's `settings` table, if it has one, has our three columns.
bool schemaIsOurs(sqlite3* db, bool& hasTable, bool& otherTables) {
    hasTable = false;
    otherTables = false;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (name && std::string(name) == "settings") hasTable = true;
        else otherTables = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    if (!hasTable) return true;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings LIMIT 0", -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_finalize(st);
    return true;
}

}  // namespace

std::string SettingsStore::defaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    fs::path base = xdg && *xdg ? fs::path(xdg) : fs::path(home && *home ? home : ".") / ".local" / "share";
    return (base / "furbish" / "settings.db").string();
}

SettingsStore::SettingsStore(std::string path, Sync sync) : path_(std::move(path)), sync_(sync) {
    if (openFile()) return;
    // A damaged file has been moved aside: start afresh under the same name.
    if (!movedAside_.empty() && openFile()) return;
    if (upsert_) sqlite3_finalize(upsert_), upsert_ = nullptr;
    if (db_) sqlite3_close(db_), db_ = nullptr;
    warnOnce("settings store \"" + path_ + "\" cannot be opened; keeping settings in memory");
}

SettingsStore::~SettingsStore() {
    flush();
    if (upsert_) sqlite3_finalize(upsert_);
    if (db_) sqlite3_close(db_);
}

void SettingsStore::moveAside(const std::string& why) {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    std::string target;
    for (int n = 0;; ++n) {
        target = path_ + ".damaged-" + std::to_string(std::time(nullptr)) + (n ? "-" + std::to_string(n) : "");
        if (!fs::exists(target)) break;
    }
    std::error_code ec;
    fs::rename(path_, target, ec);
    for (const char* side : {"-wal", "-shm"})
        if (fs::exists(path_ + side)) fs::rename(path_ + side, target + side, ec);
    movedAside_ = target;
    std::fprintf(stderr, "warning: settings file \"%s\" is damaged (%s); kept as \"%s\", starting afresh\n",
                 path_.c_str(), why.c_str(), target.c_str());
}

// Opens the file and loads every value; false when the file is damaged (and moved aside).
bool SettingsStore::openFile() {
    pending_.clear();
    values_.clear();
    const bool memory = path_ == ":memory:";
    if (!memory) {
        std::error_code ec;
        const fs::path dir = fs::path(path_).parent_path();
        if (!dir.empty()) fs::create_directories(dir, ec);
    }
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        if (!memory && fs::exists(path_)) moveAside(sqlite3_errmsg(db_));
        else if (db_) sqlite3_close(db_), db_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    bool hasTable = false, otherTables = false;
    // Checked before anything is written, so that a damaged file is kept exactly as it was.
    auto check = [&]() -> std::string {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            return "not a settings database";
        }
        std::string result = "integrity check failed";
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (t && std::string(t) == "ok") result.clear();
        }
        sqlite3_finalize(st);
        if (!result.empty()) return result;
        if (!schemaIsOurs(db_, hasTable, otherTables)) return "unexpected settings table";
        if (!hasTable && otherTables) return "a database of another program";
        if (!memory && !exec(db_, "PRAGMA journal_mode = WAL")) return "not a settings database";
        return {};
    };
    if (const std::string why = check(); !why.empty()) {
        if (!memory) moveAside(why);
        return false;
    }
    exec(db_, sync_ == Sync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    if (!exec(db_, kSchema)) {
        warnOnce(std::string("settings store cannot be written: ") + sqlite3_errmsg(db_));
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            if (!k || sqlite3_column_type(st, 2) != SQLITE_INTEGER) continue;  // unreadable value: as never written
            values_[k] = {sqlite3_column_int64(st, 2), kind && std::string(kind) == "bool"};
        }
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert_, nullptr);
    return true;
}

int SettingsStore::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::int64_t v = it->second.v;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

bool SettingsStore::getBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.v != 0;
}

std::vector<std::pair<std::string, std::int64_t>> SettingsStore::entries() const {
    std::vector<std::pair<std::string, std::int64_t>> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.emplace_back(k, v.v);
    std::sort(out.begin(), out.end());
    return out;
}

void SettingsStore::setInt(const std::string& key, int value) { set(key, value, false); }
void SettingsStore::setBool(const std::string& key, bool value) { set(key, value ? 1 : 0, true); }

void SettingsStore::set(const std::string& key, std::int64_t v, bool isBool) {
    const Value value{v, isBool};
    auto it = values_.find(key);
    const bool changed = it == values_.end() || it->second.v != v || it->second.isBool != isBool;
    if (changed) {
        if (it == values_.end()) it = values_.emplace(key, value).first;
        else it->second = value;
        if (std::find(pending_.begin(), pending_.end(), &*it) == pending_.end()) pending_.push_back(&*it);
    }
    if (onWrite) notes_.push_back({&it->first, value});
    if (batchDepth_ > 0) return;
    if (changed) flush();
    notify();
}

// Notes are handed on from a second list, so that both keep their room: a write allocates
// nothing once the store has seen a few. A write made by `onWrite` itself is told after the
// notes being delivered.
void SettingsStore::notify() {
    if (delivering_ || notes_.empty()) return;
    delivering_ = true;
    while (!notes_.empty()) {
        std::swap(notes_, delivered_);
        for (const Note& n : delivered_)
            if (onWrite) onWrite(*n.key, n.value.v, n.value.isBool);
        delivered_.clear();
    }
    delivering_ = false;
}

bool SettingsStore::persist(const std::string& key, const Value& v) {
    if (!upsert_) return false;
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, v.isBool ? "bool" : "int", -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 3, v.v);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void SettingsStore::flush() {
    if (pending_.empty() || !db_ || batchDepth_ > 0) return;
    const bool several = pending_.size() > 1;
    if (several && !exec(db_, "BEGIN IMMEDIATE")) {
        warnOnce(std::string("settings cannot be written now (") + sqlite3_errmsg(db_) + "); keeping them in memory");
        return;
    }
    bool ok = true;
    for (const auto* entry : pending_) ok = ok && persist(entry->first, entry->second);
    if (several) ok = ok && exec(db_, "COMMIT");
    if (!ok) {
        if (several) exec(db_, "ROLLBACK");
        warnOnce(std::string("settings cannot be written now (") + sqlite3_errmsg(db_) + "); keeping them in memory");
        return;
    }
    pending_.clear();
    if (warned_) {
        std::fprintf(stderr, "note: settings are being written again\n");
        warned_ = false;
    }
}

void SettingsStore::warnOnce(const std::string& what) {
    if (warned_) return;
    warned_ = true;
    std::fprintf(stderr, "warning: %s\n", what.c_str());
}

void SettingsStore::setPageLimit(int pages) {
    if (!db_) return;
    const std::string sql = "PRAGMA max_page_count = " + std::to_string(pages > 0 ? pages : 1073741823);
    exec(db_, sql.c_str());
}

SettingsStore::Batch::Batch(SettingsStore& s) : store_(s) { ++store_.batchDepth_; }
SettingsStore::Batch::~Batch() {
    if (--store_.batchDepth_ > 0) return;
    store_.flush();
    store_.notify();
}

}  // namespace eng
