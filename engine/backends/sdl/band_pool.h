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
    // `worker` tells who runs the piece: 0 the caller, 1 … threads() the helpers; no two
    // pieces run at once with the same worker.
    using Work = void (*)(void* context, int piece, int worker);

    // `threads` helpers besides the caller (0: the caller does every piece).
    explicit BandPool(int threads);
    ~BandPool();
    BandPool(const BandPool&) = delete;
    BandPool& operator=(const BandPool&) = delete;

    // Runs work(context, i, worker) for every i in [0, pieces), each once, and returns when
    // all are done. Pieces go to whoever is free, so one late helper holds up little.
    void run(int pieces, Work work, void* context);
    int threads() const { return static_cast<int>(threads_.size()); }

    // The cores this process may run on (fewer under taskset; 1 in the browser), at least 1.
    static int usableCores();

private:
    void serve(int worker);
    void takePieces(long job, int worker);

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
