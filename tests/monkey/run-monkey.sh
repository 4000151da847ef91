#!/usr/bin/env bash
# One scene's storm: the monkey on a fresh save folder, then its event log checked for the rules
# every round keeps (check-rounds.sh).
#   run-monkey.sh GAME SCENE SEED EVENTS WORKDIR
set -euo pipefail
game=$1 scene=$2 seed=$3 events=$4 work=$5
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
cd "$work"
"$game" --headless --monkey "$events" --seed "$seed" --start "$scene" --save-dir "$work/save" \
  --events "$work/events.jsonl"
exec bash "$here/check-rounds.sh" "$work/events.jsonl"
