// The clocks a W1 run reports against: wall time since the process began (or since the
// launcher's W1_T0_US), and monotonic seconds for the timed loop.
#pragma once

#include <cstdlib>

#include "engine/process_clock.h"

namespace w1 {

using eng::monotonicSeconds;
using eng::processStartMicros;
using eng::realtimeMicros;
using eng::secondsOf;

// The time origin of `first_frame_ms` and `setup_ms`.
inline double originMicros() {
    if (const char* t0 = std::getenv("W1_T0_US"); t0 && *t0) {
        char* end = nullptr;
        const double v = std::strtod(t0, &end);
        if (end && *end == '\0' && v > 0) return v;
    }
    return processStartMicros();
}

}  // namespace w1
