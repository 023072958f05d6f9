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

class PictureReader {
public:
    PictureReader();
    ~PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;

    // Starts on `path` unless it was asked for already. Of the pictures read and not yet taken
    // only the latest few are kept: one a player passed by is read again if it is wanted later.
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
    void forgetOldest();

    std::mutex mutex_;
    std::condition_variable asked_, read_;
    std::deque<std::string> queue_;
    std::deque<std::string> order_;  // the entries, oldest first
    std::unordered_map<std::string, Entry> entries_;
    bool stopping_ = false;
    // An SDL thread: what SDL keeps for the thread (its last error) goes with it.
    SDL_Thread* thread_ = nullptr;
};

// The picture in `surface` as the sprite drawer draws it (any thread); null when it cannot be made.
std::unique_ptr<LoadedImage> softPicture(SDL_Surface* surface);

}  // namespace eng::sdl
