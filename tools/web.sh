#!/usr/bin/env bash
# The browser build of Furbish.
#   tools/web.sh build            builds the page into build/web/ (the libraries once per machine)
#   tools/web.sh serve [--lan] [--port N]
#                                 serves build/web/ on 127.0.0.1 (--lan: on every address of this
#                                 machine, for a tablet on the same network) and prints the address
#   tools/web.sh test             builds, then runs the browser tests in headless Chromium
#   tools/web.sh sdl-cache        copies SDL2's configure answers of the last library build into
#                                 tools/web/ (after emscripten or SDL changed)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emcc's own scripts need acorn from there
jobs="$(nproc)"; [ "$jobs" -gt 8 ] && jobs=8

usage() { sed -n '2,10s/^# \{0,1\}//p' "$0"; }

build() {
    tools/setup.sh >/dev/null
    # The asset pack and the home-screen icons come from the native generator.
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target assets
    local prefix
    prefix="$(tools/web/deps.sh | tail -1)"
    # Another set of libraries: configure afresh (pkg-config answers stay in CMake's cache).
    if [ "$(cat build/web-cmake/deps-prefix 2>/dev/null)" != "$prefix" ]; then
        rm -rf build/web-cmake
        mkdir -p build/web-cmake && echo "$prefix" >build/web-cmake/deps-prefix
    fi
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" emcmake cmake -S . -B build/web-cmake -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
        -DCMAKE_C_FLAGS="-sUSE_SDL=0" -DCMAKE_CXX_FLAGS="-sUSE_SDL=0" \
        -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH=/ \
        -DFURBISH_WERROR=ON -DFURBISH_ASSETS=OFF -DFURBISH_BENCH=ON -DBUILD_TESTING=OFF \
        -DFURBISH_WEB_PACK="$root/build/release/assets/data" >/dev/null
    cmake --build build/web-cmake -j "$jobs" --target furbish-web furbish-bench-w1-web
    lay_out
    echo "Built the page into build/web/ ($(du -sh build/web | cut -f1))"
}

# The page: the program, the pack in two, the manifest with the generator's home-screen icons,
# and a service worker whose cache is named after the build's content, so a new build replaces
# the old.
lay_out() {
    local out=build/web from=build/web-cmake/apps/web icons=build/release/assets/icons
    rm -rf "$out.new" && mkdir -p "$out.new/icons"
    cp "$from/index.js" "$from/index.wasm" "$from"/{menus,stages}.{json,data} "$out.new/"
    # Gzipped copies that the page unpacks itself (any static host serves them as they are).
    local big
    for big in index.wasm menus.data stages.data; do gzip -9 -n -c "$out.new/$big" >"$out.new/$big.gz"; done
    cp apps/web/index.html apps/web/unpacker.js apps/web/manifest.webmanifest "$out.new/"
    local names=(icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
    local files=(index.html index.js unpacker.js index.wasm.gz menus.json menus.data.gz stages.json stages.data.gz
                 manifest.webmanifest) name
    for name in "${names[@]}"; do
        cp "$icons/$name" "$out.new/icons/$name"
        files+=("icons/$name")
    done
    local version
    version="$(cd "$out.new" && cat "${files[@]}" | sha256sum | cut -c1-16)"
    local list; list="$(printf '"./%s", ' "${files[@]}")"
    sed -e "s|@VERSION@|$version|" -e "s|@FILES@|\"./\", ${list%, }|" apps/web/service-worker.js >"$out.new/service-worker.js"
    # W1's logic mode for the browser, beside the page (not part of it, nor of its cache).
    mkdir -p "$out.new/w1"
    cp build/web-cmake/bench/w1.js build/web-cmake/bench/w1.wasm build/web-cmake/bench/w1.data bench/w1_web.html "$out.new/w1/"
    mv "$out.new/w1/w1_web.html" "$out.new/w1/w1.html"
    # An unchanged page stays in place: browser tests running from it are not pulled from under them.
    if diff -rq "$out.new" "$out" >/dev/null 2>&1; then
        rm -rf "$out.new"
    else
        rm -rf "$out" && mv "$out.new" "$out"
    fi
}

serve() {
    [ -f build/web/index.html ] || { echo "No page built yet: run tools/web.sh build" >&2; exit 1; }
    exec node tools/web/serve.mjs build/web "$@"
}

# puppeteer-core at the version pinned in tests/web/package-lock.json; it drives Debian's
# Chromium and downloads no browser.
node_modules() {
    local dir=tests/web stamp=tests/web/node_modules/.furbish-lock
    if [ ! -f "$stamp" ] || ! cmp -s "$dir/package-lock.json" "$stamp"; then
        (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
        cp "$dir/package-lock.json" "$stamp"
    fi
}

run_tests() {
    build
    node_modules
    # The native window's pictures of the same script, to compare the page's with.
    cmake --build --preset release -j "$jobs" --target furbish furbish-sim
    # One test file at a time where this Node.js can say so: each starts its own Chromium.
    local one=()
    node --test-concurrency=1 -e 0 2>/dev/null && one=(--test-concurrency=1)
    node --test "${one[@]}" tests/web/*.test.mjs
}

case "${1:-}" in
build) build ;;
serve) shift; serve "$@" ;;
test) run_tests ;;
sdl-cache)
    latest="$(ls -td "${XDG_CACHE_HOME:-$HOME/.cache}"/furbish/web-deps/*/sdl2-configure-cache.cmake 2>/dev/null | head -1)"
    [ -n "$latest" ] || { echo "No library build found: run tools/web.sh build" >&2; exit 1; }
    cp "$latest" tools/web/sdl2-configure-cache.cmake && echo "Copied $latest" ;;
*) usage; [ "${1:-}" = help ] || [ "${1:-}" = --help ] || exit 2 ;;
esac
