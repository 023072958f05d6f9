// What a settings database holds, read without writing: its integrity, its mark, the shape of
// its `settings` table and the values in it; and the one change of shape the store makes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace eng::store_schema {

// The application id that marks a database as a settings store of ours.
inline constexpr std::uint32_t kMark = 0x53657473;

inline constexpr const char* kCreateTable =
    "CREATE TABLE settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'bool')),"
    " value INTEGER NOT NULL)";

enum class Shape {
    Missing,     // no `settings` table
    Usable,      // ours: a unique text key, a kind, an integer value
    Migratable,  // has a key and a value, but cannot take our writes as it is
    Unusable,    // a `settings` table without a key or a value
};

struct Row {
    std::string key;
    std::int64_t value;
    bool isBool;
};

struct Inspection {
    enum class Verdict { Sound, Damaged, Unknown } verdict = Verdict::Unknown;
    int code = 0;     // the SQLite result that made it Unknown or Damaged
    std::string why;  // for Damaged and Unknown
    std::uint32_t mark = 0;
    Shape shape = Shape::Missing;
    bool hasKind = true;
    bool otherTables = false;
    bool read = false;  // `rows` hold the table's values
    std::vector<Row> rows;
};

// Up to this size a database gets SQLite's whole check of every page before it is read; a
// larger one (ours are a few pages) is checked by what reading its settings finds.
inline constexpr std::int64_t kWholeCheckBytes = 8 << 20;

// Checks and reads the database; writes nothing.
Inspection inspect(sqlite3* db);

// Rebuilds a Migratable table in our shape, keeping every row whose value is an integer (or
// numeric text), the last of duplicate keys in the table's order. Returns the SQLite result.
int migrate(sqlite3* db, bool hasKind);

// The SQLite result in words, with the system's reason where there is one.
std::string describe(sqlite3* db, int code);

// Damage as opposed to every other failure (busy, locked, full, read-only, cannot open).
bool isDamage(int code);

}  // namespace eng::store_schema
