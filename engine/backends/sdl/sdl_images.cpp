/*
 * Turns picture files into LoadedImage objects passed out through a Texture's untyped handle. When
 * a reader has been started by readAhead, load first asks it for the picture, and decodes the file
 * itself when it gets none. A handle filled in by load belongs to the texture until release
 * deletes it.
 */
#include "engine/backends/sdl/sdl_images.h"

#include <SDL_image.h>

#include "engine/backends/sdl/loaded_image.h"
#if ENGINE_SOFT_DRAWING
#include "engine/backends/sdl/picture_reader.h"
#else
namespace eng::sdl {
class PictureReader {
public:
    std::unique_ptr<LoadedImage> take(const std::string&) { return nullptr; }
};
}  // namespace eng::sdl
#endif

namespace eng::sdl {

SdlImageLoader::SdlImageLoader(SDL_Renderer* renderer, LoadedImage::Keep keep) : renderer_(renderer), keep_(keep) {}

// Defined here, where PictureReader is a complete type, as deleting reader_ needs.
SdlImageLoader::~SdlImageLoader() = default;

void SdlImageLoader::readAhead(const std::string& path) {
#if ENGINE_SOFT_DRAWING
    if (!drawsInSoftware(renderer_)) return;
    if (!reader_) reader_ = std::make_unique<PictureReader>(keep_);
    reader_->ask(path);
#else
    (void)path;  // textures are made on the renderer's own thread
#endif
}

bool SdlImageLoader::load(const std::string& path, Texture& out) {
    std::unique_ptr<LoadedImage> image = reader_ ? reader_->take(path) : nullptr;
    if (!image) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return false;
        image = LoadedImage::make(renderer_, loaded, opaqueSurface(loaded), false, keep_);
        SDL_FreeSurface(loaded);
    }
    if (!image) return false;
    out.size = {static_cast<float>(image->w), static_cast<float>(image->h)};
    out.opaque = image->opaque;
    out.handle = image.release();
    return true;
}

void SdlImageLoader::release(Texture& t) {
    delete static_cast<LoadedImage*>(t.handle);
    // Cleared so that a second release deletes null, which does nothing.
    t.handle = nullptr;
}

}  // namespace eng::sdl
