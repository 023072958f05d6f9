#include "engine/settings.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <thread>

#include "engine/store_file.h"
#include "engine/store_lock.h"
#include "engine/store_schema.h"
#include "engine/warnings.h"

namespace eng {

namespace schema = store_schema;
using store_file::Kind;

namespace {

constexpr double kRetrySeconds = 1.0;
constexpr size_t kIndex = 1;  // "-shm" among the side files

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// A read-only URI for the check: it writes neither the file nor its WAL. (The index beside a
// WAL it may rebuild: read-only use of an index left by a killed game can spin for seconds.)
std::string checkUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    if (path.starts_with("/")) uri += "//";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Whether a sound database is ours to use; names what it is when it is not.
std::string strangerReason(const schema::Inspection& seen, bool named) {
    using schema::Shape;
    if (seen.mark == schema::kMark) return seen.shape == Shape::Unusable ? "its settings table cannot hold the game's values" : "";
    if (seen.shape == Shape::Usable && !seen.otherTables) return "";  // a store of an earlier release
    if (!named && seen.shape == Shape::Missing && !seen.otherTables) return "";
    if (!named && seen.shape == Shape::Migratable && !seen.otherTables) return "";
    if (seen.shape == Shape::Unusable) return "its settings table cannot hold the game's values";
    return "it is another program's database";
}

schema::Inspection inspectReadOnly(const std::string& path, const char* query) {
    sqlite3* check = nullptr;
    const int rc = sqlite3_open_v2(checkUri(path, query).c_str(), &check, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    schema::Inspection seen = rc == SQLITE_OK ? schema::inspect(check) : schema::Inspection{.code = rc, .why = schema::describe(check, rc)};
    sqlite3_close(check);
    return seen;
}

}  // namespace

// What one attempt to open the file has found out so far.
struct SettingsStore::Opening {
    store_file::Look look;
    schema::Inspection seen;
    bool fresh = false;           // a new file, or one without any value yet
    bool sidesThere[std::size(store_file::kSideFiles)] = {};  // side files there before the check
    std::string indexBefore;  // the "-shm" index as it was, to be kept as it was
};

std::string SettingsStore::defaultPath(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string base = xdg && *xdg ? std::string(xdg) : std::string(home && *home ? home : ".") + "/.local/share";
    return base + "/" + appName + "/settings.db";
}

SettingsStore::SettingsStore(std::string path, Sync sync) : SettingsStore(std::move(path), Setup{.sync = sync}) {}

SettingsStore::SettingsStore(std::string path, Setup setup) : path_(std::move(path)), setup_(setup) {
    memory_ = path_ == ":memory:";
    if (memory_) {
        sqlite3_open(":memory:", &db_);
        exec(db_, schema::kCreateTable);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &upsert_, nullptr);
        return;
    }
    // A file-size limit makes a write fail as a full disk does, instead of ending the game.
    ::signal(SIGXFSZ, SIG_IGN);
    deferred_ = true;
    if (!setup_.deferred) open();
}

SettingsStore::~SettingsStore() {
    flush();
    closeDb();
}

void SettingsStore::open() {
    if (!deferred_) return;
    deferred_ = false;
    starting_ = true;
    reopen();
    starting_ = false;
}

// The store is never const where it is made, so a read may open it.
void SettingsStore::openDeferred() const {
    if (deferred_) const_cast<SettingsStore*>(this)->open();
}

void SettingsStore::closeDb() {
    if (upsert_) sqlite3_finalize(upsert_);
    if (db_) sqlite3_close(db_);
    upsert_ = nullptr;
    db_ = nullptr;
}

void SettingsStore::refuse(const std::string& why) {
    refused_ = true;
    problem_ = "settings file \"" + path_ + "\" cannot be used: " + why;
}

void SettingsStore::hold(const std::string& why) {
    heldWhy_ = why;
    problem_ = "settings file \"" + path_ + "\": " + why + "; playing on from memory, to be saved when it can";
    if (!warnedAbout_.empty()) return;
    warnedAbout_ = why;
    warn(problem_);
}

// Opens the file (again), reads what it holds, and gets it ready for writes; whatever stands
// in the way is refused or held, never mistaken for damage.
void SettingsStore::reopen() {
    closeDb();
    Opening o;
    o.look = store_file::lookAt(path_);
    const bool named = setup_.place == Place::Named;
    switch (o.look.kind) {
    case Kind::Unreachable:
        return named && starting_ ? refuse("it cannot be opened (" + o.look.why + ")")
                                  : hold("it cannot be opened (" + o.look.why + ")");
    case Kind::NotAFile: return named && starting_ ? refuse(o.look.why) : hold(o.look.why + ", so it is left as it is");
    case Kind::NotSqlite: return damaged(o, "it is not a SQLite database");
    case Kind::Sqlite:
        if (o.look.mark != 0 && o.look.mark != schema::kMark) return damaged(o, "it is another program's database");
        if (!openChecked(o)) return;
        if (o.seen.verdict != schema::Inspection::Verdict::Sound) break;
        if (const std::string why = strangerReason(o.seen, named); !why.empty()) return damaged(o, why);
        takeRows(o.seen.rows);
        break;
    case Kind::Absent:
    case Kind::Empty: o.fresh = true; break;
    }
    if (o.look.kind == Kind::Absent) {
        std::string why;
        if (!store_file::makeParents(path_, why)) {
            return named && starting_ ? refuse("its folder cannot be made (" + why + ")")
                                      : hold("its folder cannot be made (" + why + ")");
        }
    }
    if (!claim()) return;
    if (!openForWriting(o)) return;
    if (!pending_.empty()) flush();
}

// Checks a database through a connection that writes nothing; false when it is refused,
// moved aside or held.
bool SettingsStore::openChecked(Opening& o) {
    for (size_t i = 0; i < std::size(store_file::kSideFiles); ++i)
        o.sidesThere[i] = store_file::present(path_ + store_file::kSideFiles[i]);
    using Verdict = schema::Inspection::Verdict;
    if (o.sidesThere[kIndex]) store_file::readBytes(path_ + "-shm", o.indexBefore);
    o.seen = inspectReadOnly(path_, "?mode=ro");
    // Where not even an index can be made (a full disk, a read-only folder, a file-size
    // limit) and no WAL holds anything, the main file alone is the store: read it as it lies.
    // Not while another program holds a lock: it may be writing the very pages read.
    const int primary = o.seen.code & 0xff;
    if (o.seen.verdict == Verdict::Unknown && primary != SQLITE_BUSY && primary != SQLITE_LOCKED &&
        !store_file::hasContent(path_ + "-wal")) {
        schema::Inspection asItLies = inspectReadOnly(path_, "?immutable=1");
        if (asItLies.verdict == Verdict::Sound) o.seen = std::move(asItLies);
    }
    if (o.seen.verdict != Verdict::Damaged) return true;  // when unknown, the writing connection tells
    damaged(o, o.seen.why);
    return false;
}

// The one-game-per-store lock on the store file itself, taken before anything is written or
// moved; while it cannot be had, nothing is written (tried again with every reopening).
bool SettingsStore::claim() {
    if (!setup_.sole || (lock_ && lock_->state() == StoreLock::State::Held)) return true;
    lock_ = std::make_unique<StoreLock>(path_);
    switch (lock_->state()) {
    case StoreLock::State::Held: return true;
    case StoreLock::State::InUse:
        if (!starting_) {
            hold("another game is running with it");
            return false;
        }
        inUse_ = true;
        problem_ = "the game is already running with the settings file \"" + path_ + "\"";
        return false;
    case StoreLock::State::Linked:
        if (starting_) refuse(lock_->why());
        else hold(lock_->why());
        return false;
    case StoreLock::State::Unavailable:
        // As an opening that fails: a named store with nothing read from it is refused at the start.
        if (setup_.place == Place::Named && starting_ && !read_) refuse(cannot("opened", lock_->why()));
        else hold(cannot("opened", lock_->why()));
        return false;
    }
    return false;
}

// Why the file cannot be opened or written: a read-only disk by that name, else SQLite's words.
std::string SettingsStore::cannot(const char* what, const std::string& detail) const {
    if (store_file::onReadOnlyDisk(path_)) return "it is on a read-only disk";
    return std::string("it cannot be ") + what + " (" + detail + ")";
}

bool SettingsStore::openForWriting(Opening& o) {
    const bool named = setup_.place == Place::Named;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = cannot("opened", schema::describe(db_, rc));
        closeDb();
        if (named && starting_ && !o.seen.read) refuse(why);
        else hold(why);
        return false;
    }
    exec(db_, setup_.sync == Sync::Full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    // Until the file is known to be sound, closing must not fold its WAL into it.
    const bool unchecked = !o.fresh && o.seen.verdict != schema::Inspection::Verdict::Sound;
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, unchecked ? 1 : 0, nullptr);
    if (o.fresh) {
        takeFresh();
    } else if (o.seen.verdict != schema::Inspection::Verdict::Sound) {
        o.seen = schema::inspect(db_);
        if (o.seen.verdict == schema::Inspection::Verdict::Damaged) {
            closeDb();
            damaged(o, o.seen.why);
            return false;
        }
        if (o.seen.verdict == schema::Inspection::Verdict::Unknown) {
            const std::string why = "it cannot be read now (" + o.seen.why + ")";
            closeDb();
            hold(why);
            return false;
        }
        if (const std::string why = strangerReason(o.seen, named); !why.empty()) {
            closeDb();
            damaged(o, why);
            return false;
        }
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        takeRows(o.seen.rows);
    }
    return prepareFile(o);
}

// Marks, creates or reshapes the table where needed (writing nothing to a store that is
// already as it should be), and readies the write statement.
bool SettingsStore::prepareFile(Opening& o) {
    using schema::Shape;
    exec(db_, "PRAGMA journal_mode = WAL");  // stays as it was while another program reads it
    const bool mark = o.fresh || o.seen.mark != schema::kMark;
    const bool create = o.fresh || o.seen.shape == Shape::Missing;
    const bool reshape = !o.fresh && o.seen.shape == Shape::Migratable;
    if (mark || create || reshape) {
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        const std::string setMark = "PRAGMA application_id = " + std::to_string(static_cast<std::int32_t>(schema::kMark));
        if (rc == SQLITE_OK && mark) rc = sqlite3_exec(db_, setMark.c_str(), nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && create) rc = sqlite3_exec(db_, schema::kCreateTable, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && reshape) rc = schema::migrate(db_, o.seen.hasKind);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const std::string why = cannot("written now", schema::describe(db_, rc));
            exec(db_, "ROLLBACK");
            closeDb();
            if (setup_.place == Place::Named && o.look.kind == Kind::Absent) {
                // Nothing of the player's was there: leave nothing behind either.
                ::unlink(path_.c_str());
                for (const char* side : store_file::kSideFiles) ::unlink((path_ + side).c_str());
                refuse("it cannot be created (" + schema::describe(nullptr, rc) + ")");
            } else {
                hold(why);
            }
            return false;
        }
    }
    sqlite3_prepare_v2(db_,
                       "INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert_, nullptr);
    if (!upsert_) {
        const std::string why = cannot("written now", schema::describe(db_, sqlite3_errcode(db_)));
        closeDb();
        hold(why);
        return false;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) hold(store_file::onReadOnlyDisk(path_) ? "it is on a read-only disk" : "it is read-only");
    return true;
}

// Keeps a damaged plain file of ours aside and starts afresh; anything else is left alone.
void SettingsStore::damaged(Opening& o, const std::string& why) {
    const bool ours = setup_.place == Place::Own || (o.look.kind == Kind::Sqlite && o.look.mark == schema::kMark);
    if (!ours) return starting_ ? refuse(why) : hold(why + ", so it is left as it is");
    if (!o.look.plainFile) return hold("it is damaged (" + why + ") and is not a plain file, so it is left as it is");
    if (!claim()) return;
    // Side files the check made are not part of what is kept; an index it rebuilt is put back.
    for (size_t i = 0; i < std::size(store_file::kSideFiles); ++i)
        if (!o.sidesThere[i] && o.look.kind == Kind::Sqlite) ::unlink((path_ + store_file::kSideFiles[i]).c_str());
    if (o.sidesThere[kIndex]) store_file::writeBytes(path_ + "-shm", o.indexBefore);
    std::string failure;
    const std::string target = store_file::keepAside(path_, failure);
    if (target.empty()) return hold("it is damaged (" + why + ") and cannot be kept aside (" + failure + ")");
    movedAside_ = target;
    warn("settings file \"" + path_ + "\" is damaged (" + why + "); kept as \"" + target + "\", starting afresh");
    // The lock went with the damaged file; the fresh store is locked before it is written.
    lock_.reset();
    if (!claim()) return;
    Opening fresh;
    fresh.fresh = true;
    if (openForWriting(fresh) && !pending_.empty()) flush();
}

// A file without any of the game's values: everything in memory is to be written to it.
void SettingsStore::takeFresh() {
    for (const Entry& e : values_)
        if (std::find(pending_.begin(), pending_.end(), &e) == pending_.end()) pending_.push_back(&e);
    read_ = true;
}

// Brings the values read from the file together with what the game holds in memory.
void SettingsStore::takeRows(const std::vector<store_schema::Row>& rows) {
    if (read_) return;  // memory is ahead of the file
    // Read for the first time: what the file holds was saved by earlier games and wins; only
    // what it lacks is written from memory (the game played without it while it was unread).
    for (const auto& r : rows) {
        auto it = values_.find(r.key);
        if (it == values_.end()) it = values_.emplace(r.key, Value{r.value, r.isBool}).first;
        it->second = {r.value, r.isBool};
        std::erase(pending_, &*it);
        std::erase(toldHeld_, &*it);
    }
    read_ = true;
}

bool SettingsStore::known() const {
    openDeferred();
    return memory_ || read_;
}

bool SettingsStore::has(const std::string& key) const {
    openDeferred();
    return values_.count(key) != 0;
}

int SettingsStore::getInt(const std::string& key, int fallback) const {
    openDeferred();
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::int64_t v = it->second.v;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

bool SettingsStore::getBool(const std::string& key, bool fallback) const {
    openDeferred();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second.v != 0;
}

std::vector<std::pair<std::string, std::int64_t>> SettingsStore::entries() const {
    openDeferred();
    std::vector<std::pair<std::string, std::int64_t>> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.emplace_back(k, v.v);
    std::sort(out.begin(), out.end());
    return out;
}

bool SettingsStore::holdsBool(const std::string& key) const {
    openDeferred();
    auto it = values_.find(key);
    return it != values_.end() && it->second.isBool;
}

void SettingsStore::setInt(const std::string& key, int value) { set(key, value, false); }
void SettingsStore::setBool(const std::string& key, bool value) { set(key, value ? 1 : 0, true); }

void SettingsStore::set(const std::string& key, std::int64_t v, bool isBool) {
    openDeferred();
    const Value value{v, isBool};
    auto it = values_.find(key);
    const bool changed = it == values_.end() || it->second.v != v || it->second.isBool != isBool;
    if (changed) {
        ++unsaved_;
        if (it == values_.end()) it = values_.emplace(key, value).first;
        else it->second = value;
        if (std::find(pending_.begin(), pending_.end(), &*it) == pending_.end()) pending_.push_back(&*it);
    }
    if (onWrite || onHeld) notes_.push_back({&*it, value});
    if (batchDepth_ > 0) return;
    if (changed) flush();
    notify();
}

// Notes are handed on from a second list, so that both keep their room: a write allocates
// nothing once the store has seen a few. A write made by a listener itself is told after the
// notes being delivered. A note whose entry is still waiting for the file is told as held.
void SettingsStore::notify() {
    if (delivering_ || notes_.empty()) return;
    delivering_ = true;
    while (!notes_.empty()) {
        std::swap(notes_, delivered_);
        for (const Note& n : delivered_) {
            const bool held = std::find(pending_.begin(), pending_.end(), n.entry) != pending_.end();
            if (held && std::find(toldHeld_.begin(), toldHeld_.end(), n.entry) == toldHeld_.end()) toldHeld_.push_back(n.entry);
            const WriteListener& tell = held ? onHeld : onWrite;
            if (tell) tell(n.entry->first, n.value.v, n.value.isBool);
        }
        delivered_.clear();
    }
    delivering_ = false;
}

bool SettingsStore::persist(const std::string& key, const Value& v) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(upsert_, 2, v.isBool ? "bool" : "int", -1, SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 3, v.v);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    return rc == SQLITE_DONE;
}

void SettingsStore::flush() {
    if (pending_.empty() || !db_ || !upsert_ || batchDepth_ > 0) return;
    const bool several = pending_.size() > 1;
    // The cause is taken before a rollback can put its own message in its place.
    auto fail = [&] {
        const std::string why = cannot("written now", schema::describe(db_, sqlite3_errcode(db_)));
        if (several) exec(db_, "ROLLBACK");
        hold(why);
    };
    if (several && !exec(db_, "BEGIN IMMEDIATE")) return fail();
    bool ok = true;
    for (const auto* entry : pending_) ok = ok && persist(entry->first, entry->second);
    if (several) ok = ok && exec(db_, "COMMIT");
    if (!ok) return fail();
    pending_.clear();
    unsaved_ = 0;
    // Writes told as held are told again now that they are in the file.
    for (const Entry* e : (onWrite || onHeld) ? toldHeld_ : std::vector<const Entry*>{}) {
        const bool noted = std::any_of(notes_.begin(), notes_.end(), [&](const Note& n) { return n.entry == e; });
        if (!noted) notes_.push_back({e, e->second});
    }
    toldHeld_.clear();
    if (!warnedAbout_.empty() && sqlite3_db_readonly(db_, "main") != 1) {
        note("settings are being saved again in \"" + path_ + "\"");
        warnedAbout_.clear();
        problem_.clear();
    }
}

void SettingsStore::advance(double seconds) {
    if (deferred_ || memory_ || refused_ || inUse_ || batchDepth_ > 0 || status() == Status::Saving) return;
    sinceRetry_ += seconds;
    if (sinceRetry_ + 1e-9 < kRetrySeconds) return;
    sinceRetry_ = 0;
    if (db_ && upsert_ && sqlite3_db_readonly(db_, "main") != 1) flush();
    // A connection that failed may stay failed (an index it could not make): start anew.
    if (status() != Status::Saving) reopen();
    notify();
}

int SettingsStore::finish(double seconds) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    constexpr auto kPause = std::chrono::milliseconds(50);
    while (!memory_ && !refused_ && !inUse_ && !pending_.empty()) {
        sinceRetry_ = kRetrySeconds;
        advance(0);
        if (pending_.empty() || Clock::now() + kPause > end) break;
        std::this_thread::sleep_for(kPause);
    }
    notify();
    return unsavedChanges();
}

std::string SettingsStore::unsavedLine() const {
    const int n = unsavedChanges();
    if (n == 0) return {};
    const std::string why = heldWhy_.empty() ? "it could not be written" : heldWhy_;
    return std::to_string(n) + (n == 1 ? " change was" : " changes were") + " not saved, as " + why + ": \"" + path_ + "\"";
}

SettingsStore::Status SettingsStore::status() const {
    if (refused_) return Status::Refused;
    if (inUse_) return Status::InUse;
    if (memory_ || deferred_) return Status::Saving;
    if (!db_ || !upsert_ || !pending_.empty() || sqlite3_db_readonly(db_, "main") == 1) return Status::Held;
    return Status::Saving;
}

void SettingsStore::setPageLimit(int pages) {
    openDeferred();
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
