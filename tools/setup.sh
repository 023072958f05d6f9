#!/usr/bin/env bash
# Installs what the build needs from Debian packages (apt-get, with sudo when not root),
# then configures and builds the given CMake preset. Used by ./play, ./test and CI.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config git
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev libpng-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcairo2-dev libfreetype-dev libpixman-1-dev libx11-dev lame fonts-dejavu-core fonts-dejavu-extra fonts-freefont-otf
  xvfb xauth time
  clang libclang-rt-14-dev
  emscripten chromium tcl nodejs dpkg-dev
  debian-archive-keyring
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Some Node.js builds bring npm along; Debian's comes as its own package.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser build compiles its libraries from Debian's source packages (tools/web/deps.sh).
if ! apt-get source --print-uris -qq libsdl2 2>/dev/null | grep -q '\.dsc'; then
  echo "Adding Debian's source packages (deb-src) for bookworm"
  $SUDO tee /etc/apt/sources.list.d/furbish-deb-src.sources >/dev/null <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
fi

cd "$(dirname "$0")/.."
for preset in "$@"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
done
