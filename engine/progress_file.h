// The progress file: the settings store's values in a small file a grown-up can keep and load
// back, on any platform. It is marked as ours, versioned and checksummed; a file that is
// damaged, foreign, from a newer game or too large is refused with one line, and loading one
// changes the store in one batch or not at all.
//
// Layout (little-endian): the mark "FURBPROG", a u32 version, a u32 entry count, the entries
// (a u8 kind: 0 int, 1 bool; a u16 key length; the key; an i64 value), keys strictly
// ascending, then a u32 CRC-32 of every byte before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class SettingsStore;
}

namespace eng::progress_file {

inline constexpr std::uint32_t kVersion = 1;
// Far above what a game stores, far below what could hurt to read.
inline constexpr std::size_t kMaxBytes = 256 * 1024;
inline constexpr std::size_t kMaxKey = 200;

struct Entry {
    std::string key;
    std::int64_t value = 0;
    bool isBool = false;
    bool operator==(const Entry&) const = default;
};

struct Reading {
    std::vector<Entry> entries;
    std::string why;  // empty when the file was read; else the one line that refuses it
    bool ok() const { return why.empty(); }
};

// The file's bytes for these entries (sorted by key on the way).
std::string encode(std::vector<Entry> entries);
Reading decode(std::string_view bytes);

// True when the bytes begin with the progress file's mark (whatever follows).
bool markedAsOurs(std::string_view bytes);

// The store's values as entries, and entries written into a store as one batch.
std::vector<Entry> entriesOf(const SettingsStore& store);
// Values outside the int range are written saturated to it, as the store reads them anyway.
void loadInto(SettingsStore& store, const std::vector<Entry>& entries);

}  // namespace eng::progress_file
