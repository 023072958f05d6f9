#!/usr/bin/env bash
# Measures furbish-bench-w1 the way the peer engines are measured, side by side with them:
# each run one whole process under Xvfb and /usr/bin/time -v, the programs interleaved run
# by run, medians of RUNS runs.
#   bench/measure_w1.sh MODE N [FRAMES]     e.g. bench/measure_w1.sh fast 1000
# BIN (default build/release/bench/furbish-bench-w1), RUNS (default 3), PEERS (default
# shared/w1/peers beside the source tree or its parent; "none" for ours alone) and CORES (a taskset CPU
# list such as 0,1: every program pinned to those cores) may be set. A peer runs when its
# engine is installed: LÖVE (love), SFML (libsfml-dev, built here), Godot 3 (godot3, and
# godot3-server for logic mode).
set -euo pipefail
mode=${1:?mode: paced, fast or logic}
n=${2:?N}
frames=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
bin=${BIN:-$here/../build/release/bench/furbish-bench-w1}
runs=${RUNS:-3}
peers=${PEERS:-}
if [ -z "$peers" ]; then
  for d in "$here/../../shared/w1/peers" "$here/../../../shared/w1/peers"; do [ -d "$d" ] && peers=$d && break; done
fi
cores=${CORES:-}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# name, folder to run in, command...
programs=()
declare -A dirs cmds
add() {
  local name=$1 dir=$2
  shift 2
  programs+=("$name")
  dirs[$name]=$dir
  cmds[$name]=$(printf '%q ' "$@")
}
add furbish "$here" "$bin"
if [ -n "$peers" ] && [ "$peers" != none ] && [ -d "$peers" ]; then
  if command -v love >/dev/null && [ "$mode" != logic ]; then add love "$peers" love love; fi
  if pkg-config --exists sfml-graphics 2>/dev/null; then
    g++ -O2 -std=c++17 -o "$out/w1-sfml" "$peers/sfml/w1.cpp" -lsfml-graphics -lsfml-window -lsfml-system
    add sfml "$peers/sfml" "$out/w1-sfml"
  fi
  godot_args=(--path godot --audio-driver Dummy)
  [ "$mode" = paced ] || godot_args+=(--fixed-fps 60)
  if [ "$mode" = logic ]; then
    if command -v godot3-server >/dev/null; then add godot "$peers" godot3-server "${godot_args[@]}"; fi
  elif command -v godot3 >/dev/null; then
    add godot "$peers" godot3 "${godot_args[@]}"
  fi
fi

pin=()
[ -n "$cores" ] && pin=(taskset -c "$cores")
for i in $(seq "$runs"); do
  for p in "${programs[@]}"; do
    eval "cmd=(${cmds[$p]})"
    dir=${dirs[$p]}
    xvfb-run -a -s '-screen 0 1280x720x24' env W1_MODE="$mode" W1_N="$n" ${frames:+W1_FRAMES=$frames} \
      "${pin[@]}" sh -c 'cd "$0" && W1_T0_US=$(date +%s%6N) exec /usr/bin/time -v "$@"' "$dir" "${cmd[@]}" \
      >"$out/$p.$i.txt" 2>&1 || echo "$p run $i failed (see its output below)" >&2
  done
done

median() { sort -g | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]; else print "-"}'; }
field() { for i in $(seq "$runs"); do grep -m1 "$2" "$out/$1.$i.txt" | sed "s/.*$2//"; done | median; }
cpu() {
  for i in $(seq "$runs"); do
    awk -F': ' '/User time/{u=$2} /System time/{s=$2} END{print u+s}' "$out/$1.$i.txt"
  done | median
}
rss() {
  for i in $(seq "$runs"); do
    awk -F': ' '/Maximum resident set size/{printf "%.1f\n", $2/1024}' "$out/$1.$i.txt"
  done | median
}
rate=$([ "$mode" = logic ] && echo steps_per_s= || echo fps=)
echo "mode=$mode n=$n runs=$runs ${cores:+cores=$cores }(medians; $(uptime | sed 's/.*load/load/'))"
printf '  %-8s %12s %10s %10s %15s %8s %12s\n' program "${rate%=}" seconds setup_ms first_frame_ms cpu_s peak_rss_mb
for p in "${programs[@]}"; do
  printf '  %-8s %12s %10s %10s %15s %8s %12s\n' "$p" "$(field "$p" "$rate")" "$(field "$p" seconds=)" \
    "$(field "$p" setup_ms=)" "$(field "$p" first_frame_ms=)" "$(cpu "$p")" "$(rss "$p")"
  if ! grep -q "^$rate" "$out/$p.1.txt"; then sed 's/^/    | /' "$out/$p.1.txt" | tail -5; fi
done
