// W1 stepped headless: time per frame and heap allocations per frame once running.
#include <benchmark/benchmark.h>

#include <memory>

#include "alloc_counter.h"
#include "engine/backends/headless/quiet_services.h"
#include "engine/engine.h"
#include "w1_workload.h"

namespace {

// Declaration order matters: the engine is built from quiet's services and the scope from the
// engine, and destruction runs in reverse.
struct Headless {
    eng::headless::QuietServices quiet{W1_DATA_DIR};
    eng::Engine engine{{.services = quiet.services()}};
    eng::EngineScope scope{engine};
};

void W1Logic(benchmark::State& state) {
    Headless h;
    auto scene = std::make_unique<eng::Scene>("W1");
    w1::populate(*scene, static_cast<int>(state.range(0)), "w1.png");
    h.engine.runFirst(std::move(scene));
    for (int i = 0; i < 60; ++i) h.engine.tick(1.0 / 60.0);  // warm up: every loop running
    // Read after the warm-up, so allocations from building and starting the scene stay out of the
    // average.
    const std::size_t before = alloc_counter::count();
    long frames = 0;
    for (auto _ : state) {
        h.engine.tick(1.0 / 60.0);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(alloc_counter::count() - before) / static_cast<double>(frames ? frames : 1);
    // Inverting the rate gives time per sprite: 100 frames of 1000 sprites in 5 ms is 100000
    // sprite steps, or 50 ns each.
    state.counters["ns_per_sprite"] =
        benchmark::Counter(static_cast<double>(frames * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(W1Logic)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
