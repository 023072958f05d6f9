#!/bin/bash
# Starts N whole autoplayed runs (`--autoplay all`) at once on one settings store that holds
# coin = 770, and compares the best balance a run that exited 0 reported with the coins the
# store holds afterwards: with one game per store they are equal.
#   tools/concurrent-games.sh build/release/apps/furbish-sim 60
set -u
sim=$(realpath "$1")
games=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf 'set coin int 770\n' | "$sim" --settings store.db >/dev/null
for i in $(seq 1 "$games"); do
    ("$sim" --autoplay all --settings store.db >"game$i.out" 2>"game$i.err"; echo $? >"game$i.status") &
done
wait
ok=0 refused=0 best=0
for i in $(seq 1 "$games"); do
    if [ "$(cat "game$i.status")" = 0 ]; then
        ok=$((ok + 1))
        balance=$(grep -o '"balance":[0-9]*' "game$i.out" | tail -1 | cut -d: -f2)
        [ "${balance:-0}" -gt "$best" ] && best=$balance
    else
        refused=$((refused + 1))
    fi
done
final=$(printf 'get coin int\n' | "$sim" --settings store.db | grep -o '"value":[0-9-]*' | tail -1 | cut -d: -f2)
echo "games=$games exited_0=$ok refused=$refused best_reported_balance=$best store_coin=$final"
[ "$final" = "$best" ]
