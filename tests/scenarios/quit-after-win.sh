#!/usr/bin/env bash
# A win is kept when the player quits right after it: round 1 stores its pass without writing
# the file, the title's back key ends the game, and the next launch still finds the pass.
#   quit-after-win.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cat > "$work/win-and-quit.play" <<'PLAY'
tap @m_key
wait 0.8
expect store roundpass1 true
back
wait 0.1
back
expect quit
PLAY
cat > "$work/next-launch.play" <<'PLAY'
expect store roundpass1 true
expect store round1 true
PLAY
"$game" --headless --start Round1 --save-dir "$work/save" --script "$work/win-and-quit.play"
"$game" --headless --save-dir "$work/save" --script "$work/next-launch.play"
echo "the pass of round 1 survived quitting"
