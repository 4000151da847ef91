#!/usr/bin/env bash
# Renders every SVG under art/ to the committed PNGs under Resources/ (and packs the sprite
# sheets). Needs the asset tools: scripts/install-deps.sh --with-asset-tools
set -euo pipefail
cd "$(dirname "$0")/../.."
command -v rsvg-convert >/dev/null || { echo "render.sh: rsvg-convert missing (librsvg2-bin)" >&2; exit 1; }
command -v zopflipng >/dev/null || { echo "render.sh: zopflipng missing (zopfli)" >&2; exit 1; }
exec /usr/bin/python3 tools/art/render.py "$@"
