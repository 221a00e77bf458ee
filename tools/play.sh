#!/usr/bin/env bash
# Installs what is missing, builds Busway in Release and starts it: in a window
# when a display exists, otherwise a headless demo run that prints what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUSWAY_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/busway "$@"
fi
exec ./build/busway --headless "$@"
