#!/usr/bin/env bash
# A play script, or a stroke file a script plays, that is no regular file (a folder, a named
# pipe nothing writes to, a link to the endless /dev/zero) is refused at once: status 2 and one
# line naming the file, within the memory and time bounds.
#   unreadable-script.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/memory-bound.sh"
export BOUND_SECONDS=20

# make KIND PATH: puts a file that is not one at PATH.
make() {
  case $1 in
    folder) mkdir "$2" ;;
    fifo) mkfifo "$2" ;;
    dev-zero) ln -s /dev/zero "$2" ;;
  esac
}

# refused CASE SAID SCRIPT: the run of SCRIPT ends with status 2 and the one line SAID (a
# pattern, after the program's name).
refused() {
  local case=$1 said=$2 script=$3
  local status=0
  bounded 512 384 "$game" --headless --save-dir "$work/save" --script "$script" \
    2> "$work/stderr.txt" || status=$?
  cat "$work/stderr.txt" >&2
  [[ $status -eq 2 ]] || { echo "FAIL ($case): status $status, not 2" >&2; exit 1; }
  local lines
  lines=$(grep -c "^twenty-tricks: " "$work/stderr.txt" || true)
  [[ $lines -eq 1 ]] || { echo "FAIL ($case): $lines lines from the game, not one" >&2; exit 1; }
  grep -q "^twenty-tricks: $said" "$work/stderr.txt" ||
    { echo "FAIL ($case): the line does not say \"$said\"" >&2; exit 1; }
  echo "$case: refused"
}

for kind in folder fifo dev-zero; do
  rm -rf "$work"
  mkdir -p "$work/save"
  make $kind "$work/script.play"
  refused "script $kind" \
    "cannot read the play script \"$work/script.play\": it is not a regular file" \
    "$work/script.play"

  make $kind "$work/points.json"
  printf 'stroke points.json\n' > "$work/stroke.play"
  refused "stroke file $kind" \
    "$work/stroke.play: line 1: .*stroke file \"$work/points.json\" is not a regular file" \
    "$work/stroke.play"
done
