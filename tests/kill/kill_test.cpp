// Kills furbish-sim with SIGKILL at random moments of long autoplayed sessions against one
// settings file, restarting it on the same file each time, and checks after every kill:
//   - the store opens and passes its integrity check (it is not moved aside);
//   - every write the runner reported before the kill is in the store (or was overwritten by a
//     later write of the same session);
//   - no purchase or coin collection is half written: the store equals the state after a
//     whole number of the session's committed writes, never one that splits such a pair.
// Each killed run is compared with an unkilled run from the same starting file, which, on
// the virtual clock, writes exactly the same values in the same order.
//
//   furbish-kill-test --sim PATH [--kills N] [--seed S] [--data DIR] [--keep DIR]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/settings.h"

namespace fs = std::filesystem;

namespace {

struct Write {
    std::string key;
    long long value;
};

struct Run {
    std::vector<Write> writes;
    double seconds = 0;
    bool killed = false;
};

const char* kAnimals[] = {"camel", "cat", "goat", "horse", "lion", "sheep"};

bool isPurchaseKey(const std::string& k) {
    for (const char* a : kAnimals) {
        const std::string word = a;
        if (k.rfind(word, 0) != 0) continue;
        const std::string rest = k.substr(word.size());
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '3') return true;
        if (rest.size() == 2 && rest[0] >= '1' && rest[0] <= '3' && rest[1] >= '1' && rest[1] <= '3') return true;
    }
    return false;
}

// {"t":...,"ev":"set","key":"coin","value":10}
bool parseSet(const std::string& line, Write& out) {
    if (line.find("\"ev\":\"set\"") == std::string::npos) return false;
    const auto k = line.find("\"key\":\"");
    const auto v = line.find("\"value\":");
    if (k == std::string::npos || v == std::string::npos) return false;
    const auto kEnd = line.find('"', k + 7);
    out.key = line.substr(k + 7, kEnd - k - 7);
    const std::string value = line.substr(v + 8);
    out.value = value.rfind("true", 0) == 0 ? 1 : value.rfind("false", 0) == 0 ? 0 : std::stoll(value);
    return true;
}

// Runs the runner on `store`; kills it after `killAfter` seconds of wall time (< 0: never).
Run runSim(const std::vector<std::string>& args, double killAfter) {
    int pipeFd[2];
    if (pipe(pipeFd) != 0) std::exit(3);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 1);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        close(pipeFd[0]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    Run run;
    std::string buffer;
    char chunk[65536];
    for (;;) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (killAfter >= 0 && elapsed >= killAfter) {
            kill(pid, SIGKILL);
            run.killed = true;
            break;
        }
        pollfd p{pipeFd[0], POLLIN, 0};
        const int timeoutMs = killAfter >= 0 ? std::max(0, static_cast<int>((killAfter - elapsed) * 1000)) : 1000;
        if (poll(&p, 1, timeoutMs) <= 0) continue;
        const ssize_t n = read(pipeFd[0], chunk, sizeof chunk);
        if (n <= 0) break;
        buffer.append(chunk, static_cast<size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!run.killed) {
        for (ssize_t n; (n = read(pipeFd[0], chunk, sizeof chunk)) > 0;) buffer.append(chunk, static_cast<size_t>(n));
        run.killed = WIFSIGNALED(status);
    }
    close(pipeFd[0]);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    size_t from = 0;
    for (size_t nl; (nl = buffer.find('\n', from)) != std::string::npos; from = nl + 1) {
        Write w;
        if (parseSet(buffer.substr(from, nl - from), w)) run.writes.push_back(w);
    }
    return run;
}

void copyStore(const std::string& from, const std::string& to) {
    for (const char* side : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::remove(to + side, ec);
        if (fs::exists(from + side)) fs::copy_file(from + side, to + side, ec);
    }
}

std::map<std::string, long long> readStore(const std::string& path, bool& healthy) {
    eng::SettingsStore s(path);
    healthy = s.movedAside().empty();
    std::map<std::string, long long> out;
    for (const auto& [k, v] : s.entries()) out[k] = v;
    return out;
}

// A cut between the two writes of a purchase or a coin collection.
bool splitsAPair(const std::vector<Write>& w, size_t j) {
    if (j == 0 || j >= w.size()) return false;
    return w[j - 1].key == "coin" && (w[j].key == "COINS" || isPurchaseKey(w[j].key));
}

}  // namespace

int main(int argc, char** argv) {
    std::string simPath, dataDir, keepDir;
    int kills = 100;
    unsigned seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--sim") simPath = argv[i + 1];
        else if (a == "--kills") kills = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (a == "--data") dataDir = argv[i + 1];
        else if (a == "--keep") keepDir = argv[i + 1];
    }
    if (simPath.empty()) {
        std::fprintf(stderr, "usage: furbish-kill-test --sim PATH [--kills N] [--seed S] [--data DIR]\n");
        return 2;
    }
    const fs::path dir = keepDir.empty() ? fs::temp_directory_path() / ("furbish-kill-" + std::to_string(getpid())) : fs::path(keepDir);
    fs::create_directories(dir);
    const std::string store = (dir / "settings.db").string(), reference = (dir / "reference.db").string();
    std::mt19937 rng(seed);

    long reported = 0, lost = 0, halfWritten = 0, unhealthy = 0, diverged = 0, done = 0;
    for (int i = 0; i < kills; ++i) {
        std::vector<std::string> args = {simPath, "--autoplay", kAnimals[i % 6], "--seed", std::to_string(i % 7)};
        if (!dataDir.empty()) args.insert(args.end(), {"--data", dataDir});
        auto withStore = [&](const std::string& path) {
            auto a = args;
            a.insert(a.end(), {"--settings", path});
            return a;
        };
        bool healthy = true;
        const auto before = readStore(store, healthy);
        copyStore(store, reference);
        const Run full = runSim(withStore(reference), -1);
        std::uniform_real_distribution<double> at(0.0, std::max(0.001, full.seconds));
        const Run cut = runSim(withStore(store), at(rng));
        if (!cut.killed) ++done;
        reported += static_cast<long>(cut.writes.size());

        for (size_t k = 0; k < cut.writes.size(); ++k)
            if (k >= full.writes.size() || cut.writes[k].key != full.writes[k].key || cut.writes[k].value != full.writes[k].value) {
                ++diverged;
                break;
            }
        const auto after = readStore(store, healthy);
        if (!healthy) ++unhealthy;

        // The store must equal the starting state plus the first j writes, for some whole j at
        // or after the reported ones.
        std::map<std::string, long long> state = before;
        for (size_t j = 0; j < cut.writes.size() && j < full.writes.size(); ++j) state[full.writes[j].key] = full.writes[j].value;
        bool matched = false, matchedSplit = false;
        for (size_t j = cut.writes.size(); j <= full.writes.size(); ++j) {
            if (j > cut.writes.size()) state[full.writes[j - 1].key] = full.writes[j - 1].value;
            if (state == after) {
                if (splitsAPair(full.writes, j)) matchedSplit = true;
                else matched = true;
            }
        }
        if (!matched) {
            if (matchedSplit) ++halfWritten;
            else ++lost;
            std::fprintf(stderr, "kill %d: the store does not hold a whole prefix of the session's writes%s\n", i,
                         matchedSplit ? " (a pair is half written)" : "");
        }
    }
    std::printf("kills=%d finished_before_kill=%ld reported_writes=%ld lost_writes=%ld half_written=%ld "
                "integrity_failures=%ld diverged=%ld\n",
                kills, done, reported, lost, halfWritten, unhealthy, diverged);
    if (keepDir.empty()) fs::remove_all(dir);
    return lost || halfWritten || unhealthy || diverged ? 1 : 0;
}
