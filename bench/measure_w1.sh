#!/usr/bin/env bash
# Measures furbish-bench-w1 the way the peer engines were measured: each run one whole
# process under Xvfb and /usr/bin/time -v, three runs, medians.
#   bench/measure_w1.sh MODE N [FRAMES]     e.g. bench/measure_w1.sh logic 1000
# BIN (default build/release/bench/furbish-bench-w1) and RUNS (default 3) may be set.
set -euo pipefail
mode=${1:?mode: paced, fast or logic}
n=${2:?N}
frames=${3:-}
bin=${BIN:-$(dirname "$0")/../build/release/bench/furbish-bench-w1}
runs=${RUNS:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

for i in $(seq "$runs"); do
  xvfb-run -a -s '-screen 0 1280x720x24' env W1_MODE="$mode" W1_N="$n" ${frames:+W1_FRAMES=$frames} \
    sh -c 'W1_T0_US=$(date +%s%6N) exec /usr/bin/time -v "$0"' "$bin" >"$out/$i.txt" 2>&1
done

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
field() { for i in $(seq "$runs"); do grep -m1 "$1" "$out/$i.txt" | sed "s/.*$1//"; done | median; }
cpu() {
  for i in $(seq "$runs"); do
    awk -F': ' '/User time/{u=$2} /System time/{s=$2} END{print u+s}' "$out/$i.txt"
  done | median
}
rate=$([ "$mode" = logic ] && echo steps_per_s= || echo fps=)
echo "mode=$mode n=$n runs=$runs (medians)"
echo "  $rate$(field "$rate")"
echo "  seconds=$(for i in $(seq "$runs"); do grep -m1 'seconds=' "$out/$i.txt" | sed 's/.*seconds=//'; done | median)"
echo "  setup_ms=$(field setup_ms=)"
echo "  first_frame_ms=$(field first_frame_ms=)"
echo "  cpu_s=$(cpu)"
echo "  peak_rss_mb=$(field 'Maximum resident set size (kbytes): ' | awk '{printf "%.1f", $1/1024}')"
