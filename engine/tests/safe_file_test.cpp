// Files read and written beside the saved game: only regular files are read, and a written
// file is whole or not there at all, never written through a link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/safe_file.h"
#include "test_support.h"

namespace fs = std::filesystem;
namespace sf = eng::safe_file;

namespace {

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

std::string contents(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// What is at the name decides what is read, and a pipe is never waited on.
TEST(SafeFile, OnlyARegularFileIsRead) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const test::TempDir& dir)> make;
        sf::Read read;
    };
    const std::vector<Case> cases = {
        {"nothing", [](const std::string&, const test::TempDir&) {}, sf::Read::Absent},
        {"a file", [](const std::string& p, const test::TempDir&) { std::ofstream(p) << "stage record"; }, sf::Read::Done},
        {"a pipe", [](const std::string& p, const test::TempDir&) { mkfifo(p.c_str(), 0644); }, sf::Read::NotAFile},
        {"a folder", [](const std::string& p, const test::TempDir&) { fs::create_directory(p); }, sf::Read::NotAFile},
        {"a link to a file",
         [](const std::string& p, const test::TempDir& dir) {
             std::ofstream(dir.file("elsewhere")) << "secret";
             fs::create_symlink(dir.file("elsewhere"), p);
         },
         sf::Read::NotAFile},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto path = dir.file("record");
        c.make(path, dir);
        std::string out, why;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(sf::readRegular(path, out, why), c.read) << c.name << ": " << why;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.name;
        EXPECT_EQ(out, c.read == sf::Read::Done ? "stage record" : "") << c.name;
    }
}

// A written file is there whole under its name, or not at all: nothing half-written, nothing
// empty, no temporary name left, and a link at the temporary name is never written through.
TEST(SafeFile, AWrittenFileIsWholeOrNotThere) {
    struct Case {
        const char* name;
        // Readies the folder (false: cannot be done here); may change the bytes to write.
        std::function<bool(const test::TempDir& dir, const std::string& path, std::string& bytes)> make;
        sf::Naming naming;
        bool written;
        std::vector<std::string> namesAfter;  // in the folder, sorted
    };
    const std::string temporary = ".photo.png." + std::to_string(getpid()) + "-0.part";
    const std::vector<Case> cases = {
        {"a new file", [](const test::TempDir&, const std::string&, std::string&) { return true; }, sf::Naming::KeepExisting,
         true, {"photo.png"}},
        {"over an old file",
         [](const test::TempDir&, const std::string& path, std::string&) { std::ofstream(path) << "old"; return true; },
         sf::Naming::Replace, true, {"photo.png"}},
        {"an old file kept",
         [](const test::TempDir&, const std::string& path, std::string&) {
             std::ofstream(path) << "old";
             return true;
         },
         sf::Naming::KeepExisting, false, {"photo.png"}},
        {"a dangling link at the temporary name",
         [temporary](const test::TempDir& dir, const std::string&, std::string&) {
             fs::create_symlink(dir.file("outside"), dir.file(temporary));
             return true;
         },
         sf::Naming::KeepExisting, true, {temporary, "photo.png"}},
        {"a full disk",
         [](const test::TempDir& dir, const std::string&, std::string& bytes) {
             if (mount("tmpfs", dir.path.c_str(), "tmpfs", 0, "size=64k") != 0) return false;
             bytes = std::string(1 << 20, 'p');
             return true;
         },
         sf::Naming::KeepExisting, false, {}},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto path = dir.file("photo.png");
        std::string bytes = "a whole picture";
        if (!c.make(dir, path, bytes)) {
            std::printf("skipped: %s cannot be made here\n", c.name);
            continue;
        }
        std::string why;
        EXPECT_EQ(sf::write(path, c.naming, bytes, why), c.written) << c.name << ": " << why;
        const std::string held = fs::exists(path) ? contents(path) : std::string("(none)");
        EXPECT_TRUE(held == (c.written ? bytes : fs::exists(path) ? std::string("old") : std::string("(none)"))) << c.name;
        EXPECT_EQ(namesIn(dir.path), c.namesAfter) << c.name;
        EXPECT_FALSE(fs::exists(dir.file("outside"))) << c.name;
        umount2(dir.path.c_str(), MNT_DETACH);
    }
}

}  // namespace
