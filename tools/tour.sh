#!/usr/bin/env bash
# The screenshot tour of the asset pack, from the real window under Xvfb:
#   docs/tour/dressed-<animal>.png   every animal dressed in one item of each category
#   docs/tour/<stage>-start.png, <stage>-end.png   the salon, the bath and the dress-up stage
#   docs/tour/silhouettes.png        the six animals side by side, black on white
# and README's screenshots (docs/screenshots/), all from one camel game played by the autoplay
# bot and replayed in the window. Run from the worktree after a release build:
#   tools/tour.sh [BUILD_DIR]        (default build/release; the replay takes about 12 minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
sim=$build/apps/furbish-sim
window=$build/apps/window/furbish
data=$build/assets/data
for f in "$sim" "$window" "$build/assets/furbish-assets"; do
  [ -x "$f" ] || { echo "tour: $f is missing; build first (cmake --build --preset release)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "tour: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p docs/tour docs/screenshots
shoot() { xvfb-run -a -s '-screen 0 1280x800x24' "$window" --window 1096x640 "$@" >/dev/null 2>&1; }

# --- every animal dressed: one item of each category, a different one for each animal ------
animals=(camel cat goat horse lion sheep)
rows=(465 365 275 180)
for i in 0 1 2 3 4 5; do
  name=${animals[$i]}
  item=$(( i % 4 ))   # item index 0..3; the paid ones are marked bought
  {
    echo "set level int $i"
    if [ $item -gt 0 ]; then
      for part in "" 1 2 3; do echo "set $name$part$item int 200"; done
    fi
  } > "$work/presets.script"
  "$sim" --settings "$work/$name.db" --script "$work/presets.script" >/dev/null
  {
    for k in 0 1 2 3; do
      echo "down 103 ${rows[$k]}"; echo "up 103 ${rows[$k]}"; echo "wait 0.3"
      echo "down 238 ${rows[$item]}"; echo "up 238 ${rows[$item]}"; echo "wait 1.2"
    done
    echo "wait 1"
  } > "$work/dress.script"
  shoot --start Play3 --settings "$work/$name.db" --script "$work/dress.script" --screenshot 6.5 "docs/tour/dressed-$name.png"
done

# --- silhouettes, from the pack's own layer pictures --------------------------------------
"$build/assets/furbish-assets" --silhouettes "$data" docs/tour/silhouettes.png

[ "${TOUR_SKIP_GAME:-0}" = 1 ] && exit 0

# --- one camel game: README's screenshots and each stage's start and end -----------------
"$sim" --autoplay camel --record "$work/game.script" > "$work/game.jsonl"
(printf 'ad home empty\nad gameover empty\n'; cat "$work/game.script") > "$work/window.script"
# The time a scene was entered, from the bot's own record of the game.
entered() { grep "\"scene\":\"$1\"" "$work/game.jsonl" | head -1 | sed 's/.*"t":\([0-9.]*\).*/\1/'; }
play1=$(entered Play1); play2=$(entered Play2); play3=$(entered Play3)
home=$(grep '"scene":"Home"' "$work/game.jsonl" | tail -1 | sed 's/.*"t":\([0-9.]*\).*/\1/')
finished=$(grep '"text":"showSlot3"' "$work/game.jsonl" | head -1 | sed 's/.*"t":\([0-9.]*\).*/\1/')  # next pressed
at() { awk "BEGIN { printf \"%.2f\", $1 }"; }
shoot --settings "$work/game.db" --script "$work/window.script" \
  --screenshot 0.5 docs/screenshots/splash.png --screenshot 4.5 docs/screenshots/home.png \
  --screenshot 7.5 docs/screenshots/selection.png --screenshot 10 docs/screenshots/loading.png \
  --screenshot "$(at "$play1 + 1.5")" docs/tour/salon-start.png --screenshot 200 docs/screenshots/salon.png \
  --screenshot "$(at "$play2 - 0.3")" docs/tour/salon-end.png \
  --screenshot "$(at "$play2 + 1.5")" docs/tour/bath-start.png --screenshot 500 docs/screenshots/bath.png \
  --screenshot "$(at "$play3 - 0.3")" docs/tour/bath-end.png \
  --screenshot "$(at "$play3 + 1.5")" docs/tour/dressup-start.png \
  --screenshot "$(at "$home - 5.05")" docs/screenshots/dressup.png \
  --screenshot "$(at "$finished - 0.1")" docs/tour/dressup-end.png \
  --screenshot "$(at "$home - 0.55")" docs/screenshots/complete.png
echo "tour: pictures in docs/tour and docs/screenshots"
