// What both W1 programs share: the settings read from the environment, the scene of N
// sprites, and the timed loop's report in the lines the peer engines print.
//
// Environment: W1_MODE (paced | fast | logic, default paced), W1_N (default 1000),
// W1_FRAMES (default 600, or 6000 steps in logic mode), W1_T0_US (launch time, realtime µs),
// W1_TRACE=1 (sprite 0 after each of the first 72 steps), W1_ALLOCS=1 (heap allocations per
// frame once running).
#pragma once

#include <cstddef>
#include <memory>

#include "engine/node.h"

namespace w1 {

inline constexpr double kStep = 1.0 / 60.0;
inline constexpr const char* kPicture = "w1.png";

enum class Mode { Paced, Fast, Logic };

struct Config {
    Mode mode = Mode::Paced;
    const char* modeName = "paced";
    int n = 1000;
    long frames = 600;
    bool trace = false;
    bool allocs = false;
};

// False, with a message on stderr, when a variable holds something unusable.
bool readConfig(Config& out);

// The N sprites with their loops, in a scene of their own.
std::unique_ptr<eng::Scene> makeScene(int n);

class Report {
public:
    Report(const Config& c, double originUs) : c_(c), originUs_(originUs) {}
    // Prints the information line.
    void begin() const;
    // The sprites and their loops exist: the timed part starts.
    void setupDone();
    // After frame `k` (1-based) has been presented, or step `k` taken.
    void frameDone(long k, const eng::Scene& scene);
    // `extra` allocations made outside operator new since the first frame (SDL's own).
    void finish(long frames, long extraAllocations = 0);

private:
    double sinceOriginMs() const;

    const Config& c_;
    double originUs_;
    double start_ = 0;
    std::size_t allocsAtFirst_ = 0;
    unsigned long processAtFirst_[7] = {};  // the preloaded census's counters at the first frame
};

}  // namespace w1
