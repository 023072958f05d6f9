// Pictures known by their size alone, read from a PNG or JPEG file's header: enough for a
// run without drawing.
#pragma once

#include <string>

#include "engine/texture_cache.h"

namespace eng::headless {

// Reads the width and height from a PNG or JPEG file's header.
bool readImageSize(const std::string& path, Size& out);

class HeaderImageLoader : public ImageLoader {
public:
    bool load(const std::string& path, Texture& out) override { return readImageSize(path, out.size); }
};

}  // namespace eng::headless
