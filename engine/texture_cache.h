// Pictures loaded from the data folder, each file once while it is held. A file that is
// missing or cannot be read becomes a fixed-size placeholder, with one warning.
// Nodes hold the pictures they show; when a scene is left, the pictures no node holds any
// more are let go (those the next scene shares are held by it), and read again if asked for.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/geometry.h"

namespace eng {

struct Texture {
    std::string file;
    Size size;
    bool placeholder = false;
    bool opaque = false;     // no transparent pixels: drawn at full opacity without blending
    void* handle = nullptr;  // the drawing backend's own texture, if any
    int holders = 0;         // nodes showing it
};

// A node's hold on a picture of the cache, for as long as the node shows it.
class HeldTexture {
public:
    explicit HeldTexture(Texture& t) : t_(&t) { ++t_->holders; }
    ~HeldTexture() { --t_->holders; }
    HeldTexture(const HeldTexture& o) : HeldTexture(*o.t_) {}
    HeldTexture& operator=(const HeldTexture& o) {
        HeldTexture copy(o);
        std::swap(t_, copy.t_);
        return *this;
    }
    const Texture& operator*() const { return *t_; }
    const Texture* operator->() const { return t_; }

private:
    Texture* t_;
};

inline constexpr Size kPlaceholderSize{64, 64};

// Turns a file into a texture (a backend's pictures).
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Fills `out` (size, handle); false when the file cannot be read as a picture.
    virtual bool load(const std::string& path, Texture& out) = 0;
    virtual void release(Texture& t) { (void)t; }
    // A file that will soon be loaded: a loader that can may start reading it meanwhile.
    virtual void readAhead(const std::string& path) { (void)path; }
};

class TextureCache {
public:
    TextureCache(std::string dataDir, ImageLoader& loader);
    ~TextureCache();
    const Texture& get(const std::string& file);
    // The picture of `file`, held until the holder goes.
    HeldTexture hold(const std::string& file);
    // Lets go of every picture no node holds (a scene was left).
    void letGoUnheld();
    // Tells the loader that `file` will soon be asked for (pictures a player may pick next),
    // so that it may be read meanwhile; nothing is counted as loaded until it is.
    void readAhead(const std::string& file);
    const std::string& dataDir() const { return dataDir_; }
    std::string path(const std::string& file) const;
    // How many times each file was read from disk (once, and again after it was let go).
    int loads(const std::string& file) const;
    // Every file asked for, with how many times it was read.
    const std::unordered_map<std::string, int>& loadCounts() const { return loads_; }
    size_t size() const { return cache_.size(); }

private:
    Texture& find(const std::string& file);

    std::string dataDir_;
    ImageLoader& loader_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> cache_;
    std::unordered_map<std::string, int> loads_;
};

}  // namespace eng
