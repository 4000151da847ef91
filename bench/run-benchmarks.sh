#!/usr/bin/env bash
# Builds the game and the benchmarks in Release, runs every benchmark under bench/, times whole
# runs of the game (the launch, the headless playthrough with and without drawing every frame,
# its peak memory), runs the bunnymark and a still screen against two peers under a virtual
# display, measures the browser build in headless Chromium beside the native window, and writes
# the figures to docs/performance.md.
#   bench/run-benchmarks.sh [--quick]      (--quick: one repetition each, for trying it out)
set -euo pipefail
cd "$(dirname "$0")/.."
repetitions=5
[[ "${1:-}" == "--quick" ]] && repetitions=1

scripts/install-deps.sh --with-bench-peers --with-web
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTT_BUILD_BENCH=ON -DTT_BUILD_TESTS=OFF >/dev/null
cmake --build build/bench -j"$(nproc)"

results=build/bench/results
rm -rf "$results"
mkdir -p "$results"
for program in build/bench/bench/bench_*; do
  name=$(basename "$program")
  echo "== $name"
  "$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
    --benchmark_out="$results/$name.json" --benchmark_out_format=json >/dev/null
done

echo "== the whole game"
python3 bench/whole_game.py --game build/bench/platform/twenty-tricks --out "$results/whole_game.json" \
  --runs "$repetitions"

echo "== bunnymark against its peers"
bench/peers/run-bunnymark.sh --json "$results/bunnymark.json"

echo "== a still screen against its peers"
python3 bench/idle_cpu.py --game build/bench/platform/twenty-tricks --json "$results/idle_cpu.json"

echo "== the browser build"
scripts/build-web.sh >/dev/null
(cd tests/web && npm ci --no-audit --no-fund --prefer-offline >/dev/null)
node tests/web/measure.mjs --page build/web --native build/bench/platform/twenty-tricks \
  --out "$results/web.json" --runs "$repetitions" >/dev/null

python3 bench/report.py --results "$results" --out docs/performance.md
echo "Wrote docs/performance.md"
