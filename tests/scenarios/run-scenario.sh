#!/usr/bin/env bash
# Runs one scenario: the game, headless, on a fresh save folder, playing the script.
#   run-scenario.sh GAME SCRIPT WORKDIR
# A line "# options: ..." in the script adds options (for example --start Round2 --seed 7).
# A file beside the script with the same name and ".store" is the saved progress to start from.
# Then the event log is checked for the rules of every round (tests/monkey/check-rounds.sh).
set -euo pipefail
game=$1 script=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/save"
store="${script%.play}.store"
if [[ -f "$store" ]]; then
  cp "$store" "$work/save/store.txt"
fi
options=$(sed -n 's/^# options: *//p' "$script" | head -n 1)
cd "$work"
# shellcheck disable=SC2086
"$game" --headless --save-dir "$work/save" --events "$work/events.jsonl" $options \
  --script "$script"
# Whatever the script checked, the rounds it played kept the rules every round keeps.
exec bash "$here/../monkey/check-rounds.sh" "$work/events.jsonl"
