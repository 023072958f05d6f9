/*
 * Finds and checks the folder of game files. dataFolder() tests a named folder step by step so
 * that each failure gets its own message, and leaves an empty name to packNearProgram(), where
 * finding nothing is an empty string and not an error.
 */
#include "data_folder.h"

#include <filesystem>

#include "game_files.h"

namespace app {

namespace fs = std::filesystem;

namespace {

bool holdsAGameFile(const fs::path& folder) {
    for (const char* file : kGameFiles) {
        std::error_code ec;
        // One file is enough; a path that cannot be examined counts as absent instead of throwing.
        if (fs::is_regular_file(folder / file, ec)) return true;
    }
    return false;
}

}  // namespace

std::string packNearProgram() {
    std::error_code ec;
    const fs::path self = fs::canonical("/proc/self/exe", ec);
    if (ec) return {};
    fs::path dir = self.parent_path();
    // Looks in the program's own folder and up to three above it.
    for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
        for (const fs::path& c : {dir / "data", dir / "assets" / "data", dir / "share" / "furbish" / "data"}) {
            if (fs::exists(c / "Splash.png", ec)) return c.string();
        }
        // The root is its own parent, so the climb ends there.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

Expected<std::string> dataFolder(const std::string& named) {
    if (named.empty()) return packNearProgram();
    std::error_code ec;
    const fs::file_status status = fs::status(named, ec);
    // Tested before ec, which can be set for a missing path too.
    if (status.type() == fs::file_type::not_found) return Error{"data folder " + named + " does not exist"};
    if (ec) return Error{"data folder " + named + " cannot be reached: " + ec.message()};
    if (!fs::is_directory(status)) return Error{"data folder " + named + " is not a folder"};
    if (!holdsAGameFile(named)) return Error{"data folder " + named + " holds none of the game's files"};
    return named;
}

}  // namespace app
