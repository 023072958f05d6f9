// Which of the game's stages this player has finished before, kept by the assists in a small
// file of their own beside the saved game (never in it): the helping hand waits longer for a
// player who knows a stage. Without a file (or when it cannot be written) the record lives in
// memory for the run.
#pragma once

#include <functional>
#include <set>
#include <string>

namespace assist {

class StageRecord {
public:
    // In memory only.
    StageRecord() = default;
    // Read from `path` if it is a record of ours; a missing file is an empty record.
    explicit StageRecord(std::string path);

    bool finishedAny() const { return !finished_.empty(); }
    bool finished(const std::string& stage) const { return finished_.contains(stage); }
    // Notes a finished stage and writes the record; a record that cannot be written costs one
    // warning line and is kept in memory.
    void markFinished(const std::string& stage);

    // Told after each write that went through (a platform that keeps its files elsewhere saves them then).
    std::function<void()> written;

    // The record beside a saved game at `settingsPath`.
    static std::string besideSettings(const std::string& settingsPath);

private:
    bool write() const;
    void warnOnce(const std::string& why);

    std::string path_;  // empty: memory only
    std::set<std::string> finished_;
    bool warned_ = false;
};

}  // namespace assist
