// The page's side of the grown-ups' corner: the progress file as a download and back through
// the browser's file picker; whether the browser refused to keep the store (the answer to the
// page's request for persistent storage, Module.engineWebKeeping); and the damaged copies of
// the store kept aside in the saved folder, the newest offered as a download.
#pragma once

#include <string>

#include "grownups_files.h"

namespace web {

class BrowserFiles : public host::GrownupsFiles {
public:
    explicit BrowserFiles(std::string storePath) : storePath_(std::move(storePath)) {}

    std::string saveProgress(const std::string& bytes) override;
    void pickProgress(Picked picked) override;
    std::string storageNote() const override;
    bool hasDamagedCopy() const override { return !newestDamagedCopy().empty(); }
    std::string offerDamagedCopy() override;

private:
    // "<store>.damaged-<time>[-n]" as the store keeps one aside (its main file), or "".
    std::string newestDamagedCopy() const;

    std::string storePath_;
};

}  // namespace web
