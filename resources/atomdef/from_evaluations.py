#!/usr/bin/env python3
"""Takes the unstable-isotope lines' masses, decay energies, half-lives, spins
and parities, decay modes and branches from the published evaluations, and
writes the extract of them that the tests compare the lines with.

    python3 resources/atomdef/from_evaluations.py AME_MASS_FILE NUBASE_FILE

AME_MASS_FILE is AME2020's mass table (mass.mas20), NUBASE_FILE NUBASE2020's
table, both in their own fixed columns. The script rewrites, beside itself,
uisotope.txt (columns 2 to 5 and 8; a main particle energy only where it
contradicts the new decay energy, see below) and the half-lives and branches
of decay.txt (uisotope.txt laid out in the columns of the element window's
page, see below), the stable isotopes' masses of the element table in
core/elements_data.cpp (AME2020's, but in the rows the table keeps as it
has always shown them), and writes
tests/core/fixtures/nuclides-ame2020-nubase2020.txt: the evaluations' own
lines of every nuclide shipped, of the daughters and particles the decay
energies need and of the element table's stable isotopes. Rerun packatomdef
afterwards for the stored files.

A main particle energy above what the line's first decay mode can give its
particle (alpha: Q M(daughter)/M(parent); b+: Q - 1.022 MeV; otherwise Q)
that is not the ground-state branch is emptied and named on stderr.
"""
import math
import os
import re
import struct
import sys
from decimal import ROUND_HALF_UP, Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EXTRACT = os.path.join(ROOT, "tests", "core", "fixtures", "nuclides-ame2020-nubase2020.txt")
KEV_PER_U = 931494.10242  # AME2020's conversion
ALPHA, NEUTRON = (2, 4), (0, 1)

SYMBOLS = ("H He Li Be B C N O F Ne Na Mg Al Si P S Cl Ar K Ca Sc Ti V Cr Mn Fe Co Ni Cu Zn Ga Ge As Se Br "
           "Kr Rb Sr Y Zr Nb Mo Tc Ru Rh Pd Ag Cd In Sn Sb Te I Xe Cs Ba La Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho Er "
           "Tm Yb Lu Hf Ta W Re Os Ir Pt Au Hg Tl Pb Bi Po At Rn Fr Ra Ac Th Pa U Np Pu Am Cm Bk Cf Es Fm Md No "
           "Lr").split()


class Value:
    """A value with its uncertainty and whether the evaluation estimated it
    from systematics (its '#')."""

    def __init__(self, value, unc, estimated):
        self.value, self.unc, self.estimated = value, unc, estimated

    def __add__(self, other):
        return Value(self.value + other.value, math.hypot(self.unc, other.unc), self.estimated or other.estimated)

    def __sub__(self, other):
        return Value(self.value - other.value, math.hypot(self.unc, other.unc), self.estimated or other.estimated)


def number(text):
    text = text.strip()
    return Value(float(text.replace("#", ".") if text.count("#") and "." not in text else text.replace("#", "")),
                 0.0, "#" in text)


def read_ame(path):
    """(Z, A) -> (mass in micro-u as a Value, the line)."""
    out = {}
    for line in open(path, encoding="latin-1"):
        line = line.rstrip("\n")
        if len(line) < 120 or not line[9:14].strip().isdigit() or not line[106:109].strip().isdigit():
            continue
        z, a = int(line[9:14]), int(line[14:19])
        micro = line[110:123].strip()
        mass = number(micro)
        mass.value += int(line[106:109]) * 1e6
        mass.unc = number(line[123:135]).value
        out[(z, a)] = (mass, line)
    return out


def read_nubase(path):
    """(Z, A) -> list of (state letter, line) in the file's order."""
    out = {}
    for line in open(path, encoding="latin-1"):
        line = line.rstrip("\n")
        if line.startswith("#") or len(line) < 80:
            continue
        a, z = int(line[0:3]), int(line[4:7])
        out.setdefault((z, a), []).append((line[16].strip(), line))
    return out


def nubase_state(states, isomer):
    """The NUBASE line of a shipped nuclide: its ground state, or for an "m"
    the longest-lived isomer, the one decay tables mean by it (hafnium-178's
    31 y "n", not its 4 s "m")."""
    if not isomer:
        return next(line for s, line in states if s == "")
    return max((line for s, line in states if s), key=lambda line: nubase_seconds(line))


def nubase_seconds(line):
    to_unit, power = UNITS[line[78:80].strip()]
    return float(line[69:78].strip("#~<> ")) * 10 ** power * SECONDS[to_unit]


# ---- Writing numbers as the file writes them --------------------------------

def decimals_for(text):
    m = re.match(r"-?\d*\.?(\d*)", text)
    return len(m.group(1)) if "." in text.split("E")[0] else 0


def half_unit(text):
    mantissa, _, exponent = text.partition("E")
    return 0.5 * 10 ** ((int(exponent) if exponent else 0) - decimals_for(mantissa))


def mass_text(mass):
    """Atomic mass in u: to the micro-u, one digit fewer per tenfold
    uncertainty above 50 micro-u, and no more digits than its column holds
    (to 0.1 milli-u from mass number 100 on)."""
    decimals = 6 if mass.unc < 50 else 5 if mass.unc < 500 else 4
    mark = "#" if mass.estimated else ""
    whole = len(str(int(mass.value // 1e6)))
    decimals = min(decimals, MASS_WIDTH - whole - 1 - len(mark))
    return f"{mass.value / 1e6:.{decimals}f}" + mark


def energy_text(q_kev):
    """Decay energy in MeV: to the keV, to three significant digits below
    100 keV, and to fewer digits when the uncertainty is above 50 keV."""
    mev, unc = q_kev.value / 1000, q_kev.unc / 1000
    decimals = 3 if abs(mev) >= 0.1 else 4 if abs(mev) >= 0.01 else 5
    if unc >= 0.5:
        decimals = 1
    elif unc >= 0.05:
        decimals = min(decimals, 2)
    return f"{mev:.{decimals}f}" + ("#" if q_kev.estimated else "")


UNITS = {"ys": ("ms", -21), "zs": ("ms", -18), "as": ("ms", -15), "fs": ("ms", -12), "ps": ("ms", -9),
         "ns": ("ms", -6), "us": ("ms", -3), "ms": ("ms", 0), "s": ("s", 0), "m": ("m", 0), "h": ("h", 0),
         "d": ("d", 0), "y": ("y", 0), "ky": ("y", 3), "My": ("y", 6), "Gy": ("y", 9), "Ty": ("y", 12),
         "Py": ("y", 15)}


def shift(mantissa, power):
    """The decimal string `mantissa` times 10**power, in plain digits where
    that reads well, else as d.ddEn, never adding or losing a digit."""
    digits = mantissa.replace(".", "")
    point = mantissa.index(".") if "." in mantissa else len(mantissa)
    lead = len(digits) - len(digits.lstrip("0"))
    digits, point = digits[lead:], point - lead  # value = 0.digits * 10**point
    point += power
    significant = len(digits)
    if 1 <= point <= significant:
        return digits[:point] + ("." + digits[point:] if point < significant else "")
    if significant < point <= 4:
        return digits + "0" * (point - significant)
    if point == 0:
        return "0." + digits
    body = digits[0] + ("." + digits[1:] if significant > 1 else "")
    return f"{body}E{point - 1}"


# Below a millisecond a half-life keeps the evaluation's own unit ("294.4 ns",
# "163.5 \u00b5s", "139 ys"), since in ms it would not fit its column; a longer
# one whose text in the file's units would not fit either is written in
# thousands of years ("245.5 ky", "1387 ky"). A text that fits in none of
# these is rounded to lose the fewest digits ("806.92 ms" becomes
# "806.9 ms"). Every unit is one the element window's legend explains.
OWN_UNITS = ("us", "ns", "ps", "fs", "as", "zs", "ys")


def file_unit(unit):
    return "\u00b5s" if unit == "us" else unit


def significant(text):
    """The significant digits of a half-life text's number."""
    return len(text.split(" ")[0].split("E")[0].replace(".", "").lstrip("0"))


def fitted(text, width):
    """A half-life text rounded, half up, to as many decimals of its number
    as fit in width characters; None when even none do."""
    number, unit = text.split(" ")
    mantissa, e, exponent = number.partition("E")
    decimals = decimals_for(mantissa)
    while len(text) > width and decimals > 0:
        decimals -= 1
        digits = Decimal(mantissa).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
        text = f"{digits}" + ("E" + exponent if e else "") + " " + unit
    return text if len(text) <= width else None


def half_life_text(field, unit, old):
    value = field.strip()
    # "~4 h", an approximate half-life, is marked as the estimates are.
    estimated = value.endswith("#") or value.startswith("#") or value.startswith("~")
    value = value.strip("#~<>")
    mark = "#" if estimated else ""
    width = HALF_LIFE_WIDTH - len(mark)
    if unit.strip() in OWN_UNITS:
        texts = [value + " " + file_unit(unit.strip())]
    else:
        to_unit, power = UNITS[unit.strip()]
        text = shift(value, power) + " " + to_unit
        # The line's own writing stays where it is the same number to the same
        # precision ("0.516 s" for 516 ms).
        if old and not estimated and seconds(old) is not None:
            a, b = seconds(old), seconds(text)
            if abs(a[0] - b[0]) <= 1e-9 * b[0] and abs(a[1] - b[1]) <= 1e-9 * b[1]:
                text = old
        texts = [text] + ([shift(value, power - 3) + " ky"] if to_unit == "y" else [])
    whole = [t for t in texts if len(t) <= width]
    if whole:
        return whole[0] + mark
    # Rounded, the text that keeps the most digits; the file's units first.
    rounded = [t for t in (fitted(t, width) for t in texts) if t]
    if not rounded:
        sys.exit(f"half-life {field.strip()} {unit.strip()} does not fit its column")
    return max(rounded, key=significant) + mark


SECONDS = {"Gy": 365.25e9 * 86400, "My": 365.25e6 * 86400, "ky": 365.25e3 * 86400, "y": 365.25 * 86400,
           "d": 86400, "h": 3600, "m": 60, "s": 1, "ms": 1e-3, "\u00b5s": 1e-6, "ns": 1e-9, "ps": 1e-12,
           "fs": 1e-15, "as": 1e-18, "zs": 1e-21, "ys": 1e-24}


def seconds(text):
    parts = text.rstrip("#").split(" ")
    if len(parts) != 2 or parts[1] not in SECONDS:
        return None
    return float(parts[0]) * SECONDS[parts[1]], half_unit(parts[0]) * SECONDS[parts[1]]


def spin_text(field):
    """NUBASE's spin and parity without its 'measured directly' star and
    isospin; '#' (from systematics) and parentheses (tentative) stay."""
    return field.split("T=")[0].replace("*", "").strip()


# ---- Decay modes and branches -------------------------------------------------

# NUBASE's modes the file writes, in the file's notation. "B+" is beta+ and
# electron capture together, "e+" the positron part of it; the other modes
# (delayed particles, double beta, cluster emission) are parts of a branch
# or far below the smallest branch written.
FILE_MODE = {"A": "a", "B-": "b-", "IT": "IT", "SF": "SF", "n": "n", "EC": "EC"}
SMALLEST_BRANCH = 0.001  # per cent: the file's branches are written to 0.001 %


class Branch:
    """One entry of NUBASE's decay-mode field: the mode, how the value is
    given ('=', '~', '<', '>', '?') and the value as written."""

    def __init__(self, mode, relation, text):
        self.mode, self.relation, self.text = mode, relation, text
        self.value = float(text) if text else None

    def usable(self):
        return self.relation in ("=", "~") and self.value is not None


def nubase_branches(line):
    out = []
    for entry in line[119:].strip().split(";"):
        entry = re.sub(r"\[.*\]$", "", entry.strip())
        m = re.fullmatch(r"([0-9A-Za-z+\-]+?)\s*(=|~|<|>|\s\?|=\?)\s*([0-9.]+(?:e[-+]?\d+)?)?(?:\s+\d+)?", entry)
        if not m:
            continue
        relation = "?" if "?" in m.group(2) else m.group(2)
        out.append(Branch(m.group(1), relation, m.group(3) or ""))
    return out


def percent_text(value, decimals):
    return f"{value:.{decimals}f}"


def modes_text(c3, branches):
    """The decay-mode column from NUBASE's branches in the file's notation:
    'a 93.6%,b- 6.4%', the largest branch first; a sole mode of 100 % alone.
    Where NUBASE gives beta+ and electron capture together and the file splits
    them, the file's split is scaled to NUBASE's total (a split NUBASE gives
    itself is taken as it stands). A mode NUBASE gives only with '?' or as a
    limit stays out, unless the branches it gives add up to less than the
    whole: then it follows them without a branch. A line NUBASE gives no
    branch for keeps its modes."""
    old = []
    for part in c3.split(","):
        mode, _, pct = part.partition(" ")
        old.append((mode, float(pct.rstrip("%")) if pct else None))
    by = {}
    for b in branches:
        by.setdefault(b.mode, b)
    written = []  # (mode, value, text)

    def add(mode, value, text):
        if value >= SMALLEST_BRANCH:
            written.append((mode, value, text))

    for b in branches:
        if b.mode in FILE_MODE and b.usable() and not (b.mode == "EC" and ("B+" in by or "EC+B+" in by)):
            if b.mode == "EC" and "e+" in by and by["e+"].usable():
                continue  # the split below
            add(FILE_MODE[b.mode], b.value, b.text)
    total = by.get("B+") or by.get("EC+B+")
    positron = by.get("e+")
    if positron and positron.usable():
        whole = total if total and total.usable() else by.get("EC")
        capture = by.get("EC") if total else None
        decimals = decimals_for(positron.text)
        add("b+", positron.value, positron.text)
        if capture and capture.usable():
            add("EC", capture.value, capture.text)
        else:
            rest = (100.0 if whole.relation == "~" else whole.value) - positron.value
            add("EC", rest, percent_text(rest, decimals))
    elif total and total.usable():
        split = [(m, p) for m, p in old if m in ("b+", "EC")]
        stated = sum(p for _, p in old if p is not None)
        if len(split) == 1 and split[0][1] is not None and len(old) == 1 and stated < 100:
            # "b+ 99.8%": the rest of the whole is the other half of the pair
            partner = "EC" if split[0][0] == "b+" else "b+"
            split.append((partner, 100.0 - stated))
        if not split:
            # No published split: electron capture, which includes whatever
            # positron emission there is (the legend says so).
            split = [("EC", None)]
        if len(split) == 1:
            add(split[0][0], total.value, total.text)
        else:
            known = sum(p for _, p in split)
            decimals = max([decimals_for(total.text)] + [decimals_for(f"{p:g}") for _, p in split])
            parts = [(m, round(p * total.value / known, decimals)) for m, p in split]
            parts[-1] = (parts[-1][0], round(total.value - sum(p for _, p in parts[:-1]), decimals))
            for m, p in parts:
                add(m, p, percent_text(p, decimals))
    if not written:
        return c3
    # A branch of about 100 % (or 100 % beside smaller ones) is the rest.
    for i, (mode, value, text) in enumerate(written):
        if value >= 99.9999 and len(written) > 1:
            others = [t for j, (_, _, t) in enumerate(written) if j != i]
            rest = 100.0 - sum(float(t) for t in others)
            written[i] = (mode, rest, percent_text(rest, max(decimals_for(t) for t in others)))
    written.sort(key=lambda w: -w[1])
    if len(written) == 1 and written[0][1] >= 99.9999:
        return written[0][0]
    text = ",".join(f"{m} {t}%" for m, _, t in written)
    if sum(v for _, v, _ in written) < 100.0 - 1e-9:
        unvalued = [FILE_MODE.get(b.mode, "EC" if b.mode == "B+" else None) for b in branches
                    if b.relation == "?"]
        for m in unvalued:
            if m and m not in [w[0] for w in written]:
                text += "," + m
    return text


def branch_of(modes, mode):
    """The branch a chain's arrow shows for `mode`, as the isotope line
    writes it: "" for a sole mode (or pair of b+ and EC, which reach the
    same daughter and count together) or one written without a branch; None
    when the line has no such mode."""
    parts = [p.partition(" ") for p in modes.split(",")]
    pair = ("b+", "EC") if mode in ("b+", "EC") else (mode,)
    mine = [(m, pct) for m, _, pct in parts if m in pair]
    if not mine:
        return None
    if len(mine) == len(parts) or any(not pct for _, pct in mine):
        return ""
    if len(mine) == 1:
        return mine[0][1]
    values = [pct.rstrip("%") for _, pct in mine]
    return percent_text(sum(float(v) for v in values), max(decimals_for(v) for v in values)) + "%"


def same_branch(a, b):
    return a == b or bool(a and b) and abs(float(a.rstrip("%")) - float(b.rstrip("%"))) < 1e-9


# ---- The layout of the page ------------------------------------------------------

# The element window shows these lines in a list in its fixed-pitch face, 8
# pixels a character, under headings whose places are fixed. Each field
# starts in its own column under its heading, after a blank; the columns (in
# characters) of isotope, atomic mass, half-life, decay modes, decay energy,
# particle energy, intensity, spin and magnetic moment:
COLUMNS = (0, 9, 18, 30, 34, 42, 51, 58, 66)
# The decay modes' heading begins above the list's character 26 (6 + 26 * 8 =
# 214 pixels, the heading at 219): a half-life ends before it, and so takes
# 8 characters of its column. The atomic mass takes the rest of its column.
HALF_LIFE_WIDTH = 26 - COLUMNS[2]
MASS_WIDTH = COLUMNS[2] - COLUMNS[1] - 1


def isotope_fields(line):
    """The nine fields of a laid-out isotope line: a field starts where a
    column holds a character after a blank, and runs to the next field."""
    starts = [k for k, p in enumerate(COLUMNS) if p < len(line) and line[p] != " " and (p == 0 or line[p - 1] == " ")]
    fields = [""] * len(COLUMNS)
    for i, k in enumerate(starts):
        end = COLUMNS[starts[i + 1]] if i + 1 < len(starts) else len(line)
        fields[k] = line[COLUMNS[k]:end].strip()
    return fields


def laid_out(c):
    """An isotope line as it is stored, every field in its column. A decay-mode
    text wider than its column stands whole on a line of its own below, in the
    same column, and the line itself names only the first mode (the one its
    decay energy is for). No value may run into the next column: it ends
    before the next column begins, and a blank parts it from a value there."""
    shown = list(c)
    more = None
    width = COLUMNS[4] - COLUMNS[3] - 1
    if len(c[3]) > width:
        shown[3] = c[3].split(",")[0].split(" ")[0]
        more = " " * COLUMNS[3] + c[3]
    for k in range(len(COLUMNS) - 1):
        room = COLUMNS[k + 1] - COLUMNS[k] - (1 if shown[k + 1] else 0)
        if len(shown[k]) > room:
            sys.exit(f"{c[0]}: {shown[k]!r} runs into the next column")
    out = ""
    for k, field in enumerate(shown):
        if field:
            out = out.ljust(COLUMNS[k]) if len(out) < COLUMNS[k] else out
            out += field
    if isotope_fields(out) != shown:
        sys.exit(f"{c[0]}: the line does not keep its columns: {out!r}")
    return [out] + ([more] if more else [])


def read_isotope_lines(path):
    """uisotope.txt as lines, each isotope line as its nine fields (a list),
    a line of decay modes below it folded back in."""
    out = []
    for line in open(path, encoding="cp1252", newline="").read().split("\n"):
        if line.startswith(" ") and out and isinstance(out[-1], list):
            out[-1][3] = line.strip()
        elif line[:1].isupper() and "[" in line.split(" ")[0]:
            c = line.split("\t") if "\t" in line else isotope_fields(line)
            out.append([f.strip() for f in c])
        else:
            out.append(line)
    return out


# ---- The rewrite ---------------------------------------------------------------

def parse_key(text):
    m = re.fullmatch(r"([A-Z][a-z]?)\[(\d+)\](m?)", text)
    return SYMBOLS.index(m.group(1)) + 1, int(m.group(2)), m.group(3) == "m"


def daughter_of(mode, z, a):
    return {"a": (z - 2, a - 4), "b-": (z + 1, a), "b+": (z - 1, a), "EC": (z - 1, a), "n": (z, a - 1)}.get(mode)


def main(ame_path, nubase_path):
    ame, nubase = read_ame(ame_path), read_nubase(nubase_path)
    source = os.path.join(HERE, "uisotope.txt")
    lines = read_isotope_lines(source)
    ame_needed, nubase_lines, half_lives, modes, old_modes = {(2, 4), (0, 1)}, [], {}, {}, {}
    for i, c in enumerate(lines):
        if not isinstance(c, list):
            continue
        z, a, isomer = parse_key(c[0])
        gs_mass, _ = ame[(z, a)]
        state = nubase_state(nubase[(z, a)], isomer)
        nubase_lines.append(state)
        ame_needed.add((z, a))
        excitation = number(state[42:54]) if isomer else Value(0.0, 0.0, False)
        if isomer:
            excitation.unc = number(state[54:65]).value
        mass = gs_mass + Value(excitation.value / KEV_PER_U * 1e6, excitation.unc / KEV_PER_U * 1e6,
                               excitation.estimated)
        old_modes[c[0]] = c[3]
        c[3] = modes_text(c[3], nubase_branches(state))
        modes[c[0]] = c[3]
        mode = c[3].split(",")[0].split(" ")[0]
        old_q = c[4]
        if mode == "IT":
            q = excitation
        elif mode == "SF":
            q = None
        else:
            d = daughter_of(mode, z, a)
            ame_needed.add(d)
            released = ame[d][0] + (ame[ALPHA][0] if mode == "a" else ame[NEUTRON][0] if mode == "n" else
                                    Value(0.0, 0.0, False))
            q = mass - released
            q = Value(q.value / 1e6 * KEV_PER_U, q.unc / 1e6 * KEV_PER_U, q.estimated)
        c[1] = mass_text(mass)
        c[2] = half_life_text(state[69:78], state[78:80], c[2])
        c[4] = energy_text(q) if q else ""
        c[7] = spin_text(state[88:102])
        half_lives[c[0]] = c[2]
        # A main particle energy that equalled the old decay energy (less the
        # two electron masses for b+) is the ground-state branch and follows
        # the new one. Any other above what the first mode can give its
        # particle (an alpha the recoil's share less, a positron the two
        # electron masses less) is not that mode's, a minor branch's alpha
        # in an EC row say, or has lost its source: it is emptied, as an
        # unchecked value is.
        if q and c[5] and old_q:
            particle, new_q, pair = float(c[5]), q.value / 1000, 1.022 if mode == "b+" else 0.0
            limit = new_q * ame[daughter_of(mode, z, a)][0].value / mass.value if mode == "a" else new_q - pair
            was_ground = mode in ("b-", "b+", "IT") and abs(particle + pair - float(old_q.rstrip("#"))) <= \
                half_unit(c[5]) + half_unit(old_q.rstrip("#")) + 1e-9
            if was_ground:
                c[5] = f"{new_q - pair:.{decimals_for(c[5])}f}"
            elif particle > limit + half_unit(c[5]) + half_unit(c[4].rstrip("#")) + q.unc / 1000:
                print(f"{c[0]}: {mode} particle {c[5]} MeV above {limit:.4f}, emptied", file=sys.stderr)
                c[5] = c[6] = ""
        lines[i] = c
    out = []
    for c in lines:
        out += laid_out(c) if isinstance(c, list) else [c]
    open(source, "w", encoding="cp1252", newline="").write("\n".join(out))

    chains = os.path.join(HERE, "decay.txt")
    chain_lines = open(chains, encoding="cp1252", newline="").read().split("\n")
    parent = None
    for i, line in enumerate(chain_lines):
        c = line.split("\t")
        if len(c) == 2 and c[0] in half_lives:
            chain_lines[i] = c[0] + "\t" + half_lives[c[0]]
        if line.startswith("|\t") and parent in modes:
            # An arrow shows its parent's branch for its mode, none for a sole
            # mode; an arrow that shows another branch (the part of a decay
            # that feeds an isomer of the daughter) keeps it.
            branch, was = branch_of(modes[parent], c[1]), branch_of(old_modes[parent], c[1])
            shown = c[2] if len(c) > 2 else ""
            if branch is None:
                print(f"{parent}: the chain follows {c[1]}, which the line no longer gives", file=sys.stderr)
            elif same_branch(shown, was):
                chain_lines[i] = "\t".join(["|", c[1]] + ([branch] if branch else []))
        parent = c[0] if c and c[0] in half_lives else None if not line.startswith("|") else parent
    open(chains, "w", encoding="cp1252", newline="").write("\n".join(chain_lines))

    ame_needed |= rewrite_stable_masses(ame)

    with open(EXTRACT, "w", encoding="latin-1", newline="\n") as out:
        out.write(EXTRACT_HEADER)
        out.write("AME2020\n")
        for key in sorted(ame_needed, key=lambda k: (k[1], k[0])):
            out.write(ame[key][1] + "\n")
        out.write("NUBASE2020\n")
        for line in sorted(set(nubase_lines), key=lambda l: (l[0:3], l[4:8])):
            out.write(line + "\n")


# ---- The stable isotopes' masses of the element table -----------------------------

ELEMENTS_DATA = os.path.join(ROOT, "core", "elements_data.cpp")
# The rows whose isotope masses the table keeps as it has always shown them.
FIXED_ROWS = ("H", "C", "O", "Cl", "U")


def float32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def table_mass_text(micro_u):
    """AME2020's mass in u as the table writes it: to the micro-u, trailing
    zeros dropped, and with more digits only where single precision would
    otherwise round it to another float."""
    exact = micro_u / 1e6
    for decimals in range(6, 10):
        text = f"{exact:.{decimals}f}".rstrip("0")
        text += "0" if text.endswith(".") else ""
        if float32(float(text)) == float32(exact):
            return text + "f"
    sys.exit(f"{exact}: no text keeps its single-precision value")


def rewrite_stable_masses(ame):
    """Writes AME2020's masses into the element table's isotope slots, but
    for the fixed rows, and returns the (Z, A) of every slot."""
    source = open(ELEMENTS_DATA, encoding="utf-8", newline="").read()
    begin = source.index("const IsotopeRecord g_IsotopeTable")
    end = source.index("};", begin)
    rows = re.compile(r"(\{[\d.f, ]+\})(\}, *// ([A-Z][a-z]?))")
    slots = set()

    def masses(m):
        symbol = m.group(3)
        z = SYMBOLS.index(symbol) + 1
        texts = [t.strip() for t in m.group(1)[1:-1].split(",")]
        numbers = [int(float(t.rstrip("f")) + 0.5) for t in texts]
        slots.update((z, a) for a in numbers)
        if symbol in FIXED_ROWS:
            return m.group(0)
        return "{" + ", ".join(table_mass_text(ame[(z, a)][0].value) for a in numbers) + "}" + m.group(2)

    table = rows.sub(masses, source[begin:end])
    open(ELEMENTS_DATA, "w", encoding="utf-8", newline="").write(source[:begin] + table + source[end:])
    return slots


EXTRACT_HEADER = """\
# The lines of the published evaluations for the nuclides of
# resources/atomdef/uisotope.txt, copied as they stand, made by
# resources/atomdef/from_evaluations.py.
# After the line AME2020: the atomic mass evaluation's mass table (mass.mas20),
#   W. J. Huang et al., Chinese Physics C 45 (2021) 030002; M. Wang et al.,
#   Chinese Physics C 45 (2021) 030003: every shipped nuclide's ground state, the
#   daughters of their first decay modes, the neutron and helium-4, and every
#   stable isotope of the element table (core/elements_data.cpp). Columns
#   (from 1): Z 10-14, A 15-19, atomic mass 107-109 (u) and 111-123 (micro-u),
#   its uncertainty 124-135; '#' for the decimal point: estimated.
# After the line NUBASE2020: F. G. Kondev et al., Chinese Physics C 45 (2021)
#   030001: the shipped states (an isomer "m" of the file is NUBASE's
#   longest-lived isomer: "n" for silver-110 and hafnium-178). Columns (from
#   1): A 1-3, Z 5-7, isomer excitation 43-54 (keV) and its uncertainty 55-65,
#   half-life 70-78, its unit 79-80, spin and parity 89-102, decay modes and
#   their branches (%) from 120; '#': from systematics.
"""

if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
