#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (build/web/index.html is the game; serve the
# folder, for example with ./play --web). The first run on a machine builds the libraries into
# a cache outside the clone (scripts/build-web-libs.sh); later runs reuse them.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TT_JOBS:-$(nproc)}
prefix=$(scripts/build-web-libs.sh | tail -n 1)
# emcc's optimiser needs Debian's acorn, which the machine's node does not search by itself;
# Debian's frozen cache keeps emcc from recording its sanity check, repeated for every file.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EMCC_SKIP_SANITY_CHECK=1
emcmake cmake -S . -B build/web-obj -DCMAKE_BUILD_TYPE=Release -DTT_WEB_PREFIX="$prefix" \
  -DTT_WEB_OUTPUT="$PWD/build/web" -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
cmake --build build/web-obj -j"$jobs"
echo "The web build: build/web/index.html"
