#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source tools/setup/deps.sh
m3_install_packages "${M3_PACKAGES[@]}"
BUILD_DIR=${BUILD_DIR:-build}
# TEST_CXX_FLAGS replaces the build's compiler flags (CMake's "-O2 -g -DNDEBUG"); CI drops -g.
flags=()
if [ -n "${TEST_CXX_FLAGS:-}" ]; then flags+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$TEST_CXX_FLAGS"); fi
m3_configure "$BUILD_DIR" "${flags[@]}"
cmake --build "$BUILD_DIR"
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" "$@"
