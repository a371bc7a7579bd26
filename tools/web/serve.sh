#!/usr/bin/env bash
# Builds the web page (tools/web/build.sh) and serves it on this machine with Python's web
# server, bound to 127.0.0.1 unless WEB_HOST says otherwise; WEB_PORT sets the port (8080).
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/web/env.sh
tools/web/build.sh
host=${WEB_HOST:-127.0.0.1}
port=${WEB_PORT:-8080}
echo "The game is served on http://$host:$port/ (Ctrl+C stops it)"
exec /usr/bin/python3 -m http.server --bind "$host" --directory "$WEB_BUILD_DIR/page" "$port"
