#!/usr/bin/env bash
# Makes a release archive of the browser page for any static host: builds it (scripts/build-web.sh)
# and packs it into build/twenty-tricks-web-VERSION.tar.gz: page/ is what a host serves (every
# file with its .br and .gz beside it), nginx/ the configuration the page is tested with.
# docs/deploy-web.md says how to put it on a host.
#   scripts/package-web.sh [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."
[[ ${1:-} == --no-build ]] || scripts/build-web.sh >/dev/null
[[ -f build/web/index.html ]] || { echo "package-web: no build/web/index.html (build it first)" >&2; exit 1; }
version=$(sed -n "s/^const VERSION = '\([0-9a-f]*\)';$/\1/p" build/web/sw.js)
[[ -n $version ]] || { echo "package-web: build/web/sw.js names no version" >&2; exit 1; }
archive=build/twenty-tricks-web-$version.tar.gz
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir -p "$staging/twenty-tricks-web-$version/page" "$staging/twenty-tricks-web-$version/nginx"
cp -r build/web/. "$staging/twenty-tricks-web-$version/page/"
cp platform/web/nginx/twenty-tricks.conf "$staging/twenty-tricks-web-$version/nginx/"
# The same archive for the same build: sorted names, fixed owners and times.
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime='@0' -C "$staging" -cf - \
  "twenty-tricks-web-$version" | gzip -9n > "$archive"
echo "$archive"
