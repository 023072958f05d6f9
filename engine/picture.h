// A picture from the data folder: an image node whose texture can be swapped.
#pragma once

#include <memory>
#include <string>

#include "engine/node.h"
#include "engine/texture_cache.h"

namespace eng {

class Picture : public Node {
public:
    explicit Picture(const std::string& file);
    static std::unique_ptr<Picture> make(const std::string& file) { return std::make_unique<Picture>(file); }
    const char* kind() const override { return "picture"; }

    const Texture& texture() const { return *texture_; }
    const std::string& file() const { return texture_->file; }
    // Shows another picture; the content size becomes that picture's size.
    void setPicture(const std::string& file);

private:
    HeldTexture texture_;
};

}  // namespace eng
