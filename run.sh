#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. With --web: builds the game's web page
# instead and serves it on http://127.0.0.1:8080/ (tools/web/serve.sh).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
    shift
    exec tools/web/serve.sh "$@"
fi
source tools/setup/deps.sh
m3_install_packages "${M3_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-build}
m3_configure "$BUILD_DIR"
cmake --build "$BUILD_DIR" --target match3
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    echo "No display found: running the game headless (set DISPLAY to open a window)."
    exec "$BUILD_DIR/match3" --headless --frames 600 "$@"
fi
exec "$BUILD_DIR/match3" "$@"
