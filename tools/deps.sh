#!/usr/bin/env bash
# Installs the Debian 12 packages Busway builds and runs with, and those its tools use
# (clang-format and Python for tools/check_sources.sh, xdotool and ImageMagick for
# tools/keyboard_drive.py), when any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libstb-dev
  libepoxy-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri
  fonts-dejavu-core clang-format python3 xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
