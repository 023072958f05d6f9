// furbish-bench-w1: workload W1 on our engine, speaking the protocol the peer engines were
// measured with. `logic` steps the headless engine, the picture only decoded into memory;
// `paced` and `fast` carry on as furbish-bench-w1-window in the same process (exec), so
// that a run without drawing loads no window libraries at all.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "decoded_images.h"
#include "w1_clock.h"
#include "w1_run.h"

namespace {

// The window program beside this one.
int runWindow(char** argv) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string window = (ec ? std::filesystem::path(argv[0]) : self).parent_path() / "furbish-bench-w1-window";
    execv(window.c_str(), argv);
    std::fprintf(stderr, "furbish-bench-w1: cannot run %s\n", window.c_str());
    return 1;
}

}  // namespace

int main(int, char** argv) {
    const double origin = w1::originMicros();
    w1::Config c;
    if (!w1::readConfig(c)) return 2;
    if (c.mode != w1::Mode::Logic) return runWindow(argv);
    w1::Report report(c, origin);
    report.begin();
    w1::DecodedImageLoader loader;
    return w1::runLogic(c, report, loader);
}
