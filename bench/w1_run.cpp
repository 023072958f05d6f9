/*
 * Turns environment variables into a benchmark configuration, builds the scene to measure, and
 * prints the results as key=value lines on stdout. Settings are read first; the reporter keeps
 * only a reference to them, so they must outlive it. Its calls then follow the run: setup done
 * starts the clock, each frame is reported with a number from 1, and finishing prints the
 * averages. Allocation counters are sampled at frame 1, and their later growth is divided by the
 * remaining frames.
 */
#include "w1_run.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <string>

#include "alloc_counter.h"
#include "malloc_census.h"
#include "w1_clock.h"
#include "w1_workload.h"

namespace w1 {

namespace {

constexpr int kTraceSteps = 72;

// An unset or empty variable counts as success and leaves `out` untouched, so the caller's default
// stands.
bool readCount(const char* name, long& out) {
    const char* v = std::getenv(name);
    if (!v || !*v) return true;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    // Trailing text such as "12x" leaves `end` on the x; a value too big for long is clamped by
    // strtol and then fails the upper bound.
    if (*end != '\0' || n < 0 || n > 100'000'000) {
        std::fprintf(stderr, "furbish-bench-w1: %s must be a whole number from 0, not \"%s\"\n", name, v);
        return false;
    }
    out = n;
    return true;
}

bool flag(const char* name) {
    const char* v = std::getenv(name);
    return v && std::string(v) == "1";
}

}  // namespace

bool readConfig(Config& c) {
    if (const char* m = std::getenv("W1_MODE"); m && *m) {
        const std::string mode = m;
        if (mode == "paced") c.mode = Mode::Paced;
        else if (mode == "fast") c.mode = Mode::Fast;
        else if (mode == "logic") c.mode = Mode::Logic;
        else {
            std::fprintf(stderr, "furbish-bench-w1: W1_MODE must be paced, fast or logic, not \"%s\"\n", m);
            return false;
        }
    }
    c.modeName = c.mode == Mode::Paced ? "paced" : c.mode == Mode::Fast ? "fast" : "logic";
    // The default depends on the mode, so it is set once the mode is known and before W1_FRAMES
    // may replace it.
    c.frames = c.mode == Mode::Logic ? 6000 : 600;
    long n = c.n;
    if (!readCount("W1_N", n) || !readCount("W1_FRAMES", c.frames)) return false;
    // Lossless: readCount caps the value at 100,000,000, which fits an int.
    c.n = static_cast<int>(n);
    c.trace = flag("W1_TRACE");
    c.allocs = flag("W1_ALLOCS");
    return true;
}

std::unique_ptr<eng::Scene> makeScene(int n) {
    auto scene = std::make_unique<eng::Scene>("W1");
    if (n > 0) populate(*scene, n, kPicture);
    return scene;
}

void Report::begin() const { std::printf("w1 peer=furbish mode=%s n=%d\n", c_.modeName, c_.n); }

double Report::sinceOriginMs() const { return (realtimeMicros() - originUs_) / 1000.0; }

void Report::setupDone() {
    std::printf("setup_ms=%.3f\n", sinceOriginMs());
    start_ = monotonicSeconds();
}

void Report::frameDone(long k, const eng::Scene& scene) {
    if (k == 1) {
        std::printf("first_frame_ms=%.3f\n", sinceOriginMs());
        allocsAtFirst_ = alloc_counter::count();
        if (const census_read_fn read = census(); read && c_.allocs) {
            census_counts now{};
            read(&now);
            std::copy(std::begin(now.calls), std::end(now.calls), std::begin(processAtFirst_));
        }
    }
    // With W1_N=0 the scene has no children, so front() must not be reached.
    if (c_.trace && k <= kTraceSteps && !scene.children().empty()) {
        const eng::Node& s = *scene.children().front();
        std::printf("trace step=%ld x=%.3f y=%.3f scale=%.4f\n", k, s.position().x, s.position().y, s.scale());
    }
}

void Report::finish(long frames, long extraAllocations) {
    // Read before the summary is printed, so that output is not timed.
    const double seconds = monotonicSeconds() - start_;
    std::printf("frames=%ld seconds=%.6f\n", frames, seconds);
    const double rate = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
    std::printf(c_.mode == Mode::Logic ? "steps_per_s=%.1f\n" : "fps=%.1f\n", rate);
    if (c_.allocs && frames > 1) {
        // The baseline was taken after frame 1, so 600 frames leave 599 to average over; the guard
        // above keeps this from being zero.
        const double later = static_cast<double>(frames - 1);
        std::printf("allocs_per_frame=%.3f\n", static_cast<double>(alloc_counter::count() - allocsAtFirst_) / later);
        if (c_.mode != Mode::Logic) std::printf("sdl_allocs_per_frame=%.3f\n", static_cast<double>(extraAllocations) / later);
        // With libmalloc_census.so preloaded: every allocation of the process, by library.
        if (const census_read_fn read = census()) {
            census_counts now{};
            read(&now);
            unsigned long total = 0;
            std::string parts;
            for (int i = 0; i < CENSUS_SOURCES; ++i) {
                const unsigned long n = now.calls[i] - processAtFirst_[i];
                total += n;
                char part[64];
                std::snprintf(part, sizeof part, " %s=%.3f", censusName(i), static_cast<double>(n) / later);
                parts += part;
            }
            // Each part starts with a space; the + 1 drops the first one.
            std::printf("process_allocs_per_frame=%.3f\nprocess_allocs_by_source=%s\n", static_cast<double>(total) / later,
                        parts.c_str() + 1);
        }
    }
    std::fflush(stdout);
}

}  // namespace w1
