/*
 * Finds out which package owns each file and whether that package would be on a bare system, by
 * running dpkg-query through commandOutput and parsing its text. installedPackages builds the
 * package table, and packagesOnBareSystem follows dependencies through it from the listed names.
 * systemFiles narrows a list of opened paths to system files. unprovidedReads then looks up their
 * owners and reports each file that has no owner in the given package set, apart from unowned
 * files the system generates.
 */
#include "system_reads.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace sysreads {

namespace {

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\n");
    // A blank string has to leave here, since substr would throw on a start of npos.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\n") - first + 1);
}

// Empty pieces between separators are kept, so "a,,b" gives three parts and columns stay in place,
// but a trailing separator adds no last empty part.
std::vector<std::string> split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// "libc6:amd64 (>= 2.34)" -> "libc6"
std::string bareName(const std::string& relation) {
    const std::string name = trim(relation).substr(0, trim(relation).find_first_of(" (:"));
    return name;
}

// Parses "a, b | c (>= 1)" into {{a}, {b, c}}. Blank pieces are dropped, so no inner list is empty
// and callers may take front() unchecked.
std::vector<std::vector<std::string>> relations(const std::string& field) {
    std::vector<std::vector<std::string>> result;
    for (const std::string& dependency : split(field, ',')) {
        std::vector<std::string> alternatives;
        for (const std::string& alternative : split(dependency, '|')) {
            if (const std::string name = bareName(alternative); !name.empty()) alternatives.push_back(name);
        }
        if (!alternatives.empty()) result.push_back(alternatives);
    }
    return result;
}

// Wraps a string for the shell. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The installed packages a relation's name stands for: the package itself or those providing it.
std::vector<std::string> resolve(const std::string& name, const Installed& installed) {
    // An installed package of that name wins over providers. Otherwise all providers are returned,
    // or an empty list if there are none.
    if (installed.count(name)) return {name};
    std::vector<std::string> providers;
    for (const auto& [package, info] : installed) {
        for (const std::string& p : info.provides) {
            if (p == name) providers.push_back(package);
        }
    }
    return providers;
}

bool under(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    // The closing slash keeps "/usr/lib" from matching "/usr/lib64/x". The folder itself does not
    // count as under it.
    const std::string prefix = folder.back() == '/' ? folder : folder + "/";
    return path.rfind(prefix, 0) == 0;
}

// Files the system writes for itself after installing packages.
constexpr const char* kGeneratedFolders[] = {"/var/cache/fontconfig", "/var/cache/ldconfig"};
constexpr const char* kGeneratedFiles[] = {"/etc/ld.so.cache"};

bool generatedBySystem(const std::string& path) {
    for (const char* folder : kGeneratedFolders) {
        if (under(path, folder)) return true;
    }
    for (const char* file : kGeneratedFiles) {
        if (path == file) return true;
    }
    return false;
}

// dpkg-query -S for a batch of paths: "pkg1, pkg2: /path" per owned path.
void queryOwners(const std::vector<std::string>& paths, std::map<std::string, std::vector<std::string>>& result) {
    std::string command = "dpkg-query -S";
    for (const std::string& p : paths) command += " " + quoted(p);
    // Errors are discarded because dpkg-query complains about each unowned path; such a path
    // simply keeps its empty list.
    std::istringstream out(commandOutput(command + " 2>/dev/null"));
    std::string line;
    while (std::getline(out, line)) {
        // Diversion lines also contain ": " and would otherwise be read as owners.
        if (line.rfind("diversion by", 0) == 0 || line.rfind("local diversion", 0) == 0) continue;
        // Searching for colon and space skips the colon of an architecture: "libc6:amd64: /x"
        // splits after "amd64".
        const auto colon = line.find(": ");
        if (colon == std::string::npos) continue;
        const std::string path = line.substr(colon + 2);
        auto found = result.find(path);
        if (found == result.end()) continue;
        for (const std::string& owner : split(line.substr(0, colon), ',')) found->second.push_back(bareName(owner));
    }
}

void queryInBatches(const std::set<std::string>& paths, std::map<std::string, std::vector<std::string>>& result) {
    std::vector<std::string> batch;
    for (const std::string& p : paths) {
        // Every path gets an entry before the query, because queryOwners fills only existing keys
        // and unowned files must still appear in the result.
        result.emplace(p, std::vector<std::string>{});
        batch.push_back(p);
        // Batches bound the length of the command line: 450 paths become queries of 200, 200 and
        // 50.
        if (batch.size() == 200) {
            queryOwners(batch, result);
            batch.clear();
        }
    }
    if (!batch.empty()) queryOwners(batch, result);
}

// The name dpkg records for a file it did not know by `path`: the symlink's target, and on a
// merged /usr without the /usr that the package's own paths lack (/lib, /bin, /sbin).
std::string recordedName(const std::string& path) {
    std::error_code ec;
    const std::string target = fs::canonical(path, ec).string();
    if (!ec && target != path) return target;
    for (const char* merged : {"/usr/lib/", "/usr/lib64/", "/usr/bin/", "/usr/sbin/"}) {
        // Cuts the four characters of "/usr", so "/usr/lib/x" becomes "/lib/x".
        if (path.rfind(merged, 0) == 0) return path.substr(4);
    }
    return path;
}

}  // namespace

std::string commandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened gives the same empty text as a command that prints nothing.
    if (!pipe) return out;
    char buffer[65536];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

std::vector<std::string> listedPackages(const std::string& setupScript) {
    const std::string opening = "PACKAGES=(";
    const auto begin = setupScript.find(opening);
    if (begin == std::string::npos) return {};
    const auto end = setupScript.find(')', begin);
    std::vector<std::string> names;
    // The length leaves out the opening: for "PACKAGES=(a b)" it is 13 - 0 - 10 = 3, giving "a b".
    std::istringstream words(setupScript.substr(begin + opening.size(), end - begin - opening.size()));
    std::string word;
    while (words >> word) names.push_back(word);
    return names;
}

Installed installedPackages() {
    Installed installed;
    // The raw string leaves \t and \n for dpkg-query to expand, and the single quotes around it
    // keep the shell from expanding ${...}. The literal ", " joins both dependency fields and
    // keeps the fifth column from being empty, which split would drop.
    const std::string format = R"(${Package}\t${db:Status-Abbrev}\t${Essential}\t${Provides}\t${Pre-Depends}, ${Depends}\n)";
    std::istringstream out(commandOutput("dpkg-query -W -f='" + format + "'"));
    std::string line;
    while (std::getline(out, line)) {
        const std::vector<std::string> fields = split(line, '\t');
        // "ii" marks packages that are wanted and installed; removed ones with leftover
        // configuration show "rc".
        if (fields.size() < 5 || fields[1].rfind("ii", 0) != 0) continue;
        // One package installed for two architectures gives two lines, whose provides and depends
        // gather in the same entry.
        Package& p = installed[fields[0]];
        p.essential = fields[2] == "yes";
        for (const auto& alternatives : relations(fields[3])) p.provides.push_back(alternatives.front());
        const auto depends = relations(fields[4]);
        p.depends.insert(p.depends.end(), depends.begin(), depends.end());
    }
    return installed;
}

std::set<std::string> packagesOnBareSystem(const std::vector<std::string>& listed, const Installed& installed,
                                           std::vector<std::string>& missing) {
    std::vector<std::string> pending = {"apt"};
    for (const std::string& name : listed) {
        if (!installed.count(name)) missing.push_back(name);
        // A missing name is followed too, since resolve may find an installed package that
        // provides it.
        pending.push_back(name);
    }
    for (const auto& [name, info] : installed) {
        if (info.essential) pending.push_back(name);
    }
    std::set<std::string> present;
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        for (const std::string& package : resolve(name, installed)) {
            // A package already present is not expanded again, which ends the loop even when
            // dependencies form a cycle.
            if (!present.insert(package).second) continue;
            for (const auto& alternatives : installed.at(package).depends) pending.push_back(alternatives.front());
        }
    }
    return present;
}

std::map<std::string, std::vector<std::string>> owners(const std::set<std::string>& files) {
    std::map<std::string, std::vector<std::string>> result;
    queryInBatches(files, result);
    // A path dpkg does not know may be a symlink (an alternative, a merged /usr folder): ask for
    // the file it leads to.
    std::map<std::string, std::string> targets;
    for (const auto& [path, who] : result) {
        if (!who.empty()) continue;
        if (const std::string target = recordedName(path); target != path) targets[path] = target;
    }
    std::set<std::string> targetPaths;
    for (const auto& [path, target] : targets) targetPaths.insert(target);
    std::map<std::string, std::vector<std::string>> targetOwners;
    queryInBatches(targetPaths, targetOwners);
    // The lookup always finds an entry, because queryInBatches made one for every target.
    for (const auto& [path, target] : targets) result[path] = targetOwners[target];
    return result;
}

std::vector<Offence> unprovidedReads(const std::set<std::string>& files, const std::set<std::string>& available) {
    std::vector<Offence> offences;
    for (const auto& [path, who] : owners(files)) {
        if (who.empty()) {
            if (!generatedBySystem(path)) offences.push_back({path, "no package owns it"});
            continue;
        }
        bool provided = false;
        // One available owner is enough when several packages share a path.
        for (const std::string& owner : who) provided = provided || available.count(owner) > 0;
        if (!provided) offences.push_back({path, "comes from " + who.front() + ", which the set-up list does not install"});
    }
    return offences;
}

std::set<std::string> systemFiles(const std::vector<std::string>& paths, const std::vector<std::string>& ownFolders) {
    std::vector<std::string> skipped = ownFolders;
    for (const char* folder : {"/proc", "/sys", "/dev", "/run", "/tmp"}) skipped.push_back(folder);
    for (const char* variable : {"HOME", "TMPDIR", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        if (const char* value = std::getenv(variable)) skipped.push_back(value);
    }
    std::set<std::string> files;
    for (const std::string& path : paths) {
        if (path.empty() || path.front() != '/') continue;
        bool own = false;
        // under leaves out the folder itself, hence the extra comparison. A variable set to an
        // empty string skips nothing.
        for (const std::string& folder : skipped) own = own || under(path, folder) || path == folder;
        std::error_code ec;
        // The error code makes a file that has since vanished count as not regular instead of
        // throwing. Normalising merges spellings such as "/usr/lib/../share/x" and "/usr/share/x"
        // into one entry.
        if (!own && fs::is_regular_file(path, ec)) files.insert(fs::path(path).lexically_normal().string());
    }
    return files;
}

}  // namespace sysreads
