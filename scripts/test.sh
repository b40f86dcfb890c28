#!/usr/bin/env bash
# Sets up, builds the suite with AddressSanitizer and UndefinedBehaviorSanitizer
# in its own folder, and runs every test under them; then builds the web version and
# runs its unit tests under Node and its tests in a headless browser.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKIVO_SANITIZE=ON
cmake --build build-asan
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

# The web version, around the content built above, with the unit tests that need no window
# (web/unit_tests) run under Node; then its tests in a headless browser: the demo against the
# native game's, a touch session kept across a reload, offline play, and a printable sheet.
scripts/web_build.sh build-asan/content --tests
ctest --test-dir build-web --output-on-failure -j "$(nproc)"
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
KIVO_NATIVE_BINARY=build-asan/kivo/kivo KIVO_NATIVE_CONTENT=build-asan/content \
  node --test web/test/demo_test.mjs web/test/touch_test.mjs web/test/offline_test.mjs web/test/sheet_test.mjs
