#!/usr/bin/env bash
# Fetches the upstream sources of the libraries the web build links from Debian's source packages
# into $WEB_DEPS_DIR/src, and builds FreeType and OpenSSL's libcrypto with emscripten into
# $WEB_PREFIX (SDL2 and SDL2_ttf compile inside the web build itself: tools/web/libs). Each library
# is built once; a stamp file keeps it. Emscripten's own ports download from the internet, so
# they are not used.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/web/env.sh
jobs=${WEB_JOBS:-$(nproc)}
mkdir -p "$WEB_DEPS_DIR/src" "$WEB_PREFIX"
deps=$(realpath "$WEB_DEPS_DIR")
prefix=$(realpath "$WEB_PREFIX")
flags="-O2"

# Makes sure apt knows the source packages of the installed release (a deb-src entry).
ensure_sources() {
    if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then return 0; fi
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    echo "Adding the Debian source package entries for $codename"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo tee /etc/apt/sources.list.d/m3-deb-src.sources >/dev/null <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    $sudo apt-get update
}

# Unpacks the upstream sources of a Debian source package into $deps/src and prints the folder.
# Only the upstream tarball is used: the Debian changes concern the Debian packaging.
fetch() {
    local package=$1 dir
    (
        cd "$deps/src"
        if ! ls "${package}"_*.orig.tar.* >/dev/null 2>&1; then
            # A release's security archive can list a version it no longer holds: fall back to
            # the release's own.
            apt-get source --download-only "$package" >/dev/null 2>&1 ||
                apt-get source --download-only "$package/$(. /etc/os-release && echo "$VERSION_CODENAME")" >/dev/null
        fi
        local tarball
        tarball=$(ls "${package}"_*.orig.tar.* | grep -v '\.asc$' | grep -v -- '-ft2' | sort -V | tail -1)
        dir=$(tar tf "$tarball" 2>/dev/null | head -1 | cut -d/ -f1 || true)
        [ -d "$dir" ] || tar xf "$tarball"
        echo "$deps/src/$dir"
    )
}

built() { [ -f "$prefix/.$1.done" ]; }
mark() { touch "$prefix/.$1.done"; }

ensure_sources

if ! built freetype; then
    src=$(fetch freetype)
    emcmake cmake -S "$src" -B "$deps/build-freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON >/dev/null
    cmake --build "$deps/build-freetype" -j "$jobs"
    cmake --install "$deps/build-freetype" >/dev/null
    mark freetype
fi

fetch libsdl2 >/dev/null
fetch libsdl2-ttf >/dev/null

# libcrypto alone, for SHA-256 through EVP: no assembly, threads, sockets or loadable modules, and
# without the algorithms and protocols the game never uses (a third of the compile time).
if ! built crypto; then
    src=$(fetch openssl)
    mkdir -p "$deps/build-openssl"
    (
        cd "$deps/build-openssl"
        CC=emcc AR=emar RANLIB=emranlib perl "$src/Configure" linux-generic32 --prefix="$prefix" \
            --libdir=lib --release $flags no-asm no-threads no-shared no-dso no-engine no-sock \
            no-ui-console no-tests no-afalgeng no-async no-stdio no-autoload-config no-deprecated \
            no-legacy no-module no-des no-rc2 no-rc4 no-idea no-cast no-bf no-camellia no-seed \
            no-aria no-sm2 no-sm3 no-sm4 no-whirlpool no-md4 no-mdc2 no-rmd160 no-cms no-ts \
            no-ocsp no-srp no-ct no-comp no-cmp no-siphash no-scrypt no-chacha no-poly1305 \
            no-blake2 no-ocb no-siv no-dh no-dsa no-ec no-rfc3779 no-ssl no-tls no-dtls \
            no-ssl-trace no-psk no-srtp no-gost no-multiblock no-cmac >configure.log
        make -j "$jobs" build_generated >build.log
        make -j "$jobs" libcrypto.a >>build.log
        mkdir -p "$prefix/lib" "$prefix/include"
        cp libcrypto.a "$prefix/lib/"
        cp -r "$src/include/openssl" include/openssl "$prefix/include/"
    )
    mark crypto
fi
