#!/usr/bin/env bash
# The game's budgets, as a benchmark (not a timed test): a whole autoplayed camel game (the
# splash through the salon, the bath and the dress-up stage back home) played from its recorded
# script in the window, RUNS times at once (default 3), each pinned to two cores of its own.
# Prints each run's peak memory and each scene's p99 frame, their medians beside the budgets
# and the machine's load, and exits 1 when a median is over its budget.
#   bench/budgets.sh                  in a window on Xvfb (every frame drawn and shown)
#   WHERE=offscreen bench/budgets.sh  no display: frames are drawn only for screenshots,
#                                     so only the peak memory is checked
# BIN (the window game), SIM (furbish-sim), RUNS, CORES (taskset lists, one a run, default
# 0,1 2,3 4,5), PEAK_MB (default 64) and P99_MS (default 4) may be set; KEEP=DIR keeps each
# run's frame figures there (DIR/1.stats …, with their slowest frames).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=${BIN:-$here/../build/release/apps/window/furbish}
sim=${SIM:-$here/../build/release/apps/furbish-sim}
runs=${RUNS:-3}
where=${WHERE:-xvfb}
peak_mb=${PEAK_MB:-64}
p99_ms=${P99_MS:-4}
read -r -a cores <<<"${CORES:-0,1 2,3 4,5}"
out=$(mktemp -d)
keep=${KEEP:-}
trap '[ -z "$keep" ] || { mkdir -p "$keep"; cp "$out"/*.stats "$keep"/ 2>/dev/null || true; }; rm -rf "$out"' EXIT

"$sim" --autoplay camel --record "$out/camel.script" >/dev/null
(printf 'ad home empty\nad gameover empty\n'; cat "$out/camel.script") >"$out/game.script"

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for i in $(seq "$runs"); do
  pin=${cores[$(((i - 1) % ${#cores[@]}))]}
  game=("$bin" --settings "$out/$i.db" --no-photos --script "$out/game.script")
  if [ "$where" = offscreen ]; then
    env -u DISPLAY FURBISH_STATS="$out/$i.stats" taskset -c "$pin" /usr/bin/time -v "${game[@]}" >"$out/$i.time" 2>&1 &
  else
    xvfb-run -a -s '-screen 0 1280x720x24' env FURBISH_STATS="$out/$i.stats" \
      taskset -c "$pin" /usr/bin/time -v "${game[@]}" >"$out/$i.time" 2>&1 &
  fi
done
failed=0
wait || failed=1
echo "load after:  $(cut -d' ' -f1-3 /proc/loadavg)"
[ "$failed" = 0 ] || { echo "a run failed:"; cat "$out"/*.time; exit 1; }

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]}'; }
over=0
peaks=$(for i in $(seq "$runs"); do awk '/Maximum resident/ {printf "%.1f\n", $NF / 1024}' "$out/$i.time"; done)
peak=$(echo "$peaks" | median)
verdict=$(awk -v m="$peak" -v b="$peak_mb" 'BEGIN {print (m <= b) ? "ok" : "OVER"}')
[ "$verdict" = ok ] || over=1
printf '%-22s %10s  %-24s budget %s  %s\n' "peak memory (MB)" "$peak" "($(echo $peaks))" "$peak_mb" "$verdict"
if [ "$where" != offscreen ]; then
  printf '%-22s %10s  %-24s %s\n' "scene" "p99 frame" "(runs, ms)" "most resident at a frame, MB (runs)"
  scenes=$(sed -n 's/^scene=\([^ ]*\) .*/\1/p' "$out/1.stats")
  for s in $scenes; do
    field() { for i in $(seq "$runs"); do sed -n "s/^scene=$s .*$1=\([0-9.]*\).*/\1/p" "$out/$i.stats"; done; }
    p99s=$(field frame_p99_ms)
    rss=$(field resident_mb)
    p99=$(echo "$p99s" | median)
    verdict=$(awk -v m="$p99" -v b="$p99_ms" 'BEGIN {print (m <= b) ? "ok" : "OVER"}')
    [ "$verdict" = ok ] || over=1
    printf '%-22s %10s  %-24s %s  budget %s ms %s\n' "$s" "$p99" "($(echo $p99s))" "$(echo "$rss" | median) ($(echo $rss))" \
      "$p99_ms" "$verdict"
  done
fi
exit "$over"
