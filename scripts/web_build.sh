#!/usr/bin/env bash
# Builds the web version into build-web/ around the content a native build made (the one
# argument), with Debian's emscripten and the Debian sources of the libraries it compiles.
# Used by web.sh and test.sh, after setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
content="$(realpath "$1")"
# Debian's emscripten finds its own JavaScript modules here.
export NODE_PATH=/usr/share/nodejs

sources=build-web/sources
mkdir -p "$sources"
for package in zlib libpng1.6 pugixml; do
  if ! compgen -G "$sources/${package}-[0-9]*/" >/dev/null; then
    echo "Fetching the Debian source of $package"
    (cd "$sources" && apt-get source -qq "$package" >/dev/null)
  fi
done

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_PLATFORM=web \
  -DKIVO_WEB_SOURCES="$PWD/$sources" -DKIVO_WEB_CONTENT_DIR="$content" >/dev/null
cmake --build build-web -j "$(nproc)" --target kivo_page
