#!/usr/bin/env bash
# Plays the headless demo twice with the same seed on fresh saves and checks that both runs wrote
# the same event log, line for line.
#   same-replay.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
rm -rf "$work"
for run in 1 2; do
  mkdir -p "$work/$run"
  (cd "$work/$run" && "$game" --headless --seed 7 --save-dir "$work/$run/save" \
     --events "$work/$run/events.jsonl" --output "$work/$run/shots" >/dev/null 2>&1)
done
lines=$(wc -l < "$work/1/events.jsonl")
if [[ $lines -lt 40 ]]; then
  echo "the demo wrote only $lines events" >&2
  exit 1
fi
diff -q "$work/1/events.jsonl" "$work/2/events.jsonl"
echo "two replays wrote the same $lines events"
