#!/usr/bin/env bash
# Draws the periodic table's pictures as PNG files. Our own simple art; needs
# ImageMagick; the PNGs are committed, so this runs only when the art changes.
set -euo pipefail
RES="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
OUT="$RES/bitmaps"
mkdir -p "$OUT"
IM=/usr/bin/convert
SERIF=/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf
FACE="#C0C0C0"
png() { "$IM" "$@" -type TrueColor -define png:exclude-chunk=date,time "PNG24:$OUT/$name.png"; }

# The element window's picture button (hidden there): a small "mu" sign.
name=MU_TEGN
png -size 24x24 "xc:$FACE" -fill black -font "$SERIF" -pointsize 18 -gravity center -draw "text 0,0 'µ'"

# Beside the two separate rows of the periodic table: two diagonal bars,
# salmon (lanthanides) and mauve (actinides), with their names along them.
name=A1XX
png -size 59x150 "xc:$FACE" -stroke none \
  -fill "#DB8780" -draw "polygon 0,0 59,70 59,94 0,24" \
  -fill "#B894AB" -draw "polygon 0,50 59,120 59,144 0,74" \
  -fill black -font /usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf -pointsize 9 \
  -annotate 50x50+4+13 'Lanthanides' -annotate 50x50+6+65 'Actinides'
