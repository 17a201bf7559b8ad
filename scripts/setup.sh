#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), then configures and builds.
# Sourced by run.sh, test.sh, fuzz.sh and shots.sh; the caller may set
# BUILD_DIR, JOBS (parallel build jobs, default every core), and
# EXTRA_PACKAGES, CMAKE_ARGS (arrays) and BUILD_TARGET (one target, or
# several parted by blanks) for a special build.
# A new build folder is configured as RelWithDebInfo; one configured before
# keeps its build type.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(cmake g++ make pkg-config ccache clang-format qt6-base-dev qt6-serialport-dev
          qt6-qpa-plugins libgl-dev fonts-liberation libgtest-dev libgmock-dev libbenchmark-dev
          libmuparser-dev libfftw3-dev libsqlite3-dev
          xvfb xauth ${EXTRA_PACKAGES[@]+"${EXTRA_PACKAGES[@]}"})
# What is really installed: every installed package by its name and by the
# names it provides (some -dev names are only provided by another package),
# read once. apt-get runs only when something is missing, so an ordinary
# start neither needs root nor waits for another package manager's lock.
installed=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ { print $2; n = split($3, p, ","); for (i = 1; i <= n; i++) {
    sub(/^ +/, "", p[i]); sub(/ .*/, "", p[i]); print p[i] } }' | tr '\n' ' ') "
missing=()
for p in "${PACKAGES[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi

BUILD_TYPE_ARG=()
[ -f "$BUILD_DIR/CMakeCache.txt" ] || BUILD_TYPE_ARG=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
cmake -S "$ROOT" -B "$BUILD_DIR" ${BUILD_TYPE_ARG[@]+"${BUILD_TYPE_ARG[@]}"} \
      ${CMAKE_ARGS[@]+"${CMAKE_ARGS[@]}"} >/dev/null
# Unquoted: BUILD_TARGET may name several targets.
cmake --build "$BUILD_DIR" -j"${JOBS:-$(nproc)}" ${BUILD_TARGET:+--target $BUILD_TARGET}
