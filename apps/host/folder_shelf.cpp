#include "folder_shelf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/warnings.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// A name in the folder not taken yet: the photo's own, or with " 2", " 3" … before ".png".
fs::path freeName(const fs::path& folder, const std::string& name) {
    const fs::path first = folder / name;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(first, ec))) return first;
    const std::string stem = first.stem().string();
    for (int n = 2;; ++n) {
        const fs::path p = folder / (stem + " " + std::to_string(n) + ".png");
        if (!fs::exists(fs::symlink_status(p, ec))) return p;
    }
}

// Writes the bytes into a new file of our own (never through a link, never over a file); "" or why not.
std::string writeNew(const fs::path& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    std::string why;
    while (done < bytes.size() && why.empty()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) why = n < 0 ? std::strerror(errno) : "nothing written";
        else done += static_cast<std::size_t>(n);
    }
    if (why.empty() && ::fsync(fd) != 0) why = std::strerror(errno);
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

bool plainPhotoName(const std::string& name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos && fs::path(name).extension() == ".png";
}

}  // namespace

std::string FolderShelf::keep(const std::string& name, const std::string& png) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string why = ec ? ec.message() : "";
    fs::path file;
    if (why.empty()) {
        file = freeName(folder_, name);
        // A hidden name of our own, never a file (or a link) that was there.
        fs::path part = file.parent_path() / ("." + file.filename().string() + ".part");
        for (int n = 2; fs::exists(fs::symlink_status(part, ec)); ++n)
            part = file.parent_path() / ("." + file.filename().string() + "." + std::to_string(n) + ".part");
        why = writeNew(part, png);
        if (why.empty() && (fs::rename(part, file, ec), ec)) why = ec.message();
        if (!why.empty()) fs::remove(part, ec);
    }
    if (!why.empty()) {
        eng::warn("cannot save the photo in " + folder_ + ": " + why);
        tell(name, why);
        return "";
    }
    tell(file.filename().string(), "");
    return file.string();
}

std::vector<std::string> FolderShelf::names() const {
    std::vector<std::pair<fs::file_time_type, std::string>> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (plainPhotoName(name) && it->is_regular_file(ec) && !it->is_symlink(ec))
            found.emplace_back(it->last_write_time(ec), name);
    }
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
