#!/usr/bin/env bash
# Runs one fuzz target for a fixed time on a corpus seeded from shipped files.
#   run-fuzzer.sh FUZZER CORPUS SECONDS SEEDS [MAX_LEN]   (SEEDS: files or folders joined by ':')
# A dictionary fuzz/dicts/NAME.dict (NAME: the target without "fuzz_") is used when there is one.
# A crash leaves its input in CORPUS/../crashes/ and fails the run. TT_FUZZ_OPTIONS adds
# libFuzzer options (fuzz/run-long.sh tightens the memory limits with it).
set -euo pipefail
fuzzer=$1 corpus=$2 seconds=$3 seeds=$4 max_len=${5:-65536}
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$corpus" "$corpus/../crashes"
IFS=: read -ra sources <<< "$seeds"
for source in "${sources[@]}"; do
  if [[ -d "$source" ]]; then
    find "$source" -type f \( -name '*.ccbi' -o -name '*.plist' -o -name '*.fnt' -o -name '*.store' \
      -o -name '*.json' -o -name '*.play' -o -name '*.png' -o -name '*.jpg' -o -name '*.mp3' \
      -o -name '*.wav' \) -size -200k -exec cp -n {} "$corpus/" \;
  elif [[ -f "$source" ]]; then
    cp -n "$source" "$corpus/"
  fi
done
options=()
dictionary="$here/dicts/$(basename "$fuzzer" | sed 's/^fuzz_//').dict"
[[ -f $dictionary ]] && options+=(-dict="$dictionary")
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len="$max_len" -timeout=20 \
  -artifact_prefix="$corpus/../crashes/$(basename "$fuzzer")-" -print_final_stats=1 \
  "${options[@]}" ${TT_FUZZ_OPTIONS:-} "$corpus" 2>&1 |
  grep -E 'stat::|DONE|Done|ERROR|SUMMARY|crash-|Test unit|rss limit|malloc limit' || true
# libFuzzer wrote an artifact when it found a crash, a leak or a timeout.
if ls "$corpus/../crashes/$(basename "$fuzzer")-"* >/dev/null 2>&1; then
  echo "crash inputs in $corpus/../crashes/" >&2
  exit 1
fi
