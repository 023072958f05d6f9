// Clocks for measuring a run: any clock in seconds, and when this process began on the wall
// clock (for start-up figures).
#pragma once

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace eng {

inline double secondsOf(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double monotonicSeconds() { return secondsOf(CLOCK_MONOTONIC); }
inline double realtimeMicros() { return secondsOf(CLOCK_REALTIME) * 1e6; }

// When this process began, in CLOCK_REALTIME microseconds: the kernel's start time of the
// process (in clock ticks since boot) carried over to the wall clock.
inline double processStartMicros() {
    const double nowReal = realtimeMicros();
    const double nowBoot = secondsOf(CLOCK_BOOTTIME);
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return nowReal;
    char buf[1024] = {};
    const size_t got = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[got] = '\0';
    // Field 22 (starttime); the command name in field 2 may hold spaces, so count from its ')'.
    const char* p = std::strrchr(buf, ')');
    if (!p) return nowReal;
    for (int field = 2; field < 22 && p; ++field) p = std::strchr(p + 1, ' ');
    if (!p) return nowReal;
    const double ticks = std::strtod(p + 1, nullptr);
    const double started = ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
    return nowReal - (nowBoot - started) * 1e6;
}

}  // namespace eng
