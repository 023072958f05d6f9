/*
 * Decodes picture files on one worker thread and hands each result out once. ask adds an entry and
 * queues its path, serve decodes it and marks it done, and take waits for that and removes the
 * entry. mutex_ guards all they share; asked_ wakes the worker and read_ wakes take.
 */
#include "engine/backends/sdl/picture_reader.h"

#include <SDL_image.h>

#include "engine/backends/sdl/soft_image.h"

namespace eng::sdl {

namespace {

// Counts only the sprite drawer's pixels; a picture that could not be read counts as 0.
size_t bytesOf(const LoadedImage* image) { return image && image->soft ? image->soft->bytes() : 0; }

}  // namespace

std::unique_ptr<LoadedImage> softPicture(SDL_Surface* surface, LoadedImage::Keep keep) {
    return LoadedImage::makeSoft(surface, opaqueSurface(surface), false, keep);
}

// thread_ is the last member declared, so the mutex, conditions and containers exist before the
// worker starts using them.
PictureReader::PictureReader(LoadedImage::Keep keep, size_t mostBytes)
    : keep_(keep), mostBytes_(mostBytes), thread_(SDL_CreateThread(&PictureReader::serve, "picture reader", this)) {}

int PictureReader::serve(void* self) {
    static_cast<PictureReader*>(self)->serve();
    return 0;
}

PictureReader::~PictureReader() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep. It finishes the picture in hand and leaves the rest of the queue unread.
        stopping_ = true;
    }
    asked_.notify_all();
    SDL_WaitThread(thread_, nullptr);
}

void PictureReader::ask(const std::string& path) {
    if (!thread_) return;  // no thread: every picture is read when it is first asked for
    {
        const std::lock_guard lock(mutex_);
        if (!entries_.try_emplace(path).second) return;
        queue_.push_back(path);
        order_.push_back(path);
    }
    asked_.notify_one();
}

// Under the lock: drops the oldest pictures read and not taken while they hold more than the
// bytes allowed, but never `spare` (the one just read) or the one being taken.
void PictureReader::forgetOldest(const std::string& spare) {
    for (auto it = order_.begin(); keptBytes_ > mostBytes_ && it != order_.end();) {
        const auto e = entries_.find(*it);
        if (e == entries_.end()) {
            it = order_.erase(it);
            continue;
        }
        if (!e->second.done || e->first == spare || e->first == taking_) {
            ++it;
            continue;
        }
        // Must come before the erase, which frees the image whose size is subtracted.
        keptBytes_ -= bytesOf(e->second.image.get());
        entries_.erase(e);
        it = order_.erase(it);
    }
}

std::unique_ptr<LoadedImage> PictureReader::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    const auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    // The wait lets go of the lock, and the worker may read further pictures before this thread
    // wakes; the mark keeps forgetOldest from erasing the entry `it` points to.
    taking_ = path;
    read_.wait(lock, [&] { return it->second.done; });
    taking_.clear();
    auto image = std::move(it->second.image);
    keptBytes_ -= bytesOf(image.get());
    entries_.erase(it);
    std::erase(order_, path);
    return image;
}

void PictureReader::serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        asked_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        // Decoding runs unlocked, so ask does not block for the length of a file read.
        lock.unlock();
        std::unique_ptr<LoadedImage> image;
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            image = softPicture(s, keep_);
            SDL_FreeSurface(s);
        }
        lock.lock();
        Entry& e = entries_[path];
        // Counted before the move, which leaves `image` null and would make it 0.
        keptBytes_ += bytesOf(image.get());
        e.image = std::move(image);
        // Set for a failed read too; otherwise take would wait for ever instead of returning null.
        e.done = true;
        forgetOldest(path);
        read_.notify_all();
    }
}

}  // namespace eng::sdl
