#include "photo_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace window {

namespace fs = std::filesystem;

namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// XDG_PICTURES_DIR="$HOME/Pictures" in user-dirs.dirs, with $HOME put in; empty when unset
// or when it names the home folder itself (the desktop's way of saying "none").
std::string picturesFromUserDirs() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const fs::path file = fs::path(config && *config ? config : homeFolder() + "/.config") / "user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(key)) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.starts_with("$HOME")) value = homeFolder() + value.substr(5);
        if (value.empty() || (fs::path(value) / "").lexically_normal() == (fs::path(homeFolder()) / "").lexically_normal())
            return {};
        return value;
    }
    return {};
}

}  // namespace

std::string defaultPhotoFolder() {
    std::string pictures = picturesFromUserDirs();
    if (pictures.empty()) pictures = homeFolder() + "/Pictures";
    return (fs::path(pictures) / "Furbish").string();
}

}  // namespace window
