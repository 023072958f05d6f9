// The progress file: what it keeps, what it refuses, and that a refused file changes nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/progress_disk.h"
#include "engine/progress_file.h"
#include "engine/settings.h"
#include "test_support.h"

namespace fs = std::filesystem;
namespace pf = eng::progress_file;

namespace {

// Deliberately not in key order, with both kinds, a false and a true, and a negative number too
// large for 32 bits.
const std::vector<pf::Entry> kProgress = {
    {"coin", 770, false}, {"camel1", 50, false}, {"music", 0, true}, {"owned.hat", 1, true}, {"big", -5000000000LL, false}};

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The temporary stream is flushed and closed at the end of the statement, so a read that follows
// sees all the bytes.
void writeAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// The standard CRC-32, written out here so that a file changed on purpose can be sealed again.
std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        // Without the cast, a byte of 0x80 or more could be sign-extended and change the upper 24
        // bits of c too.
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// The bytes with their last four (the checksum) made right again for what comes before.
std::string resealed(std::string bytes) {
    // Needs at least four bytes, since the unsigned size would wrap below that.
    bytes.resize(bytes.size() - 4);
    const std::uint32_t c = crc32(bytes);
    // The lowest byte goes first: 0xCBF43926 is stored as 26 39 F4 CB.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((c >> (8 * i)) & 0xFF));
    return bytes;
}

TEST(ProgressFile, KeepsEveryValueWithItsKind) {
    const auto read = pf::decode(pf::encode(kProgress));
    ASSERT_TRUE(read.ok()) << read.why;
    auto sorted = kProgress;
    // Decoding gives the entries in key order, here big, camel1, coin, music, owned.hat, so the
    // expected list is sorted before comparing.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    EXPECT_EQ(read.entries, sorted);
    EXPECT_TRUE(pf::decode(pf::encode({})).ok());
    // The checksum is the standard CRC-32, so that other tools can check a file.
    const std::string file = pf::encode({});
    // Resealing an untouched file must change nothing, which ties the helper above to the
    // encoder's own checksum and its byte order.
    EXPECT_EQ(resealed(file), file);
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

TEST(ProgressFile, RefusesEveryFileThatIsNotAWholeOneOfOurs) {
    const std::string good = pf::encode(kProgress);
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;
    std::string newer = good;
    // Not resealed on purpose: the version has to be judged before the checksum, or this file
    // would be reported as damaged instead of newer.
    newer[8] = 2;
    std::string badKind = good;
    badKind[16] = 7;  // the first entry's kind
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    // Most changed files are resealed so that they get past the checksum and reach the check meant
    // for them. Entries start at byte 16 with the kind, the key follows at 19 and eight bytes of
    // value come after it. "cut and resealed" loses 13 bytes in all: the old checksum, the last
    // value and the final letter of owned.hat. The "1234" further down only fills the place that
    // resealed() overwrites.
    const Case cases[] = {
        {"empty", "", "is empty"},
        {"header only, cut", good.substr(0, 10), "cut short"},
        {"cut in an entry", good.substr(0, good.size() - 9), "checksum"},
        {"cut and resealed", resealed(good.substr(0, good.size() - 9)), "cut short"},
        {"a flipped byte", flipped, "checksum"},
        {"the checksum flipped", good.substr(0, good.size() - 1) + char(good.back() ^ 1), "checksum"},
        {"foreign", "PK\x03\x04 a zip, not progress", "not a Furbish progress file"},
        {"a store, not a progress file", std::string("SQLite format 3\0", 16) + std::string(84, '\0'), "not a Furbish"},
        {"newer version", newer, "newer version of the game (file version 2"},
        {"version 0", resealed([&] { std::string b = good; b[8] = 0; return b; }()), "version 0"},
        {"an unknown kind", resealed(badKind), "unknown kind"},
        {"a yes/no of 2", resealed(pf::encode({{"sound", 1, true}}).replace(19 + 5, 1, 1, '\2')), "neither"},
        {"a key with a space", resealed(pf::encode({{"a b", 1, false}})), "not a game's"},
        {"keys twice", resealed([&] {
             std::string b = pf::encode({{"a", 1, false}, {"b", 2, false}});
             // The first entry takes 12 bytes (3 before the key, 1 of key, 8 of value), so the
             // second starts at 28 and its key is at 31.
             b[31] = 'a';  // the second key
             return b;
         }()),
         "out of order"},
        {"bytes after the entries", resealed(good.substr(0, good.size() - 4) + "xx" + "1234"), "after its entries"},
        {"more entries than bytes", resealed([&] { std::string b = good; b[14] = 1; return b; }()), "cut short"},
        {"huge", good + std::string(pf::kMaxBytes, 'x'), "too large"},
    };
    for (const Case& c : cases) {
        const auto read = pf::decode(c.bytes);
        EXPECT_FALSE(read.ok()) << c.what;
        EXPECT_NE(read.why.find(c.says), std::string::npos) << c.what << ": " << read.why;
        EXPECT_EQ(read.why.find('\n'), std::string::npos) << c.what;
        // A refused file hands out no entries, not even those read before the fault, so a caller
        // cannot load half of it.
        EXPECT_TRUE(read.entries.empty()) << c.what;
    }
}

TEST(ProgressFile, LoadsIntoAStoreInOneBatchAndBackOut) {
    test::TempDir dir;
    const std::string path = dir.file("settings.db");
    {
        // The inner scope closes this store before the same file is opened again, so the values
        // checked below come from the disk.
        eng::SettingsStore store(path);
        store.setInt("coin", 3);
        store.setBool("music", true);
        int told = 0;
        store.onWrite = [&](const std::string&, std::int64_t, bool) { ++told; };
        pf::loadInto(store, kProgress);
        // One call for each entry, including coin and music, which the store already held.
        EXPECT_EQ(told, 5);
        EXPECT_TRUE(store.saving());
    }
    eng::SettingsStore again(path);
    EXPECT_EQ(again.getInt("coin", 0), 770);
    EXPECT_FALSE(again.getBool("music", true));
    EXPECT_TRUE(again.holdsBool("owned.hat"));
    EXPECT_EQ(again.getInt("big", 0), INT_MIN);  // saturated, as the store reads it anyway
    const auto back = pf::entriesOf(again);
    ASSERT_EQ(back.size(), 5u);
    // The entries come back in key order, and big returns as the saturated value, not the
    // -5000000000 that was loaded.
    EXPECT_EQ(back[0], (pf::Entry{"big", INT_MIN, false}));
    EXPECT_EQ(back[3], (pf::Entry{"music", 0, true}));
}

TEST(ProgressDisk, WritesOverOnlyAProgressFileOfOurs) {
    test::TempDir dir;
    const std::string bytes = pf::encode(kProgress);
    const std::string ours = dir.file("ours.progress"), foreign = dir.file("notes.txt"), folder = dir.file("folder"),
                      link = dir.file("link.progress"), pipe = dir.file("pipe");
    writeAll(ours, pf::encode({{"coin", 1, false}}));
    writeAll(foreign, "a grown-up's notes");
    fs::create_directory(folder);
    fs::create_symlink(ours, link);
    // Nothing has the other end of this pipe open, so a plain blocking open of it would hang the
    // test.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EQ(eng::progress_disk::write(ours, bytes), "");
    EXPECT_EQ(readAll(ours), bytes);
    EXPECT_EQ(eng::progress_disk::write(dir.file("new.progress"), bytes), "");
    // The link leads to a valid progress file and is refused all the same: what counts is the
    // thing at the name itself, not what it points to.
    for (const std::string& kept : {foreign, folder, link, pipe}) {
        const auto why = eng::progress_disk::write(kept, bytes);
        EXPECT_NE(why.find("is not a progress file of ours"), std::string::npos) << kept << ": " << why;
    }
    EXPECT_EQ(readAll(foreign), "a grown-up's notes");
    EXPECT_TRUE(fs::is_symlink(link));
    // A folder that does not exist is not created; the write gives a reason, where an empty string
    // means success.
    EXPECT_NE(eng::progress_disk::write(dir.file("no-such-folder/p.progress"), bytes), "");
    // No temporary name left behind.
    for (const auto& e : fs::directory_iterator(dir.path))
        EXPECT_EQ(e.path().filename().string().find(".saving-"), std::string::npos);
}

TEST(ProgressDisk, ReadsOnlyARegularFileAndAtOnce) {
    test::TempDir dir;
    const std::string pipe = dir.file("pipe"), folder = dir.file("folder");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directory(folder);
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& path : {pipe, folder, dir.file("absent")}) {
        const auto read = eng::progress_disk::read(path);
        EXPECT_FALSE(read.ok()) << path;
        EXPECT_NE(read.why.find(path), std::string::npos) << read.why;
    }
    // Covers all three reads together. Waiting for a writer on the pipe would never end, so the
    // read must turn it down without blocking.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    writeAll(dir.file("p"), pf::encode(kProgress));
    EXPECT_EQ(eng::progress_disk::read(dir.file("p")).entries.size(), kProgress.size());
}

}  // namespace
