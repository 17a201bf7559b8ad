#!/usr/bin/env bash
# Draws the pictures of the binary and ternary plots as PNG files:
#   - the point symbols of six shapes in 7, 14, 21 and 64 pixels (ba_co7 ...
#     bf_co64) on an exact white background, which the plots make
#     transparent; no shape pixel is pure white;
#   - the 23 colour swatches c16_9_1 ... c16_9_23 (16 x 9), one per entry of
#     the plot colour table;
#   - the legend pictures LEG10 ... LEG62 (16 x 10): for data set n its
#     symbol alone, symbol on its line, and the line alone;
#   - the ternary plot's help (TERNARY2, 48 x 32) and copy (TRICOPY, 20 x 16)
#     buttons.
# The disc in 7 and 64 pixels and the binary plot's help, copy and print
# buttons are the function plot's (draw_funcplot_pictures.sh). Our own
# simple art; needs ImageMagick; the PNGs are committed, so this runs only
# when the art changes.
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT"
IM=$(command -v convert)
PNG=(-type TrueColor -define png:exclude-chunk=date,time)

# The six shapes as 7 x 7 patterns (X colour, . white), rows top to bottom,
# with their colours; the plots' own tables hold the same.
LETTERS=(a b c d e f)
COLOURS=("1,0,0" "255,0,0" "0,255,0" "0,0,255" "255,0,255" "0,255,255")
PATTERNS=(
  "..XXX.. .XXXXX. XXXXXXX XXXXXXX XXXXXXX .XXXXX. ..XXX.."
  "....... .XXXXX. .XXXXX. .XXXXX. .XXXXX. .XXXXX. ......."
  "...X... ..XXX.. .XXXXX. XXXXXXX .XXXXX. ..XXX.. ...X..."
  "...X... ..XXX.. ..XXX.. .XXXXX. .XXXXX. XXXXXXX XXXXXXX"
  "..XXX.. ..XXX.. XXXXXXX XXXXXXX XXXXXXX ..XXX.. ..XXX.."
  "..XXX.. .XXXXX. XX...XX XX...XX XX...XX .XXXXX. ..XXX.."
)
# Line colours of the six data sets: plot colour table entries 0 to 5.
LINES=("0,0,1" "255,0,0" "0,255,0" "0,0,255" "255,0,255" "0,255,255")

lighter() {  # halfway to white; no shape colour is white, so neither is this
  local IFS=,; set -- $1
  echo "$(( ($1 + 255) / 2 )),$(( ($2 + 255) / 2 )),$(( ($3 + 255) / 2 ))"
}

# Symbol k at f times 7 pixels: each pattern pixel becomes an f x f block;
# with edge=1 the shape pixels next to white (or the border) are lighter.
symbol() {
  local k=$1 f=$2 edge=$3 n=$((7 * $2))
  local -a rows=(${PATTERNS[$k]})
  local col=${COLOURS[$k]} light; light=$(lighter "$col")
  local body="" rim="" x y
  inside() { (( $1 >= 0 && $2 >= 0 && $1 < n && $2 < n )) && [[ ${rows[$2 / f]:$1 / f:1} == X ]]; }
  for ((y = 0; y < n; y++)); do
    for ((x = 0; x < n; x++)); do
      inside $x $y || continue
      if (( edge )) && ! { inside $((x - 1)) $y && inside $((x + 1)) $y && inside $x $((y - 1)) && inside $x $((y + 1)); }; then
        rim+=" point $x,$y"
      else
        body+=" point $x,$y"
      fi
    done
  done
  local -a draw=(-fill "rgb($col)" -draw "$body")
  [[ -n $rim ]] && draw+=(-fill "rgb($light)" -draw "$rim")
  "$IM" -size ${n}x${n} xc:white +antialias -stroke none "${draw[@]}" "${PNG[@]}" \
    "PNG24:$OUT/B${LETTERS[$k]^^}_CO${n}.png"
}

for k in 0 1 2 3 4 5; do
  (( k > 0 )) && symbol $k 1 0
  symbol $k 2 0
  symbol $k 3 1
done

# The 64-pixel export pictures: the same shapes drawn at full size (the
# disc exists already).
big() {
  "$IM" -size 64x64 xc:white +antialias -stroke none -fill "rgb($2)" "${@:3}" "${PNG[@]}" \
    "PNG24:$OUT/$1_CO64.png"
}
big BB "255,0,0" -draw "rectangle 9,9 54,54"
big BC "0,255,0" -draw "polygon 31.5,0 63,31.5 31.5,63 0,31.5"
big BD "0,0,255" -draw "polygon 31.5,0 63,63 0,63"
big BE "255,0,255" -draw "rectangle 18,0 45,63" -draw "rectangle 0,18 63,45"
big BF "0,255,255" -draw "circle 31.5,31.5 31.5,0.5" -fill white -draw "circle 31.5,31.5 31.5,17.5"

# Colour swatches, plot colour table entries 0 to 22.
SWATCHES=("0,0,1" "255,0,0" "0,255,0" "0,0,255" "255,0,255" "0,255,255" "255,255,0"
  "192,192,192" "211,211,211" "128,0,128" "0,191,255" "135,206,235" "152,251,152"
  "173,255,47" "255,192,203" "255,127,80" "221,160,221" "255,165,0" "230,230,250"
  "255,215,0" "250,235,215" "184,134,11" "188,143,143")
for i in "${!SWATCHES[@]}"; do
  "$IM" -size 16x9 "xc:rgb(${SWATCHES[$i]})" "${PNG[@]}" "PNG24:$OUT/C16_9_$((i + 1)).png"
done

# Legend pictures on the panel's grey: the set's 7-pixel symbol in the
# middle, its line across the middle row, or both (line under the symbol).
for k in 0 1 2 3 4 5; do
  n=$((k + 1)) sym="$OUT/B${LETTERS[$k]^^}_CO7.png"
  line=(-stroke "rgb(${LINES[$k]})" -draw "line 0,5 15,5" -draw "line 0,4 15,4")
  "$IM" -size 16x10 "xc:#C0C0C0" +antialias \( "$sym" -transparent white \) -geometry +4+1 -composite \
    "${PNG[@]}" "PNG24:$OUT/LEG${n}0.png"
  "$IM" -size 16x10 "xc:#C0C0C0" +antialias "${line[@]}" \( "$sym" -transparent white \) -geometry +4+1 \
    -composite "${PNG[@]}" "PNG24:$OUT/LEG${n}1.png"
  "$IM" -size 16x10 "xc:#C0C0C0" +antialias "${line[@]}" "${PNG[@]}" "PNG24:$OUT/LEG${n}2.png"
done

# Ternary help: a small triangle diagram with a point and a question mark.
"$IM" -size 48x32 "xc:#C0C0C0" +antialias -fill white -stroke black \
  -draw "polygon 16,2 2,29 30,29" -stroke "#808080" -draw "line 9,16 23,16" \
  -draw "line 12,29 19,16" -draw "line 20,29 13,16" -stroke none -fill "rgb(255,0,0)" \
  -draw "rectangle 15,20 17,22" -fill none -stroke "rgb(0,0,255)" -strokewidth 3 \
  -draw "arc 34,4 44,14 180,90" -draw "line 39,14 39,20" -stroke none -fill "rgb(0,0,255)" \
  -draw "rectangle 38,24 40,26" "${PNG[@]}" "PNG24:$OUT/TERNARY2.png"
# Ternary copy: two overlapping sheets with a small triangle.
"$IM" -size 20x16 "xc:#C0C0C0" +antialias -fill white -stroke black \
  -draw "rectangle 2,1 11,11" -draw "rectangle 7,4 17,14" -fill none -stroke "rgb(255,0,0)" \
  -draw "polygon 12,6 9,12 15,12" "${PNG[@]}" "PNG24:$OUT/TRICOPY.png"
