// Pictures decoded into memory (8-bit RGBA pixels), for runs that draw nothing but still
// pay for reading the picture: the benchmark's logic mode.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/texture_cache.h"

namespace w1 {

class DecodedImageLoader : public eng::ImageLoader {
public:
    bool load(const std::string& path, eng::Texture& out) override;
    void release(eng::Texture& t) override;

private:
    std::vector<std::unique_ptr<std::vector<std::uint8_t>>> pixels_;
};

}  // namespace w1
