#!/usr/bin/env bash
# Draws the calculators' pictures as PNG files: the integral sign of the
# scientific calculator (14 x 33, black on the light-grey face). Our own
# simple art; needs ImageMagick; the PNGs are committed, so this runs only
# when the art changes.
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT"
IM=$(command -v convert)

# Integral sign: a long S-curve with a hook at each end.
"$IM" -size 14x33 "xc:#C0C0C0" -fill none -stroke black -strokewidth 2 \
  -draw "bezier 12,4 11,1 8,1 7,6" -draw "line 7,6 7,27" -draw "bezier 7,27 6,32 3,32 2,29" \
  -type TrueColor -define png:exclude-chunk=date,time "PNG24:$OUT/IGRLSYMB.png"
