/*
 * Turns progress entries into a checksummed byte string and back, and copies them out of and into
 * a SettingsStore. Encoding sorts the entries, then writes header, entries and checksum; decoding
 * tests size, mark, version and checksum before it looks at a single entry. A refusal carries no
 * entries, and decoding never touches a store: loadInto takes a list that is already complete.
 */
#include "engine/progress_file.h"

#include <algorithm>
#include <array>
#include <climits>

#include "engine/settings.h"

namespace eng::progress_file {

namespace {

constexpr std::string_view kMark = "FURBPROG";
constexpr std::size_t kHeader = 8 + 4 + 4;
constexpr std::size_t kChecksum = 4;
// Kind, key length and value take 11 bytes, so an entry with the key "ab" takes 13.
constexpr std::size_t kEntryFixed = 1 + 2 + 8;

std::array<std::uint32_t, 256> crcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        // One step for each bit of the index, lowest first. For i = 128 seven shifts bring c down
        // to 1, and the eighth step makes it 0xEDB88320, which is table[128].
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

std::uint32_t crc32(std::string_view bytes) {
    static const auto table = crcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) c = table[(c ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void put(std::string& out, std::uint64_t v, int bytes) {
    // Lowest byte first whatever the machine's own order: put(out, 258, 2) appends 2, then 1.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The reverse of put: the bytes 2, 1 give 2 + 1 * 256 = 258. The range is not checked here, so
// callers must first make sure that at + count lies within the bytes.
std::uint64_t take(std::string_view bytes, std::size_t at, int count) {
    std::uint64_t v = 0;
    for (int i = 0; i < count; ++i) v |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return v;
}

// A key as the game writes them: printable, no spaces, not too long.
bool plainKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxKey) return false;
    // Bytes above 127 fail on either kind of char: as negative numbers they fail the first test,
    // as positive ones the second.
    return std::all_of(key.begin(), key.end(), [](char c) { return c > ' ' && c < 127; });
}

Reading refused(std::string why) { return Reading{{}, std::move(why)}; }

// The entries between the header and the checksum, every one checked.
Reading readEntries(std::string_view body, std::uint32_t count) {
    Reading r;
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        // `at` never passes body.size(), so this subtraction cannot wrap, and a false count ends
        // here as soon as the bytes run out.
        if (body.size() - at < kEntryFixed) return refused("the progress file is damaged (cut short)");
        const auto kind = static_cast<unsigned char>(body[at]);
        const auto keyLength = static_cast<std::size_t>(take(body, at + 1, 2));
        at += 3;
        if (kind > 1) return refused("the progress file is damaged (an entry of unknown kind)");
        if (body.size() - at < keyLength + 8) return refused("the progress file is damaged (cut short)");
        Entry e{std::string(body.substr(at, keyLength)), static_cast<std::int64_t>(take(body, at + keyLength, 8)),
                kind == 1};
        at += keyLength + 8;
        if (!plainKey(e.key)) return refused("the progress file is damaged (a key that is not a game's)");
        if (e.isBool && e.value != 0 && e.value != 1) return refused("the progress file is damaged (a yes/no that is neither)");
        // Strictly ascending also rules out duplicates, so no key can be set twice by one file.
        if (!r.entries.empty() && !(r.entries.back().key < e.key))
            return refused("the progress file is damaged (keys out of order)");
        r.entries.push_back(std::move(e));
    }
    // A count lower than the number of entries present shows up as leftover bytes.
    if (at != body.size()) return refused("the progress file is damaged (bytes after its entries)");
    return r;
}

}  // namespace

// substr shortens itself to what is there, so input shorter than the mark simply compares unequal.
bool markedAsOurs(std::string_view bytes) { return bytes.substr(0, kMark.size()) == kMark; }

std::string encode(std::vector<Entry> entries) {
    // Keys are expected to be unique and plain already: nothing is checked here, and decode
    // refuses a file with an empty, overlong or repeated key.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    std::string out(kMark);
    put(out, kVersion, 4);
    put(out, entries.size(), 4);
    for (const Entry& e : entries) {
        out.push_back(static_cast<char>(e.isBool ? 1 : 0));
        put(out, e.key.size(), 2);
        out += e.key;
        put(out, static_cast<std::uint64_t>(e.value), 8);
    }
    // The checksum is computed before put appends to `out`, so it covers the header and entries
    // but not itself.
    put(out, crc32(out), 4);
    return out;
}

Reading decode(std::string_view bytes) {
    if (bytes.empty()) return refused("the progress file is empty");
    if (bytes.size() > kMaxBytes) return refused("the file is too large to be a progress file");
    if (!markedAsOurs(bytes)) return refused("the file is not a Furbish progress file");
    if (bytes.size() < kHeader + kChecksum) return refused("the progress file is damaged (cut short)");
    const auto version = static_cast<std::uint32_t>(take(bytes, 8, 4));
    // Comes before the checksum test, so a newer file is reported as newer even if it is laid out
    // differently.
    if (version > kVersion)
        return refused("the progress file was made by a newer version of the game (file version " +
                       std::to_string(version) + ", this game reads " + std::to_string(kVersion) + ")");
    if (version == 0) return refused("the progress file is damaged (version 0)");
    const std::size_t end = bytes.size() - kChecksum;
    if (crc32(bytes.substr(0, end)) != static_cast<std::uint32_t>(take(bytes, end, 4)))
        return refused("the progress file is damaged (its checksum does not match)");
    const auto count = static_cast<std::uint32_t>(take(bytes, 12, 4));
    // With no entries the file is 16 + 4 = 20 bytes: the body is empty, the count is 0, and the
    // result is a valid, empty reading.
    return readEntries(bytes.substr(kHeader, end - kHeader), count);
}

std::vector<Entry> entriesOf(const SettingsStore& store) {
    std::vector<Entry> out;
    for (const auto& [key, value] : store.entries()) out.push_back(Entry{key, value, store.holdsBool(key)});
    return out;
}

void loadInto(SettingsStore& store, const std::vector<Entry>& entries) {
    // Holds back the store's flush and notices until it goes out of scope, after the last entry is
    // set.
    SettingsStore::Batch batch(store);
    for (const Entry& e : entries) {
        if (e.isBool) {
            store.setBool(e.key, e.value != 0);
            continue;
        }
        // With a 32-bit int, 3000000000 is stored as 2147483647.
        store.setInt(e.key, static_cast<int>(std::clamp<std::int64_t>(e.value, INT_MIN, INT_MAX)));
    }
}

}  // namespace eng::progress_file
