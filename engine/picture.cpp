/*
 * Holds a texture from the engine's cache and sizes the node to it, both when made and when
 * swapped.
 */
#include "engine/picture.h"

#include "engine/engine.h"
#include "engine/texture_cache.h"

namespace eng {

Picture::Picture(const std::string& file) : texture_(boundEngine().textures().hold(file)) {
    setContentSize(texture_->size);
}

void Picture::setPicture(const std::string& file) {
    texture_ = engine().textures().hold(file);
    setContentSize(texture_->size);
}

}  // namespace eng
