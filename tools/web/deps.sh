#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL_image, SDL_ttf, SDL_mixer, FreeType,
# SQLite, pixman) with emscripten from Debian's source packages, once per set of versions.
#
# They land in ${XDG_CACHE_HOME:-~/.cache}/furbish/web-deps/<key>/, outside the clone, so that
# every clone on the machine (CI's fresh ones too) shares them. <key> names the source package
# versions, the emscripten version and this script: a change in any builds a new set.
# Prints the prefix (include/, lib/, lib/pkgconfig/) on its last line.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="${XDG_CACHE_HOME:-$HOME/.cache}/furbish"
sources="$root/web-sources"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"   # emcc's own scripts need acorn from there
jobs="$(nproc)"; [ "$jobs" -gt 8 ] && jobs=8

PACKAGES=(libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype sqlite3)
# Built from the upstream tarball of their source package alone, checked against its .dsc:
# pixman's Debian diff is not applied (the mirror here no longer serves it, so every machine
# builds the same sources whether its mirror does or not).
TARBALL_ONLY=(pixman)

# The .dsc file apt would fetch for a source package: its name carries the version.
dsc_of() {
    apt-get source --print-uris -qq "$1" 2>/dev/null | grep -o "'[^']*\.dsc'" | head -1 | tr -d "'" | sed 's|.*/||; s|%2b|+|g; s|%7e|~|g'
}

emcc_version() { emcc --version 2>/dev/null | head -1 | grep -o '[0-9][0-9.]*' | head -1; }

describe() {
    echo "emscripten $(emcc_version)"
    for p in "${PACKAGES[@]}" "${TARBALL_ONLY[@]}"; do
        local d; d="$(dsc_of "$p")"
        [ -n "$d" ] || { echo "web deps: no source package $p (is there a deb-src entry? tools/setup.sh web adds one)" >&2; exit 1; }
        echo "$p $d"
    done
    echo "deps.sh $(sha256sum "$here/deps.sh" | cut -c1-16)"
}

versions="$(describe)"
key="$(printf '%s\n' "$versions" | sha256sum | cut -c1-16)"
dest="$root/web-deps/$key"
if [ -f "$dest/complete" ]; then
    echo "$dest/prefix"
    exit 0
fi

echo "Building the browser build's libraries into $dest (once per set of versions)" >&2
mkdir -p "$sources" "$root/web-deps"
work="$(mktemp -d "$root/web-deps/.build-$key.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
mkdir -p "$prefix/lib/pkgconfig" "$prefix/include" "$work/src" "$work/logs"

fetch() {
    local p="$1" d
    d="$(dsc_of "$p")"
    if [ ! -f "$sources/$d" ]; then
        (cd "$sources" && apt-get source --download-only -qq "$p" >&2)
    fi
    dpkg-source --no-check -q -x "$sources/$d" "$work/src/$p" >/dev/null
}
# The upstream tarball the .dsc names, checked against the .dsc's SHA-256, unpacked.
fetch_tarball() {
    local p="$1" d line sum file
    d="$(dsc_of "$p")"
    if [ ! -f "$sources/$d" ]; then
        (cd "$sources" && apt-get source --download-only -qq "$p" >&2) || true   # the Debian part may be missing
    fi
    line="$(sed -n '/^Checksums-Sha256:/,/^[A-Z]/p' "$sources/$d" | grep -E ' [^ ]+\.orig\.tar\.[a-z0-9]+$' | head -1)"
    sum="$(echo "$line" | awk '{print $1}')" file="$(echo "$line" | awk '{print $3}')"
    [ -n "$file" ] && [ -f "$sources/$file" ] || { echo "web deps: no upstream tarball for $p in $d" >&2; return 1; }
    echo "$sum  $sources/$file" | sha256sum -c --quiet - >&2 || { echo "web deps: $file does not match $d" >&2; return 1; }
    mkdir -p "$work/src/$p" && tar -xf "$sources/$file" -C "$work/src/$p" --strip-components=1
}
for p in "${PACKAGES[@]}"; do fetch "$p"; done
for p in "${TARBALL_ONLY[@]}"; do fetch_tarball "$p"; done

# One CMake library into the prefix. A failure shows the end of its log.
cmake_lib() {
    local name="$1" src="$2"; shift 2
    local log="$work/logs/$name.log" t0=$SECONDS
    if ! { emcmake cmake -S "$src" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
            -DCMAKE_PREFIX_PATH=/ "$@" &&
           cmake --build "$work/build/$name" -j "$jobs" &&
           cmake --install "$work/build/$name"; } >"$log" 2>&1; then
        echo "web deps: $name failed; the end of $log:" >&2
        tail -30 "$log" >&2
        cp "$log" "$root/web-deps/last-failure-$name.log"
        return 1
    fi
    echo "  $name: $((SECONDS - t0)) s" >&2
}

# SDL2's configure runs about 160 checks one compiler call at a time. Their answers for this
# emscripten and SDL are kept in the repository; any other pair runs the checks in full and
# leaves a fresh answer file beside the libraries (tools/web.sh sdl-cache copies it in).
sdl2() {
    local cache="$here/sdl2-configure-cache.cmake" args=()
    local wanted="# for emscripten $(emcc_version), $(dsc_of libsdl2)"
    if [ -f "$cache" ] && [ "$(head -1 "$cache")" = "$wanted" ]; then
        args=(-C "$cache")
    else
        echo "  SDL2: no configure answers for this emscripten and SDL; running every check (about 4 minutes)" >&2
    fi
    cmake_lib SDL2 "$work/src/libsdl2" "${args[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF || return 1
    { echo "$wanted"
      echo "# SDL2's configure answers (tools/web.sh sdl-cache regenerates this file)."
      grep -E '^[A-Za-z0-9_]+:INTERNAL=' "$work/build/SDL2/CMakeCache.txt" |
        grep -Ev '^(CMAKE_|_|FIND_PACKAGE_MESSAGE_|.*_(DIR|PATH|FOUND|INCLUDE_DIRS|LIBRARIES|CFLAGS|LDFLAGS)(_[A-Z]+)?:)' |
        grep -Ev '=(/|.*;)' |
        sed -E 's/^([A-Za-z0-9_]+):INTERNAL=(.*)$/set(\1 "\2" CACHE INTERNAL "")/'
    } >"$work/sdl2-configure-cache.cmake"
}

freetype() {
    cmake_lib FreeType "$work/src/freetype" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_ZLIB=ON
}

sdl_extras() {
    cmake_lib SDL2_image "$work/src/libsdl2-image" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
        -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
        -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF || return 1
    cmake_lib SDL2_mixer "$work/src/libsdl2-mixer" -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
        -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VENDORED=OFF \
        -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF || return 1
    cmake_lib SDL2_ttf "$work/src/libsdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF || return 1
    # Their CMake builds install no pkg-config files, which the game's build looks them up by.
    local lib
    for lib in SDL2_image SDL2_mixer SDL2_ttf; do
        [ -f "$prefix/lib/pkgconfig/$lib.pc" ] && continue
        cat >"$prefix/lib/pkgconfig/$lib.pc" <<PC
prefix=$work/prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $lib
Description: $lib (built for the browser)
Version: 2
Requires: sdl2
Libs: -L\${libdir} -l$lib$([ "$lib" = SDL2_ttf ] && echo ' -lfreetype')
Cflags: -I\${includedir}/SDL2
PC
    done
}

# Debian's tarball has no amalgamation: make sqlite3.c with the host compiler (needs tclsh).
# A save writes whole files to IndexedDB, so the write-ahead log is kept short: checkpointed
# every 16 pages and cut back to 64 KB.
sqlite() {
    local src="$work/src/sqlite3" log="$work/logs/sqlite.log" t0=$SECONDS
    if ! { mkdir -p "$work/build/sqlite" && cd "$work/build/sqlite" &&
           "$src/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c &&
           emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
               -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=16 -DSQLITE_DEFAULT_JOURNAL_SIZE_LIMIT=65536 \
               -c sqlite3.c -o sqlite3.o &&
           emar rcs "$prefix/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h "$prefix/include/"; } >"$log" 2>&1; then
        echo "web deps: SQLite failed; the end of $log:" >&2
        tail -30 "$log" >&2
        return 1
    fi
    local version; version="$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$prefix/include/sqlite3.h")"
    cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$dest/prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine (built for the browser)
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
    echo "  SQLite: $((SECONDS - t0)) s" >&2
}

# pixman for the sprite drawer: its C paths, and its SSE2 paths compiled to wasm SIMD by
# emscripten's SSE2 headers. Its configure does not offer them (its test includes the MMX
# header, which wasm lacks) and its x86 file asks the CPU by instructions wasm lacks; the one
# file put in that file's place picks the SSE2 paths, which every wasm SIMD engine runs.
pixman() {
    local src="$work/src/pixman" log="$work/logs/pixman.log" t0=$SECONDS
    local flags="-O2 -msimd128 -msse2"
    cat >"$work/pixman-wasm-choice.c" <<'C'
#include <config.h>
#include "pixman-private.h"

pixman_implementation_t *
_pixman_x86_get_implementations (pixman_implementation_t *imp)
{
    if (!_pixman_disabled ("sse2"))
        imp = _pixman_implementation_create_sse2 (imp);
    return imp;
}
C
    if ! { cd "$src" &&
           emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static \
               --disable-openmp --disable-mmx --disable-sse2 --disable-ssse3 --disable-vmx --disable-arm-simd \
               --disable-arm-neon --disable-arm-a64-neon --disable-arm-iwmmxt --disable-mips-dspr2 \
               --disable-loongson-mmi --disable-gcc-inline-asm --disable-gtk --disable-libpng \
               --disable-dependency-tracking CFLAGS="$flags" &&
           emmake make -C pixman -j "$jobs" libpixman-1.la &&
           emcc $flags -DHAVE_CONFIG_H -DUSE_SSE2 -I. -Ipixman -c pixman/pixman-sse2.c -o pixman/wasm-sse2.o &&
           emcc $flags -DHAVE_CONFIG_H -DUSE_SSE2 -I. -Ipixman -c "$work/pixman-wasm-choice.c" -o pixman/wasm-choice.o &&
           cp pixman/.libs/libpixman-1.a "$prefix/lib/" &&
           emar d "$prefix/lib/libpixman-1.a" pixman-x86.o &&
           emar rs "$prefix/lib/libpixman-1.a" pixman/wasm-sse2.o pixman/wasm-choice.o &&
           mkdir -p "$prefix/include/pixman-1" && cp pixman/pixman.h pixman/pixman-version.h "$prefix/include/pixman-1/"; } >"$log" 2>&1; then
        echo "web deps: pixman failed; the end of $log:" >&2
        tail -30 "$log" >&2
        return 1
    fi
    local version; version="$(sed -n 's/^#define PACKAGE_VERSION "\(.*\)"$/\1/p' "$src/config.h")"
    cat >"$prefix/lib/pkgconfig/pixman-1.pc" <<PC
prefix=$dest/prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: Pixman
Description: The pixman library, with its SSE2 paths on wasm SIMD (built for the browser)
Version: ${version:-0}
Libs: -L\${libdir} -lpixman-1
Cflags: -I\${includedir}/pixman-1
PC
    echo "  pixman: $((SECONDS - t0)) s" >&2
}

# SQLite, FreeType and pixman build beside SDL2's configure; SDL_ttf waits for FreeType.
sqlite & sqlite_pid=$!
freetype & freetype_pid=$!
pixman & pixman_pid=$!
sdl2
wait "$freetype_pid"
sdl_extras
wait "$sqlite_pid"
wait "$pixman_pid"

# The .pc files and CMake configs name the build folder: point them at the final place.
grep -rlF "$work/prefix" "$prefix" 2>/dev/null | while read -r f; do
    case "$f" in *.a) continue ;; esac
    sed -i "s|$work/prefix|$dest/prefix|g" "$f"
done
printf '%s\n' "$versions" >"$work/versions.txt"
touch "$work/complete"
rm -rf "$work/src" "$work/build"
trap - EXIT
mv "$work" "$dest" 2>/dev/null || { rm -rf "$work"; [ -f "$dest/complete" ]; }   # another clone may have won the race
echo "$dest/prefix"
