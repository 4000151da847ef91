#!/usr/bin/env bash
# The artists' preview of every shipped layout draws it and writes no error line: the members
# and selectors that the game's classes would take are no fault of the layout.
#   preview-shipped.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
status=0
for layout in "$here"/../../Resources/ccb/*.ccbi; do
  name=$(basename "$layout" .ccbi)
  if ! "$game" --headless --preview "ccb/$name.ccbi" --output "$work/$name.png" \
      >"$work/$name.out" 2>"$work/$name.err"; then
    echo "FAIL: the preview of $name did not draw it" >&2
    status=1
  fi
  # The game's error lines ("E/twenty: ..."); a sanitizer's own summary is not one of them.
  if grep -q '^E/' "$work/$name.err"; then
    echo "FAIL: the preview of $name wrote:" >&2
    grep '^E/' "$work/$name.err" >&2
    status=1
  fi
done
# A layout's own fault is still told: a position that is not a point.
mkdir -p "$work/broken/ccb"
sed 's/"position": \[38, 602\]/"position": "top left"/' \
  "$here/../../Resources/ccb/MenuLayer_960x640.ccbi" >"$work/broken/ccb/MenuLayer_960x640.ccbi"
"$game" --headless --resources "$work/broken" --preview ccb/MenuLayer_960x640.ccbi \
  --output "$work/broken.png" >/dev/null 2>"$work/broken.err" || true
if ! grep -q "position" "$work/broken.err"; then
  echo "FAIL: the preview of a layout with a bad position wrote no error line about it" >&2
  cat "$work/broken.err" >&2
  status=1
fi
exit $status
