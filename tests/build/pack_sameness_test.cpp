// The asset pack is the same on every machine: its words come from the font files it names,
// so a machine whose font configuration maps the family to another font, or adds folders of
// extra fonts, gets the very same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each name of the pack, below its folder, with the bytes it holds.
std::map<std::string, std::string> packFiles(const fs::path& pack) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(pack))
        if (entry.is_regular_file()) files[fs::relative(entry.path(), pack).string()] = fileBytes(entry.path());
    return files;
}

// A font configuration that draws "DejaVu Sans" (and any family) in a serif font, reads every
// optional configuration of the machine and adds the system's font folders again.
void writeOtherFontConfiguration(const fs::path& file) {
    std::ofstream(file) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <include ignore_missing="yes">/usr/share/fontconfig/conf.avail</include>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <match target="pattern">
    <edit name="family" mode="prepend" binding="strong"><string>FreeSerif</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>DejaVu Sans</string></test>
    <edit name="family" mode="assign" binding="strong"><string>FreeSerif</string></edit>
  </match>
</fontconfig>
)";
}

int generate(const fs::path& pack, const std::string& environment) {
    const std::string command = "env " + environment + " ASAN_OPTIONS=detect_leaks=0 " + FURBISH_ASSET_GENERATOR +
                                " " + pack.string() + " " + FURBISH_FONT_DIR;
    return std::system(command.c_str());
}

TEST(PackSameness, FontConfigurationChangesNoByte) {
#ifndef FURBISH_ASSET_GENERATOR
    GTEST_SKIP() << "the asset pack is not built";
#else
    const fs::path work = fs::path(FURBISH_WORK_DIR) / "pack-sameness";
    fs::remove_all(work);
    fs::create_directories(work / "config");
    writeOtherFontConfiguration(work / "fonts.conf");
    ASSERT_EQ(generate(work / "plain", ""), 0);
    ASSERT_EQ(generate(work / "other", "FONTCONFIG_FILE=" + (work / "fonts.conf").string() +
                                           " XDG_CONFIG_HOME=" + (work / "config").string()),
              0);
    const auto plain = packFiles(work / "plain");
    const auto other = packFiles(work / "other");
    ASSERT_FALSE(plain.empty());
    for (const auto& [name, bytes] : plain) {
        const auto it = other.find(name);
        if (it == other.end()) {
            ADD_FAILURE() << name << " is missing under the other font configuration";
            continue;
        }
        EXPECT_TRUE(it->second == bytes) << name << " differs under the other font configuration";
    }
    for (const auto& entry : other)
        EXPECT_TRUE(plain.contains(entry.first)) << entry.first << " is only made under the other font configuration";
    fs::remove_all(work);
#endif
}

}  // namespace
