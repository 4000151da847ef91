#!/usr/bin/env bash
# The browser tests: the drivers from npm (the lockfile's versions), then run.mjs against the
# web build in Debian's Chromium, Firefox ESR and WebKitGTK.
#   tests/web/run-web-tests.sh [--page build/web] [--native GAME] [--out DIR]
set -euo pipefail
here=$(dirname "$0")
(cd "$here" && npm ci --no-audit --no-fund --prefer-offline >/dev/null)
exec node "$here/run.mjs" "$@"
