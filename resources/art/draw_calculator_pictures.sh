#!/usr/bin/env bash
# Draws the calculators' pictures as PNG files: the integral sign of the
# scientific calculator (15 x 32, black on the light-grey face). Our own
# simple art; needs ImageMagick; the PNGs are committed, so this runs only
# when the art changes.
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT"
IM=$(command -v convert)

# Integral sign: a long S-curve with a hook at each end.
"$IM" -size 15x32 "xc:#C0C0C0" -fill none -stroke black -strokewidth 2 \
  -draw "bezier 12,4 11,1 8,1 7,6" -draw "line 7,6 7,26" -draw "bezier 7,26 6,31 3,31 2,28" \
  -type TrueColor -define png:exclude-chunk=date,time "PNG24:$OUT/IGRLSYMB.png"
