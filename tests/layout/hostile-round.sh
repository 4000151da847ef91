#!/usr/bin/env bash
# Plays the real game with a hostile copy of round 1's layout:
#   hostile-round.sh GAME WORKDIR CASE
# CASE is the limit the copy goes past: deep (children nested 20,000 deep), depth (nodes nested
# past the depth limit), brackets, nodes, timelines, keyframes or bytes (see LayoutLimits.h).
# The run passes when the play script passes, nothing crashed or tripped a sanitizer, the game
# stayed in its address-space limit (optimised builds), and the event log holds exactly one error
# line, which names the layout and the limit it broke.
set -euo pipefail
game=$1 work=$2 case=$3
here=$(cd "$(dirname "$0")" && pwd)
resources=$(cd "$here/../../Resources" && pwd)
layout=ccb/Round1_960x640.ccbi

fail() {
  echo "FAIL ($case): $*" >&2
  exit 1
}

# `repeat N TEXT` prints TEXT N times.
repeat() {
  local i
  for ((i = 0; i < $1; i++)); do printf '%s' "$2"; done
}

rm -rf "$work"
mkdir -p "$work/save"
cp -as "$resources" "$work/res"
cp "$here/../faults/saved.store" "$work/save/store.txt"
target="$work/res/$layout"
original="$work/original.ccbi"
cp -L "$target" "$original"
rm -f "$target"

# What goes in front of the root's first child (or, for timelines, of the first top-level key).
insert="$work/insert.txt"
case $case in
  deep) { repeat 20000 '{"children": ['; repeat 20000 ']}'; echo ','; } > "$insert" ;;
  depth) { repeat 64 '{"children": ['; printf '{}'; repeat 64 ']}'; echo ','; } > "$insert" ;;
  brackets) { printf '{"comment": '; repeat 160 '['; repeat 160 ']'; echo '},'; } > "$insert" ;;
  nodes) repeat 10001 '{},' > "$insert" ;;
  keyframes)
    { printf '{"animation": {"t": {"rotation": ['; repeat 20000 '{"time": 0, "value": 0},'
      echo '{"time": 0, "value": 0}]}}},'; } > "$insert" ;;
  timelines)
    { printf '"timelines": ['
      for ((i = 0; i < 256; i++)); do printf '{"name": "t%d", "length": 1},' "$i"; done
      echo '{"name": "last", "length": 1}],'; } > "$insert" ;;
  bytes) ;;
  *) fail "unknown case \"$case\"" ;;
esac
case $case in
  bytes)
    cp "$original" "$target"
    size=$(stat -c %s "$original")
    head -c $((1048576 + 1 - size)) /dev/zero | tr '\0' ' ' >> "$target" ;;
  timelines) sed "1r $insert" "$original" > "$target" ;;
  *) sed "0,/\"children\": \[/{/\"children\": \[/r $insert
}" "$original" > "$target" ;;
esac
cmp -s "$original" "$target" && fail "the hostile copy is the shipped layout"

cd "$work"
status=0
# An optimised build is held to an address space a healthy run fits in four times over; the
# sanitizers reserve far more than that for their own bookkeeping.
limit=1048576
ldd "$game" > "$work/libraries.txt"
grep -q libasan "$work/libraries.txt" && limit=unlimited
(ulimit -v "$limit"; exec "$game" --headless --seed 1 --resources "$work/res" \
  --save-dir "$work/save" --events "$work/events.jsonl" --script "$here/hostile-round.play") \
  2> "$work/stderr.txt" || status=$?
cat "$work/stderr.txt" >&2
[[ $status -eq 0 ]] || fail "the game ended with status $status"
if grep -qE 'Sanitizer|runtime error:' "$work/stderr.txt"; then
  fail "a sanitizer report"
fi
grep '"type":"log"' "$work/events.jsonl" | grep '"priority":"E"' > "$work/errors.jsonl" || true
errors=$(wc -l < "$work/errors.jsonl")
[[ $errors -eq 1 ]] || fail "$errors error lines, not one"
grep -qF "layout \\\"$layout\\\" is over a limit" "$work/errors.jsonl" ||
  fail "the error line does not name $layout and a limit: $(cat "$work/errors.jsonl")"
echo "$case: $(cat "$work/errors.jsonl")"
