#!/usr/bin/env bash
# Renders the web page's icons (platform/web/page/icons/icon-*.png) from icon.svg beside them
# (rsvg-convert: scripts/install-deps.sh --with-asset-tools).
set -euo pipefail
icons="$(dirname "$0")/../../platform/web/page/icons"
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" "$icons/icon.svg" -o "$icons/icon-$size.png"
done
