#!/usr/bin/env bash
# The long monkey run: 10,000 events on every scene, in the sanitizer build.
#   tests/monkey/run-long.sh [EVENTS]
set -euo pipefail
cd "$(dirname "$0")/../.."
events=${1:-10000}
scripts/install-deps.sh
cmake -S . -B build/monkey-long -DCMAKE_BUILD_TYPE=Debug -DTT_SANITIZE=ON -DTT_MONKEY_EVENTS="$events" >/dev/null
cmake --build build/monkey-long -j"$(nproc)"
ctest --test-dir build/monkey-long -j"$(nproc)" -L monkey --no-tests=error --output-on-failure
