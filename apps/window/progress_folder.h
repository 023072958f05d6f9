// The window's side of the grown-ups' corner: the progress file is one file in a folder it
// names (beside the photos, or beside the store), saved there and loaded back from there;
// the store's trouble and a damaged copy kept aside are told with where they are.
#pragma once

#include <string>

#include "engine/settings.h"
#include "grownups_files.h"

namespace window {

class ProgressFolder : public host::GrownupsFiles {
public:
    static constexpr const char* kFileName = "furbish-progress.furbish";

    ProgressFolder(std::string folder, const eng::SettingsStore& store);

    std::string saveProgress(const std::string& bytes) override;
    void pickProgress(Picked picked) override;
    std::string loadLabel() const override { return "Load " + std::string(kFileName); }
    std::string storageNote() const override;
    bool hasDamagedCopy() const override { return !store_.movedAside().empty(); }
    std::string offerDamagedCopy() override { return "The damaged copy is kept at " + store_.movedAside(); }

    const std::string& file() const { return file_; }

private:
    std::string folder_;
    std::string file_;
    const eng::SettingsStore& store_;
};

}  // namespace window
