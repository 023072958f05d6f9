/*
 * Keeps one Texture per file name. Both get and hold go through find, which loads on the first
 * request and stores a failed load as a placeholder too, so later requests neither retry nor warn
 * again. Entries leave through letGoUnheld or the destructor, released by the loader first.
 */
#include "engine/texture_cache.h"

#include <fstream>
#include <vector>

#include "engine/warnings.h"

namespace eng {

TextureCache::TextureCache(std::string dataDir, ImageLoader& loader) : dataDir_(std::move(dataDir)), loader_(loader) {}

TextureCache::~TextureCache() {
    for (auto& [name, t] : cache_) loader_.release(*t);
}

std::string TextureCache::path(const std::string& file) const {
    return dataDir_.empty() ? file : dataDir_ + "/" + file;
}

const Texture& TextureCache::get(const std::string& file) { return find(file); }

HeldTexture TextureCache::hold(const std::string& file) { return HeldTexture(find(file)); }

void TextureCache::letGoUnheld() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        // A reference from get adds no holder, so it dangles after this unless a HeldTexture keeps
        // the picture.
        if (it->second->holders > 0) {
            ++it;
            continue;
        }
        loader_.release(*it->second);
        it = cache_.erase(it);
    }
}

Texture& TextureCache::find(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end()) return *it->second;
    auto t = std::make_unique<Texture>();
    t->file = file;
    ++loads_[file];
    if (dataDir_.empty() || !loader_.load(path(file), *t)) {
        t->size = kPlaceholderSize;
        t->placeholder = true;
        t->handle = nullptr;
        warn("picture \"" + file + "\" could not be loaded; drawing a placeholder");
    }
    // The map owns each Texture through a pointer, so references and holds stay valid when later
    // insertions rehash it.
    return *cache_.emplace(file, std::move(t)).first->second;
}

void TextureCache::readAhead(const std::string& file) {
    if (dataDir_.empty() || cache_.count(file)) return;
    loader_.readAhead(path(file));
}

int TextureCache::loads(const std::string& file) const {
    auto it = loads_.find(file);
    return it == loads_.end() ? 0 : it->second;
}

}  // namespace eng
