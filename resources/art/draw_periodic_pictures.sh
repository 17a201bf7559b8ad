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
