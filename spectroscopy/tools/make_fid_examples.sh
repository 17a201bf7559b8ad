#!/usr/bin/env bash
# Writes the example FID files of the FT-NMR window into dats/ftnmr with the
# generator valdro_fidgen. Usage: make_fid_examples.sh [BUILD_DIR]
# The files are committed; run this only when the examples change.
#
# Shifts in ppm (CDCl3), couplings in Hz: ethanol CH3 1.2 t, OH 2.6 s (its
# place depends on the concentration), CH2 3.7 q, J 7; ethyl acetate 1H
# CH3 1.26 t, CH3CO 2.05 s, OCH2 4.12 q, J 7.1; 13C 14.19, 21.04, 60.49,
# 171.36 (Fulmer et al., Organometallics 29 (2010) 2176, NMR shifts of
# common solvents).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
GEN="${1:-$ROOT/build}/spectroscopy/valdro_fidgen"
OUT="$ROOT/dats/ftnmr"
mkdir -p "$OUT"
# Ethanol 1H at 300 MHz, byte-order layout with 32-bit reals.
"$GEN" -layout float -points 4096 -sw 5000 -sf 300 -offset 1500 -t2 0.3 -noise 0.002 -seed 1 \
  "$OUT/nuts.dat" 1.2:3:3:7 2.6:1 3.7:2:4:7
# Ethyl acetate 13C at 75.47 MHz (no couplings: proton-decoupled), byte-order
# layout with 32-bit integers, most significant byte first; the carbonyl
# carbon has no proton and comes out weaker.
"$GEN" -layout int -msb -points 16384 -sw 15000 -sf 75.47 -offset 7170 -t2 0.5 -noise 0.003 -seed 2 \
  "$OUT/ethylacetate_13c.dat" 14.19:1 21.04:1 60.49:1 171.36:0.4
# Ethyl acetate 1H at 300 MHz in the packed layout (which has no frequency
# offset: the spectrum is centred on 0 ppm).
"$GEN" -layout packed -points 2048 -sw 3000 -sf 300 -t2 0.3 -noise 0.002 -seed 3 \
  "$OUT/ethylacetate_1h.dat" 1.26:3:3:7.1 2.05:3 4.12:2:4:7.1
