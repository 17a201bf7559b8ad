#!/usr/bin/env bash
# Checks the code format, sets up, builds and runs every test headless,
# then the benchmarks briefly (valdro_bench --brief: each at a hundredth
# of its sizes, to show that it runs). Every build here treats a compiler
# warning as an error (VALDRO_WERROR=ON). A run in which a test or a
# benchmark wrote under the checkout's dats/ fails.
#   scripts/test.sh                 the normal build (BUILD_DIR, default build/),
#                                   then the tests of SANITIZED_PART once more
#                                   under the sanitizers (as --sanitize-part)
#   scripts/test.sh --sanitize      the whole suite with address and
#                                   undefined-behaviour sanitizers
#                                   (VALDRO_SANITIZE=ON in BUILD_DIR-sanitize)
#   scripts/test.sh --sanitize-part the same, only the tests of SANITIZED_PART
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MODE="${1:-}"
# The test programs the plain command runs again under the sanitizers: the
# core's, and those of the code that reads typed data sets into fixed
# buffers (the plots' shared code, both plots and the function plot), where
# an index one past a buffer passes a normal build unseen.
SANITIZED_PART=(core plots binaryplot ternaryplot funcplot)
# A compiler warning fails the build (VALDRO_WERROR), in every mode.
CMAKE_ARGS=(-DVALDRO_WERROR=ON)
case "$MODE" in
  "") ;;
  --sanitize|--sanitize-part)
    BUILD_DIR="${BUILD_DIR:-$ROOT/build}-sanitize"
    CMAKE_ARGS+=(-DVALDRO_SANITIZE=ON)
    if [ "$MODE" = --sanitize-part ]; then
      BUILD_TARGET="${SANITIZED_PART[*]/#/test_}"
      TESTS="^test_($(IFS='|'; echo "${SANITIZED_PART[*]}"))\\."
    fi
    ;;
  *) echo "usage: $0 [--sanitize|--sanitize-part]" >&2; exit 2 ;;
esac
# A file off the project's code style fails the run before anything is built
# (scripts/format.sh --fix mends it); on a machine without clang-format yet,
# right after setup.sh has installed it.
format_checked=""
if [ -z "$MODE" ] && { command -v clang-format-14 || command -v clang-format; } >/dev/null; then
  bash "$ROOT/scripts/format.sh"
  format_checked=1
fi
source "$ROOT/scripts/setup.sh"
if [ -z "$MODE" ] && [ -z "$format_checked" ]; then
  bash "$ROOT/scripts/format.sh"
fi
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
# No test or benchmark writes under the checkout: each works in a folder of
# its own, so that a run stopped at any moment leaves the shipped data as
# it was. The run fails when the checkout's dats/ changed all the same
# (a file rewritten with the same bytes included: its time changes). The
# change time (%C@) counts too: a write whose bytes and both times were
# put back still leaves it, since no call sets it back.
dats_state() {
  (cd "$ROOT" && find dats -printf '%p %y %m %s %T@ %C@ %i %l\n' | LC_ALL=C sort)
}
dats_before="$(dats_state)"
check_dats() {
  local now
  now="$(dats_state)"
  if [ "$now" != "$dats_before" ]; then
    echo "test.sh: a test or benchmark wrote under $ROOT/dats:" >&2
    diff <(echo "$dats_before") <(echo "$now") >&2 || true
    exit 1
  fi
}
# A case GoogleTest skips (a test of what a second user may do, run by a
# user who cannot become one) counts as passed, and so does its ctest
# entry: after each run the cases skipped are named, each with its reason,
# from the log ctest keeps of every entry's output.
say_skipped() {
  local log="$BUILD_DIR/Testing/Temporary/LastTest.log" skipped
  [ -f "$log" ] || return 0
  skipped="$(awk '
    / Skipped$/ { if ((getline why) > 0) reason = why; next }
    /^\[  SKIPPED \] [^ ]+ \([0-9]+ ms\)$/ { print "  " $4 (reason == "" ? "" : ": " reason); reason = "" }
  ' "$log" | LC_ALL=C sort -u)"
  if [ -n "$skipped" ]; then
    echo "test.sh: test cases skipped, not run ($(echo "$skipped" | wc -l)):"
    echo "$skipped"
  fi
}
if [ -n "$MODE" ]; then
  # Benchmarks say nothing under the sanitizers.
  # Each suite of a test program is an entry of its own, test_core.<suite>.
  ctest --output-on-failure -j"$(nproc)" ${TESTS:+-R "$TESTS"}
  say_skipped
  check_dats
  exit
fi
if [ -x "$BUILD_DIR/bench/valdro_bench" ]; then
  # The brief pass shows that each benchmark runs, at small sizes, and fails
  # the run when one could not do what it names (valdro_bench exits 1). Its
  # scratch folders go under the build folder, so that what a stopped run
  # left is removed by the next.
  scratch="$BUILD_DIR/bench-scratch"
  rm -rf "$scratch"
  mkdir -p "$scratch"
  trap 'rm -rf "$scratch"' EXIT
  TMPDIR="$scratch" "$BUILD_DIR/bench/valdro_bench" --brief --benchmark_min_time=0.01 2>&1
  rm -rf "$scratch"
  trap - EXIT
  check_dats
fi
ctest --output-on-failure -j"$(nproc)"
say_skipped
check_dats
exec bash "$ROOT/scripts/test.sh" --sanitize-part
