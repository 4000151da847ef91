#!/usr/bin/env bash
# Plays the real game with a hostile copy of round 1's layout:
#   hostile-round.sh GAME WORKDIR CASE
# CASE is the limit the copy goes past: deep (children nested 20,000 deep), depth (nodes nested
# past the depth limit), brackets, nodes, timelines, keyframes or bytes (see LayoutLimits.h);
# or at-CASE, a copy at that limit (nodes and keyframes: the shipped ones and the added ones
# just under it).
# A copy past a limit passes when the game leaves the player in the level select with exactly
# one error line, which names the layout and the limit it broke; one at a limit when round 1 is
# played and won without an error line. Either way nothing may crash or trip a sanitizer, and
# the game must keep within its memory bound.
set -euo pipefail
game=$1 work=$2 case=$3
here=$(cd "$(dirname "$0")" && pwd)
resources=$(cd "$here/../../Resources" && pwd)
source "$here/../faults/memory-bound.sh"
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
# The copy's root is the second node (depth 2) and brackets open four deep around it.
case $case in
  deep) { repeat 20000 '{"children": ['; repeat 20000 ']}'; echo ','; } > "$insert" ;;
  depth) { repeat 64 '{"children": ['; printf '{}'; repeat 64 ']}'; echo ','; } > "$insert" ;;
  at-depth) { repeat 62 '{"children": ['; printf '{}'; repeat 62 ']}'; echo ','; } > "$insert" ;;
  brackets) { printf '{"comment": '; repeat 160 '['; repeat 160 ']'; echo '},'; } > "$insert" ;;
  at-brackets) { printf '{"comment": '; repeat 156 '['; repeat 156 ']'; echo '},'; } > "$insert" ;;
  nodes) repeat 10001 '{},' > "$insert" ;;
  at-nodes) repeat 9900 '{},' > "$insert" ;;
  keyframes)
    { printf '{"animation": {"t": {"rotation": ['; repeat 20000 '{"time": 0, "value": 0},'
      echo '{"time": 0, "value": 0}]}}},'; } > "$insert" ;;
  at-keyframes)
    { printf '{"animation": {"t": {"rotation": ['; repeat 19500 '{"time": 0, "value": 0},'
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
# Round 1 has no timelines of its own: the keyframes at the limit get theirs.
if [[ $case == at-keyframes ]]; then
  sed -i '1a "timelines": [{"name": "t", "length": 1}],' "$target"
fi
cmp -s "$original" "$target" && fail "the hostile copy is the shipped layout"

cd "$work"
status=0
script=$here/hostile-round.play
if [[ $case == at-* ]]; then
  script=$here/../faults/intro-round.play
  rm "$work/save/store.txt"
fi
# The bounds of the broken-install cases (tests/faults/memory-bound.sh).
bounded 512 384 "$game" --headless --seed 1 --resources "$work/res" --save-dir "$work/save" \
  --events "$work/events.jsonl" --script "$script" 2> "$work/stderr.txt" || status=$?
cat "$work/stderr.txt" >&2
[[ $status -eq 0 ]] || fail "the game ended with status $status"
if grep -qE 'Sanitizer|runtime error:' "$work/stderr.txt"; then
  fail "a sanitizer report"
fi
grep '"type":"log"' "$work/events.jsonl" | grep '"priority":"E"' > "$work/errors.jsonl" || true
errors=$(wc -l < "$work/errors.jsonl")
if [[ $case == at-* ]]; then
  [[ $errors -eq 0 ]] || fail "$errors error lines for a layout within the limits"
  echo "$case: round 1 read and won"
  exit 0
fi
[[ $errors -eq 1 ]] || fail "$errors error lines, not one"
grep -qF "layout \\\"$layout\\\" is over a limit" "$work/errors.jsonl" ||
  fail "the error line does not name $layout and a limit: $(cat "$work/errors.jsonl")"
echo "$case: $(cat "$work/errors.jsonl")"
