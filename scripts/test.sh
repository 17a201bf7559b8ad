#!/usr/bin/env bash
# Sets up, builds and runs every test headless, then the benchmarks briefly.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
if [ -x "$BUILD_DIR/bench/valdro_bench" ]; then
  "$BUILD_DIR/bench/valdro_bench" --benchmark_min_time=0.01 2>&1 | tail -n 40
fi
ctest --output-on-failure -j"$(nproc)"
