#!/usr/bin/env bash
# Builds the web page (tools/web/build.sh) and runs its tests in the installed headless Chromium
# (tests/web/run.mjs; its client library comes from npm, as recorded in tests/web/package-lock.json).
# Extra arguments go to run.mjs (for example --only splashThenMainMenu, --screenshots DIR).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/web/env.sh
tools/web/build.sh
page=$(realpath "$WEB_BUILD_DIR/page")
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node tests/web/run.mjs --page "$page" --ref docs/screenshots "$@"
