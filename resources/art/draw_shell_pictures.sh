#!/usr/bin/env bash
# Draws the start page's pictograms (55 x 32), the logo (128 x 128) and the
# program icon (32 x 32) as PNG files. Our own simple art: flat shapes on
# the light-grey button face. Needs ImageMagick; the PNGs are committed, so
# this runs only when the art changes.
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT" "$RES/icons"
IM=/usr/bin/convert
FONT=/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf
SERIF=/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf
FACE="#C0C0C0"

pic() {  # name, then drawing arguments for a 55 x 32 picture
  local name="$1"; shift
  "$IM" -size 55x32 "xc:$FACE" "$@" -type TrueColor -define png:exclude-chunk=date,time "PNG24:$OUT/$name.png"
}

# Periodic table: the outline of the table in coloured cells.
args=()
cell() { args+=(-fill "$1" -stroke "#404040" -draw "rectangle $2,$3 $(($2+4)),$(($3+4))"); }
for c in 0 1; do for r in 0 1 2 3 4; do cell "#FF6060" $((3+c*5)) $((4+r*5)); done; done
for c in 2 3 4 5 6 7 8 9; do for r in 2 3 4; do cell "#70A0FF" $((3+c*5)) $((4+r*5)); done; done
for r in 1 2 3 4; do cell "#FFE060" $((3+10*5)) $((4+r*5)); done
cell "#FF6060" 3 4; cell "#FFE060" 53 4
args=()
for c in 0 1; do for r in 0 1 2 3 4; do cell "#FF6060" $((2+c*5)) $((3+r*5)); done; done
for c in 2 3 4 5 6 7 8 9; do for r in 2 3 4; do cell "#60C060" $((2+c*5)) $((3+r*5)); done; done
for c in 4 5 6 7 8 9; do for r in 1; do cell "#70A0FF" $((2+c*5)) $((3+r*5)); done; done
for r in 0 1 2 3 4; do cell "#FFE060" 47 $((3+r*5)); done
pic PSYS "${args[@]}"

# Molecular calculator: a water molecule and "g/mol".
pic KALKSYMB -stroke black -strokewidth 2 -draw "line 6,18 14,10" -draw "line 14,10 22,18" \
  -strokewidth 1 -fill "#E02020" -draw "circle 14,10 19,10" -fill white -draw "circle 6,19 9,19" \
  -draw "circle 22,19 25,19" -fill "#000080" -stroke none -font "$FONT" -pointsize 9 -draw "text 26,29 'g/mol'"

# Balance: a beam balance with two pans.
pic BALSYMB -stroke black -strokewidth 2 -draw "line 27,5 27,27" -draw "line 18,28 36,28" \
  -draw "line 9,8 45,8" -strokewidth 1 -draw "line 9,8 5,18" -draw "line 9,8 13,18" \
  -draw "line 45,8 41,18" -draw "line 45,8 49,18" -fill "#D0A030" -draw "rectangle 3,18 15,20" \
  -draw "rectangle 39,18 51,20" -fill "#2040C0" -draw "circle 27,6 29,6"

# Thermochemistry: a flame under a beaker and "dH".
pic TERMSYMB -fill "#FF8000" -stroke "#C04000" -draw "ellipse 14,23 6,8 0,360" \
  -fill "#FFE000" -stroke none -draw "ellipse 14,25 3,5 0,360" -stroke black -fill "#A0E0FF" \
  -draw "rectangle 7,4 21,13" -fill "#C00000" -stroke none -font "$FONT" -pointsize 12 \
  -draw "text 26,21 'ΔH'"

# Electrochemistry: two electrodes in a beaker joined by a wire.
pic REOXSYMB -stroke black -fill "#A0E0FF" -draw "rectangle 6,13 48,29" -fill "#808080" \
  -draw "rectangle 13,6 17,25" -fill "#D08040" -draw "rectangle 37,6 41,25" -fill none \
  -draw "line 15,6 15,2" -draw "line 15,2 39,2" -draw "line 39,2 39,6" -fill "#FFFF80" \
  -draw "circle 27,2 30,2" -fill black -stroke none -font "$FONT" -pointsize 9 \
  -draw "text 18,22 '-'" -draw "text 43,12 '+'"

# Weak acid and base: "pH" over a colour scale.
pic PHSYMB -stroke none -fill "#FF0000" -draw "rectangle 3,23 11,28" -fill "#FF8000" \
  -draw "rectangle 11,23 19,28" -fill "#FFE000" -draw "rectangle 19,23 27,28" -fill "#40C040" \
  -draw "rectangle 27,23 35,28" -fill "#2060FF" -draw "rectangle 35,23 43,28" -fill "#6020A0" \
  -draw "rectangle 43,23 51,28" -fill "#000080" -font "$FONT" -pointsize 16 -draw "text 13,19 'pH'"

# Solubility product: a beaker with a precipitate and "Ksp".
pic SOLPROD -stroke black -fill "#A0E0FF" -draw "rectangle 4,8 20,29" -fill white -stroke none \
  -draw "rectangle 5,26 19,28" -fill "#606060" -draw "circle 8,26 9,26" -draw "circle 12,27 13,27" \
  -draw "circle 16,26 17,26" -fill "#000080" -font "$FONT" -pointsize 12 -draw "text 24,21 'Ksp'"

# Concentration and dilution: a volumetric flask and "mol/L".
pic CONSSYMB -stroke black -fill "#A0E0FF" -draw "rectangle 11,3 15,15" -draw "circle 13,22 21,22" \
  -stroke "#C00000" -draw "line 10,9 16,9" -fill "#000080" -stroke none -font "$FONT" -pointsize 9 \
  -draw "text 25,20 'mol/L'"

# Spectroscopy: a spectrum of sharp peaks on a base line.
pic MSSYMB -stroke black -draw "line 3,28 52,28" -stroke "#C00000" -strokewidth 2 \
  -draw "line 9,28 9,20" -draw "line 16,28 16,8" -draw "line 22,28 22,23" -draw "line 29,28 29,4" \
  -draw "line 36,28 36,17" -draw "line 44,28 44,12" -draw "line 49,28 49,24"

# Dictionary: an open book with "A-Z".
pic ORDLISTE -stroke black -fill white -draw "polygon 27,6 8,3 8,27 27,29" \
  -draw "polygon 27,6 46,3 46,27 27,29" -fill "#000080" -stroke none -font "$FONT" -pointsize 9 \
  -draw "text 10,19 'A-Z'" -stroke "#808080" -draw "line 31,11 43,10" -draw "line 31,15 43,14" \
  -draw "line 31,19 43,18"

# Calculator: body, display and keys.
args=(-stroke black -fill "#404040" -draw "roundrectangle 15,1 40,30 3,3" -fill "#C0FFC0"
      -draw "rectangle 18,4 37,10")
for r in 0 1 2 3; do for c in 0 1 2 3; do
  args+=(-fill white -stroke none -draw "rectangle $((18+c*5)),$((13+r*4)) $((21+c*5)),$((15+r*4))")
done; done
pic CALCU "${args[@]}"

# Conversions: arrows both ways between two units.
pic CONVSYMB -stroke "#000080" -strokewidth 2 -draw "line 12,12 42,12" -draw "line 13,21 43,21" \
  -fill "#000080" -strokewidth 1 -draw "polygon 43,12 37,8 37,16" -draw "polygon 12,21 18,17 18,25" \
  -stroke none -fill "#C00000" -font "$FONT" -pointsize 9 -draw "text 2,15 'K'" -draw "text 46,25 'C'"

# Gas equations: a gas cylinder with a piston and "pV=nRT".
pic GASEQ1 -fill "#000080" -stroke none -font "$FONT" -pointsize 12 -draw "text 3,21 'pV=nRT'"

# Molecule viewer: shaded balls on sticks.
pic MOLVIEW -stroke "#404040" -strokewidth 2 -draw "line 16,17 28,12" -draw "line 28,12 40,18" \
  -draw "line 28,12 28,24" -strokewidth 1 -fill "#202020" -draw "circle 28,12 34,12" \
  -fill "#E02020" -draw "circle 16,17 20,17" -fill white -draw "circle 40,18 44,18" \
  -fill "#3050FF" -draw "circle 28,25 32,25" -fill white -stroke none -draw "circle 26,10 27,10"

# Ternary plot: a triangle with a grid.
pic TRISYMB -stroke "#808080" -draw "line 18,18 36,18" -draw "line 13,24 23,6" -draw "line 41,24 31,6" \
  -draw "line 22,29 32,12" -draw "line 32,29 22,12" -stroke black -strokewidth 2 -fill none \
  -draw "polygon 27,3 6,29 48,29" -stroke none -fill "#C00000" -draw "circle 24,22 26,22"

# Binary plot: axes, a curve and points.
pic BINSYMB -stroke black -draw "line 6,3 6,28" -draw "line 6,28 52,28" -stroke "#0000C0" -fill none \
  -strokewidth 2 -draw "bezier 7,26 20,24 30,6 50,5" -stroke none -fill "#C00000" \
  -draw "rectangle 14,22 17,25" -draw "rectangle 26,12 29,15" -draw "rectangle 40,4 43,7"

# Curve fit, function plot and data logger: a sine curve and fitted points.
pic PLOTSYMB -stroke "#808080" -draw "line 3,16 52,16" -draw "line 27,2 27,30" -stroke "#C00000" \
  -fill none -strokewidth 2 -draw "bezier 3,16 12,-4 18,-4 27,16" -draw "bezier 27,16 36,36 42,36 52,16" \
  -stroke none -fill "#0000C0" -draw "circle 9,7 10,7" -draw "circle 19,6 20,6" -draw "circle 36,26 37,26" \
  -draw "circle 46,25 47,25"

# Solubility curves (true colour): three curves rising with temperature.
pic AAA -stroke black -draw "line 5,3 5,28" -draw "line 5,28 52,28" -fill none -strokewidth 2 \
  -stroke "#E03030" -draw "bezier 6,24 25,22 40,12 51,3" -stroke "#30A030" \
  -draw "bezier 6,20 25,18 40,17 51,15" -stroke "#3050E0" -draw "bezier 6,14 25,13 40,12 51,11"

# Solubility chart: a table of soluble (white) and insoluble (dark) cells.
args=()
for r in 0 1 2 3; do for c in 0 1 2 3 4 5 6; do
  col=white; (( (r*3+c*5) % 4 == 0 )) && col="#606060"; (( (r+c) % 5 == 1 )) && col="#C0C0FF"
  args+=(-fill "$col" -stroke black -draw "rectangle $((4+c*7)),$((3+r*7)) $((11+c*7)),$((10+r*7))")
done; done
pic SOLUCHAR "${args[@]}"

# Inorganic-compound search: a magnifying glass over a bottle.
pic DBSYMB -stroke black -fill "#FFFFC0" -draw "rectangle 8,10 24,29" -fill "#806040" \
  -draw "rectangle 12,4 20,10" -fill "#000080" -stroke none -font "$FONT" -pointsize 7 \
  -draw "text 10,22 'NaCl'" -fill "#A0E0FF" -stroke black -strokewidth 2 -draw "circle 36,13 42,13" \
  -strokewidth 3 -draw "line 40,18 48,27"

# FT-NMR: a decaying oscillation.
pic FTNMR -stroke black -draw "line 3,16 52,16" -stroke "#0000C0" -fill none -strokewidth 1 \
  -draw "polyline 3,16 6,3 9,28 12,6 15,25 18,9 21,22 24,11 27,20 30,13 33,18 36,14 39,17 42,15 46,16 52,16"

# The logo: a round-bottomed flask with a green solution and the V.
"$IM" -size 128x128 "xc:$FACE" \
  -stroke none -fill "#F0F8FF" -draw "circle 64,80 64,36" \
  -fill "#40B040" -draw "path 'M 20.7,72 A 44,44 0 1,0 107.3,72 Z'" \
  -stroke "#202020" -strokewidth 4 -fill none -draw "circle 64,80 64,36" \
  -fill "#F0F8FF" -draw "rectangle 53,8 75,38" -stroke none -draw "rectangle 55,34 73,42" \
  -stroke "#202020" -strokewidth 4 -draw "line 47,8 81,8" \
  -stroke none -fill "#FFFFFF" -draw "circle 42,90 44,90" -draw "circle 86,98 89,98" \
  -draw "circle 84,80 86,80" -fill "#003080" -font "$SERIF" -pointsize 48 -draw "text 44,112 'V'" \
  -type TrueColor -define png:exclude-chunk=date,time "PNG24:$OUT/VDROLOGO.png"

# The icon: the same flask, small, on a transparent ground.
"$IM" -size 32x32 xc:none -stroke none -fill "#F0F8FF" -draw "circle 16,20 16,9" \
  -fill "#40B040" -draw "path 'M 5.2,18 A 11,11 0 1,0 26.8,18 Z'" \
  -stroke "#202020" -strokewidth 2 -fill none -draw "circle 16,20 16,9" \
  -fill "#F0F8FF" -draw "rectangle 13,2 19,10" -stroke none -draw "rectangle 14,9 18,11" \
  -stroke "#202020" -strokewidth 2 -draw "line 11,2 21,2" \
  -stroke none -fill "#003080" -font "$SERIF" -pointsize 13 -draw "text 10,29 'V'" -define png:exclude-chunk=date,time "PNG32:$RES/icons/VDRO.png"
