#!/usr/bin/env bash
# A play script one byte past the size limit (a shipped one, padded with blanks that would read
# as empty lines) is refused: status 2 and one line naming the file and the limit. So is a
# stroke file the script plays, past the same limit, at its line.
#   oversize-script.sh GAME MAKER WORKDIR
set -euo pipefail
game=$1 maker=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/memory-bound.sh"
rm -rf "$work"
mkdir -p "$work/save"
"$maker" past-size "$here/title-select.play" "$work/long.play"
status=0
bounded 512 384 "$game" --headless --save-dir "$work/save" --script "$work/long.play" \
  2> "$work/stderr.txt" || status=$?
cat "$work/stderr.txt" >&2
[[ $status -eq 2 ]] || { echo "FAIL: status $status, not 2" >&2; exit 1; }
lines=$(grep -c "^twenty-tricks: " "$work/stderr.txt" || true)
[[ $lines -eq 1 ]] || { echo "FAIL: $lines lines from the game, not one" >&2; exit 1; }
grep -q "^twenty-tricks: $work/long.play:1: the script is [0-9]* bytes, over the limit of" \
  "$work/stderr.txt" || { echo "FAIL: the line does not name the file and the limit" >&2; exit 1; }
echo "the long script was refused"

"$maker" past-script-size "$here/../script/stroke.json" "$work/long.json"
printf 'stroke long.json\n' > "$work/stroke.play"
status=0
bounded 512 384 "$game" --headless --save-dir "$work/save" --script "$work/stroke.play" \
  2> "$work/stderr.txt" || status=$?
cat "$work/stderr.txt" >&2
[[ $status -eq 2 ]] || { echo "FAIL: status $status for the long stroke, not 2" >&2; exit 1; }
lines=$(grep -c "^twenty-tricks: " "$work/stderr.txt" || true)
[[ $lines -eq 1 ]] || { echo "FAIL: $lines lines from the game, not one" >&2; exit 1; }
said="^twenty-tricks: $work/stroke.play: line 1: .*stroke file \"$work/long.json\" is [0-9]* bytes"
grep -q "$said, over the limit of" "$work/stderr.txt" ||
  { echo "FAIL: the line does not name the stroke file and the limit" >&2; exit 1; }
echo "the long stroke file was refused"
