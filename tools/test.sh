#!/usr/bin/env bash
# Installs what is missing, builds Busway with its tests and runs every test.
# BUSWAY_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
# The sources are checked once, in the plain pass.
[ "${BUSWAY_SANITIZE:-0}" = 1 ] || bash tools/check_sources.sh
build=build-test
flags=(-DCMAKE_BUILD_TYPE=Debug -DBUSWAY_WERROR=ON -DBUSWAY_BENCH=OFF)
if [ "${BUSWAY_SANITIZE:-0}" = 1 ]; then
  build=build-asan
  flags+=(-DBUSWAY_SANITIZE=ON)
  export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1
fi
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 600
