#!/usr/bin/env bash
# Kills the game in the middle of play and starts it again on the same save folder:
#   killed-process.sh GAME WORKDIR [RUNS] [SEED]
# Each run plays the whole demo (Resources/demo/*.play joined) on a fresh save folder and is
# killed with SIGKILL once its event log reaches a random number of lines (seeded), that is at
# a random frame. The next launch on that folder must load the store without an error line,
# and every key of the last flush the killed game logged must be in the store file with the
# value it had then (or a later one: the kill may fall between the write and its log line).
set -euo pipefail
game=$1 work=$2 runs=${3:-8} seed=${4:-11}
demo=$(cd "$(dirname "$0")/../../Resources/demo" && pwd)

fail() {
  echo "FAIL (run $run): $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
# The demos' stroke files are read from beside the joined script.
cp "$demo"/*.json "$work"/
cat "$demo"/*.play > "$work/whole-game.play"
printf 'expect scene MainScene\nwait 0.1\n' > "$work/restart.play"

# The store events of a log, one "flush" or "set KEY VALUE" a line; a last line that the kill
# cut short is left out.
store_events() {
  sed -n '/^{.*}$/{/"type":"store"/p}' "$1" |
    sed -E -e 's/^\{"flush":true,.*"value":true\}$/flush/' \
      -e 's/^\{"flush":true,.*"value":false\}$/failed-flush/' \
      -e 's/^\{"flush":false,"key":"([^"]*)",.*"value":([^,}]*)\}$/set \1 \2/'
}

RANDOM=$seed
killed=0
for run in $(seq 1 "$runs"); do
  dir="$work/run$run"
  mkdir -p "$dir/save"
  lines=$((20 + RANDOM % 880))
  cd "$work"
  "$game" --headless --seed "$run" --save-dir "$dir/save" --events "$dir/killed.jsonl" \
    --script "$work/whole-game.play" > "$dir/killed.out" 2> "$dir/killed.err" &
  pid=$!
  # Until the game is killed or has ended by itself (then it waits as a zombie to be reaped).
  while [[ -r /proc/$pid/stat && $(cut -d ' ' -f 3 "/proc/$pid/stat" 2> /dev/null) != Z ]]; do
    if [[ -f $dir/killed.jsonl ]] && (($(wc -l < "$dir/killed.jsonl") >= lines)); then
      kill -KILL "$pid" 2> /dev/null && killed=$((killed + 1))
      break
    fi
    sleep 0.01
  done
  wait "$pid" 2> /dev/null || true
  if grep -qE 'Sanitizer|runtime error:' "$dir/killed.err"; then
    fail "a sanitizer report before the kill: $(grep -m 1 -E 'Sanitizer|runtime error:' "$dir/killed.err")"
  fi

  status=0
  "$game" --headless --save-dir "$dir/save" --events "$dir/restart.jsonl" \
    --script "$work/restart.play" > "$dir/restart.out" 2> "$dir/restart.err" || status=$?
  [[ $status -eq 0 ]] || fail "the next launch ended with status $status: $(tail -n 3 "$dir/restart.err")"
  if grep -qE 'Sanitizer|runtime error:' "$dir/restart.err"; then
    fail "a sanitizer report in the next launch"
  fi
  if grep '"type":"log"' "$dir/restart.jsonl" | grep -q '"priority":"E"'; then
    fail "the next launch wrote an error line: $(grep '"priority":"E"' "$dir/restart.jsonl")"
  fi

  # What the killed game had written when it logged its last flush, and what it set after it;
  # what the next launch set (a fresh install's first grant) may stand in the file as well.
  {
    store_events "$dir/killed.jsonl" | sed 's/^/killed /'
    store_events "$dir/restart.jsonl" | sed 's/^/restart /'
    sed -nE 's/^([^#=][^=]*)=(bool|int):(.*)$/file \1 \3/p' "$dir/save/store.txt" 2> /dev/null
  } > "$dir/store-events.txt"
  lost=$(awk '
    $1 == "killed" && $2 == "set" { latest[$3] = $4; later[$3 " " $4] = 1 }
    $1 == "killed" && $2 == "flush" {
      for (key in written) delete written[key]
      for (key in latest) written[key] = latest[key]
      for (pair in later) delete later[pair]
      flushes++
    }
    $1 == "restart" && $2 == "set" { later[$3 " " $4] = 1 }
    $1 == "file" { file[$2] = $3 }
    END {
      for (key in written) {
        if (!(key in file)) { print key " is gone (it was " written[key] ")"; continue }
        if (file[key] != written[key] && !((key " " file[key]) in later))
          print key " is " file[key] ", not " written[key]
      }
      printf "%d keys of %d flushes\n", length(written), flushes > "/dev/stderr"
    }' "$dir/store-events.txt" 2> "$dir/checked.txt")
  [[ -z $lost ]] || fail "flushed progress was lost: $lost"
  echo "run $run: killed at log line $lines: $(cat "$dir/checked.txt") kept, the store loads"
done
# A run that ended before its kill tests nothing: most of them must be cut short.
((killed * 2 > runs)) || fail "only $killed of $runs runs were killed before their end"
echo "$killed of $runs runs killed in play; no flushed progress lost"
