// The folder and the last name of a slash-separated path, for the files the engine keeps
// beside one another (the store and its side files, a file and its temporary name).
#pragma once

#include <string>

namespace eng::path_parts {

// "a/b/c" -> "a/b/"; a bare name -> "".
inline std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "a/b/c" -> "c"; a bare name -> itself.
inline std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace eng::path_parts
