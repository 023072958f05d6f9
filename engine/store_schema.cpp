/*
 * Reads a settings database step by step and, apart from that, rebuilds its table in the store's
 * shape. Inspection goes from an integrity check (skipped for a large file) to the application id,
 * the table names, the shape of `settings` and last its rows. Each step hands its SQLite result on
 * through `rc`, and the first failure ends the inspection as Damaged or Unknown. The rows are read
 * only once the shape shows a key and a value column, since the query names both. The rebuild
 * needs to know whether there is a kind column, which the inspection finds out.
 */
#include "engine/store_schema.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace eng::store_schema {

namespace {

// Owns one prepared statement for the length of a scope. The constructor reports through `rc`, so
// a caller must look at it before stepping; after a failed prepare `st` is null, which finalize
// accepts. A copy would finalize the same statement twice.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // NULL comes back as "", the same as empty text. Where the difference matters the column's
    // type has to be asked first, as readRows does for the key.
    std::string text(int column) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        return t ? t : "";
    }
};

struct Column {
    std::string name, type;
    bool notNull = false, hasDefault = false;
    int pk = 0;
};

std::string upper(std::string s) {
    // The unsigned char matters: toupper is undefined for the negative values a plain char can
    // hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// An integer, or text that is an integer and nothing else (spaces aside).
bool integerOf(sqlite3_stmt* st, int column, std::int64_t& out) {
    const int type = sqlite3_column_type(st, column);
    if (type == SQLITE_INTEGER) {
        out = sqlite3_column_int64(st, column);
        return true;
    }
    // A real number is refused even when it is whole: 5.0 is not taken as 5.
    if (type != SQLITE_TEXT) return false;
    std::string t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const auto first = t.find_first_not_of(" \t");
    const auto last = t.find_last_not_of(" \t");
    if (first == std::string::npos) return false;
    t = t.substr(first, last - first + 1);
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over: " +12 " is
    // trimmed to "+12" and read as 12.
    const char* begin = t.data() + (t[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(begin, t.data() + t.size(), out);
    // Both tests are needed: "12abc" parses as 12 but stops before the end, and a number beyond 64
    // bits ends with an error code.
    return r.ec == std::errc{} && r.ptr == t.data() + t.size();
}

// Fills `rc` with the first failure; true while all went well.
bool stepAll(Statement& s, int& rc, const auto& row) {
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) row();
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return true;
}

// True when `key` alone is the primary key or alone makes up a unique index. False means either
// "no" or a failed query, so the caller must check `rc` to tell them apart.
bool uniqueKey(sqlite3* db, const std::vector<Column>& columns, int& rc) {
    int pkColumns = 0;
    bool keyIsPk = false;
    for (const Column& c : columns) {
        if (c.pk > 0) ++pkColumns;
        if (c.pk > 0 && c.name == "key") keyIsPk = true;
    }
    // In a primary key of (key, kind) the same key may appear twice, so being one part of it is
    // not enough.
    if (keyIsPk && pkColumns == 1) return true;
    Statement list(db, "PRAGMA index_list(settings)", rc);
    if (rc != SQLITE_OK) return false;
    std::vector<std::string> unique;
    if (!stepAll(list, rc, [&] {
            if (sqlite3_column_int(list.st, 2) != 0) unique.push_back(list.text(1));
        }))
        return false;
    for (const std::string& index : unique) {
        // %Q puts the index name in quotes and doubles the quotes inside it, so an odd name cannot
        // break the query. The text can be freed once prepared, as SQLite keeps its own copy.
        char* quoted = sqlite3_mprintf("SELECT name FROM pragma_index_info(%Q)", index.c_str());
        Statement info(db, quoted, rc);
        sqlite3_free(quoted);
        if (rc != SQLITE_OK) return false;
        std::vector<std::string> names;
        if (!stepAll(info, rc, [&] { names.push_back(info.text(0)); })) return false;
        if (names == std::vector<std::string>{"key"}) return true;
    }
    return false;
}

Shape shapeOf(sqlite3* db, bool& hasKind, int& rc) {
    Statement info(db, "PRAGMA table_info(settings)", rc);
    if (rc != SQLITE_OK) return Shape::Unusable;
    std::vector<Column> columns;
    if (!stepAll(info, rc, [&] {
            // table_info gives the name, type, not-null flag, default and primary key position in
            // columns 1 to 5. The type is put in capitals for the "INT" search below; names are
            // compared exactly as written.
            columns.push_back({info.text(1), upper(info.text(2)), sqlite3_column_int(info.st, 3) != 0,
                               sqlite3_column_type(info.st, 4) != SQLITE_NULL, sqlite3_column_int(info.st, 5)});
        }))
        return Shape::Unusable;
    auto find = [&](const char* name) {
        return std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.name == name; });
    };
    const auto value = find("value");
    if (find("key") == columns.end() || value == columns.end()) return Shape::Unusable;
    hasKind = find("kind") != columns.end();
    // A write that names only key, kind and value would fail on such a column, so a table that has
    // one must be reshaped first.
    const bool extraNotNull = std::any_of(columns.begin(), columns.end(), [](const Column& c) {
        return c.name != "key" && c.name != "kind" && c.name != "value" && c.notNull && !c.hasDefault;
    });
    // SQLite's own rule: a declared type containing INT, such as BIGINT, gives the column integer
    // affinity.
    const bool integerValue = value->type.find("INT") != std::string::npos;
    const bool unique = uniqueKey(db, columns, rc);
    // Checked before the verdict, or a failed index query would pass for a key that is not unique.
    if (rc != SQLITE_OK) return Shape::Unusable;
    return hasKind && integerValue && unique && !extraNotNull ? Shape::Usable : Shape::Migratable;
}

bool readRows(sqlite3* db, bool hasKind, std::vector<Row>& rows, int& rc) {
    // A blob is never a value of ours: it is passed over without being loaded (typeof reads only
    // the row's header), however large it is.
    Statement s(db,
                hasKind ? "SELECT key, kind, value FROM settings WHERE typeof(value) <> 'blob'"
                        : "SELECT key, 'int', value FROM settings WHERE typeof(value) <> 'blob'",
                rc);
    if (rc != SQLITE_OK) return false;
    return stepAll(s, rc, [&] {
        std::int64_t v = 0;
        if (sqlite3_column_type(s.st, 0) == SQLITE_NULL || !integerOf(s.st, 2, v)) return;  // as never written
        rows.push_back({s.text(0), v, s.text(1) == "bool"});
    });
}

// Only corruption counts as Damaged; a busy or locked database comes out as Unknown.
Inspection failed(sqlite3* db, int rc) {
    Inspection out;
    out.code = rc;
    out.why = describe(db, rc);
    out.verdict = isDamage(rc) ? Inspection::Verdict::Damaged : Inspection::Verdict::Unknown;
    return out;
}

}  // namespace

bool isDamage(int code) {
    // The low byte of an extended result is its primary code: SQLITE_CORRUPT_VTAB, 267, gives 11,
    // which is SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db, int code) {
    std::string out = sqlite3_errstr(code);
    const int err = db ? sqlite3_system_errno(db) : 0;
    if (err != 0) out += std::string(" (") + std::strerror(err) + ")";
    return out;
}

namespace {

// The database's size in bytes, from its header; 0 when it cannot be told.
std::int64_t sizeOf(sqlite3* db) {
    int rc = SQLITE_OK;
    Statement pages(db, "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()", rc);
    // With 0 for an unknown size, inspect goes on to the whole check, which then meets the trouble
    // itself.
    if (rc != SQLITE_OK || sqlite3_step(pages.st) != SQLITE_ROW) return 0;
    return sqlite3_column_int64(pages.st, 0);
}

}  // namespace

Inspection inspect(sqlite3* db) {
    int rc = SQLITE_OK;
    // The whole check reads every page: a store grown large (padding, another program's data)
    // would hold up the first frame for seconds. There, damage is found by what is read.
    if (sizeOf(db) <= kWholeCheckBytes) {
        Statement check(db, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return failed(db, rc);
        rc = sqlite3_step(check.st);
        if (rc != SQLITE_ROW) return failed(db, rc);
        if (check.text(0) != "ok") {
            Inspection out;
            out.verdict = Inspection::Verdict::Damaged;
            out.code = SQLITE_CORRUPT;
            out.why = "its integrity check failed";
            return out;
        }
    }
    Inspection out;
    {
        Statement mark(db, "PRAGMA application_id", rc);
        // When the step fails rather than the prepare, `rc` is still 0 and the connection's error
        // code is used.
        if (rc != SQLITE_OK || sqlite3_step(mark.st) != SQLITE_ROW) return failed(db, rc ? rc : sqlite3_errcode(db));
        out.mark = static_cast<std::uint32_t>(sqlite3_column_int64(mark.st, 0));
    }
    bool hasTable = false;
    {
        // An underscore in LIKE matches any character; escaped, it leaves out SQLite's own tables
        // such as sqlite_sequence but still counts one called sqlitex.
        Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", rc);
        if (rc != SQLITE_OK) return failed(db, rc);
        if (!stepAll(tables, rc, [&] {
                if (tables.text(0) == "settings") hasTable = true;
                else out.otherTables = true;
            }))
            return failed(db, rc);
    }
    if (hasTable) {
        out.shape = shapeOf(db, out.hasKind, rc);
        if (rc != SQLITE_OK) return failed(db, rc);
    }
    if (out.shape == Shape::Usable || out.shape == Shape::Migratable) {
        if (!readRows(db, out.hasKind, out.rows, rc)) return failed(db, rc);
        // Tells an empty table, read with no rows, from one that was not read.
        out.read = true;
    }
    // Sound speaks of the database, not the table: a Missing or Unusable shape ends here too.
    out.verdict = Inspection::Verdict::Sound;
    return out;
}

// `hasKind` must match the table, as naming a column that is not there fails the statement. No
// transaction is opened here: exec stops at the first error without undoing earlier statements, so
// a caller that wants all or nothing must have one open.
int migrate(sqlite3* db, bool hasKind) {
    const std::string kind = hasKind ? "CASE WHEN kind = 'bool' THEN 'bool' ELSE 'int' END" : "'int'";
    // The text test is a round trip: "+12" casts to 12 and matches "12" without its plus, while
    // "12abc" gives "12" and is left out. Null keys are filtered because OR REPLACE still aborts
    // on a NOT NULL column without a default. The old table is dropped before the rename to free
    // its name.
    const std::string sql =
        std::string(kCreateTable).replace(std::strlen("CREATE TABLE "), std::strlen("settings"), "settings_reshaped") +
        ";"
        "INSERT OR REPLACE INTO settings_reshaped (key, kind, value)"
        " SELECT key, " + kind + ", CAST(trim(value) AS INTEGER) FROM settings"
        " WHERE key IS NOT NULL AND (typeof(value) = 'integer' OR (typeof(value) = 'text' AND"
        " CAST(CAST(trim(value) AS INTEGER) AS TEXT) = ltrim(trim(value), '+')))"
        ";"
        "DROP TABLE settings;"
        "ALTER TABLE settings_reshaped RENAME TO settings;";
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace eng::store_schema
