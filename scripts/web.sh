#!/usr/bin/env bash
# Sets up, builds the web version into build-web/ and serves it at http://127.0.0.1:8080/.
#   --port N      serve on port N
#   --build-only  build, then stop
# The page takes the game's options in its address: ?headless&demo=/shots&size=320x200 is
# `kivo --headless --demo /shots --size 320x200`, and script=FILE plays FILE from the server.
set -euo pipefail
cd "$(dirname "$0")/.."
port=8080
build_only=false
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --build-only) build_only=true; shift ;;
    *) echo "usage: scripts/web.sh [--port N] [--build-only]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
# The content, by the native tools, as the play command builds it.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --target kivo_content
scripts/web_build.sh build/content
if [ "$build_only" = true ]; then exit 0; fi
exec node web/serve.mjs build-web/web/page --port "$port"
