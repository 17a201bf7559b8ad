#!/usr/bin/env bash
# valdro_bench's output as the benchmark library writes it, with the rows
# that stopped with an error failing the run:
#   failedrows_test.sh CHECK [VALDRO_BENCH]
# CHECK is failedrows_check (bench/check/failedrows_check.cpp), whose two
# rows are known: BM_Counted (counters "items" and "width") and BM_Refused
# (stops with an error). VALDRO_BENCH, when given, is run over one small
# benchmark of its own for the colour and the counters. Every run writes
# into a pipe, where the library's default colour ("auto") is none.
set -u
CHECK="$1"
BENCH="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
ESC=$'\e'

# Runs a program into pipes: $out, $err and $rc; $plain is $out without
# its colour codes.
run() {
  "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
  plain="$(sed "s/$ESC\[[0-9;]*m//g" <<<"$out")"
}
bad() {
  echo "FAILED: $1"
  echo "  command: $cmd"
  echo "  exit $rc; stdout:"; echo "$out" | sed 's/^/    /' | cat -v
  echo "  stderr:"; echo "$err" | sed 's/^/    /' | cat -v
  fail=1
}
# The line of the row named $1 (with its run's arguments) in $plain.
row() { grep -E "^$1[/ ]" <<<"$plain"; }
# The console's header line (the one naming the columns) in $plain.
header() { grep -E '^Benchmark +Time +CPU +Iterations' <<<"$plain"; }

# --- the console's colour and counters, from their flags ------------------
# Each case: flags | colour (yes/no) | counters (plain/table).
while IFS='|' read -r flags colour counters; do
  [ -z "$flags" ] && continue
  cmd="failedrows_check --benchmark_filter=^BM_Counted/ $flags"
  # shellcheck disable=SC2086
  run "$CHECK" --benchmark_filter=^BM_Counted/ $flags
  [ "$rc" -eq 0 ] || bad "a run without an error row exits 0"
  if [ "$colour" = yes ]; then
    [[ "$out" == *"$ESC["* ]] || bad "colour asked for: escape codes expected"
  else
    [[ "$out$err" != *"$ESC"* ]] || bad "no colour asked for: no escape byte may be written"
  fi
  line="$(row BM_Counted)"
  if [ "$counters" = plain ]; then
    [[ "$line" =~ items=[0-9.]+[kMG]?/s ]] && [[ "$line" =~ width=64 ]] ||
      bad "counters as name=value on the row expected"
    [[ "$(header)" != *items* ]] || bad "no counter column expected in the header"
  else
    [[ "$(header)" =~ items\ +width ]] || bad "a counter table expected: header naming items and width"
    [[ "$line" != *"items="* ]] || bad "a counter table expected, not name=value"
  fi
done <<'CASES'
|no|plain
--benchmark_color=false|no|plain
--benchmark_color=auto|no|plain
--benchmark_color=true|yes|plain
--benchmark_color=false --benchmark_counters_tabular=false|no|plain
--benchmark_color=false --benchmark_counters_tabular=true|no|table
--benchmark_counters_tabular=true|no|table
--benchmark_color=true --benchmark_counters_tabular=true|yes|table
CASES

# --- a row that stops with an error fails the run, in every format --------
cmd="failedrows_check --benchmark_color=false"
run "$CHECK" --benchmark_color=false
[ "$rc" -eq 1 ] || bad "an error row exits 1"
[[ "$err" == *"failedrows_check: BM_Refused: the row could not do what it names"* ]] ||
  bad "the error row named on stderr"
row BM_Counted >/dev/null && row BM_Refused >/dev/null || bad "both rows shown"
[[ "$out$err" != *"$ESC"* ]] || bad "no escape byte"

cmd="failedrows_check --benchmark_format=json"
run "$CHECK" --benchmark_format=json
[ "$rc" -eq 1 ] || bad "an error row exits 1 (json)"
python3 -c '
import json, sys
rows = {b["name"].split("/")[0]: b for b in json.load(sys.stdin)["benchmarks"]}
assert rows["BM_Refused"]["error_occurred"] is True, rows
assert rows["BM_Counted"]["width"] == 64, rows
' <<<"$out" || bad "json on stdout with both rows"

cmd="failedrows_check --benchmark_format=csv"
run "$CHECK" --benchmark_format=csv
[ "$rc" -eq 1 ] || bad "an error row exits 1 (csv)"
grep -q '^name,iterations,real_time,cpu_time,time_unit,.*"items","width"$' <<<"$out" &&
  grep -q '^"BM_Refused",,,,,,,,true,"the row could not do what it names"' <<<"$out" ||
  bad "csv on stdout with both rows"

cmd="failedrows_check --benchmark_out=FILE --benchmark_out_format=json --benchmark_color=false"
run "$CHECK" --benchmark_out="$work/rows.json" --benchmark_out_format=json --benchmark_color=false
[ "$rc" -eq 1 ] || bad "an error row exits 1 (out file)"
row BM_Counted >/dev/null || bad "the console rows on stdout beside the file"
python3 -c '
import json, sys
rows = {b["name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
assert rows["BM_Refused"]["error_occurred"] is True, rows
' "$work/rows.json" || bad "the file holds json with both rows"

# --- valdro_bench itself, over one small benchmark ------------------------
if [ -n "$BENCH" ]; then
  export TMPDIR="$work"
  for tabular in false true; do
    cmd="valdro_bench --brief --benchmark_filter=^BM_FormulaMassOnly\$ --benchmark_color=false --benchmark_counters_tabular=$tabular"
    run "$BENCH" --brief --benchmark_filter='^BM_FormulaMassOnly$' --benchmark_min_time=0.01 \
      --benchmark_color=false --benchmark_counters_tabular="$tabular"
    [ "$rc" -eq 0 ] || bad "valdro_bench exits 0"
    [[ "$out$err" != *"$ESC"* ]] || bad "valdro_bench: no escape byte"
    if [ "$tabular" = false ]; then
      [[ "$(row BM_FormulaMassOnly)" =~ formulas/s=[0-9.]+[kMG]?/s ]] || bad "valdro_bench: plain counters"
    else
      [[ "$(header)" == *formulas/s* ]] && [[ "$(row BM_FormulaMassOnly)" != *"formulas/s="* ]] ||
        bad "valdro_bench: a counter table"
    fi
  done
fi
exit $fail
