#!/usr/bin/env bash
# scripts/run.sh with a display that does not answer: it must say so plainly
# and stop before it configures or builds anything (no build output).
set -u
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fail=0
for display in ":987" "localhost:987" "nonsense"; do
  out="$(cd /tmp && env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" \
         RUN_BUILD_DIR=/nonexistent/valdro-build bash "$ROOT/scripts/run.sh" 2>&1)"
  rc=$?
  if [ "$rc" -ne 1 ] || [[ "$out" != *"no desktop could be reached"* ]] || [[ "$out" == *"Building"* ]]; then
    echo "DISPLAY=$display: rc $rc, output:"; echo "$out"; fail=1
  fi
done
exit $fail
