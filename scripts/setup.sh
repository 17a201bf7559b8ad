#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), then configures and builds.
# Sourced by run.sh, test.sh and fuzz.sh; the caller may set BUILD_DIR, and
# EXTRA_PACKAGES, CMAKE_ARGS (arrays) and BUILD_TARGET for a special build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake g++ make pkg-config ccache qt6-base-dev qt6-serialport-dev libqt6serialport6-dev
          qt6-qpa-plugins libgl-dev fonts-liberation libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth ${EXTRA_PACKAGES[@]+"${EXTRA_PACKAGES[@]}"})
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      ${CMAKE_ARGS[@]+"${CMAKE_ARGS[@]}"} >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
