// Plays a stream of events decoded from the fuzzer's bytes against the whole game, from
// launch, on the headless backend with an in-memory store and a fixed seed, then checks
// what must hold in any state.
//
// The first byte picks the first scene (the splash for a normal launch, or one of the game's
// scenes as `--start` would). Each event after it is three bytes: an operation and two arguments.
//   op % 16: 0 down, 1 move, 2 up (x, y spread a little beyond the screen), 3 back key,
//   4 another key, 5 background, 6 foreground, 7 a video result (watched when x is even),
//   8–15 run frames: a = x * 4 ms (0–1020 ms), or 10 s when y is 255.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "app/animals.h"
#include "app/scene_catalogue.h"
#include "bridge/reward_video.h"
#include "runner.h"

namespace {

constexpr double kMaxGameSeconds = 600;
constexpr const char* kStarts[] = {"", "", "Home", "Selection1", "ProgressClassScene", "Play1", "Play2", "Play3"};

// Printed at exit, and appended to the file named by FURBISH_FUZZ_TOTALS (one line a process,
// so that the workers of a forked run can be added up).
struct Totals {
    unsigned long long inputs = 0, events = 0;
    ~Totals() {
        if (!inputs) return;
        std::fprintf(stderr, "fuzz totals: %llu inputs, %llu events played\n", inputs, events);
        if (const char* path = std::getenv("FURBISH_FUZZ_TOTALS"))
            if (std::FILE* f = std::fopen(path, "a")) {
                std::fprintf(f, "%llu %llu\n", inputs, events);
                std::fclose(f);
            }
    }
} gTotals;

struct Ledger {
    long long earned = 0;
    long long spent = 0;
    long long lastCoin = 0;
    long long bought = 0;
};

bool isPurchaseKey(const std::string& k) {
    for (int a = 1; a <= animals::kCount; ++a) {
        const std::string word = animals::nameWord(a);
        if (k.rfind(word, 0) != 0) continue;
        const std::string rest = k.substr(word.size());
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '3') return true;
        if (rest.size() == 2 && rest[0] >= '1' && rest[0] <= '3' && rest[1] >= '1' && rest[1] <= '3') return true;
    }
    return false;
}

[[noreturn]] void broken(const char* what, long long a, long long b) {
    std::fprintf(stderr, "invariant broken: %s (%lld, %lld)\n", what, a, b);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::Options options;
    options.out = nullptr;
    options.settingsPath = ":memory:";
    options.seed = 1;
    if (const char* dir = std::getenv("FURBISH_DATA")) options.dataDir = dir;
    if (size > 0) options.start = kStarts[data[0] % 8];
    ++gTotals.inputs;
    sim::Runner runner(options);
    Ledger ledger;
    std::set<std::string> boughtKeys;
    runner.store().onWrite = [&](const std::string& key, std::int64_t value, bool) {
        if (key == keys::kCoin) {
            if (value < 0) broken("negative balance", value, 0);
            if (value > ledger.lastCoin) ledger.earned += value - ledger.lastCoin;
            else ledger.spent += ledger.lastCoin - value;
            ledger.lastCoin = value;
        } else if (isPurchaseKey(key)) {
            if (value != 0 && value != 50 && value != 200 && value != 150) broken("purchase value", value, 0);
            if (value != 0 && boughtKeys.insert(key).second) ledger.bought += value;
        }
    };
    // Every start scene is one of the game's and the store is a fresh one: launching cannot fail.
    if (const auto launched = runner.launch(); !launched) {
        std::fprintf(stderr, "launch failed: %s\n", launched.error().message.c_str());
        std::abort();
    }
    for (std::size_t i = 1; i + 2 < size && !runner.finished() && runner.time() < kMaxGameSeconds; i += 3) {
        ++gTotals.events;
        const int op = data[i] % 16;
        const int x = data[i + 1], y = data[i + 2];
        const eng::Vec2 p{static_cast<float>(x * 1196 / 255 - 50), static_cast<float>(y * 740 / 255 - 50)};
        switch (op) {
        case 0: runner.down(p); break;
        case 1: runner.move(p); break;
        case 2: runner.up(p); break;
        case 3: runner.engine().keyUp(eng::kKeyBack); break;
        case 4: runner.engine().keyUp(eng::kKeyOther); break;
        case 5: runner.app().enteredBackground(); break;
        case 6: runner.app().enteredForeground(); break;
        case 7: {
            // A video's result reaches the game from outside the engine's own calls, as the runner's does.
            const eng::EngineScope scope(runner.engine());
            eng::Scene* s = runner.engine().runningScene();
            if (s && !s->children().empty())
                if (auto* v = dynamic_cast<Reward_Video*>(s->children().front().get())) {
                    const ResultMap result{{"test_response", x % 2 == 0 ? "video_watched" : "skipped"}};
                    v->gameTestMethod(nullptr, &result);
                }
            break;
        }
        default: runner.wait(y == 255 ? 10.0 : x * 0.004); break;
        }
        if (ledger.spent != ledger.bought) broken("coins spent differ from the prices bought", ledger.spent, ledger.bought);
        if (eng::Scene* s = runner.engine().runningScene()) {
            bool known = false;
            for (const auto& n : catalogue::names()) known = known || n == s->name();
            if (!known) broken("unknown scene", 0, 0);
        }
    }
    if (runner.store().getInt(keys::kCoin, 0) < 0) broken("negative balance", runner.store().getInt(keys::kCoin, 0), 0);
    return 0;
}
