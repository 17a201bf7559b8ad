#!/usr/bin/env bash
# Usage: bash scripts/shots.sh [OUTDIR] [NAME...]
#   One PNG of every dialog in both languages: OUTDIR/<NAME>-en.png and
#   OUTDIR/<NAME>-no.png (default OUTDIR: build/shots; NAMEs, e.g. BALANSERE,
#   limit it to those dialogs). Every dialog a tool registers is picked up by
#   itself, with the start page as CLIENT.
# Builds the picture maker first (setup.sh, in BUILD_DIR, default build/,
# with JOBS jobs; the build's output is shown), then opens each dialog under
# a virtual display of its own in a scratch copy of dats/, so the working
# data folder and the repository are never written. The virtual display is
# number XVFB_DISPLAY when that is set, else the first free one (xvfb-run -a);
# without xvfb-run the dialogs render offscreen. Your DISPLAY is never used.
# Like the tests, the picture maker gets a private runtime folder of its own
# (Qt warns at the start when the environment names none).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_TARGET="${BUILD_TARGET:-valdro_shots}"
source "$ROOT/scripts/setup.sh"
OUT="$(realpath -m "${1:-$BUILD_DIR/shots}")"
shift || true
mkdir -p "$OUT"
SCRATCH="$(mktemp -d)"
trap 'rm -rf "$SCRATCH"' EXIT
cp -r "$ROOT/dats" "$SCRATCH/dats"
mkdir -m 700 "$SCRATCH/runtime"
export XDG_RUNTIME_DIR="$SCRATCH/runtime"
cd "$SCRATCH"
if command -v xvfb-run >/dev/null; then
  SERVER=(-a)
  [ -n "${XVFB_DISPLAY:-}" ] && SERVER=(-n "$XVFB_DISPLAY")
  QT_QPA_PLATFORM=xcb xvfb-run "${SERVER[@]}" -s "-screen 0 1280x1024x24" "$BUILD_DIR/valdro_shots" "$OUT" "$@"
else
  QT_QPA_PLATFORM=offscreen "$BUILD_DIR/valdro_shots" "$OUT" "$@"
fi
