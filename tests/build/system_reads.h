// Which Debian package each system file the build reads comes from, and whether a bare system
// that ran tools/setup.sh has it: the packages on the set-up list, the packages every Debian
// system has (Essential, and apt), and everything those depend on.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace sysreads {

// The names in the PACKAGES=( ... ) list of the set-up script's text.
std::vector<std::string> listedPackages(const std::string& setupScript);

struct Package {
    bool essential = false;
    std::vector<std::string> provides;
    // Each entry is one dependency: its alternatives in order.
    std::vector<std::vector<std::string>> depends;
};
using Installed = std::map<std::string, Package>;

// The packages installed on this machine, as dpkg knows them.
Installed installedPackages();

// The packages a bare system holds once the listed ones are installed without recommends. Of a
// dependency's alternatives only the first counts, as apt installs that one on a bare system.
// Listed names that are not installed here are returned in `missing`.
std::set<std::string> packagesOnBareSystem(const std::vector<std::string>& listed, const Installed& installed,
                                           std::vector<std::string>& missing);

// The packages that own each of the files, by dpkg's records (the path itself, then the file a
// symlink leads to). A file no package owns maps to an empty list.
std::map<std::string, std::vector<std::string>> owners(const std::set<std::string>& files);

struct Offence {
    std::string path;
    std::string why;
};

// The files among `files` that are system files no package in `available` provides.
std::vector<Offence> unprovidedReads(const std::set<std::string>& files, const std::set<std::string>& available);

// Keeps the existing regular files outside the build's own folders and the user's: the files of
// the system. `ownFolders` are the source and build trees.
std::set<std::string> systemFiles(const std::vector<std::string>& paths, const std::vector<std::string>& ownFolders);

// The standard output of a shell command.
std::string commandOutput(const std::string& command);

}  // namespace sysreads
