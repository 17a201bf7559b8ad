#!/usr/bin/env bash
# Draws the molecule viewer's copy button face (20 x 16): a sheet with a
# small molecule of coloured atoms over a second sheet. Our own simple art;
# needs ImageMagick; the PNG is committed, so this runs only when the art
# changes. (The print face TBPRINT comes from draw_funcplot_pictures.sh.)
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT"
IM=$(command -v convert)
"$IM" -size 20x16 "xc:#C0C0C0" +antialias -fill white -stroke black \
  -draw "rectangle 1,1 10,11" -draw "rectangle 6,4 18,15" -stroke black \
  -stroke none -fill "#606060" -draw "circle 12,10 12,7.5" -fill "rgb(255,13,13)" -draw "circle 9,7 9,5" \
  -fill "rgb(48,80,248)" -draw "circle 15,6 15,4" -fill "rgb(0,160,0)" -draw "circle 15,13 15,11.5" \
  -type TrueColor -define png:exclude-chunk=date,time "PNG24:$OUT/CPYMCUL.png"
