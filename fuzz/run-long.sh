#!/usr/bin/env bash
# Fuzzes every reader for longer than the test suite does: SECONDS each (default 600).
#   fuzz/run-long.sh [SECONDS]      (TT_JOBS: how many at once; default, one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${TT_JOBS:-$(nproc)}
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build/fuzz-long -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_FUZZ=ON \
  -DTT_FUZZ_SECONDS="$seconds" >/dev/null
cmake --build build/fuzz-long -j"$jobs"
# -V shows each target's executions, speed, coverage and what it found, pass or fail.
ctest --test-dir build/fuzz-long -j"$jobs" -L fuzz --no-tests=error -V |
  grep -E "^[0-9]+: (stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)|#[0-9]+.*DONE|ERROR|SUMMARY)|Test +#|tests passed|crash inputs"
