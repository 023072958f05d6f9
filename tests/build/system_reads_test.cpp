// The build reads system files (headers, libraries, CMake modules, fonts copied into the pack);
// each must come from a package that tools/setup.sh installs, or the build breaks on a bare
// system. dpkg tells which package owns each file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "system_reads.h"

namespace fs = std::filesystem;
using sysreads::Offence;

namespace {

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) result.push_back(line);
    return result;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string word;
    while (in >> word) result.push_back(word);
    return result;
}

const std::vector<std::string>& listed() {
    static const std::vector<std::string> names =
        sysreads::listedPackages(fileText(fs::path(FURBISH_SOURCE_DIR) / "tools/setup.sh"));
    return names;
}

const sysreads::Installed& installed() {
    static const sysreads::Installed packages = sysreads::installedPackages();
    return packages;
}

std::string describe(const std::vector<Offence>& offences) {
    std::string text;
    for (const Offence& o : offences) text += "  " + o.path + ": " + o.why + "\n";
    return text;
}

// Fails for each system file among `paths` that a bare system with the set-up list lacks.
void expectProvided(const std::vector<std::string>& paths) {
    std::vector<std::string> missing;
    const auto available = sysreads::packagesOnBareSystem(listed(), installed(), missing);
    ASSERT_TRUE(missing.empty()) << "listed but not installed here (run tools/setup.sh): " << missing.front();
    const auto files = sysreads::systemFiles(paths, {FURBISH_SOURCE_DIR, FURBISH_BUILD_DIR});
    ASSERT_FALSE(files.empty()) << "no system file seen: the recording is broken";
    const auto offences = sysreads::unprovidedReads(files, available);
    EXPECT_TRUE(offences.empty()) << "system files the set-up list does not provide:\n" << describe(offences);
}

TEST(SystemReads, SetUpListIsParsed) {
    EXPECT_EQ(sysreads::listedPackages("A=1\nPACKAGES=(\n  g++ cmake\n  lame # x\n)\nB=(c)\n"),
              (std::vector<std::string>{"g++", "cmake", "lame", "#", "x"}));
    const auto& names = listed();
    EXPECT_NE(std::find(names.begin(), names.end(), "libsdl2-dev"), names.end());
}

// The checker itself, on files of this machine: the owner must be listed or be pulled in by a
// listed package's dependencies.
TEST(SystemReads, CheckerTellsProvidedFromUnprovided) {
    const fs::path unowned = fs::path(FURBISH_WORK_DIR) / "unowned-file";
    std::ofstream(unowned) << "x";
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> listed;
        bool provided;
    };
    const std::string condensed = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
    const Case cases[] = {
        {"font of a listed package", condensed, {"fonts-dejavu-extra"}, true},
        {"font of an unlisted package", condensed, {"fonts-dejavu-core", "fonts-freefont-otf"}, false},
        {"header pulled in by the compiler", "/usr/include/stdio.h", {"g++"}, true},
        {"header nothing listed depends on", "/usr/include/stdio.h", {"fonts-dejavu-core"}, false},
        {"file no package owns", unowned.string(), {"g++"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> missing;
        const auto available = sysreads::packagesOnBareSystem(c.listed, installed(), missing);
        ASSERT_TRUE(missing.empty());
        const auto offences = sysreads::unprovidedReads({c.file}, available);
        EXPECT_EQ(offences.empty(), c.provided) << describe(offences);
    }
}

// The asset generator runs with every file it opens noted; its child processes (the sound
// encoder) are noted too.
TEST(SystemReads, AssetGeneratorReadsOnlyProvidedFiles) {
#ifndef FURBISH_ASSET_GENERATOR
    GTEST_SKIP() << "the asset pack is not built";
#else
    const fs::path log = fs::path(FURBISH_WORK_DIR) / "generator-opened.txt";
    const fs::path pack = fs::path(FURBISH_WORK_DIR) / "generator-pack";
    fs::remove(log);
    const std::string command = std::string("env LD_PRELOAD=") + FURBISH_OPEN_LOG_LIBRARY + " FURBISH_OPEN_LOG=" +
                                log.string() + " ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 " +
                                FURBISH_ASSET_GENERATOR + " " + pack.string() + " " + FURBISH_FONT_DIR;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto opened = lines(fileText(log));
    // The copied fonts are among the reads, or the recording missed them.
    EXPECT_NE(std::find(opened.begin(), opened.end(),
                        std::string(FURBISH_FONT_DIR) + "/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"),
              opened.end());
    expectProvided(opened);
    // Its words come from the font files it names: no font configuration or cache is read,
    // whatever extra fonts the machine has.
    for (const std::string& path : opened)
        EXPECT_TRUE(path.find("fontconfig") == std::string::npos && !path.starts_with("/etc/fonts"))
            << "read the font configuration: " << path;
    fs::remove_all(pack);
#endif
}

// Headers, as the compiler reported them to the build tool.
TEST(SystemReads, CompilerReadsOnlyProvidedFiles) {
    if (std::string(FURBISH_GENERATOR) != "Ninja") GTEST_SKIP() << "headers are read from Ninja's records";
    const std::string deps = sysreads::commandOutput(std::string(FURBISH_MAKE_PROGRAM) + " -C " + FURBISH_BUILD_DIR +
                                                     " -t deps");
    expectProvided(words(deps));
}

// CMake's own inputs (modules, package configurations), the libraries linked and the tools run
// (the optional test tools CMake looks for, such as a memory checker, are not run by the build).
TEST(SystemReads, CMakeReadsOnlyProvidedFiles) {
    const std::string ninja = fileText(fs::path(FURBISH_BUILD_DIR) / "build.ninja");
    std::vector<std::string> paths = words(ninja);
    for (const std::string& line : lines(fileText(fs::path(FURBISH_BUILD_DIR) / "CMakeCache.txt"))) {
        const auto type = line.find(":FILEPATH=/");
        if (type == std::string::npos) continue;
        const std::string name = line.substr(0, type);
        const bool tool = name.ends_with("_EXECUTABLE") ||
                          (name.starts_with("CMAKE_") && (name.ends_with("COMPILER") || name.ends_with("LINKER") ||
                                                          name.ends_with("_AR") || name.ends_with("RANLIB") ||
                                                          name.ends_with("MAKE_PROGRAM")));
        if (tool) paths.push_back(line.substr(type + 10));
    }
    expectProvided(paths);
}

// Files the game, the tools and the tests name by a system path in their sources.
TEST(SystemReads, SourcesNameOnlyProvidedFiles) {
    const std::string prefix = "\"/usr/share/";
    std::vector<std::string> paths;
    for (const char* folder : {"engine", "game", "apps", "assets", "tests", "bench"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(FURBISH_SOURCE_DIR) / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
            const std::string text = fileText(entry.path());
            for (auto at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
                const auto close = text.find('"', at + 1);
                if (close != std::string::npos) paths.push_back(text.substr(at + 1, close - at - 1));
            }
        }
    }
    expectProvided(paths);
}

}  // namespace
