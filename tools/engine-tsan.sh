#!/usr/bin/env bash
# Builds the engine alone (no window backend) under ThreadSanitizer and runs its tests: the
# engines side by side on threads and one inside another must share nothing. About 50 s on
# two cores from nothing (building), a few seconds after; the tests take three seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/engine-tsan
cmake -S engine -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENGINE_SDL=OFF -DENGINE_WERROR=ON \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build"
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir "$build" --output-on-failure
