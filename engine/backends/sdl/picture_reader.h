// Reads picture files on a thread of its own, ahead of their first use, into the sprite
// drawer's premultiplied pixels: a stage that asks for the pictures a player may pick next
// finds them ready instead of decoding one in the frame that shows it.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/backends/sdl/loaded_image.h"

namespace eng::sdl {

// Room for the pictures a stage reads ahead (a dress-up category's items, 0.4 MB each as kept,
// were 2.7 MB whole).
inline constexpr size_t kReadAheadBytes = size_t{12} << 20;

class PictureReader {
public:
    // Pictures read keep `keep` of their pixels; those read and not taken hold at most
    // `mostBytes` (the latest ones), besides the one being read.
    explicit PictureReader(LoadedImage::Keep keep = LoadedImage::Keep::NotClear, size_t mostBytes = kReadAheadBytes);
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // Starts on `path` unless it was asked for already. Of the pictures read and not yet taken
    // only the latest are kept, within the bytes allowed: one a player passed by is read again
    // if it is wanted later.
    void ask(const std::string& path);
    // The picture read from `path` (waiting for it while it is being read), once; null when it
    // was never asked for or could not be read.
    std::unique_ptr<LoadedImage> take(const std::string& path);

private:
    struct Entry {
        bool done = false;
        std::unique_ptr<LoadedImage> image;
    };
    static int serve(void* self);
    void serve();
    void forgetOldest(const std::string& spare = {});

    std::mutex mutex_;
    std::condition_variable asked_, read_;
    std::deque<std::string> queue_;
    std::deque<std::string> order_;  // the entries, oldest first
    std::unordered_map<std::string, Entry> entries_;
    bool stopping_ = false;
    const LoadedImage::Keep keep_;
    const size_t mostBytes_;
    size_t keptBytes_ = 0;  // of the pictures read and not taken
    std::string taking_;    // the picture take() waits for
    // An SDL thread: what SDL keeps for the thread (its last error) goes with it.
    SDL_Thread* thread_ = nullptr;
};

// The picture in `surface` as the sprite drawer draws it (any thread); null when it cannot be made.
std::unique_ptr<LoadedImage> softPicture(SDL_Surface* surface, LoadedImage::Keep keep);

}  // namespace eng::sdl
