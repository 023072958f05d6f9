// A small fixed set of threads that share out numbered pieces of one job (the row bands of a
// frame) with the calling thread, which waits until every piece is done. Nothing is
// allocated per job: the work is a plain function and a pointer.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::sdl {

class BandPool {
public:
    using Work = void (*)(void* context, int piece);

    // `threads` helpers besides the caller (0: the caller does every piece).
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Runs work(context, i) for every i in [0, pieces), each once, and returns when all are done.
    void run(int pieces, Work work, void* context);
    int threads() const { return static_cast<int>(threads_.size()); }

    // The cores this process may run on (fewer under taskset), at least 1.
    static int usableCores();

private:
    void serve();
    void takePieces(long job);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    // All below under the mutex. A helper wakes when the job count moves.
    long job_ = 0;
    bool stopping_ = false;
    Work work_ = nullptr;
    void* context_ = nullptr;
    int pieces_ = 0;
    int next_ = 0;      // the next piece to hand out
    int finished_ = 0;  // pieces done in this job
};

}  // namespace eng::sdl
