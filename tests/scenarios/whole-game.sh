#!/usr/bin/env bash
# Plays the whole game on a fresh save, solving each round with its demo script:
#   whole-game.sh GAME WORKDIR next ROUNDS     title, intro, every round by the next button, finale
#   whole-game.sh GAME WORKDIR select ROUNDS   every round chosen in turn from the level select
# and checks at the end that every round is opened and passed. ROUNDS is the number of rows of
# the round table (CMake passes it); each round has its demo script, NN-roundN.play.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$1 work=$2 mode=$3 rounds=$4
demo=$(cd "$(dirname "$0")/../../Resources/demo" && pwd)
demos=$(ls "$demo"/[0-9][0-9]-round*.play | wc -l)
if ((demos != rounds)); then
  echo "FAIL: $rounds rounds in the table, $demos round demo scripts in Resources/demo" >&2
  exit 1
fi
rm -rf "$work"
mkdir -p "$work/save"
# The demos' stroke files are read from beside the joined script.
cp "$demo"/*.json "$work"/
script="$work/whole-game.play"
checks() {
  for round in $(seq 1 "$rounds"); do
    echo "expect store round$round true"
    echo "expect store roundpass$round true"
  done
}
if [[ $mode == next ]]; then
  cat "$demo"/*.play > "$script"
  {
    echo "# The finale: its menu shows at the end of its timeline; exit goes back to the title."
    echo "expect scene Finish"
    echo "expect sound wav/enemyko.mp3"
    echo "wait 3.5"
    checks
    echo "tap @menuExit"
    echo "wait 0.3"
    echo "expect scene MainScene"
  } >> "$script"
else
  # Every round opened before (a saved game), none passed yet.
  for round in $(seq 1 "$rounds"); do echo "round$round=bool:true"; done > "$work/save/store.txt"
  echo "bonce=bool:true" >> "$work/save/store.txt"
  {
    echo "tap @menuSelect"
    echo "wait 0.7"
    for round in $(seq 1 "$rounds"); do
      file=$(ls "$demo"/$(printf '%02d' "$round")-round"$round".play)
      echo "# Round $round from the level select"
      echo "expect scene SelectScene"
      echo "tap @m_menu/#$round"
      echo "wait 0.5"
      echo "expect scene Round$round"
      # The demo's solution without its last two lines (the next button and a wait).
      head -n -2 "$file"
      echo "back"
      echo "wait 0.3"
    done
    echo "expect scene SelectScene"
    checks
    echo "tap @menuReturn"
    echo "wait 0.7"
    echo "expect scene MainScene"
  } > "$script"
fi
cd "$work"
# Held to a memory bound, so that an allocation that runs away fails the run: a healthy one takes
# under 1 GB of address space (the software GL of the screenshots) and 150 MB resident.
source "$here/../faults/memory-bound.sh"
bounded 1536 512 "$game" --headless --seed 1 --save-dir "$work/save" --events "$work/events.jsonl" \
  --script "$script"
# Every win reaches the file at once: the store event after each pass is a flush that wrote it.
unflushed=$(grep '"type":"store"' "$work/events.jsonl" | awk -v rounds="$rounds" '
  waiting && /"flush":true,.*"value":true/ { waiting = 0; flushed++; next }
  waiting { print pass; waiting = 0 }
  /"key":"roundpass[0-9]*"/ { match($0, /roundpass[0-9]*/); pass = substr($0, RSTART, RLENGTH); waiting = 1 }
  END { if (waiting) print pass; if (flushed < rounds) print "only " flushed " flushed passes" }')
if [[ -n $unflushed ]]; then
  echo "FAIL: not flushed right after the pass: $unflushed" >&2
  exit 1
fi
echo "the whole game was played ($mode)"
