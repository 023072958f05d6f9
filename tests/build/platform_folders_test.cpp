// No platform's folder includes another platform's files: what the platforms share lives in
// the host, the script language and the common folders they all stand on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kPlatforms = {"window", "web", "sim"};

// The quoted includes of one source file.
std::vector<std::string> includesOf(const fs::path& file) {
    static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::ifstream in(file);
    std::vector<std::string> names;
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, kInclude)) names.push_back(m[1]);
    return names;
}

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".in";
}

// "web/browser_game.cpp includes window/front_end.h" for each include of a platform's file that
// names a file of another platform (and none of its own).
std::vector<std::string> crossIncludes(const fs::path& apps) {
    std::vector<std::string> found;
    for (const auto& own : kPlatforms) {
        const fs::path folder = apps / own;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file() || !isSource(entry.path())) continue;
            for (const auto& name : includesOf(entry.path())) {
                if (fs::exists(entry.path().parent_path() / name) || fs::exists(folder / name)) continue;
                for (const auto& other : kPlatforms) {
                    if (other == own || !fs::exists(apps / other / name)) continue;
                    found.push_back(fs::relative(entry.path(), apps).generic_string() + " includes " + other + "/" + name);
                }
            }
        }
    }
    return found;
}

// A folder of its own under the system's temporary folder, removed with it.
struct Scratch {
    fs::path path = fs::temp_directory_path() / ("furbish-folders-" + std::to_string(std::random_device{}()));
    Scratch() { fs::create_directories(path); }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(PlatformFolders, NoPlatformIncludesAnothersFiles) {
    EXPECT_EQ(crossIncludes(fs::path(FURBISH_SOURCE_DIR) / "apps"), std::vector<std::string>{});
}

// The check itself, on small trees: it names what crosses, and lets shared and own files be.
TEST(PlatformFolders, TheCheckNamesEveryCrossingAndNothingElse) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;  // path under apps/, text
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"the page takes the window's file",
         {{"window/front_end.h", ""}, {"web/browser_game.cpp", "#include \"front_end.h\"\n"}},
         {"web/browser_game.cpp includes window/front_end.h"}},
        {"the window takes the runner's file",
         {{"sim/runner.h", ""}, {"window/main.cpp", "  # include \"runner.h\"\n"}},
         {"window/main.cpp includes sim/runner.h"}},
        {"a file of the same name of its own is its own",
         {{"window/options.h", ""}, {"web/options.h", ""}, {"web/main.cpp", "#include \"options.h\"\n"}},
         {}},
        {"shared folders and system headers are for everyone",
         {{"host/game_host.h", ""}, {"window/a.cpp", "#include \"game_host.h\"\n#include <SDL.h>\n"}},
         {}},
        {"a path into a folder below another platform",
         {{"window/assists/x.h", ""}, {"sim/y.cpp", "#include \"assists/x.h\"\n"}},
         {"sim/y.cpp includes window/assists/x.h"}},
    };
    for (const auto& c : cases) {
        Scratch dir;
        for (const auto& [path, text] : c.files) write(dir.path / path, text);
        EXPECT_EQ(crossIncludes(dir.path), c.expected) << c.name;
    }
}

}  // namespace
