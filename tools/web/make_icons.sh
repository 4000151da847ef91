#!/usr/bin/env bash
# Renders the web page's icons (platform/web/page/icons/icon-*.png) from the game's icon,
# art/icon/twenty-tricks.svg, in the form with its shared parts inlined that tools/art/icons.py
# writes for the desktop (rsvg-convert: scripts/install-deps.sh --with-asset-tools).
set -euo pipefail
root="$(dirname "$0")/../.."
icon=$root/platform/desktop/icons/hicolor/scalable/apps/org.twentytricks.TwentyTricks.svg
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$icon" -o "$root/platform/web/page/icons/icon-$size.png"
done
