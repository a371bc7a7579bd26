# Installs the Debian packages the build needs, only those that are missing.
# Sourced by run.sh, test.sh and .ci/run; m3_configure (below) is their one way to configure.
M3_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
    nlohmann-json3-dev libssl-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core
    libx11-dev xvfb lld)

m3_missing_packages() {
    local missing=()
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

m3_install_packages() {
    local missing
    missing=$(m3_missing_packages "$@")
    [ -z "$missing" ] && return 0
    echo "Installing missing packages: $missing"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
            echo "error: packages missing ($missing) and no root rights to install them" >&2
            return 1
        fi
    fi
    # shellcheck disable=SC2086
    if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing; then
        DEBIAN_FRONTEND=noninteractive $sudo apt-get update
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
    fi
}

# Configures the build folder $1 the one way both run.sh and test.sh use (extra arguments go to
# cmake), so either command reuses what the other has built: the same flags compile nothing again.
m3_configure() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DM3_COMPILE_JOBS="$(nproc)" -DM3_WERROR=ON "$@"
}
