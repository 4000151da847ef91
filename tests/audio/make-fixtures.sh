#!/usr/bin/env bash
# Makes the audio test fixtures: two short tones as small MP3 files, and one file that only
# pretends to be an MP3. Needs sox and lame (scripts/install-deps.sh --with-asset-tools).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

sox -n -r 22050 -c 1 -b 16 "$work/tone.wav" synth 0.4 sine 660 fade q 0.02 0.4 0.1 vol 0.5
sox -n -r 22050 -c 1 -b 16 "$work/chirp.wav" synth 0.3 sine 400-1200 fade q 0.02 0.3 0.1 vol 0.5
lame --quiet -b 32 -m m "$work/tone.wav" tone.mp3
lame --quiet -b 32 -m m "$work/chirp.wav" chirp.mp3
printf 'This text is not sound, whatever its name says.\n' > broken.mp3
