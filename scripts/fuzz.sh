#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz (clang, address and
# undefined-behaviour sanitizers) and runs them all in parallel.
#   scripts/fuzz.sh [seconds]   seconds per target, default 60
# Environment: FUZZ_BUILD_DIR (default build-fuzz/), FUZZ_JOBS (targets run at
# once, default the number of cores), FUZZ_TARGETS (names to run, default all).
# Each target keeps its growing corpus in FUZZ_BUILD_DIR/corpus/<name>/ and
# starts from its seeds (see tests/fuzz/CMakeLists.txt). A crash, sanitizer
# report, timeout or failed check is saved as a reproducer in
# FUZZ_BUILD_DIR/crashes/ and makes the script fail; replay one with
#   FUZZ_BUILD_DIR/tests/fuzz/fuzz_<name> FUZZ_BUILD_DIR/crashes/<name>-crash-...
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SECONDS_PER_TARGET="${1:-60}"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
EXTRA_PACKAGES=(clang libclang-rt-14-dev)
# A compiler warning fails the build, as in scripts/test.sh.
CMAKE_ARGS=(-DCMAKE_CXX_COMPILER=clang++ -DVALDRO_SANITIZE=ON -DVALDRO_FUZZ=ON -DVALDRO_WERROR=ON)
BUILD_TARGET=fuzz
source "$ROOT/scripts/setup.sh"

FUZZ_DIR="$ROOT/tests/fuzz"
OUT="$BUILD_DIR"
mkdir -p "$OUT/corpus" "$OUT/crashes" "$OUT/logs" "$OUT/seeds"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

names=()
for src in "$FUZZ_DIR"/*_fuzz.cpp; do
  name="$(basename "$src" _fuzz.cpp)"
  if [ -n "${FUZZ_TARGETS:-}" ] && [[ " $FUZZ_TARGETS " != *" $name "* ]]; then continue; fi
  names+=("$name")
  # Seeds: the folder of the target and the repository files its source names.
  rm -rf "$OUT/seeds/$name"
  mkdir -p "$OUT/seeds/$name" "$OUT/corpus/$name"
  [ -d "$FUZZ_DIR/seeds/$name" ] && cp "$FUZZ_DIR/seeds/$name"/. "$OUT/seeds/$name"/ -r
  for pattern in $(sed -n 's|^// fuzz-seeds:||p' "$src"); do
    for f in "$ROOT"/$pattern; do
      [ -f "$f" ] && cp "$f" "$OUT/seeds/$name/$(echo "${f#$ROOT/}" | tr / _)"
    done
  done
done

run_one() {
  local name="$1" args=()
  [ -f "$FUZZ_DIR/$name.dict" ] && args+=(-dict="$FUZZ_DIR/$name.dict")
  "$OUT/tests/fuzz/fuzz_$name" "${args[@]}" -max_total_time="$SECONDS_PER_TARGET" \
    -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$OUT/crashes/$name-" \
    "$OUT/corpus/$name" "$OUT/seeds/$name" >"$OUT/logs/$name.log" 2>&1
}
export -f run_one
export OUT FUZZ_DIR SECONDS_PER_TARGET

echo "Fuzzing ${#names[@]} targets for ${SECONDS_PER_TARGET}s each..."
status=0
printf '%s\n' "${names[@]}" | xargs -P "${FUZZ_JOBS:-$(nproc)}" -I{} bash -c 'run_one {}' || status=$?

printf '%-22s %14s  %s\n' target executions result
for name in "${names[@]}"; do
  log="$OUT/logs/$name.log"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  result=ok
  if grep -qE '^==[0-9]+==ERROR|^SUMMARY: |fuzz check failed|Test unit written to' "$log"; then
    result="FAILED (see $log)"
  fi
  printf '%-22s %14s  %s\n' "$name" "${runs:-?}" "$result"
done
if [ "$status" -ne 0 ]; then
  echo "Reproducers:" && ls -1 "$OUT/crashes"
  exit 1
fi
