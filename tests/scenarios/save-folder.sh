#!/usr/bin/env bash
# The player is told, in the game and once, when the progress cannot go to the save folder:
#   save-folder.sh GAME WORKDIR
# 1. A folder that cannot be written (here: below a plain file): a box in either language, once
#    a run although every later save fails too; play goes on.
# 2. Two copies on one folder: the second says the game is already running and saves nothing,
#    so the first one's progress stays as it was.
set -euo pipefail
game=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
cd "$work"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
messageboxes() { grep -c '"type":"messagebox"' "$1" || true; }

echo "a plain file where the save folder's parent should be" > blocked
cat > unwritable.play <<'PLAY'
expect text "Your progress cannot be saved: the save folder cannot be used. It is kept only until the game closes."
back
expect scene Round1
tap @menuOk
tap @m_key
wait 2.2
expect store roundpass1 true
tap @menuNext
wait 0.6
expect scene Round2
PLAY
"$game" --headless --start Round1 --save-dir "$work/blocked/save" --events unwritable.jsonl \
  --script unwritable.play
[[ $(messageboxes unwritable.jsonl) -eq 1 ]] || fail "the player was told $(messageboxes unwritable.jsonl) times"
cat > unwritable-zh.play <<'PLAY'
expect text "无法保存进度:存档文件夹不能使用。进度只保留到游戏关闭为止。"
PLAY
"$game" --headless --start Round1 --lang zh --save-dir "$work/blocked/save" \
  --script unwritable-zh.play

# The first copy holds the folder on its title screen for as long as the test needs.
mkdir -p shared
printf 'bonce=bool:true\ntitpkey=int:3\n' > shared/store.txt
{
  echo "expect scene MainScene"
  for _ in $(seq 1 50); do echo "wait 600"; done
} > first.play
# Drawn frames (--render) keep it at play long enough, whatever the machine's speed.
"$game" --headless --render --save-dir "$work/shared" --events first.jsonl --script first.play \
  > first.out 2>&1 &
first=$!
trap 'kill -KILL $first 2> /dev/null || true' EXIT
for _ in $(seq 1 1000); do
  grep -q '"type":"scene"' first.jsonl 2> /dev/null && break
  sleep 0.01
done
grep -q '"type":"scene"' first.jsonl || fail "the first copy did not start"
cat > second.play <<'PLAY'
expect text "Twenty Tricks is already running. This copy will not save your progress."
tap @menuOk
tap @m_key
wait 2.2
expect store roundpass1 true
PLAY
"$game" --headless --start Round1 --save-dir "$work/shared" --events second.jsonl \
  --script second.play
[[ $(messageboxes second.jsonl) -eq 1 ]] || fail "the second copy told the player $(messageboxes second.jsonl) times"
kill -0 "$first" 2> /dev/null || fail "the first copy ended before the second one was done"
if grep -q 'round1' shared/store.txt; then
  fail "the second copy wrote the shared store: $(cat shared/store.txt)"
fi
kill -KILL "$first"
wait "$first" 2> /dev/null || true
trap - EXIT
cat > zh.play <<'PLAY'
wait 0.1
expect text "游戏已在运行,本次游戏不会保存进度。"
screenshot second-copy-zh.png
PLAY
flock shared/store.txt.lock "$game" --headless --lang zh --save-dir "$work/shared" --script zh.play
echo "an unwritable folder and a second copy are told once, in the game; nothing is overwritten"
