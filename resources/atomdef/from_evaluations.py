#!/usr/bin/env python3
"""Takes the unstable-isotope lines' masses, decay energies, half-lives, spins
and parities from the published evaluations, and writes the extract of them
that the tests compare the lines with.

    python3 resources/atomdef/from_evaluations.py AME_MASS_FILE NUBASE_FILE

AME_MASS_FILE is AME2020's mass table (mass.mas20), NUBASE_FILE NUBASE2020's
table, both in their own fixed columns. The script rewrites, beside itself,
uisotope.txt (columns 2, 3, 5 and 8; a main particle energy only where it
contradicts the new decay energy, see below) and the half-lives of decay.txt,
and writes tests/core/fixtures/nuclides-ame2020-nubase2020.txt: the evaluations'
own lines of every nuclide shipped and of the daughters and particles the
decay energies need. Rerun packatomdef afterwards for the stored files.

A main particle energy above the new decay energy that is not the
ground-state branch is emptied and named on stderr.
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
EXTRACT = os.path.join(ROOT, "tests", "core", "fixtures", "nuclides-ame2020-nubase2020.txt")
KEV_PER_U = 931494.10242  # AME2020's conversion
ALPHA, NEUTRON = (2, 4), (0, 1)
# Lines whose main particle belongs to a later decay mode than the first.
OTHER_BRANCH = {"At[211]": "the alpha of its 41.8 % branch, below its own alpha decay energy of 5.982 MeV"}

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
    uncertainty above 50 micro-u."""
    decimals = 6 if mass.unc < 50 else 5 if mass.unc < 500 else 4
    return f"{mass.value / 1e6:.{decimals}f}" + ("#" if mass.estimated else "")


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


def half_life_text(field, unit, old):
    value = field.strip()
    estimated = value.endswith("#") or value.startswith("#")
    value = value.strip("#~<>")
    to_unit, power = UNITS[unit.strip()]
    text = shift(value, power) + " " + to_unit
    # The line's own writing stays where it is the same number to the same
    # precision ("0.516 s" for 516 ms).
    if old and not estimated and seconds(old) is not None:
        a, b = seconds(old), seconds(text)
        if abs(a[0] - b[0]) <= 1e-9 * b[0] and abs(a[1] - b[1]) <= 1e-9 * b[1]:
            text = old
    return text + ("#" if estimated else "")


SECONDS = {"y": 365.25 * 86400, "d": 86400, "h": 3600, "m": 60, "s": 1, "ms": 1e-3}


def seconds(text):
    parts = text.rstrip("#").split(" ")
    if len(parts) != 2 or parts[1] not in SECONDS:
        return None
    return float(parts[0]) * SECONDS[parts[1]], half_unit(parts[0]) * SECONDS[parts[1]]


def spin_text(field):
    """NUBASE's spin and parity without its 'measured directly' star and
    isospin; '#' (from systematics) and parentheses (tentative) stay."""
    return field.split("T=")[0].replace("*", "").strip()


# ---- The rewrite ---------------------------------------------------------------

def parse_key(text):
    m = re.fullmatch(r"([A-Z][a-z]?)\[(\d+)\](m?)", text)
    return SYMBOLS.index(m.group(1)) + 1, int(m.group(2)), m.group(3) == "m"


def daughter_of(mode, z, a):
    return {"a": (z - 2, a - 4), "b-": (z + 1, a), "b+": (z - 1, a), "EC": (z - 1, a), "n": (z, a - 1)}.get(mode)


def main(ame_path, nubase_path):
    ame, nubase = read_ame(ame_path), read_nubase(nubase_path)
    source = os.path.join(HERE, "uisotope.txt")
    lines = open(source, encoding="cp1252", newline="").read().split("\n")
    ame_needed, nubase_lines, half_lives = {(2, 4), (0, 1)}, [], {}
    for i, line in enumerate(lines):
        c = line.split("\t")
        if len(c) != 9 or line.startswith("\\"):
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
        # the new one; any other above the new decay energy has lost its
        # source and is emptied, as an unchecked value is.
        if q and c[5] and old_q and c[0] not in OTHER_BRANCH:
            particle, new_q, pair = float(c[5]), q.value / 1000, 1.022 if mode == "b+" else 0.0
            limit = new_q * (a - 4) / a if mode == "a" else new_q - pair
            was_ground = mode in ("b-", "b+", "IT") and abs(particle + pair - float(old_q.rstrip("#"))) <= \
                half_unit(c[5]) + half_unit(old_q.rstrip("#")) + 1e-9
            if was_ground:
                c[5] = f"{new_q - pair:.{decimals_for(c[5])}f}"
            elif particle > limit + half_unit(c[5]) + half_unit(c[4].rstrip("#")):
                print(f"{c[0]}: {mode} particle {c[5]} MeV above {limit:.4f}, emptied", file=sys.stderr)
                c[5] = c[6] = ""
        lines[i] = "\t".join(c)
    open(source, "w", encoding="cp1252", newline="").write("\n".join(lines))

    chains = os.path.join(HERE, "decay.txt")
    chain_lines = open(chains, encoding="cp1252", newline="").read().split("\n")
    for i, line in enumerate(chain_lines):
        c = line.split("\t")
        if len(c) == 2 and c[0] in half_lives:
            chain_lines[i] = c[0] + "\t" + half_lives[c[0]]
    open(chains, "w", encoding="cp1252", newline="").write("\n".join(chain_lines))

    with open(EXTRACT, "w", encoding="latin-1", newline="\n") as out:
        out.write(EXTRACT_HEADER)
        out.write("AME2020\n")
        for key in sorted(ame_needed, key=lambda k: (k[1], k[0])):
            out.write(ame[key][1] + "\n")
        out.write("NUBASE2020\n")
        for line in sorted(set(nubase_lines), key=lambda l: (l[0:3], l[4:8])):
            out.write(line + "\n")


EXTRACT_HEADER = """\
# The lines of the published evaluations for the nuclides of
# resources/atomdef/uisotope.txt, copied as they stand, made by
# resources/atomdef/from_evaluations.py.
# After the line AME2020: the atomic mass evaluation's mass table (mass.mas20),
#   W. J. Huang et al., Chinese Physics C 45 (2021) 030002; M. Wang et al.,
#   Chinese Physics C 45 (2021) 030003: every shipped nuclide's ground state, the
#   daughters of their first decay modes, the neutron and helium-4. Columns
#   (from 1): Z 10-14, A 15-19, atomic mass 107-109 (u) and 111-123 (micro-u),
#   its uncertainty 124-135; '#' for the decimal point: estimated.
# After the line NUBASE2020: F. G. Kondev et al., Chinese Physics C 45 (2021)
#   030001: the shipped states (an isomer "m" of the file is NUBASE's
#   longest-lived isomer: "n" for silver-110 and hafnium-178). Columns (from
#   1): A 1-3, Z 5-7, isomer excitation 43-54 (keV) and its uncertainty 55-65,
#   half-life 70-78, its unit 79-80, spin and parity 89-102; '#': from
#   systematics.
"""

if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
