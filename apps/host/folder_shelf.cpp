/*
 * Keeps photos as PNG files in one folder, reading the folder afresh for each listing. keep()
 * picks a free name, lets safe_file write the bytes, and reports the final name or the reason for
 * failure through tell(). read() and remove() turn names into paths through pathOf(), where an
 * unsuitable name becomes an empty path that both refuse.
 */
#include "folder_shelf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/safe_file.h"
#include "engine/warnings.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A name in the folder not taken yet: the photo's own, or with " 2", " 3" … before ".png".
fs::path freeName(const fs::path& folder, const std::string& name) {
    const fs::path first = folder / name;
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link whose target is missing still counts as
    // a taken name.
    if (!fs::exists(fs::symlink_status(first, ec))) return first;
    const std::string stem = first.stem().string();
    // With "a.png" and "a 2.png" present, this returns "a 3.png".
    for (int n = 2;; ++n) {
        const fs::path p = folder / (stem + " " + std::to_string(n) + ".png");
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
}

// Refusing a leading dot rules out "..", and hidden files with it; refusing a slash keeps the name
// inside the folder. The extension must be lower case.
bool plainPhotoName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos && fs::path(name).extension() == ".png";
}

}  // namespace

std::string FolderShelf::keep(const std::string& name, const std::string& png) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // An empty why means success so far; the write below fills it in on failure.
    std::string why = ec ? ec.message() : "";
    fs::path file;
    if (why.empty()) {
        file = freeName(folder_, name);
        // Whole under a hidden name of its own, flushed, then given its name (never over a file,
        // never through a link): a full disk leaves no empty or half photo behind.
        eng::safe_file::write(file.string(), eng::safe_file::Naming::KeepExisting, png, why);
    }
    if (!why.empty()) {
        eng::warn("cannot save the photo in " + folder_ + ": " + why);
        tell(name, why);
        return "";
    }
    // Tells the name really used, which may carry an added number, while the caller gets the full
    // path.
    tell(file.filename().string(), "");
    return file.string();
}

std::vector<std::string> FolderShelf::names() const {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list. increment() sets ec anew, so a failed
    // check on one entry skips that entry without ending the loop.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // is_regular_file follows links, hence the separate test for a link.
        if (plainPhotoName(name) && it->is_regular_file(ec) && !it->is_symlink(ec))
            found.emplace_back(it->last_write_time(ec), name);
    }
    // Newest first; equal times fall back to the name, in descending order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second > b.second; });
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

std::string FolderShelf::pathOf(const std::string& name) const {
    return plainPhotoName(name) ? (fs::path(folder_) / name).string() : std::string();
}

std::string FolderShelf::read(const std::string& name) const {
    const std::string path = pathOf(name);
    if (path.empty()) return "";
    // O_NOFOLLOW refuses a link as the last part of the path, and O_NONBLOCK keeps the open from
    // waiting on a named pipe. The type is then checked on the open descriptor, so it is the same
    // file that gets read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "";
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char chunk[65536];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return bytes;
}

std::string FolderShelf::remove(const std::string& name) {
    const std::string path = pathOf(name);
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(fs::symlink_status(path, ec))) return "not a photo of the folder";
    return fs::remove(path, ec) ? "" : ec.message();
}

std::string FolderShelf::offer(const std::string& name) { return "In " + folder_ + ": " + name; }

}  // namespace host
