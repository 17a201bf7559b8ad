#!/usr/bin/env bash
# Draws the function plot's pictures as PNG files: the 7 x 7 point symbol
# and its 64 x 64 print version (a dark red disc, RGB(1,0,0), on white
# corners), and the panel's button faces: copy (20 x 16), print (20 x 16),
# help (48 x 32), port search (20 x 20) and CSV file (20 x 16). Our own
# simple art; needs ImageMagick; the PNGs are committed, so this runs only
# when the art changes.
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT"
IM=$(command -v convert)
PNG=(-type TrueColor -define png:exclude-chunk=date,time)

# Point symbol: rows 3, 5, 7, 7, 7, 5, 3 pixels wide, centred.
"$IM" -size 7x7 xc:white +antialias -fill "rgb(1,0,0)" -stroke none \
  -draw "rectangle 2,0 4,0" -draw "rectangle 1,1 5,1" -draw "rectangle 0,2 6,4" \
  -draw "rectangle 1,5 5,5" -draw "rectangle 2,6 4,6" "${PNG[@]}" "PNG24:$OUT/BA_CO7.png"
# The same disc at 64 x 64 for printing (shrunk there to 16 x 16).
"$IM" -size 64x64 xc:white +antialias -fill "rgb(1,0,0)" -stroke none \
  -draw "circle 31.5,31.5 31.5,0.5" "${PNG[@]}" "PNG24:$OUT/BA_CO64.png"

# Copy: two overlapping sheets with a small curve.
"$IM" -size 20x16 "xc:#C0C0C0" +antialias -fill white -stroke black \
  -draw "rectangle 2,1 11,11" -draw "rectangle 7,4 17,14" -fill none -stroke "rgb(255,0,0)" \
  -draw "polyline 9,12 11,9 13,10 16,6" "${PNG[@]}" "PNG24:$OUT/PLOTCOPY.png"
# Print: a printer with a sheet coming out.
"$IM" -size 20x16 "xc:#C0C0C0" +antialias -fill white -stroke black \
  -draw "rectangle 5,1 14,7" -fill "#808080" -draw "rectangle 1,7 18,12" \
  -fill white -draw "rectangle 5,11 14,15" -stroke none -fill "rgb(0,160,0)" \
  -draw "rectangle 15,8 16,9" "${PNG[@]}" "PNG24:$OUT/TBPRINT.png"
# Help: a small plot with a question mark.
"$IM" -size 48x32 "xc:#C0C0C0" +antialias -fill white -stroke black \
  -draw "rectangle 2,2 30,29" -fill none -stroke "rgb(255,0,0)" \
  -draw "polyline 4,26 9,20 14,22 19,12 24,9 28,5" -stroke black \
  -draw "line 4,27 29,27" -draw "line 4,4 4,27" -stroke "rgb(0,0,255)" -strokewidth 3 \
  -draw "arc 34,4 44,14 180,90" -draw "line 39,14 39,20" -stroke none -fill "rgb(0,0,255)" \
  -draw "rectangle 38,24 40,26" "${PNG[@]}" "PNG24:$OUT/BINARY2.png"
# Port search: a plug with a magnifying glass.
"$IM" -size 20x20 "xc:#C0C0C0" +antialias -fill "#808080" -stroke black \
  -draw "rectangle 1,6 9,13" -draw "line 9,8 12,8" -draw "line 9,11 12,11" \
  -fill none -stroke "rgb(0,0,255)" -strokewidth 2 -draw "circle 14,6 14,3" \
  -draw "line 16,9 18,12" "${PNG[@]}" "PNG24:$OUT/SCANPORT.png"
# CSV file: a sheet with comma-separated rows.
"$IM" -size 20x16 "xc:#C0C0C0" +antialias -fill white -stroke black \
  -draw "polygon 4,0 13,0 16,3 16,15 4,15" -stroke none -fill black \
  -draw "rectangle 6,4 8,4" -draw "rectangle 11,4 13,4" -draw "rectangle 6,7 8,7" \
  -draw "rectangle 11,7 13,7" -draw "rectangle 6,10 8,10" -draw "rectangle 11,10 13,10" \
  -fill "rgb(255,0,0)" -draw "rectangle 9,4 9,5" -draw "rectangle 9,7 9,8" \
  -draw "rectangle 9,10 9,11" "${PNG[@]}" "PNG24:$OUT/CSVFILE.png"
