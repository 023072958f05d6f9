#include "stage_record.h"

#include <sstream>

#include "engine/safe_file.h"
#include "engine/warnings.h"

namespace assist {

namespace {

// The first line of every record: a file without it is not ours and is never written.
constexpr const char* kHeader = "furbish stage record 1";

}  // namespace

// Only a regular file is read, never through a link and never waiting on a pipe.
StageRecord::StageRecord(std::string path) : path_(std::move(path)) {
    std::string bytes, why;
    const auto read = eng::safe_file::readRegular(path_, bytes, why);
    if (read == eng::safe_file::Read::Absent) return;
    std::istringstream in(bytes);
    std::string line;
    const bool ours = read == eng::safe_file::Read::Done && std::getline(in, line) && line == kHeader;
    if (!ours) {
        warnOnce(read == eng::safe_file::Read::Failed ? "cannot be read (" + why + "); keeping the record in memory"
                                                     : "is not a stage record of the game; keeping the record in memory");
        path_.clear();
        return;
    }
    while (std::getline(in, line))
        if (!line.empty()) finished_.insert(line);
}

std::string StageRecord::besideSettings(const std::string& settingsPath) { return settingsPath + ".stages"; }

void StageRecord::markFinished(const std::string& stage) {
    if (!finished_.insert(stage).second || path_.empty()) return;
    if (!write()) {
        warnOnce("cannot be written; keeping the record in memory");
        return;
    }
    if (written) written();
}

// The whole record under a new name of its own, then moved over the old one in one step.
bool StageRecord::write() const {
    std::string bytes = std::string(kHeader) + "\n";
    for (const std::string& s : finished_) bytes += s + "\n";
    std::string why;
    return eng::safe_file::write(path_, eng::safe_file::Naming::Replace, bytes, why);
}

void StageRecord::warnOnce(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    eng::warn("the helping hand's record " + path_ + " " + why);
}

}  // namespace assist
