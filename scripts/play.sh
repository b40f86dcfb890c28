#!/usr/bin/env bash
# Sets up, builds (Release) and starts the game. Extra arguments go to kivo.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
# The game and its content only: tests and benchmarks are the test command's business.
cmake --build build --target kivo kivo_content
exec build/kivo/kivo "$@"
