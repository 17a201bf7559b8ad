#!/usr/bin/env bash
# Draws the spectroscopy windows' button pictures as PNG files. Our own
# simple art on the light-grey button face. Needs ImageMagick; the PNGs are
# committed, so this runs only when the art changes.
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT"
IM=/usr/bin/convert
FACE="#C0C0C0"

# Open (FT-NMR window): an open yellow folder, 24 x 22.
"$IM" -size 24x22 "xc:$FACE" -stroke black -strokewidth 1 -fill "#E0B000" \
  -draw "polygon 2,5 8,5 10,7 19,7 19,18 2,18" -fill "#FFE060" \
  -draw "polygon 5,10 22,10 19,18 2,18" -stroke "#0000C0" -strokewidth 2 -fill none \
  -draw "line 14,4 20,4" -draw "line 18,2 20,4" -draw "line 18,6 20,4" \
  -type TrueColor -define png:exclude-chunk=date,time "PNG24:$OUT/TBOPEN.png"
