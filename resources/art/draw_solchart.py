#!/usr/bin/env python3
"""The solubility chart from one table: writes the chart's data file
(dats/datfiles/atomdata/uanalys1.dat: the grid of note numbers and the notes
in English and Norwegian) and draws its pictures ANALYSE (700 x 468, each
cell in the colour of its precipitate, white where the compound is soluble,
a cross where none is listed) and FLAME (92 x 495, nine flame colours) with
ImageMagick, so that the grid and the cell colours cannot disagree.

The chemistry is the usual qualitative-analysis summary of the solubility
rules (CRC Handbook of Chemistry and Physics, "Physical Constants of
Inorganic Compounds"; general-chemistry and qualitative-analysis texts).
Run: python3 resources/art/draw_solchart.py   (from the repository root)."""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Notes: number, English, Norwegian, and for a colour note the cell colour.
NOTES = [
    (1, "White precipitate.", "Hvitt bunnfall.", (222, 222, 222)),
    (2, "Black precipitate.", "Svart bunnfall.", (0, 0, 0)),
    (3, "Yellow precipitate.", "Gult bunnfall.", (255, 230, 0)),
    (4, "Brown precipitate.", "Brunt bunnfall.", (140, 80, 30)),
    (5, "Soluble in water.", "Løselig i vann.", (255, 255, 255)),
    (6, "Dissolves in dilute strong acids.", "Løses i fortynnede sterke syrer.", None),
    (7, "Dissolves in excess sodium hydroxide (amphoteric).",
     "Løses i overskudd av natriumhydroksid (amfoter).", None),
    (8, "Dissolves in ammonia water (ammine complex).", "Løses i ammoniakkvann (amminkompleks).", None),
    (9, "Decomposes in water (hydrolysis).", "Spaltes av vann (hydrolyse).", (255, 250, 200)),
    (10, "No such compound is listed.", "Ingen slik forbindelse er oppført.", None),
    (11, "Green precipitate.", "Grønt bunnfall.", (40, 160, 60)),
    (12, "Blue or blue-green precipitate.", "Blått eller blågrønt bunnfall.", (60, 140, 230)),
    (13, "Red or red-brown precipitate.", "Rødt eller rødbrunt bunnfall.", (190, 40, 20)),
    (14, "Orange precipitate.", "Oransje bunnfall.", (255, 140, 0)),
    (15, "Pink or violet precipitate.", "Rosa eller fiolett bunnfall.", (240, 150, 190)),
    (16, "Darkens in air or light.", "Mørkner i luft eller lys.", None),
    (17, "Sparingly soluble in water.", "Tungt løselig i vann.", None),
    (18, "Dissolves in excess of the precipitating ion (complex).",
     "Løses i overskudd av det fellende ionet (kompleks).", None),
    (19, "Does not dissolve in dilute acids.", "Løses ikke i fortynnede syrer.", None),
    (20, "Dissolves in hot water.", "Løses i varmt vann.", None),
]
COLOUR = {n: c for n, _, _, c in NOTES if c is not None}
CROSS = 10  # a cell without a compound: white with a black cross

CATIONS = [("Hg2", "2+"), ("Ag", "+"), ("Pb", "2+"), ("Hg", "2+"), ("Cu", "2+"), ("Cd", "2+"),
           ("As", "3+"), ("As", "5+"), ("Sn", "2+"), ("Sn", "4+"), ("Fe", "2+"), ("Fe", "3+"),
           ("Cr", "3+"), ("Al", "3+"), ("Ni", "2+"), ("Co", "2+"), ("Mn", "2+"), ("Zn", "2+"),
           ("Ba", "2+"), ("Ca", "2+"), ("Mg", "2+")]
ANIONS = [("NO3", "-"), ("CO3", "2-"), ("S", "2-"), ("Cl", "-"), ("Br", "-"), ("I", "-"),
          ("AsO3", "3-"), ("AsO4", "3-"), ("PO4", "3-"), ("CrO4", "2-"), ("Cr2O7", "2-"),
          ("SO4", "2-"), ("O", "2-"), ("OH", "-")]

# One row per anion, one cell per cation in the order above: the cell's note
# numbers, the colour note first (5 soluble, 10 none listed, 9 hydrolysed).
S, X = (5,), (10,)
CHART = [
    # NO3-
    [S, S, S, S, S, S, X, X, X, X, S, S, S, S, S, S, S, S, S, S, S],
    # CO3 2-
    [(3, 16), (3, 6, 16), (1, 6), (13, 6), (12, 6), (1, 6), X, X, (1, 9, 7), (1, 9), (1, 6, 16),
     (13, 9), (11, 9), (1, 9, 7), (11, 6), (15, 6), (1, 6, 16), (1, 6), (1, 6), (1, 6), (1, 6)],
    # S 2-
    [(2, 19), (2, 19), (2, 19), (2, 19), (2, 19), (3, 19), (3, 19), (3, 19), (4, 19), (3, 19), (2, 6),
     (2, 6), (11, 9), (1, 9), (2, 19), (2, 19), (15, 6), (1, 6), S, (9, 17), (9,)],
    # Cl-
    [(1, 19, 16), (1, 19, 8), (1, 17, 20), S, S, S, (9,), X, S, S, S, S, S, S, S, S, S, S, S, S, S],
    # Br-
    [(1, 19, 17), (3, 19, 8), (1, 17, 20), (1, 17), S, S, (9,), X, S, S, S, S, S, S, S, S, S, S, S, S, S],
    # I-
    [(11, 19, 16), (3, 19), (3, 20, 18), (13, 18), (4,), S, (14, 9), X, (14, 17), (14, 9), S, (4,),
     S, S, S, S, S, S, S, S, S],
    # AsO3 3-
    [X, (3, 6, 8), (1, 6), X, (11, 6, 8), (1, 6), X, X, X, X, X, (4, 6), X, X, X, X, X, (1, 6),
     (1, 6), (1, 6), (1, 6)],
    # AsO4 3-
    [X, (13, 6, 8), (1, 6), X, (12, 6, 8), (1, 6), X, X, X, X, X, X, X, X, (11, 6), (15, 6), X,
     (1, 6), (1, 6), (1, 6), (1, 6)],
    # PO4 3-
    [(1, 6), (3, 6, 8), (1, 6), (1, 6), (12, 6, 8), (1, 6, 8), X, X, X, X, (1, 6, 16), (3, 6),
     (11, 6), (1, 6, 7), (11, 6, 8), (15, 6, 8), (1, 6), (1, 6, 7), (1, 6), (1, 6), (1, 6)],
    # CrO4 2-
    [(13, 6), (13, 6, 8), (3, 7), (14, 6), (4, 6), (3, 6), X, X, X, X, X, X, X, X, X, X, X,
     (3, 6), (3, 6), S, S],
    # Cr2O7 2-
    [X, (13, 6), (3, 7), S, S, S, X, X, X, X, X, S, X, X, S, S, S, S, (3, 6), S, S],
    # SO4 2-
    [(1, 17), (1, 17), (1, 7), (3, 9), S, S, X, X, S, (9,), S, S, S, S, S, S, S, S, (1, 19), (1, 17), S],
    # O 2-
    [(2, 16), (4, 6, 8), (3, 7), (3, 6), (2, 6), (4, 6), (1, 17, 7), S, (2, 6), (1, 19), (2, 6), (13, 6),
     (11,), (1, 7), (11, 6), (11, 6), (11, 6), (1, 6, 7), (5, 9), (1, 9, 17), (1, 6)],
    # OH-
    [(2, 16), (4, 6, 8), (1, 6, 7), (3, 6), (12, 6, 8), (1, 6, 8), X, X, (1, 7), (1, 7), (11, 16),
     (13, 6), (11, 7), (1, 7), (11, 8), (15, 16), (1, 16), (1, 7, 8), S, (1, 17), (1, 6)],
]

HEAD_W, HEAD_H, CELL = 49, 35, 31
# The last row is a pixel short: the picture is 468 high, as the click mapping has it.
W, H = HEAD_W + CELL * len(CATIONS), HEAD_H + CELL * len(ANIONS) - 1
GREY = "#C0C0C0"


def token(notes):
    return "".join("%02d" % n for n in notes)


def write_data():
    assert len(CHART) == len(ANIONS) and all(len(r) == len(CATIONS) for r in CHART)
    for row in CHART:
        for cell in row:
            assert 1 <= len(cell) <= 3 and cell[0] in COLOUR or cell == X, cell
    lines = ["Solubility chart: the grid of note numbers (row 0 the cations, column 0 the anions;",
             "each token up to three two-digit note numbers), then the notes in English and in Norwegian.",
             "Written from the solubility rules and qualitative-analysis tables (CRC Handbook).",
             "\\"]
    lines.append(" ".join(["00"] * (len(CATIONS) + 1)))
    for row in CHART:
        lines.append(" ".join(["00"] + [token(c) for c in row]))
    lines.append("\\")
    lines += [e for _, e, _, _ in NOTES]
    lines.append("\\")
    lines += [n for _, _, n, _ in NOTES]
    path = os.path.join(ROOT, "dats", "datfiles", "atomdata", "uanalys1.dat")
    with open(path, "wb") as f:
        f.write("".join(l + "\r\n" for l in lines).encode("cp1252"))


def hexc(rgb):
    return "#%02X%02X%02X" % rgb


def draw_chart(out):
    bold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
    args = ["convert", "-size", "%dx%d" % (W, H), "xc:" + GREY, "-stroke", "black", "-strokewidth", "1"]
    for r, row in enumerate(CHART):
        for c, cell in enumerate(row):
            x0, y0 = HEAD_W + CELL * c, HEAD_H + CELL * r
            fill = "#FFFFFF" if cell == X else hexc(COLOUR[cell[0]])
            args += ["-fill", fill, "-draw", "rectangle %d,%d %d,%d" % (x0, y0, x0 + CELL - 1, y0 + CELL - 1)]
            if cell == X:
                args += ["-draw", "line %d,%d %d,%d" % (x0 + 4, y0 + 4, x0 + 26, y0 + 26),
                         "-draw", "line %d,%d %d,%d" % (x0 + 26, y0 + 4, x0 + 4, y0 + 26)]
    # The heading cells and their frames.
    args += ["-fill", "none"]
    for c in range(len(CATIONS)):
        x0 = HEAD_W + CELL * c
        args += ["-draw", "rectangle %d,0 %d,%d" % (x0, x0 + CELL - 1, HEAD_H - 1)]
    for r in range(len(ANIONS)):
        y0 = HEAD_H + CELL * r
        args += ["-draw", "rectangle 0,%d %d,%d" % (y0, HEAD_W - 1, y0 + CELL - 1)]
    args += ["-draw", "rectangle 0,0 %d,%d" % (HEAD_W - 1, HEAD_H - 1)]
    args += ["-stroke", "none", "-fill", "black", "-font", bold]
    # Texts: the ion and, smaller and raised, its charge.
    def ion(x, y, name, charge, size):
        return ["-pointsize", str(size), "-draw", "text %d,%d '%s'" % (x, y, name),
                "-pointsize", str(size - 3), "-draw", "text %d,%d '%s'" % (x + int(len(name) * size * 0.68) + 1, y - 5, charge)]
    for c, (name, charge) in enumerate(CATIONS):
        x0 = HEAD_W + CELL * c
        args += ion(x0 + 2, 21, name, charge, 11 if len(name) < 3 else 9)
    for r, (name, charge) in enumerate(ANIONS):
        y0 = HEAD_H + CELL * r
        args += ion(2, y0 + 21, name, charge, 11 if len(name) < 5 else 10)
    args += ["-pointsize", "14", "-draw", "text 30,16 '+'", "-draw", "text 6,30 '-'"]
    args += ["-type", "TrueColor", "-define", "png:exclude-chunk=date,time", "PNG24:" + out]
    subprocess.run(args, check=True)


FLAMES = [("Na", (255, 170, 0)), ("K", (200, 160, 220)), ("Cu", (0, 180, 150)), ("Zn", (205, 225, 255)),
          ("Sr", (220, 20, 60)), ("Ca", (255, 80, 0)), ("Li", (160, 0, 40)), ("Ba", (160, 230, 100)),
          ("Cs", (130, 60, 230))]


def draw_flame(out):
    bold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"
    step = 495 // len(FLAMES)
    args = ["convert", "-size", "92x495", "xc:" + GREY, "-font", bold, "-pointsize", "14"]
    for i, (name, rgb) in enumerate(FLAMES):
        y0 = i * step
        args += ["-fill", "black", "-stroke", "none", "-draw", "text 4,%d '%s'" % (y0 + step // 2 + 5, name),
                 "-fill", hexc(rgb), "-stroke", "#606060",
                 "-draw", "ellipse 62,%d 18,%d 0,360" % (y0 + step // 2, step // 2 - 4),
                 "-stroke", "none", "-fill", "#FFFFFF80",
                 "-draw", "ellipse 62,%d 6,%d 0,360" % (y0 + step // 2 + 8, step // 5)]
    args += ["-type", "TrueColor", "-define", "png:exclude-chunk=date,time", "PNG24:" + out]
    subprocess.run(args, check=True)


if __name__ == "__main__":
    write_data()
    bitmaps = os.path.join(ROOT, "resources", "bitmaps")
    draw_chart(os.path.join(bitmaps, "ANALYSE.png"))
    draw_flame(os.path.join(bitmaps, "FLAME.png"))
