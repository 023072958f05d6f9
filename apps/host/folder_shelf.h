// Photos kept as PNG files in a folder on the disk (the window's photos folder): each written
// under a hidden name of its own first and then renamed, so that a failure leaves no half photo.
#pragma once

#include <string>

#include "photo_shelf.h"

namespace host {

class FolderShelf : public PhotoShelf {
public:
    explicit FolderShelf(std::string folder) : folder_(std::move(folder)) {}

    std::string keep(const std::string& name, const std::string& png) override;
    std::vector<std::string> names() const override;
    std::string read(const std::string& name) const override;
    std::string remove(const std::string& name) override;
    std::string offer(const std::string& name) override;
    std::string where() const override { return "in " + folder_; }

private:
    // The photo's path, for a name listed in the folder (never one that leads out of it).
    std::string pathOf(const std::string& name) const;

    std::string folder_;
};

}  // namespace host
