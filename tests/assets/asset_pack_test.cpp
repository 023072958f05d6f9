// The generated pack holds exactly the files the game names, and each loads for real.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/emitter.h"
#include "engine/backends/headless/header_image_loader.h"
#include "engine/texture_cache.h"

namespace fs = std::filesystem;

namespace {

// One name per line, kept as written; blank lines and '#' lines are skipped, and a name listed
// twice counts once. A list that cannot be opened gives an empty set, which the count check below
// rejects.
std::set<std::string> namedFiles() {
    std::ifstream in(FURBISH_ASSET_LIST);
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] != '#') names.insert(line);
    }
    return names;
}

// fonts.map lines "Name = file"; the files it names travel with the pack.
std::set<std::string> mappedFonts() {
    std::ifstream in(fs::path(FURBISH_ASSET_DIR) / "fonts.map");
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);) {
        const auto eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string::npos) continue;
        // In "Arial = f_FreeSans.otf" the '=' is at 6 and the file name starts at 8. Something
        // must follow the '=': with only blanks, find_first_not_of gives npos and substr throws.
        files.insert(line.substr(line.find_first_not_of(' ', eq + 1)));
    }
    return files;
}

std::string head(const fs::path& p, size_t n) {
    std::ifstream in(p, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    // Cut to what was really read, so a short or missing file compares unequal instead of being
    // padded with zero bytes.
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

bool endsWith(const std::string& s, const std::string& tail) {
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TEST(AssetPack, HoldsExactlyTheNamedFilesPlusTheFontMap) {
    const auto named = namedFiles();
    // The exact count makes any change to the list a deliberate one: adding or dropping a name
    // means changing this number too.
    ASSERT_EQ(named.size(), 378u);
    const auto mapped = mappedFonts();
    ASSERT_TRUE(mapped.count("f_FreeSans.otf")) << "Arial must map to a font in the pack";
    std::set<std::string> present;
    for (const auto& e : fs::directory_iterator(FURBISH_ASSET_DIR)) present.insert(e.path().filename().string());
    for (const auto& n : named) EXPECT_TRUE(present.count(n)) << "missing " << n;
    for (const auto& p : present) {
        EXPECT_TRUE(named.count(p) || mapped.count(p) || p == "fonts.map") << "unexpected " << p;
    }
}

TEST(AssetPack, EveryFileLoadsAsWhatItsNameSays) {
    eng::headless::HeaderImageLoader loader;
    eng::TextureCache cache(FURBISH_ASSET_DIR, loader);
    std::uintmax_t total = 0;
    for (const auto& name : namedFiles()) {
        const fs::path path = fs::path(FURBISH_ASSET_DIR) / name;
        total += fs::exists(path) ? fs::file_size(path) : 0;
        if (endsWith(name, ".png") || endsWith(name, ".PNG") || endsWith(name, ".jpg")) {
            const eng::Texture& t = cache.get(name);
            EXPECT_FALSE(t.placeholder) << name;
            EXPECT_GT(t.size.w, 0) << name;
            const bool jpeg = endsWith(name, ".jpg");
            // A JPEG is known by its first two bytes, a PNG by its first four, so a picture saved
            // in the wrong format under the right name fails here.
            EXPECT_EQ(head(path, jpeg ? 2 : 4), jpeg ? "\xFF\xD8" : "\x89PNG") << name;
        } else if (endsWith(name, ".mp3")) {
            const std::string h = head(path, 2);
            // Must stop the test, since the next check indexes both bytes.
            ASSERT_EQ(h.size(), 2u) << name;
            // An MPEG frame starts with eleven set bits: a byte 0xFF, then the top three bits of
            // the next, as in 0xFB & 0xE0 == 0xE0. The casts keep a signed char from comparing as
            // negative.
            EXPECT_TRUE(static_cast<unsigned char>(h[0]) == 0xFF && (static_cast<unsigned char>(h[1]) & 0xE0) == 0xE0)
                << name << " is not an MPEG audio stream";
            EXPECT_GT(fs::file_size(path), 500u) << name;
        } else if (endsWith(name, ".plist")) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            eng::EmitterDef def;
            std::string error;
            EXPECT_TRUE(eng::parseEmitterDef(text.str(), def, &error)) << name << ": " << error;
        } else if (endsWith(name, ".otf")) {
            const std::string h = head(path, 4);
            // The length 4 is given because the signature begins with a zero byte, where a plain C
            // string would end.
            EXPECT_TRUE(h == "OTTO" || h == std::string("\0\1\0\0", 4)) << name << " is not a font";
        }
    }
    EXPECT_LT(total, 20u * 1024 * 1024);
}

TEST(AssetPack, FullFramePicturesCoverTheDesignSpace) {
    eng::headless::HeaderImageLoader loader;
    eng::TextureCache cache(FURBISH_ASSET_DIR, loader);
    const eng::Size frame{1096, 640};
    for (const auto& name : namedFiles()) {
        // Clothes are drawn on a full frame so that they need no placing of their own; "_bell" has
        // no closing underscore and so also matches a name ending in "_bell.png".
        const bool worn = name.rfind("p1_chr_", 0) == 0 && (name.find("_cap_") != std::string::npos || name.find("_tie_") != std::string::npos ||
                          name.find("_bell") != std::string::npos || name.find("_shoes_") != std::string::npos);
        const bool full = worn || endsWith(name, "_bg.jpg") || name == "c_complete.png" || name == "s_bg.png" ||
                          name == "s_back.png" || name == "p1_almirah.png" || name == "e_overlay_black.png";
        if (!full) continue;
        EXPECT_EQ(cache.get(name).size, frame) << name;
    }
}
