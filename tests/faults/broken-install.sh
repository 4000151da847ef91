#!/usr/bin/env bash
# Plays the real game on an install with one broken file:
#   broken-install.sh GAME WORKDIR FILE FAULT START ROUTE MAKER
# FILE is a path under Resources/, or save/store.txt for the saved progress; FAULT is missing,
# truncated (the first half of its bytes), garbage (seeded random bytes of the same size), fifo
# (a named pipe that nothing writes to), dev-zero (a link to /dev/zero, endless), or a
# kind of hostile file MAKER (make-hostile) makes of it: past-* just past a reader's limit,
# at-* just at it (read as a sound file: no error line), and the far-off bombs and deep nests.
# START is the save folder the game opens on: fresh (none) or NAME (tests/faults/NAME.store).
# ROUTE names the play scripts of this folder to play one after the other, joined by "+".
# The run passes when the script passes, nothing crashed or tripped a sanitizer, the game kept
# within its memory and time bounds, and the event log holds exactly one error line, which
# names FILE (and, for a file past a limit, the limit).
# For the store, the damaged file must also be kept aside and a whole new one written; a store
# the game would take past its limit (full) must be left as it was.
set -euo pipefail
game=$1 work=$2 file=$3 fault=$4 start=$5 route=$6 maker=$7
here=$(cd "$(dirname "$0")" && pwd)
source "$here/memory-bound.sh"
resources=$(cd "$here/../../Resources" && pwd)

fail() {
  echo "FAIL ($file $fault): $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/save"
# A copy of the install made of links, so that one file can be broken without touching the tree.
cp -as "$resources" "$work/res"
if [[ $start != fresh ]]; then
  cp "$here/$start.store" "$work/save/store.txt"
fi
target="$work/res/$file"
[[ $file == save/* ]] && target="$work/$file"
[[ -e $target ]] || fail "no such file to break: $target"
original="$work/original"
cp -L "$target" "$original"
rm -f "$target"
size=$(stat -c %s "$original")
case $fault in
  missing) ;;
  truncated) head -c $((size / 2)) "$original" > "$target" ;;
  garbage)
    LC_ALL=C awk -v n="$size" 'BEGIN { srand(20); for (i = 0; i < n; i++) printf "%c", int(rand() * 255) + 1 }' \
      > "$target"
    ;;
  fifo) mkfifo "$target" ;;
  dev-zero) ln -s /dev/zero "$target" ;;
  *) "$maker" "$fault" "$original" "$target" || fail "make-hostile cannot make \"$fault\"" ;;
esac
[[ -f $target ]] && cp "$target" "$work/broken"

# The stroke a route draws, beside it: the built-in star.
"$maker" built-in-star "$here/win-round14.play" "$work/star.json"
script="$work/route.play"
for part in ${route//+/ }; do
  [[ -f $here/$part.play ]] || fail "no play script $part.play"
  cat "$here/$part.play"
done > "$script"

cd "$work"
status=0
# Not --render: the drawing of placeholders has tests of its own (tests/render), and the GL
# driver's thread-local storage trips LeakSanitizer's own scan at exit in some memory layouts.
# A healthy run takes under 50 MB (under 300 MB with the sanitizers).
bounded 512 384 "$game" --headless --seed 1 --resources "$work/res" --save-dir "$work/save" \
  --events "$work/events.jsonl" --script "$script" 2> "$work/stderr.txt" || status=$?
cat "$work/stderr.txt" >&2
[[ $status -eq 0 ]] || fail "the game ended with status $status"
if grep -qE 'Sanitizer|runtime error:' "$work/stderr.txt"; then
  fail "a sanitizer report"
fi

grep '"type":"log"' "$work/events.jsonl" | grep '"priority":"E"' > "$work/errors.jsonl" || true
errors=$(wc -l < "$work/errors.jsonl")
if [[ $fault == at-* ]]; then
  [[ $errors -eq 0 ]] || fail "$errors error lines for a file within the limits"
  echo "$file $fault: read without an error"
  exit 0
fi
[[ $errors -eq 1 ]] || fail "$errors error lines, not one"
name=$file
[[ $file == save/* ]] && name="$work/$file"
grep -qF "$name" "$work/errors.jsonl" || fail "the error line does not name $name"
if [[ $fault == past-* || $fault == deep ]]; then
  grep -q "limit" "$work/errors.jsonl" || fail "the error line does not name the limit"
fi

if [[ $file == save/* && $fault == full ]]; then
  # The store the game would write is past what it reads: the file stays as it was.
  cmp -s "$work/broken" "$target" || fail "the full store was written over"
  [[ ! -e $target.corrupt-1 ]] || fail "the full store was put aside"
elif [[ $file == save/* ]]; then
  case $fault in
    fifo) [[ -p $target.corrupt-1 ]] || fail "the pipe is not put aside" ;;
    dev-zero) [[ -L $target.corrupt-1 ]] || fail "the link is not put aside" ;;
    *) cmp -s "$work/broken" "$target.corrupt-1" || fail "the damaged store is not kept aside" ;;
  esac
  head -n 1 "$target" | grep -qx '# Twenty Tricks progress' || fail "no whole new store"
  tail -n 1 "$target" | grep -q '^# end ' || fail "the new store is cut off"
fi
echo "$file $fault: $(cat "$work/errors.jsonl")"
