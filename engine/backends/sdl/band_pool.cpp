#include "engine/backends/sdl/band_pool.h"

#include <sched.h>

namespace eng::sdl {

BandPool::BandPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { serve(i + 1); });
}

BandPool::~BandPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joining here keeps the mutex and condition variables alive until the last helper has left
    // them.
    for (auto& t : threads_) t.join();
}

int BandPool::usableCores() {
#ifdef __EMSCRIPTEN__
    return 1;  // a page without cross-origin isolation has no threads to share the work with
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    const int n = CPU_COUNT(&set);
    return n > 0 ? n : 1;
#endif
}

void BandPool::run(int pieces, Work work, void* context) {
    if (pieces <= 0) return;
    if (threads_.empty() || pieces == 1) {
        for (int i = 0; i < pieces; ++i) work(context, i, 0);
        return;
    }
    long job = 0;
    {
        std::lock_guard lock(mutex_);
        work_ = work, context_ = context, pieces_ = pieces, next_ = 0, finished_ = 0;
        job = ++job_;
    }
    // As many helpers as there are pieces besides the caller's.
    for (int i = 1; i < pieces && i <= threads(); ++i) wake_.notify_one();
    takePieces(job, 0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return finished_ == pieces_; });
}

// Takes pieces of job `job` until none is left (or a later job has begun).
void BandPool::takePieces(long job, int worker) {
    for (;;) {
        int piece = 0;
        Work work = nullptr;
        void* context = nullptr;
        {
            std::lock_guard lock(mutex_);
            if (job_ != job || next_ >= pieces_) return;
            piece = next_++;
            work = work_, context = context_;
        }
        work(context, piece, worker);
        std::lock_guard lock(mutex_);
        if (++finished_ == pieces_) done_.notify_one();
    }
}

void BandPool::serve(int worker) {
    long seen = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || job_ != seen; });
            if (stopping_) return;
            seen = job_;
        }
        takePieces(seen, worker);
    }
}

}  // namespace eng::sdl
