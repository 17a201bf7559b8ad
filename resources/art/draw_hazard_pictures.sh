#!/usr/bin/env bash
# Draws the hazard symbol pictures of the HTML data sheets (64 x 75: a black
# symbol on an orange square, the code below it) and the first-aid picture
# (70 x 70: a white cross on green) as GIF files into dats/htmfiles/htmutil,
# under the names the pages use. Our own simple art. Needs ImageMagick; the
# GIFs are committed, so this runs only when the art changes.
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
OUT="$ROOT/dats/htmfiles/htmutil"
mkdir -p "$OUT"
IM=/usr/bin/convert
FONT=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
ORANGE="#F7941D"

# name, label, then the drawing arguments of the symbol on the 64 x 64 square.
symbol() {
  local name="$1" label="$2"; shift 2
  "$IM" -size 64x75 xc:white +antialias \
    -fill "$ORANGE" -stroke black -strokewidth 1 -draw "rectangle 0,0 63,63" \
    -stroke none -fill black "$@" \
    -stroke none -fill black -font "$FONT" -pointsize 11 -gravity north -annotate +0+63 "$label" \
    "GIF:$OUT/$name.GIF"
}

skull=(-stroke black -strokewidth 5 -draw "line 14,40 50,56" -draw "line 50,40 14,56" -stroke none
       -draw "circle 32,24 32,10" -draw "rectangle 24,30 40,40"
       -fill "$ORANGE" -draw "circle 26,23 26,18" -draw "circle 38,23 38,18" -draw "rectangle 28,36 29,40"
       -draw "rectangle 35,36 36,40" -fill black)
cross=(-stroke black -strokewidth 8 -draw "line 14,14 50,50" -draw "line 50,14 14,50" -stroke none)
corrosive=(-draw "polygon 8,10 24,4 28,10 12,16" -draw "polygon 36,10 40,4 56,10 52,16"
           -draw "circle 20,24 20,21" -draw "circle 44,24 44,21" -draw "circle 20,32 20,30"
           -draw "circle 44,32 44,30" -draw "rectangle 8,46 30,56" -draw "rectangle 34,46 56,56"
           -fill "$ORANGE" -draw "rectangle 16,44 22,48" -draw "rectangle 40,44 48,48" -fill black)
flame=(-draw "path 'M 32,6 C 46,20 52,30 46,44 C 43,51 38,54 32,54 C 24,54 18,48 18,40 C 18,30 26,26 27,16 C 31,24 35,28 36,33 C 39,25 37,15 32,6 Z'"
       -draw "rectangle 12,56 52,59")
oxidising=(-fill none -stroke black -strokewidth 5 -draw "circle 32,44 32,34" -stroke none -fill black
           -draw "path 'M 32,4 C 40,12 43,18 40,27 C 38,31 35,32 32,32 C 27,32 24,29 24,24 C 24,18 28,16 29,10 C 31,15 33,17 34,20 C 35,15 34,10 32,4 Z'"
           -draw "rectangle 12,56 52,59")
explosive=(-draw "circle 32,38 32,28" -strokewidth 3 -stroke black
           -draw "line 32,4 32,22" -draw "line 14,12 24,26" -draw "line 50,12 40,26" -draw "line 6,30 20,34"
           -draw "line 58,30 44,34" -draw "line 10,52 22,46" -draw "line 54,52 42,46" -stroke none
           -draw "rectangle 10,57 54,59")
environment=(-strokewidth 3 -stroke black -draw "line 18,58 18,18" -draw "line 18,30 8,20" -draw "line 18,26 28,14"
             -draw "line 18,40 28,32" -draw "line 6,58 58,58" -stroke none
             -draw "ellipse 40,47 10,5 0,360" -draw "polygon 49,47 57,41 57,53"
             -fill "$ORANGE" -draw "circle 35,46 35,45" -fill black)

symbol Tx "T+" "${skull[@]}"
symbol T "T" "${skull[@]}"
symbol Xn "Xn" "${cross[@]}"
symbol Xi "Xi" "${cross[@]}"
symbol C "C" "${corrosive[@]}"
symbol Fx "F+" "${flame[@]}"
symbol F "F" "${flame[@]}"
symbol O "O" "${oxidising[@]}"
symbol E "E" "${explosive[@]}"
symbol N "N" "${environment[@]}"

"$IM" -size 70x70 xc:"#009A44" +antialias -fill white -draw "rectangle 26,10 43,59" -draw "rectangle 10,26 59,43" \
  "GIF:$OUT/redcross.GIF"
