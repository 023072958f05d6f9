// The page's side of the grown-ups' corner: the progress file as a download and back through
// the browser's file picker, and what the page knows of its storage, read from
// Module.furbishStorage ({persistRefused: bool, damagedCopy: Uint8Array or null}), which the
// page's store keeps up to date.
#pragma once

#include "grownups_files.h"

namespace web {

class BrowserFiles : public host::GrownupsFiles {
public:
    std::string saveProgress(const std::string& bytes) override;
    void pickProgress(Picked picked) override;
    std::string storageNote() const override;
    bool hasDamagedCopy() const override;
    std::string offerDamagedCopy() override;
};

}  // namespace web
