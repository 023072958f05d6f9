#include "engine/backends/sdl/picture_reader.h"

#include <SDL_image.h>

#include "engine/backends/sdl/soft_image.h"

namespace eng::sdl {

namespace {

// A category of the dress-up stage holds four items: room for two of them.
constexpr size_t kMostKept = 8;

}  // namespace

std::unique_ptr<LoadedImage> softPicture(SDL_Surface* surface) {
    auto image = std::make_unique<LoadedImage>();
    image->opaque = opaqueSurface(surface);
    image->w = surface->w, image->h = surface->h;
    image->soft = SoftImage::from(surface, false);
    return image->soft ? std::move(image) : nullptr;
}

PictureReader::PictureReader() : thread_(SDL_CreateThread(&PictureReader::serve, "picture reader", this)) {}

int PictureReader::serve(void* self) {
    static_cast<PictureReader*>(self)->serve();
    return 0;
}

PictureReader::~PictureReader() {
    {
        const std::lock_guard lock(mutex_);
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
        forgetOldest();
    }
    asked_.notify_one();
}

// Under the lock: drops the oldest pictures read and not taken beyond the few kept.
void PictureReader::forgetOldest() {
    for (auto it = order_.begin(); entries_.size() > kMostKept && it != order_.end();) {
        const auto e = entries_.find(*it);
        if (e == entries_.end()) {
            it = order_.erase(it);
            continue;
        }
        if (!e->second.done) {
            ++it;
            continue;
        }
        entries_.erase(e);
        it = order_.erase(it);
    }
}

std::unique_ptr<LoadedImage> PictureReader::take(const std::string& path) {
    std::unique_lock lock(mutex_);
    const auto it = entries_.find(path);
    if (it == entries_.end()) return nullptr;
    read_.wait(lock, [&] { return it->second.done; });
    auto image = std::move(it->second.image);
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
        lock.unlock();
        std::unique_ptr<LoadedImage> image;
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            image = softPicture(s);
            SDL_FreeSurface(s);
        }
        lock.lock();
        Entry& e = entries_[path];
        e.image = std::move(image);
        e.done = true;
        read_.notify_all();
    }
}

}  // namespace eng::sdl
