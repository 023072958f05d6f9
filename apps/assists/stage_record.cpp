#include "stage_record.h"

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/warnings.h"

namespace assist {

namespace fs = std::filesystem;

namespace {

// The first line of every record: a file without it is not ours and is never written.
constexpr const char* kHeader = "furbish stage record 1";

}  // namespace

StageRecord::StageRecord(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    if (!fs::exists(path_, ec)) return;
    std::ifstream in(path_);
    std::string line;
    if (!fs::is_regular_file(path_, ec) || !std::getline(in, line) || line != kHeader) {
        warnOnce("is not a stage record of the game; keeping the record in memory");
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

// The whole record into a new temporary file beside it (never one that was there), then moved
// over it in one step.
bool StageRecord::write() const {
    std::string temporary = path_ + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return false;
    close(fd);
    std::error_code ec;
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kHeader << '\n';
        for (const std::string& s : finished_) out << s << '\n';
        out.flush();
        if (!out) {
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, path_, ec);
    if (!ec) return true;
    fs::remove(temporary, ec);
    return false;
}

void StageRecord::warnOnce(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    eng::warn("the helping hand's record " + path_ + " " + why);
}

}  // namespace assist
