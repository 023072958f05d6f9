// Where a platform keeps the photos of the finished look, as the host and the grown-ups'
// corner use it: the window's photos folder, the browser's own storage. A photo is kept or
// refused, and either is told (`told`), so that no photo is ever dropped without a word.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace host {

class PhotoShelf {
public:
    // A photo kept (`why` empty) or refused (`why` says by what), at once or later.
    using Told = std::function<void(const std::string& name, const std::string& why)>;

    virtual ~PhotoShelf() = default;

    // Keeps a PNG under a name made from `name`; gives the name it goes under ("" when it is
    // refused at once), and tells `told` once it is known to be kept or refused.
    virtual std::string keep(const std::string& name, const std::string& png) = 0;
    // The photos, newest first (with any refused photo a shelf still holds in memory).
    virtual std::vector<std::string> names() const = 0;
    // False for a photo held in memory only: it is lost unless it is saved as a file.
    virtual bool kept(const std::string&) const { return true; }
    // A photo's PNG ("" when it cannot be read).
    virtual std::string read(const std::string& name) const = 0;
    // Deletes it: "" when done, else why not.
    virtual std::string remove(const std::string& name) = 0;
    // Gives a grown-up the file: a download, or where it lies; the words to show after it.
    virtual std::string offer(const std::string& name) = 0;
    // Shares it where the platform can share files (else offers it); the words to show.
    virtual std::string share(const std::string& name) { return offer(name); }
    virtual bool canShare() const { return false; }
    // Whether `offer` hands over a copy (a download) rather than telling where the file lies:
    // then a share where the platform cannot share is a download too.
    virtual bool offersCopies() const { return false; }
    // Where the photos are, in words for a grown-up.
    virtual std::string where() const = 0;

    // The last refusal, until a photo is kept again ("" when none).
    const std::string& refused() const { return refused_; }

    Told told;

    // Tells `told`, and keeps a refusal for the album to say.
    void tell(const std::string& name, const std::string& why) {
        refused_ = why.empty() ? std::string() : name + ": " + why;
        if (told) told(name, why);
    }

private:
    std::string refused_;
};

}  // namespace host
