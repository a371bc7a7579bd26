# Settings of the web build, sourced by tools/web/*.sh.
# Debian's emscripten runs its JavaScript tools with the system node, which finds Debian's node
# modules (acorn, for the optimizer) only through NODE_PATH; a Python other than Debian's first on
# PATH can break its tools.
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
M3_WEB_PACKAGES=(emscripten node-acorn dpkg-dev xz-utils chromium fonts-dejavu-core)
# npm comes with some node installations; Debian's own package only where it is missing.
command -v npm >/dev/null 2>&1 || M3_WEB_PACKAGES+=(npm)
WEB_BUILD_DIR=${WEB_BUILD_DIR:-build-web}
# Libraries built from Debian's source packages, kept between builds.
WEB_DEPS_DIR=${WEB_DEPS_DIR:-$WEB_BUILD_DIR/deps}
WEB_PREFIX=$WEB_DEPS_DIR/prefix
