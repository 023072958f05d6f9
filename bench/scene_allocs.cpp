// furbish-scene-allocs: heap allocations per frame once a game scene runs, counted by the
// replaced global operator new. Drives the game headless through the runner (its events
// go nowhere) in the situations where a frame must not allocate: the home menu idling, a
// drag in the salon stage, the dress-up stage collecting reward coins. Prints one line per
// situation; exits 1 when any frame allocated. With ALLOC_TRAP=1 it stops (SIGTRAP) at the
// first allocation inside a counted stretch, for a debugger's backtrace; ALLOC_ONLY=WORD
// runs only the situations whose name holds WORD.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "alloc_counter.h"
#include "data_folder.h"
#include "runner.h"

namespace {

bool gTrap = false;

// Counts the allocations of the frames (and the input within them) it is handed.
struct Meter {
    sim::Runner& r;
    std::size_t made = 0;
    long frames = 0;
    template <class F>
    void count(long frameCount, F&& work) {
        const std::size_t before = alloc_counter::count();
        alloc_counter::trapOnNext(gTrap);
        work();
        alloc_counter::trapOnNext(false);
        made += alloc_counter::count() - before;
        frames += frameCount;
    }
};

struct Situation {
    const char* name;
    sim::Options options;
    std::function<void(sim::Runner&)> settle;  // brings the scene to the situation
    std::function<void(Meter&)> run;           // the frames that must not allocate
};

// The touch moves to and fro between two points, one move a frame.
void rub(sim::Runner& r, eng::Vec2 a, eng::Vec2 b, int moves) {
    for (int i = 0; i < moves; ++i) {
        r.move(i % 2 == 0 ? b : a);
        r.frame();
    }
}

std::vector<Situation> situations(std::FILE* sink, const std::string& data) {
    auto options = [&](const char* start, std::vector<std::pair<std::string, int>> presets) {
        sim::Options o;
        o.dataDir = data;
        o.start = start;
        o.presetInts = std::move(presets);
        o.out = sink;
        return o;
    };
    constexpr eng::Vec2 kShaver{948, 444};
    return {
        {"home menu idling", options("Home", {}), [](sim::Runner& r) { r.wait(3); },
         [](Meter& m) { m.count(600, [&] { m.r.frames(600); }); }},
        // The shaver held and rubbed to and fro, first over the hair, then beside the animal.
        {"salon stage: a drag", options("Play1", {{"level", 0}}),
         [](sim::Runner& r) {
             r.wait(1);
             r.down(kShaver);
             r.frame();
             rub(r, {520, 280}, {560, 320}, 20);
         },
         [](Meter& m) {
             m.count(40, [&] { rub(m.r, {520, 280}, {560, 320}, 40); });
             m.count(300, [&] { rub(m.r, {300, 560}, {340, 600}, 300); });
         }},
        // Reward coins arrive while the stage runs; the 0.2 s collection adds them to the
        // balance and its label.
        {"dress-up stage: coin collection", options("Play3", {{"level", 1}, {"coin", 10}}),
         [](sim::Runner& r) {
             r.wait(2);
             r.store().setInt("COINS", 5);
             r.wait(0.5);
         },
         [](Meter& m) {
             for (int i = 0; i < 10; ++i) {
                 m.r.store().setInt("COINS", 5 + i);  // as the rewarded video leaves them
                 m.count(30, [&] { m.r.frames(30); });
             }
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* sink = std::fopen("/dev/null", "w");
    if (!sink) return 2;
    const std::string data = argc > 1 ? argv[1] : app::packNearProgram();
    gTrap = std::getenv("ALLOC_TRAP") && std::string(std::getenv("ALLOC_TRAP")) == "1";
    int status = 0;
    const char* only = std::getenv("ALLOC_ONLY");  // a part of one situation's name
    for (auto& s : situations(sink, data)) {
        if (only && std::string(s.name).find(only) == std::string::npos) continue;
        sim::Runner runner(s.options);
        if (!runner.launch()) return 2;
        s.settle(runner);
        Meter m{runner};
        s.run(m);
        std::printf("%-34s %.3f allocations per frame (%zu in %ld frames)\n", s.name,
                    static_cast<double>(m.made) / static_cast<double>(m.frames), m.made, m.frames);
        if (m.made) status = 1;
    }
    std::fclose(sink);
    return status;
}
