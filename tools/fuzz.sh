#!/usr/bin/env bash
# Fuzzes the whole game with libFuzzer for SECONDS (default 60) and prints executions per
# second and the events played. Needs clang; builds the "fuzz" preset.
#   tools/fuzz.sh [SECONDS] [extra libFuzzer flags...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"; shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null
work="build/fuzz/corpus"
mkdir -p "$work"
for s in tests/fuzz/corpus/*.script; do
  python3 tests/fuzz/script_to_bytes.py "$s" "$work/$(basename "$s" .script).bin"
done
data="build/release/assets/data"
[ -d "$data" ] && export FURBISH_DATA="$PWD/$data"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  build/fuzz/tests/fuzz/game_fuzzer -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -close_fd_mask=0 "$@" "$work" 2>&1 | tee build/fuzz/last-run.log | grep -E "^#[0-9]+ +DONE|stat::|fuzz totals|ERROR|invariant|SUMMARY" || true
grep -q "ERROR\|invariant broken\|SUMMARY: " build/fuzz/last-run.log && { echo "fuzzing found a fault: see build/fuzz/last-run.log"; exit 1; }
exit 0
