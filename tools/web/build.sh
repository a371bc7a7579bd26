#!/usr/bin/env bash
# Builds the game's web page into $WEB_BUILD_DIR/page (default build-web/page): installs what is
# missing (emscripten and the rest of M3_WEB_PACKAGES), builds the libraries from Debian's
# source packages once (tools/web/deps.sh), then the game.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup/deps.sh
source tools/web/env.sh
m3_install_packages "${M3_WEB_PACKAGES[@]}"
tools/web/deps.sh
src=$(realpath "$WEB_DEPS_DIR/src")
emcmake cmake -S . -B "$WEB_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DM3_COMPILE_JOBS="${WEB_JOBS:-$(nproc)}" -DM3_WERROR=ON \
    -DM3_SDL2_SOURCE="$(ls -d "$src"/SDL2-2*/ | head -1)" \
    -DM3_SDL2_TTF_SOURCE="$(ls -d "$src"/SDL2_ttf-*/ | head -1)" \
    -DM3_WEB_PREFIX="$(realpath "$WEB_PREFIX")" >/dev/null
cmake --build "$WEB_BUILD_DIR" --target match3_page
echo "Web page built in $WEB_BUILD_DIR/page"
