/*
 * Lists the store's folder and keeps the names made of the store's file name, ".damaged-" and a
 * suffix that keptSuffix accepts. For "save/a.db", "a.db.damaged-17-2" is kept, while
 * "a.db.damaged-17-wal" is not, as it ends in a letter.
 */
#include "engine/backends/web/damaged_copies.h"

#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace eng::web {

namespace {

// "<time>" or "<time>-<n>": digits, with at most one inner dash.
bool keptSuffix(std::string_view s) {
    if (s.empty() || !std::isdigit(static_cast<unsigned char>(s.front())) || !std::isdigit(static_cast<unsigned char>(s.back())))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '-'; }) &&
           std::count(s.begin(), s.end(), '-') <= 1;
}

}  // namespace

std::vector<std::string> damagedCopies(const std::string& storePath) {
    const size_t slash = storePath.rfind('/');
    // A path without a slash means the current folder, so its copies come back as "./name".
    const std::string folder = slash == std::string::npos ? "." : storePath.substr(0, slash);
    const std::string prefix = storePath.substr(slash == std::string::npos ? 0 : slash + 1) + ".damaged-";
    std::vector<std::string> out;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened gives an empty list.
    if (!dir) return out;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name.starts_with(prefix) && keptSuffix(name.substr(prefix.size()))) out.push_back(folder + "/" + std::string(name));
    }
    ::closedir(dir);
    // Compares text, which is order of age for times with equally many digits.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng::web
