#!/usr/bin/env bash
# Builds every fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs each for a bounded time. Usage: bench/fuzz/run.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKIVO_FUZZ=ON -DKIVO_BUILD_TESTS=OFF -DKIVO_BUILD_BENCH=OFF >/dev/null
targets=$(cd bench/fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')
cmake --build build-fuzz --target $targets
# Inputs up to 1 MiB: deep nesting took some 70,000 levels to overflow the stack under the
# sanitizers, and 64 KiB could never reach it.
for target in $targets; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  seeds="bench/fuzz/seeds/$target"
  [ -d "$seeds" ] || seeds=""
  echo "== $target for ${seconds}s"
  "build-fuzz/bench/fuzz/$target" -max_total_time="$seconds" -max_len=1048576 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/$target-" "$corpus" $seeds 2>&1 | tail -n 3
done
