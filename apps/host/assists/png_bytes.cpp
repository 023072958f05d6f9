/*
 * Encodes a surface by giving SDL_image a stream whose write callback appends to a string.
 */
#include "png_bytes.h"

#include <SDL_image.h>

namespace host {

namespace {

// SDL's stream writing into a string.
size_t appendTo(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(rw->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    // SDL expects the number of objects written, not bytes.
    return count;
}

int closeStream(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::string pngBytes(SDL_Surface& picture) {
    std::string out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return "";
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = [](SDL_RWops*) -> Sint64 { return -1; };
    rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = appendTo;
    rw->close = closeStream;
    // The stream borrows out, which must outlive it.
    rw->hidden.unknown.data1 = &out;
    // The 1 makes SDL_image close the stream, which frees rw through closeStream.
    if (IMG_SavePNG_RW(&picture, rw, 1) != 0) return "";
    return out;
}

}  // namespace host
