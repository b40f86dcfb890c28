#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game. Extra arguments go to kivo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
exec build/kivo/kivo "$@"
