/*
 * Copies saved progress between a settings store and a progress file, one direction a run.
 * transferProgress checks the arguments before it opens the store, openingProblem then decides
 * whether the store can be used, and exportTo or importFrom does the work. Problems come back as
 * text, where an empty string means none, and refuse turns them into a line on stderr and status
 * 2.
 */
#include "progress_transfer.h"

#include <cstdio>
#include <string>

#include "engine/progress_disk.h"
#include "engine/progress_file.h"
#include "engine/settings.h"
#include "engine/store_file.h"

namespace sim {

namespace {

constexpr int kRefused = 2;
constexpr int kUnsaved = 3;

int refuse(const std::string& why) {
    std::fprintf(stderr, "furbish-sim: %s\n", why.c_str());
    return kRefused;
}

// The store as the runner opens a named one: only a store of ours, and only while no game
// plays on it.
std::string openingProblem(const eng::SettingsStore& store) {
    using Status = eng::SettingsStore::Status;
    const Status st = store.status();
    if (st == Status::Refused || st == Status::InUse) return store.problem();
    if (!store.known()) return "cannot read the store: " + store.problem();
    return "";
}

int exportTo(eng::SettingsStore& store, const std::string& path) {
    const auto entries = eng::progress_file::entriesOf(store);
    if (auto why = eng::progress_disk::write(path, eng::progress_file::encode(entries)); !why.empty())
        return refuse(why);
    std::printf("furbish-sim: %zu values saved to %s\n", entries.size(), path.c_str());
    return 0;
}

int importFrom(eng::SettingsStore& store, const std::string& path) {
    const auto reading = eng::progress_disk::read(path);
    // The file is read and judged as a whole before loadInto touches the store, which is what
    // makes this message true.
    if (!reading.ok()) return refuse(reading.why + "; the store is unchanged");
    eng::progress_file::loadInto(store, reading.entries);
    // Asked after loading, since the values are by then in the store object even if its file
    // cannot take them.
    if (!store.saving()) {
        std::fprintf(stderr, "furbish-sim: the progress of %s is not saved: %s\n", path.c_str(), store.problem().c_str());
        return kUnsaved;
    }
    std::printf("furbish-sim: %zu values loaded from %s\n", reading.entries.size(), path.c_str());
    return 0;
}

}  // namespace

int transferProgress(const CommandLine& line) {
    const bool exporting = !line.exportPath.empty();
    // Both sides are equal when both paths are given (true, true) or neither is (false, false);
    // exactly one path gets through.
    if (exporting == !line.importPath.empty()) return refuse("give one of --export FILE and --import FILE");
    if (line.settingsPath.empty()) return refuse("--export and --import need --settings STORE");
    if (!line.autoplay.empty() || !line.scriptPath.empty() || !line.start.empty())
        return refuse("--export and --import go with --settings alone");
    // An export reads a store that is there; an import may start one afresh.
    if (exporting && !eng::store_file::present(line.settingsPath)) return refuse("no store at " + line.settingsPath);
    eng::SettingsStore store(line.settingsPath,
                             eng::SettingsStore::Setup{.place = eng::SettingsStore::Place::Named, .sole = true});
    if (auto why = openingProblem(store); !why.empty()) return refuse(why);
    return exporting ? exportTo(store, line.exportPath) : importFrom(store, line.importPath);
}

}  // namespace sim
