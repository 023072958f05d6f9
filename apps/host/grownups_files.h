// What a platform gives the grown-ups' corner besides its photo shelf: how the progress file
// reaches a grown-up and comes back (a download and a file picker, or a file in a folder it
// names), and what it knows of its storage (a browser that may clear it, a damaged copy kept).
#pragma once

#include <functional>
#include <string>

namespace host {

class GrownupsFiles {
public:
    virtual ~GrownupsFiles() = default;

    // Hands the progress file's bytes to the grown-up; the words to show after it.
    virtual std::string saveProgress(const std::string& bytes) = 0;
    // Asks for a progress file; `picked` runs with its bytes, or with why none could be read.
    using Picked = std::function<void(const std::string& bytes, const std::string& why)>;
    virtual void pickProgress(Picked picked) = 0;
    // The button's words for loading ("Load progress from a file", or the file it reads).
    virtual std::string loadLabel() const { return "Load progress from a file"; }

    // A line for a grown-up about the storage ("" when there is nothing to say).
    virtual std::string storageNote() const { return ""; }
    // A damaged copy of the store kept aside: whether there is one, and handing it over.
    virtual bool hasDamagedCopy() const { return false; }
    virtual std::string offerDamagedCopy() { return ""; }
};

}  // namespace host
