/*
 * Measures the game's frames and writes them up as a text report, when the environment names a
 * file for it. frame() stores one sample per call and charges the CPU and wall time since the
 * previous call to the scene it is given. write() then groups the samples by scene for medians,
 * 99th percentiles and the slowest frames. Samples name their scene by its index in scenes_, which
 * is only appended to, so an index stays valid.
 */
#include "frame_stats.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/process_clock.h"
#include "engine/texture_cache.h"

namespace host {

namespace {

constexpr int kSlowestPerScene = 6;

#if defined(__EMSCRIPTEN__)
// In the browser, the memory is the wasm heap; it only grows, so it is also its peak.
long residentKb(int) { return static_cast<long>(__builtin_wasm_memory_size(0)) * 64; }
// The argument is ignored in this build and just fits the shared signature.
long peakResidentKb() { return residentKb(-1); }
#else
// The memory resident now, in KiB, from the process's open statm file; 0 when unknown.
long residentKb(int statm) {
    char text[128];
    // Reading at offset 0 gets fresh figures from the same open file without a seek. One byte is
    // held back for the terminator.
    const ssize_t n = statm < 0 ? -1 : pread(statm, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = 0;
    long size = 0, resident = 0;
    if (std::sscanf(text, "%ld %ld", &size, &resident) != 2) return 0;
    // statm counts in pages: with 4096-byte pages, 2500 resident pages are 10000 KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The most memory resident at any time so far (VmHWM), in KiB; 0 when unknown.
long peakResidentKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    long kb = 0;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}
#endif

// Takes its own copy because nth_element reorders the values, and callers ask the same list for
// several percentiles.
double percentile(std::vector<float> v, double q) {
    if (v.empty()) return 0;
    // Rounds to the nearest rank, without interpolating. For 200 values and q = 0.99 the index is
    // 197; for 5 values it is 4, the largest.
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

}  // namespace

std::unique_ptr<FrameStats> FrameStats::fromEnvironment() {
    const char* path = std::getenv("FURBISH_STATS");
    if (!path || !*path) return nullptr;
    double origin = 0;
    if (const char* t0 = std::getenv("FURBISH_T0_US"); t0 && *t0) origin = std::strtod(t0, nullptr);
    // Written as a negation so that NaN is caught as well as zero, which strtod gives for text
    // that is no number.
    if (!(origin > 0)) origin = eng::processStartMicros();
    return std::unique_ptr<FrameStats>(new FrameStats(path, origin));
}

FrameStats::FrameStats(std::string path, double originUs) : path_(std::move(path)), originUs_(originUs) {
    // Room for 65536 samples, about 18 minutes at 60 frames a second, before the vector has to
    // grow and copy in the middle of a frame.
    samples_.reserve(1 << 16);
    // Starting points for the first frame's differences, so that frame is charged with the time
    // since construction.
    lastCpu_ = eng::secondsOf(CLOCK_PROCESS_CPUTIME_ID);
    lastWall_ = eng::secondsOf(CLOCK_MONOTONIC);
    // Kept open for the whole run so that a frame costs one read; if it fails, -1 makes
    // residentKb() return 0.
    residentFile_ = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
}

FrameStats::~FrameStats() {
    if (residentFile_ >= 0) close(residentFile_);
}

std::uint16_t FrameStats::sceneIndex(const std::string& name) {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<std::uint16_t>(i);
    scenes_.push_back({name});
    return static_cast<std::uint16_t>(scenes_.size() - 1);
}

void FrameStats::frame(const std::string& scene, double logicSeconds, double drawSeconds, FrameDrawn drawn) {
    // A negative value marks that no frame has come yet. The origin must be in microseconds on the
    // same real-time clock for the difference to mean anything.
    if (firstFrameMs_ < 0) firstFrameMs_ = (eng::secondsOf(CLOCK_REALTIME) * 1e6 - originUs_) / 1000.0;
    const std::uint16_t s = sceneIndex(scene);
    // The index is the sample count before this one is added, so the first frame is 0.
    samples_.push_back({s, drawn.over, static_cast<std::uint32_t>(samples_.size()), static_cast<float>(logicSeconds * 1000.0),
                        static_cast<float>(drawSeconds * 1000.0), static_cast<std::int32_t>(drawn.pixels)});
    // The differences span everything between two calls, waiting included, not just logic and
    // drawing. The process clock adds up all threads, so a scene's CPU share can exceed 1.
    const double cpu = eng::secondsOf(CLOCK_PROCESS_CPUTIME_ID), wall = eng::secondsOf(CLOCK_MONOTONIC);
    scenes_[s].cpuSeconds += cpu - lastCpu_;
    scenes_[s].wallSeconds += wall - lastWall_;
    lastCpu_ = cpu;
    lastWall_ = wall;
    scenes_[s].mostResidentKb = std::max(scenes_[s].mostResidentKb, residentKb(residentFile_));
}

bool FrameStats::write(const eng::TextureCache& textures) const {
    std::FILE* f = std::fopen(path_.c_str(), "w");
    if (!f) return false;
    std::fprintf(f, "first_frame_ms=%.1f\n", firstFrameMs_);
    for (size_t s = 0; s < scenes_.size(); ++s) {
        std::vector<float> logic, draw, whole;
        for (const Sample& x : samples_) {
            if (x.scene != s) continue;
            logic.push_back(x.logicMs);
            draw.push_back(x.drawMs);
            // Summed frame by frame, as the percentile of a sum is not the sum of the percentiles.
            whole.push_back(x.logicMs + x.drawMs);
        }
        const SceneTotals& t = scenes_[s];
        std::fprintf(f,
                     "scene=%s frames=%zu logic_median_ms=%.3f logic_p99_ms=%.3f draw_median_ms=%.3f "
                     "draw_p99_ms=%.3f frame_median_ms=%.3f frame_p99_ms=%.3f cpu_share=%.3f resident_mb=%.1f\n",
                     t.name.c_str(), logic.size(), percentile(logic, 0.5), percentile(logic, 0.99),
                     percentile(draw, 0.5), percentile(draw, 0.99), percentile(whole, 0.5), percentile(whole, 0.99),
                     t.wallSeconds > 0 ? t.cpuSeconds / t.wallSeconds : 0.0, static_cast<double>(t.mostResidentKb) / 1024);
    }
    std::fprintf(f, "peak_resident_mb=%.1f\n", static_cast<double>(peakResidentKb()) / 1024);
    writeSlowest(f);
    int files = 0, most = 0;
    for (const auto& [file, n] : textures.loadCounts()) {
        ++files;
        most = std::max(most, n);
        // Lists only files whose load count differs from one.
        if (n != 1) std::fprintf(f, "loaded_more_than_once=%s times=%d\n", file.c_str(), n);
    }
    std::fprintf(f, "picture_files=%d most_loads_of_one_file=%d\n", files, most);
    // Buffered text may not reach the disk until the close, so a full disk can show up only here.
    return std::fclose(f) == 0;
}

// Each scene's slowest frames, slowest first: where a 99th percentile comes from.
void FrameStats::writeSlowest(std::FILE* f) const {
    // Sorts pointers and leaves the samples in recording order; the stable sort keeps equally slow
    // frames in that order too.
    std::vector<const Sample*> order;
    order.reserve(samples_.size());
    for (const Sample& x : samples_) order.push_back(&x);
    std::stable_sort(order.begin(), order.end(),
                     [](const Sample* a, const Sample* b) { return a->logicMs + a->drawMs > b->logicMs + b->drawMs; });
    std::vector<int> shown(scenes_.size(), 0);
    for (const Sample* x : order) {
        // One pass over the sorted frames serves all scenes, each with its own counter, so a
        // scene's seventh and later frames are skipped.
        if (shown[x->scene]++ >= kSlowestPerScene) continue;
        std::fprintf(f, "slow scene=%s frame=%u logic_ms=%.3f draw_ms=%.3f drawn_px=%d over=%d\n",
                     scenes_[x->scene].name.c_str(), x->index, x->logicMs, x->drawMs, x->pixels, x->over ? 1 : 0);
    }
}

}  // namespace host
