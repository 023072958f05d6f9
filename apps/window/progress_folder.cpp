/*
 * Keeps the progress in one file of a given folder, and turns the disk helper's error text, empty
 * when all went well, into a message or a callback argument.
 */
#include "progress_folder.h"

#include <filesystem>

#include "engine/progress_disk.h"

namespace window {

// file_ is built from folder_ and not from the parameter, which has been moved from by then, so
// folder_ must stay declared before file_. The store is held by reference and must outlive this
// object.
ProgressFolder::ProgressFolder(std::string folder, const eng::SettingsStore& store)
    : folder_(std::move(folder)), file_((std::filesystem::path(folder_) / kFileName).string()), store_(store) {}

std::string ProgressFolder::saveProgress(const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // A failed folder creation is left in ec on purpose of this write, whose own error is the one
    // reported.
    const std::string why = eng::progress_disk::write(file_, bytes);
    return why.empty() ? "Saved to " + file_ : "Not saved: " + why;
}

void ProgressFolder::pickProgress(Picked picked) {
    std::string bytes;
    const std::string why = eng::progress_disk::readBytes(file_, bytes);
    picked(bytes, why);
}

std::string ProgressFolder::storageNote() const {
    return store_.saving() ? "" : "Progress is not being saved: " + store_.problem();
}

}  // namespace window
