#!/usr/bin/env bash
# A win survives the game being killed right after it (power loss, the phone's system ending
# it, a crash): round 1 is won, the game is killed with SIGKILL as soon as its event log shows
# the pass, and the next launch on that folder still finds it.
#   killed-after-win.sh GAME WORKDIR
set -euo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work/save"
cd "$work"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
{
  echo "tap @m_key"
  echo "wait 0.8"
  echo "expect store roundpass1 true"
  # The player looks at the panel; nothing else is saved meanwhile.
  for _ in $(seq 1 50); do echo "wait 600"; done
} > win-and-wait.play
printf 'expect store roundpass1 true\nexpect store round1 true\n' > next-launch.play

# Drawn frames (--render) keep the game at play for the moment the test waits.
"$game" --headless --render --start Round1 --save-dir "$work/save" --events killed.jsonl \
  --script win-and-wait.play > killed.out 2>&1 &
pid=$!
for _ in $(seq 1 1000); do
  grep -q '"key":"roundpass1"' killed.jsonl 2> /dev/null && break
  kill -0 "$pid" 2> /dev/null || fail "the game ended before its win: $(tail -n 2 killed.out)"
  sleep 0.01
done
grep -q '"key":"roundpass1"' killed.jsonl || fail "no win within ten seconds"
sleep 0.2
kill -0 "$pid" 2> /dev/null || fail "the game ended by itself before it could be killed"
kill -KILL "$pid"
wait "$pid" 2> /dev/null || true
if grep -q '"t":3000' killed.jsonl; then fail "the game played on to its end before the kill"; fi
"$game" --headless --save-dir "$work/save" --script next-launch.play ||
  fail "the win was lost with the killed game"
echo "the pass of round 1 survived the game being killed right after the win"
