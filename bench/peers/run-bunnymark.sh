#!/usr/bin/env bash
# The bunnymark, ours beside LOVE 11 and SFML 2.5, in one virtual display (Xvfb :97, Mesa's
# software GL): ours in a window, LOVE, SFML, ours offscreen, each --repeat times in turn (the
# figure shown is the median of the runs' medians), then ours `max` in the window. Prints a
# table and writes every figure to one JSON file.
#
#   bench/peers/run-bunnymark.sh [--bunnies N] [--frames F] [--repeat R] [--json FILE]
#                                [--screenshot FILE.png]
set -euo pipefail
cd "$(dirname "$0")/../.."

bunnies=10000 frames=600 repeat=3 json=bunnymark.json screenshot=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --bunnies) bunnies=$2 ;;
    --frames) frames=$2 ;;
    --repeat) repeat=$2 ;;
    --json) json=$2 ;;
    --screenshot) screenshot=$2 ;;
    *) echo "run-bunnymark.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done

scripts/install-deps.sh --with-bench-peers
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$(nproc)" --target bunnymark >/dev/null
ours=build/release/bench/bunnymark/bunnymark
mkdir -p build/peers
g++ -std=c++17 -O2 -Wall -Wextra -o build/peers/bunnymark-sfml bench/peers/sfml/bunnymark.cpp \
  -lsfml-graphics -lsfml-window -lsfml-system
picture=Resources/bench/bunny.png

runs=$(mktemp -d)
Xvfb :97 -screen 0 1280x800x24 -nolisten tcp >"$runs/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$runs"' EXIT
export DISPLAY=:97
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.1
done

# Every run writes its own JSON: program-repeat.json.
run() {
  local name=$1 index=$2
  shift 2
  echo "  $name: $(timeout 600 "$@" | tail -n 1)"
  [[ -s "$runs/$name-$index.json" ]] || { echo "run-bunnymark.sh: $name wrote no figures" >&2; exit 1; }
}
for index in $(seq "$repeat"); do
  echo "round $index of $repeat"
  if [[ -n "$screenshot" && $index == 1 ]]; then
    # The whole virtual screen a moment after our window opens, to see the bunnies are there.
    (timeout 60 xdotool search --sync --name "Twenty Tricks bunnymark" >/dev/null &&
      sleep 1 && import -window root "$screenshot") &
  fi
  run ours-window "$index" "$ours" --bunnies "$bunnies" --frames "$frames" \
    --json "$runs/ours-window-$index.json"
  run love "$index" timeout 600 love bench/peers/love --picture "$picture" --bunnies "$bunnies" \
    --frames "$frames" --json "$runs/love-$index.json"
  run sfml "$index" build/peers/bunnymark-sfml --picture "$picture" --bunnies "$bunnies" \
    --frames "$frames" --json "$runs/sfml-$index.json"
  run ours-offscreen "$index" "$ours" --headless --bunnies "$bunnies" --frames "$frames" \
    --json "$runs/ours-offscreen-$index.json"
done
echo "ours, the most bunnies at 60 fps"
run ours-max 1 "$ours" --bunnies max --json "$runs/ours-max-1.json"

/usr/bin/python3 - "$runs" "$json" "$bunnies" "$frames" "$repeat" <<'PY'
import json, pathlib, statistics, sys
runs, out, bunnies, frames, repeat = pathlib.Path(sys.argv[1]), sys.argv[2], *map(int, sys.argv[3:])
programs = [("ours-window", "ours (window)"), ("love", "LOVE 11 (window)"),
            ("sfml", "SFML 2.5 (window)"), ("ours-offscreen", "ours (offscreen)")]
results = {"bunnies": bunnies, "frames": frames, "repeat": repeat, "programs": {}}
print(f"\n{bunnies} bunnies, {frames} frames, median of {repeat} runs")
print(f"{'program':<20} {'median ms':>10} {'p99 ms':>8} {'fps':>6}")
for key, label in programs:
    each = [json.loads(p.read_text()) for p in sorted(runs.glob(f"{key}-*.json"))]
    median = statistics.median(r["median_ms"] for r in each)
    p99 = statistics.median(r["p99_ms"] for r in each)
    results["programs"][key] = {"median_ms": median, "p99_ms": p99, "runs": each}
    print(f"{label:<20} {median:>10.2f} {p99:>8.2f} {1000 / median:>6.0f}")
most = json.loads((runs / "ours-max-1.json").read_text())
results["programs"]["ours-max"] = most
print(f"ours, most bunnies at 60 fps (window): {most['max_bunnies']}")
pathlib.Path(out).write_text(json.dumps(results, indent=2) + "\n")
print(f"figures: {out}")
PY
