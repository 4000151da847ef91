#!/usr/bin/env bash
# Runs one scenario: the game, headless, on a fresh save folder, playing the script.
#   run-scenario.sh GAME SCRIPT WORKDIR
# A line "# options: ..." in the script adds options (for example --start Round2 --seed 7).
# A file beside the script with the same name and ".store" is the saved progress to start from.
set -euo pipefail
game=$1 script=$2 work=$3
rm -rf "$work"
mkdir -p "$work/save"
store="${script%.play}.store"
if [[ -f "$store" ]]; then
  cp "$store" "$work/save/store.txt"
fi
options=$(sed -n 's/^# options: *//p' "$script" | head -n 1)
cd "$work"
# shellcheck disable=SC2086
exec "$game" --headless --save-dir "$work/save" --events "$work/events.jsonl" $options \
  --script "$script"
