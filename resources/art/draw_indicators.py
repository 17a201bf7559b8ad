#!/usr/bin/env python3
"""Draws INDIKAT1, the indicator picture (420 x 150, 16 colours): a pH ruler
from 0 to 14 across the top 10 pixels (30 pixels per pH unit, black ticks
three pixels wide on grey), then one 20-pixel band per indicator, its acid
colour left of its colour-change range and its base colour right of it, the
range itself shaded with scattered dots of both. Writes
resources/bitmaps/INDIKAT1.png with the standard library only."""
import os
import struct
import sys
import zlib

W, H = 420, 150
BLACK, GREY, WHITE = (0, 0, 0), (192, 192, 192), (255, 255, 255)
RED, YELLOW, BLUE, GREEN = (255, 0, 0), (255, 255, 0), (0, 0, 255), (0, 128, 0)

# name order of the window: (range low, range high, colours from acid to base)
BANDS = [
    (10.1, 12.0, [YELLOW, RED]),           # alizarin yellow R
    (3.4, 4.8, [RED, YELLOW]),             # ethyl orange
    (5.0, 8.0, [RED, BLUE]),               # lacmoid
    (8.2, 10.0, [WHITE, RED]),             # phenolphthalein
    (6.0, 7.6, [YELLOW, GREEN, BLUE]),     # bromothymol blue
    (4.4, 6.2, [RED, YELLOW]),             # methyl red
    (3.2, 4.4, [RED, YELLOW]),             # methyl orange
]


def scatter(x, y):
    """A fixed pseudo-random value in [0, 1) per pixel, for the dots."""
    h = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h & 0xFFFF) / 65536.0


def colour(x, y):
    if y < 10:
        # Ticks three pixels wide, so that every one survives the picture's
        # stretch to the window's width.
        tick = min(x % 30, 30 - x % 30) <= 1 or x >= W - 2
        return BLACK if tick and y >= 4 else GREY
    low, high, colours = BANDS[(y - 10) // 20]
    if (y - 10) % 20 == 19:
        return GREY  # a grey line between the bands
    ph = x / 30.0
    if ph < low:
        return colours[0]
    if ph > high:
        return colours[-1]
    # Inside the range: dots of the next colour grow denser across each step.
    steps = len(colours) - 1
    f = (ph - low) / (high - low) * steps
    k = min(int(f), steps - 1)
    return colours[k + 1] if scatter(x, y) < f - k else colours[k]


def png(path):
    rows = b"".join(b"\x00" + bytes(c for x in range(W) for c in colour(x, y)) for y in range(H))
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    png(os.path.join(root, "bitmaps", "INDIKAT1.png"))
