#!/usr/bin/env bash
# Builds the web version into build-web/ around the content a native build made (the first
# argument), with Debian's emscripten and the Debian sources of the libraries it compiles.
# With --tests it builds the unit tests for Node as well (ctest --test-dir build-web runs them).
# Used by web.sh and test.sh, after setup.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
content="$(realpath "$1")"
tests=OFF
packages=(zlib libpng1.6 pugixml freetype pixman cairo)
if [ "${2:-}" = --tests ]; then
  tests=ON
  # the tests write their sound files with libsndfile
  packages+=(libsndfile)
fi
# Debian's emscripten finds its own JavaScript modules here.
export NODE_PATH=/usr/share/nodejs

sources=build-web/sources
mkdir -p "$sources"
for package in "${packages[@]}"; do
  if ! compgen -G "$sources/${package}-[0-9]*/" >/dev/null; then
    echo "Fetching the Debian source of $package"
    # A mirror that lacks a package's Debian changes still has its upstream source.
    if ! (cd "$sources" && apt-get source -qq "$package" >/dev/null 2>&1); then
      echo "No Debian changes of $package to be had: its upstream source as it is"
      (cd "$sources" && apt-get source -qq --tar-only "$package" >/dev/null && tar xf "${package}"_*.orig.tar.*)
    fi
  fi
done

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVO_PLATFORM=web -DKIVO_BUILD_TESTS=$tests \
  -DKIVO_WEB_SOURCES="$PWD/$sources" -DKIVO_WEB_CONTENT_DIR="$content" >/dev/null
cmake --build build-web -j "$(nproc)" --target kivo_page
if [ "$tests" = ON ]; then
  cmake --build build-web -j "$(nproc)" --target kivo_web_unit_tests
fi
