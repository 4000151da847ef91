#!/usr/bin/env bash
# A short offscreen bunnymark: the one line and the JSON it promises (the times are not judged).
#   bunnymark.sh BUNNYMARK RUN_FOLDER
set -euo pipefail
bunnymark=$1 folder=$2
mkdir -p "$folder"
line=$("$bunnymark" --headless --bunnies 200 --frames 30 --seed 3 --json "$folder/figures.json")
echo "$line"
pattern='^bunnymark: 200 bunnies, offscreen 960x640, 30 frames: median [0-9]+\.[0-9]{2} ms, p99 [0-9]+\.[0-9]{2} ms \([0-9]+ fps\)$'
[[ $line =~ $pattern ]] || { echo "unexpected line: $line" >&2; exit 1; }
for field in '"mode": "offscreen"' '"bunnies": 200' '"frames": 30' '"median_ms": [0-9.]+' \
  '"p99_ms": [0-9.]+'; do
  grep -Eq "$field" "$folder/figures.json" || { echo "no $field in the figures" >&2; exit 1; }
done
