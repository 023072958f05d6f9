/*
 * Decodes a PNG through libpng's simplified API into a heap buffer that the loader owns. The
 * buffer's address doubles as the texture handle, by which release finds the buffer to free.
 */
#include "decoded_images.h"

#include <png.h>

#include <algorithm>
#include <cstring>

namespace w1 {

bool DecodedImageLoader::load(const std::string& path, eng::Texture& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGBA;
    auto pixels = std::make_unique<std::vector<std::uint8_t>>(PNG_IMAGE_SIZE(image));
    // Row stride 0 means tightly packed rows: a 10 by 4 picture fills 160 bytes.
    if (!png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    out.size = {static_cast<float>(image.width), static_cast<float>(image.height)};
    out.handle = pixels->data();
    pixels_.push_back(std::move(pixels));
    return true;
}

void DecodedImageLoader::release(eng::Texture& t) {
    std::erase_if(pixels_, [&](const auto& p) { return p->data() == t.handle; });
    t.handle = nullptr;
}

}  // namespace w1
