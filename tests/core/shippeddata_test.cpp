// Consistency of the shipped reference data. Where two files give the same
// quantity of the same substance, they must agree within the precision the
// less precise of them is written to; where one value derives from others
// (a decay energy from two masses, a beta+ end point from the decay energy,
// a magnetic moment from the magnetogyric ratio, a density row from its
// neighbours on the spline the calculator draws), it must follow them. Each
// rule runs on the shipped files and, to show that it can fail, on a copy
// with one disagreement planted in it. Worked examples must also lie in the
// ranges of the records that quote them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numeric.h"
#include "isotopelines.h"

namespace {

// A number as it is written: its value and half a unit of its last digit
// ("2.94E-4" 2.94E-4 and 0.005E-4, "280 dec" 280 and 0.5).
struct Written {
  double value = 0.0;
  double halfUnit = 0.0;
  bool ok = false;
};

Written ParseWritten(const std::string& text) {
  Written w;
  const char* start = text.c_str();
  char* end = nullptr;
  w.value = std::strtod(start, &end);
  if (end == start) return w;
  const std::string number(start, static_cast<size_t>(end - start));
  const size_t e = number.find_first_of("Ee");
  const std::string mantissa = number.substr(0, e);
  const size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(number.c_str() + e + 1);
  w.halfUnit = 0.5 * std::pow(10.0, exponent - decimals);
  w.ok = true;
  return w;
}

// Two written values agree when they differ by no more than half a unit of
// the less precise one.
bool Agree(const Written& a, const Written& b) {
  return std::fabs(a.value - b.value) <= std::max(a.halfUnit, b.halfUnit) * (1 + 1e-9);
}

std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t end = line.find(by, start);
    out.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return out;
    start = end + 1;
  }
}

// ---- The shipped files, read into plain records --------------------------

struct IsotopeLine {
  std::string key;  // "Pb[210]", "Tc[99]m"
  int z = 0, a = 0;
  bool isomer = false;
  Written mass;
  std::string halfLife, modes;
  Written q, particle;
  std::vector<std::string> columns;  // as written
};

struct NmrRecord {
  std::string key, spin, gamma, receptivity, moment, frequency;
};

struct DensityTable {
  std::string name;
  std::vector<std::pair<double, double>> rows;  // w/w %, g/mL
};

struct Substance {
  std::string name, formula, cas, appearance, formulaWeight, mp, bp, density;
};

struct ShiftRecord {
  std::string name, example;  // the example names compounds with their shifts
  double tolerance = 0;
  std::vector<double> shifts;
};

struct ElementRow {
  double mp = 0, bp = 0, density = 0;
};

// A value of the evaluations: a '#' for the decimal point or after the
// number marks an estimate from systematics.
struct Evaluated {
  double value = 0.0;
  bool estimated = false;
  double uncertainty = 0.0;
};

// One entry of NUBASE2020's decay-mode field ("A=93.6 10", "B+ ?"): the
// mode, how its branch is given ('=', '~', '<', '>' or '?' for none) and the
// branch in per cent with its uncertainty.
struct NubaseBranch {
  std::string mode;
  char relation = '?';
  double percent = 0.0, uncertainty = 0.0;
  bool Given() const { return relation == '=' || relation == '~'; }
};

struct NubaseState {
  Evaluated excitation;            // keV
  double halfLife = 0.0;           // s
  bool halfLifeEstimated = false;  // estimated ('#') or approximate ('~')
  std::string spin;                // without NUBASE's "measured directly" star and isospin
  std::vector<NubaseBranch> branches;
};

// AME2020's masses and NUBASE2020's states of the shipped nuclides, from
// the extract of their lines.
struct Evaluations {
  std::map<std::pair<int, int>, Evaluated> microU;           // (Z, A): atomic mass
  std::map<std::tuple<int, int, bool>, NubaseState> states;  // (Z, A, isomer)
};

struct Shipped {
  std::vector<IsotopeLine> isotopes;
  Evaluations evaluations;
  std::vector<std::pair<std::string, std::string>> chainNuclides;  // nuclide, half-life
  std::vector<NmrRecord> nmr;
  std::vector<DensityTable> densities;
  std::vector<ShiftRecord> shiftRecords;  // 1H and 13C, English and Norwegian
  std::vector<Substance> chemicals, catalogue;
  std::map<std::string, ElementRow> elements;           // by symbol
  std::map<std::string, double> stableMass, abundance;  // "Pb[206]": u, per cent
};

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  EXPECT_TRUE(ReadLines(path, lines)) << path;
  return lines;
}

bool ParseNuclide(const std::string& text, IsotopeLine* n) {
  const size_t open = text.find('['), close = text.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  n->z = FindElementBySymbol(text.substr(0, open).c_str());
  n->a = std::atoi(text.substr(open + 1, close - open - 1).c_str());
  n->isomer = text.substr(close + 1) == "m";
  return n->z > 0 && n->a > 0 && (close + 1 == text.size() || n->isomer);
}

std::string NuclideKey(int z, int a) {
  return std::string(g_ElementTable[z - 1].Symbol) + "[" + std::to_string(a) + "]";
}

// The lines of a record file after each "\" marker: record k is lines
// [marker + 1, next marker).
std::vector<std::vector<std::string>> Records(const std::vector<std::string>& lines) {
  std::vector<std::vector<std::string>> out;
  for (const std::string& l : lines) {
    if (l == "\\")
      out.emplace_back();
    else if (!out.empty())
      out.back().push_back(l);
  }
  return out;
}

std::string Field(const std::vector<std::string>& record, size_t index) {
  return index < record.size() ? record[index] : std::string();
}

// Seconds per unit of a half-life: the file's units and the evaluations'
// (the file writes "\xB5s", Windows-1252's micro sign, for their "us").
const std::map<std::string, double> kSecondsPer = {{"Gy", 365.25e9 * 86400},
                                                   {"My", 365.25e6 * 86400},
                                                   {"ky", 365.25e3 * 86400},
                                                   {"y", 365.25 * 86400},
                                                   {"d", 86400},
                                                   {"h", 3600},
                                                   {"m", 60},
                                                   {"s", 1},
                                                   {"ms", 1e-3},
                                                   {"us", 1e-6},
                                                   {"\xB5s", 1e-6},
                                                   {"ns", 1e-9},
                                                   {"ps", 1e-12},
                                                   {"fs", 1e-15},
                                                   {"as", 1e-18},
                                                   {"zs", 1e-21},
                                                   {"ys", 1e-24}};

Evaluated ReadEvaluated(std::string text) {
  Evaluated e;
  const size_t hash = text.find('#');
  if (hash != std::string::npos) {
    e.estimated = true;
    text[hash] = text.find('.') == std::string::npos ? '.' : ' ';
  }
  e.value = std::atof(text.c_str());
  return e;
}

// Columns `from` to `to` (counted from 1, as the evaluations describe them).
std::string Columns(const std::string& line, size_t from, size_t to) {
  return from <= line.size() ? line.substr(from - 1, to - from + 1) : std::string();
}

int ColumnsInt(const std::string& line, size_t from, size_t to) {
  return std::atoi(Columns(line, from, to).c_str());
}

// NUBASE2020's decay-mode field: entries split by ';', each a mode, a
// relation and a branch with its uncertainty in units of the branch's last
// digit; a "[...]" note after an entry is dropped.
std::vector<NubaseBranch> ReadBranches(const std::string& field) {
  std::vector<NubaseBranch> out;
  for (std::string entry : Split(field, ';')) {
    entry = entry.substr(0, entry.find('['));
    const size_t first = entry.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    entry = entry.substr(first);
    const size_t end = entry.find_first_of("=~<> ?");
    NubaseBranch b;
    b.mode = entry.substr(0, end);
    if (end == std::string::npos) continue;
    size_t p = entry.find_first_not_of(' ', end);
    b.relation = p == std::string::npos || entry[p] == '?' ? '?' : entry[p];
    if (b.relation != '?') ++p;
    const std::string rest = p < entry.size() ? entry.substr(p) : std::string();
    const Written value = ParseWritten(rest);
    if (!value.ok) b.relation = '?';
    b.percent = value.value;
    const size_t blank = rest.find(' ');
    if (value.ok && blank != std::string::npos)
      b.uncertainty = 2 * value.halfUnit * std::atof(rest.c_str() + blank);
    out.push_back(b);
  }
  return out;
}

Evaluations LoadEvaluations() {
  Evaluations e;
  std::string section;
  for (const std::string& line :
       Lines(std::string(VALDRO_SOURCE_DIR) + "/tests/core/fixtures/nuclides-ame2020-nubase2020.txt")) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "AME2020" || line == "NUBASE2020") {
      section = line;
    } else if (section == "AME2020") {
      Evaluated mass = ReadEvaluated(Columns(line, 111, 123));
      mass.value += 1e6 * ColumnsInt(line, 107, 109);
      mass.uncertainty = ReadEvaluated(Columns(line, 124, 135)).value;
      e.microU[{ColumnsInt(line, 10, 14), ColumnsInt(line, 15, 19)}] = mass;
    } else {
      NubaseState state;
      state.excitation = ReadEvaluated(Columns(line, 43, 54));
      state.excitation.uncertainty = ReadEvaluated(Columns(line, 55, 65)).value;
      const std::string halfLife = Columns(line, 70, 78);
      std::string unit = Columns(line, 79, 80);
      unit.erase(std::remove(unit.begin(), unit.end(), ' '), unit.end());
      state.halfLifeEstimated = halfLife.find_first_of("#~") != std::string::npos;
      state.halfLife =
          std::atof(halfLife.c_str() + halfLife.find_first_of("0123456789.")) * kSecondsPer.at(unit);
      for (char ch : Columns(line, 89, 102).substr(0, Columns(line, 89, 102).find("T=")))
        if (ch != '*' && ch != ' ') state.spin += ch;
      state.branches = ReadBranches(line.size() > 119 ? line.substr(119) : std::string());
      e.states[{ColumnsInt(line, 5, 7), ColumnsInt(line, 1, 3), line[16] != ' '}] = state;
    }
  }
  return e;
}

Shipped LoadShipped() {
  Shipped s;
  s.evaluations = LoadEvaluations();
  const std::string source = VALDRO_SOURCE_DIR, dats = VALDRO_DATS_DIR;
  for (const std::string& line : Lines(source + "/resources/atomdef/uisotope.txt")) {
    if (!line.empty() && line[0] == ' ' && !s.isotopes.empty()) {
      s.isotopes.back().modes = s.isotopes.back().columns[3] = line.substr(line.find_first_not_of(' '));
      continue;
    }
    const std::vector<std::string> c = IsotopeFields(line);
    IsotopeLine n;
    if (!ParseNuclide(c[0], &n)) continue;
    n.key = c[0];
    n.mass = ParseWritten(c[1]);
    n.halfLife = c[2];
    n.modes = c[3];
    n.q = ParseWritten(c[4]);
    n.particle = ParseWritten(c[5]);
    n.columns = c;
    s.isotopes.push_back(n);
  }
  for (const std::string& line : Lines(source + "/resources/atomdef/decay.txt")) {
    const std::vector<std::string> c = Split(line, '\t');
    IsotopeLine n;
    if (c.size() == 2 && ParseNuclide(c[0], &n) && c[1] != "stable") s.chainNuclides.emplace_back(c[0], c[1]);
  }
  for (const auto& r : Records(Lines(dats + "/datfiles/atomdef/isotope.dat"))) {
    // key, spin, (unused), magnetogyric ratio, receptivity, moment, quadrupole, frequency
    s.nmr.push_back({Field(r, 0), Field(r, 1), Field(r, 3), Field(r, 4), Field(r, 5), Field(r, 7)});
  }
  for (const auto& r : Records(Lines(dats + "/datfiles/atomdata/concdens.dat"))) {
    // line 1 the name, line 69 the table (the marker is line 0)
    DensityTable t{Field(r, 0), {}};
    std::string text = Field(r, 68);
    PointList points{};
    const int n = ParseNumberList(0, text, points);
    for (int k = 0; k < n; ++k) t.rows.emplace_back(points[k], points[SPLINE_STRIDE + k]);
    if (!t.rows.empty()) s.densities.push_back(t);
  }
  for (const char* file : {"encnmr.dat", "nocnmr.dat", "enhnmr.dat", "nohnmr.dat"}) {
    for (const auto& r : Records(Lines(dats + "/datfiles/atomdata/" + file))) {
      // name, example, tolerance, then the shifts
      ShiftRecord x{Field(r, 0), Field(r, 1), std::atof(Field(r, 2).c_str()), {}};
      for (size_t k = 3; k < r.size(); ++k)
        if (ParseWritten(r[k]).ok) x.shifts.push_back(ParseWritten(r[k]).value);
      if (!x.name.empty()) s.shiftRecords.push_back(x);
    }
  }
  for (const char* file : {"/kjemdb/uorg04.dat", "/kjemdb/org04.dat"}) {
    for (const auto& r : Records(Lines(dats + file))) {
      if (Field(r, 1).empty()) continue;  // the end marker
      // Record lines (the marker is line 1): 3 name, 5 CAS, 8 formula, 10
      // formula weight, 41 density, 54 melting and 73 boiling point.
      s.chemicals.push_back(
          {Field(r, 1), Field(r, 6), Field(r, 3), "", Field(r, 8), Field(r, 52), Field(r, 71), Field(r, 39)});
    }
  }
  for (const auto& r : Records(Lines(dats + "/datfiles/atomdata/eninordb.dat"))) {
    // (blank), name, formula, CAS, appearance, formula weight, mp, bp, density
    if (Field(r, 2).empty()) continue;
    s.catalogue.push_back({Field(r, 1), Field(r, 2), Field(r, 3), Field(r, 4), Field(r, 5), Field(r, 6),
                           Field(r, 7), Field(r, 8)});
  }
  for (int z = 1; z <= kElementCount; ++z) {
    const ElementRecord& e = g_ElementTable[z - 1];
    s.elements[e.Symbol] = {e.MeltingPoint, e.BoilingPoint, e.Density};
    const IsotopeRecord& iso = g_IsotopeTable[z - 1];
    for (int k = 0; k < kMaxIsotopes && iso.IsotopeMass[k] != 0.0f; ++k) {
      const std::string key = NuclideKey(z, static_cast<int>(iso.IsotopeMass[k] + 0.5f));
      s.stableMass[key] = iso.IsotopeMass[k];
      s.abundance[key] = iso.Abundance[k];
    }
  }
  return s;
}

// ---- Differences that are known and backed by a named source -------------
// (for an unstable isotope the quantity is "mass", "decay energy",
// "half-life" or "spin": a line that keeps another value than AME2020's or
// NUBASE2020's is named here with its reason; none does today)

struct KnownDifference {
  const char* substance;  // CAS number, element symbol or nuclide
  const char* quantity;
  const char* why;
};
const KnownDifference kKnownDifferences[] = {
    {"7732-18-5", "density", "the database gives water at 20 C (0.998), the catalogue at 25 C (0.9970)"},
    {"124-38-9", "density", "the database record is solid carbon dioxide (dry ice), the catalogue the gas"},
    // The element table keeps the rows of H, He, C, Fe, Hg, U and Lr as they
    // have always been shown; the database gives the CRC Handbook (97th
    // edition) values for the metals.
    {"Fe", "mp", "database: CRC Handbook 97th ed., 1538 C"},
    {"Fe", "bp", "database: CRC Handbook 97th ed., 2861 C"},
    {"Fe", "density", "database: CRC Handbook 97th ed., 7.87 g/cm3"},
    {"Hg", "density", "database: CRC Handbook 97th ed., 13.53 g/cm3 at 25 C"},
    // The element table keeps the isotope masses of these rows as they have
    // always been shown; the others are AME2020's.
    {"H", "isotope mass", "the element table's fixed H row"},
    {"C", "isotope mass", "the element table's fixed C row"},
    {"O", "isotope mass", "the element table's fixed O row"},
    {"Cl", "isotope mass", "the element table's fixed Cl row"},
    {"U", "isotope mass", "the element table's fixed U row"},
    // The element table's H row keeps the older abundance of 2H (0.015 %);
    // the receptivity is IUPAC 2001's, on its abundance of 0.0115 %.
    {"H[2]", "receptivity", "IUPAC 2001, Pure Appl. Chem. 73 (2001) 1795, Table 1"},
};

bool Known(const std::string& substance, const std::string& quantity) {
  for (const KnownDifference& k : kKnownDifferences)
    if (substance == k.substance && quantity == k.quantity) return true;
  return false;
}

using Findings = std::vector<std::string>;

// ---- The rules -------------------------------------------------------------

constexpr double kMeVPerU = 931.49410242;          // CODATA 2018
constexpr double kTwoElectronMasses = 1.02199782;  // MeV

const IsotopeLine* FindIsotope(const Shipped& s, const std::string& key) {
  for (const IsotopeLine& n : s.isotopes)
    if (n.key == key) return &n;
  return nullptr;
}

// A half-life "12.32 y" in seconds, with half a unit of its last digit.
bool HalfLifeSeconds(const std::string& text, Written* w) {
  const std::vector<std::string> parts = Split(text.substr(0, text.find('#')), ' ');
  if (parts.size() != 2) return false;
  const auto unit = kSecondsPer.find(parts[1]);
  *w = ParseWritten(parts[0]);
  if (unit == kSecondsPer.end() || !w->ok) return false;
  w->value *= unit->second;
  w->halfUnit *= unit->second;
  return true;
}

// Every nuclide of a decay chain has its isotope line, with the same half-life.
Findings ChainsMatchIsotopeLines(const Shipped& s) {
  Findings f;
  for (const auto& [nuclide, halfLife] : s.chainNuclides) {
    const IsotopeLine* line = FindIsotope(s, nuclide);
    Written chain, iso;
    if (!line)
      f.push_back(nuclide + " is in a chain but has no isotope line");
    else if (!HalfLifeSeconds(halfLife, &chain) || !HalfLifeSeconds(line->halfLife, &iso) ||
             !Agree(chain, iso))
      f.push_back(nuclide + ": chain " + halfLife + ", isotope line " + line->halfLife);
  }
  return f;
}

// The first decay mode of a line, the change it makes to Z and A, and the
// mass in u of the particle it sends out besides the electrons (AME2020);
// none for spontaneous fission, which has no one daughter.
struct FirstMode {
  std::string mode;
  int dz = 0, da = 0;
  double emitted = 0.0;
  bool known = false;
};

FirstMode FirstModeOf(const IsotopeLine& n) {
  static const std::map<std::string, std::tuple<int, int, double>> kModes = {
      {"a", {-2, -4, 4.00260325413}}, {"n", {0, -1, 1.00866491590}}, {"b-", {1, 0, 0.0}},
      {"b+", {-1, 0, 0.0}},           {"EC", {-1, 0, 0.0}},          {"IT", {0, 0, 0.0}}};
  FirstMode m;
  m.mode = n.modes.substr(0, n.modes.find_first_of(" ,"));
  const auto found = kModes.find(m.mode);
  if (found == kModes.end()) return m;
  std::tie(m.dz, m.da, m.emitted) = found->second;
  m.known = true;
  return m;
}

// The decay energy of the first decay mode is the mass difference to its
// daughter: within the decay energy's last digit and the rounding of the two
// masses when the daughter has a line of its own or is a stable isotope of
// the element table (single precision: half a unit of a float's last bit);
// within 30 keV when the daughter's row keeps its older masses.
Findings DecayEnergiesFollowTheMasses(const Shipped& s) {
  Findings f;
  for (const IsotopeLine& n : s.isotopes) {
    const FirstMode m = FirstModeOf(n);
    if (!n.q.ok || !m.known) continue;
    const std::string daughter = NuclideKey(n.z + m.dz, n.a + m.da);
    double daughterMass = 0, tolerance = 0;
    if (const IsotopeLine* d = FindIsotope(s, daughter)) {
      daughterMass = d->mass.value;
      tolerance = n.q.halfUnit + (n.mass.halfUnit + d->mass.halfUnit) * kMeVPerU * (1 + 1e-9);
    } else if (s.stableMass.count(daughter)) {
      daughterMass = s.stableMass.at(daughter);
      const float single = static_cast<float>(daughterMass);
      const double halfBit = 0.5 * (std::nextafter(single, 1e9f) - single);
      tolerance = Known(g_ElementTable[n.z + m.dz - 1].Symbol, "isotope mass")
                      ? 0.03
                      : n.q.halfUnit + (n.mass.halfUnit + halfBit) * kMeVPerU * (1 + 1e-9);
    } else {
      continue;
    }
    const double q = (n.mass.value - daughterMass - m.emitted) * kMeVPerU;
    if (std::fabs(q - n.q.value) > tolerance)
      f.push_back(n.key + " " + m.mode + ": decay energy " + std::to_string(n.q.value) +
                  " MeV, masses give " + std::to_string(q));
  }
  return f;
}

// Every unstable-isotope line has the evaluations' values: the atomic mass of
// AME2020 (an isomer's plus its excitation energy from NUBASE2020) and the
// decay energy of its first mode from those masses, both within the last
// digit written; NUBASE2020's half-life within the precision written and its
// spin and parity as they stand; and a '#' after exactly the values the
// evaluations estimate.
Findings UnstableIsotopesHaveTheEvaluationsValues(const Shipped& s) {
  Findings f;
  const Evaluations& e = s.evaluations;
  auto compare = [&f](const IsotopeLine& n, const char* quantity, const std::string& text,
                      const Written& written, double value, bool estimated) {
    const bool marked = text.find('#') != std::string::npos;
    const bool off =
        !written.ok || std::fabs(written.value - value) > written.halfUnit + 1e-12 * std::fabs(value);
    if ((off || marked != estimated) && !Known(n.key, quantity))
      f.push_back(n.key + " " + quantity + ": " + text + ", the evaluations give " + std::to_string(value) +
                  (estimated ? "#" : ""));
  };
  for (const IsotopeLine& n : s.isotopes) {
    const auto state = e.states.find({n.z, n.a, n.isomer});
    const auto ground = e.microU.find({n.z, n.a});
    if (state == e.states.end() || ground == e.microU.end()) {
      f.push_back(n.key + " is missing from the evaluations' extract");
      continue;
    }
    const NubaseState& st = state->second;
    const Evaluated excitation = n.isomer ? st.excitation : Evaluated{};
    const double microU = ground->second.value + excitation.value / kMeVPerU * 1e3;
    const bool massEstimated = ground->second.estimated || excitation.estimated;
    compare(n, "mass", n.columns[1], ParseWritten(n.columns[1]), microU * 1e-6, massEstimated);

    const FirstMode m = FirstModeOf(n);
    const auto daughter = e.microU.find({n.z + m.dz, n.a + m.da});
    if (m.mode == "IT") {
      compare(n, "decay energy", n.columns[4], ParseWritten(n.columns[4]), excitation.value / 1e3,
              excitation.estimated);
    } else if (m.known && daughter != e.microU.end()) {
      const double q = (microU - daughter->second.value) * 1e-6 - m.emitted;
      compare(n, "decay energy", n.columns[4], ParseWritten(n.columns[4]), q * kMeVPerU,
              massEstimated || daughter->second.estimated);
    } else if (!n.columns[4].empty() || m.known) {
      f.push_back(n.key + " " + m.mode + ": no daughter in the extract for the decay energy " + n.columns[4]);
    }

    Written halfLife;  // in seconds
    halfLife.ok = HalfLifeSeconds(n.columns[2], &halfLife);
    compare(n, "half-life", n.columns[2], halfLife, st.halfLife, st.halfLifeEstimated);
    if (n.columns[7] != st.spin && !Known(n.key, "spin"))
      f.push_back(n.key + " spin and parity: " + n.columns[7] + ", NUBASE2020 gives " + st.spin);
  }
  return f;
}

// Every unstable-isotope line has NUBASE2020's decay modes and branches:
// each branch it gives of at least 0.001 % is written, with its value within
// NUBASE's uncertainty and the last digit written (a branch of about 100 %
// beside smaller ones is the rest of them); the modes it gives only with '?'
// or as a limit may follow without a branch. NUBASE's "B+" is beta+ and
// electron capture together: the line's b+ and EC add up to it, and where
// NUBASE splits it ("e+", "EC") the line's b+ follows the split. The largest
// branch comes first. A line NUBASE gives no branch for is not checked.
Findings DecayModesFollowNubase(const Shipped& s) {
  constexpr double kSmallestBranch = 0.001;
  Findings f;
  for (const IsotopeLine& n : s.isotopes) {
    const auto state = s.evaluations.states.find({n.z, n.a, n.isomer});
    if (state == s.evaluations.states.end()) continue;
    std::map<std::string, NubaseBranch> given, unvalued;  // by the line's notation
    NubaseBranch pair, positron, capture;                 // beta+ and EC together, and NUBASE's split of them
    for (const NubaseBranch& b : state->second.branches) {
      if (!b.Given()) {
        if (b.relation == '?')
          unvalued[b.mode == "B+" ? "EC" : b.mode == "A" ? "a" : b.mode == "B-" ? "b-" : b.mode] = b;
        continue;
      }
      if (b.mode == "B+" || b.mode == "EC+B+")
        pair = b;
      else if (b.mode == "e+")
        positron = b;
      else if (b.mode == "EC")
        capture = b;
      else if (b.mode == "A")
        given["a"] = b;
      else if (b.mode == "B-")
        given["b-"] = b;
      else if (b.mode == "IT" || b.mode == "SF" || b.mode == "n")
        given[b.mode] = b;
    }
    if (!pair.Given() && capture.Given()) std::swap(pair, capture);  // EC alone is the whole pair
    if (pair.Given()) given["b+/EC"] = pair;
    if (given.empty()) continue;
    // A branch of about 100 % beside smaller ones is what they leave.
    for (auto& [mode, b] : given) {
      if (b.percent < 100.0 || given.size() == 1) continue;
      b.percent = 100.0;
      for (const auto& [other, o] : given)
        if (other != mode) b.percent -= o.percent, b.uncertainty += o.uncertainty;
    }

    std::map<std::string, Written> written;  // the line's modes, b+ and EC also summed as "b+/EC"
    std::vector<std::string> order;
    std::string why;
    const std::vector<std::string> parts = Split(n.modes, ',');
    for (const std::string& part : parts) {
      const size_t blank = part.find(' ');
      const std::string mode = part.substr(0, blank);
      Written w;
      if (blank != std::string::npos)
        w = ParseWritten(part.substr(blank + 1));
      else if (parts.size() == 1)
        w = ParseWritten("100");
      order.push_back(mode);
      if (!w.ok) {
        if (!unvalued.count(mode)) why += " " + mode + " without a branch";
        continue;
      }
      written[mode] = w;
      if (mode == "b+" || mode == "EC") {
        Written& sum = written["b+/EC"];
        sum.value += w.value;
        sum.halfUnit += w.halfUnit;
        sum.ok = true;
      }
      if (!given.count(mode == "b+" || mode == "EC" ? "b+/EC" : mode))
        why += " " + mode + " not in NUBASE2020";
    }
    for (const auto& [mode, b] : given) {
      const auto w = written.find(mode);
      if (w == written.end()) {
        if (b.percent >= kSmallestBranch) why += " " + mode + " missing";
      } else if (std::fabs(w->second.value - b.percent) > b.uncertainty + w->second.halfUnit + 1e-9) {
        why += " " + mode + " " + std::to_string(w->second.value) + " % against " + std::to_string(b.percent);
      }
    }
    if (positron.Given() && positron.percent >= kSmallestBranch) {
      const auto w = written.find("b+");
      if (w == written.end() ||
          std::fabs(w->second.value - positron.percent) > positron.uncertainty + w->second.halfUnit + 1e-9)
        why += " b+ against NUBASE's positron part " + std::to_string(positron.percent);
    }
    for (const auto& [mode, w] : written)
      if (mode != "b+/EC" && written.count(order[0]) && w.value > written.at(order[0]).value)
        why += " " + mode + " larger than the first mode " + order[0];
    if (!why.empty()) f.push_back(n.key + " decay modes " + n.modes + ":" + why);
  }
  return f;
}

// A main particle energy is at most what the line's first decay mode gives
// its particle: an alpha Q M(daughter)/M(parent), the recoil taking the rest;
// a positron Q less the two electron masses; any other (a beta- end point, a
// gamma or X-ray after EC or IT) Q. Within the digits written and Q's
// uncertainty in the evaluations. A particle of another branch, the alpha of
// a minor branch in an EC row, exceeds it.
Findings ParticleEnergiesWithinTheirFirstMode(const Shipped& s) {
  Findings f;
  const Evaluations& e = s.evaluations;
  for (const IsotopeLine& n : s.isotopes) {
    const FirstMode m = FirstModeOf(n);
    if (!n.q.ok || !n.particle.ok || !m.known) continue;
    const auto parent = e.microU.find({n.z, n.a});
    const auto daughter = e.microU.find({n.z + m.dz, n.a + m.da});
    const auto state = e.states.find({n.z, n.a, n.isomer});
    if (parent == e.microU.end() || daughter == e.microU.end() || state == e.states.end()) {
      f.push_back(n.key + " is missing from the evaluations' extract");
      continue;
    }
    const Evaluated excitation = n.isomer ? state->second.excitation : Evaluated{};
    double limit = n.q.value, uncertainty = excitation.uncertainty / 1e3;  // MeV
    if (m.mode != "IT") {
      const double parentMicroU = parent->second.value + excitation.value / kMeVPerU * 1e3;
      const double parentUncertainty =
          std::hypot(parent->second.uncertainty, excitation.uncertainty / kMeVPerU * 1e3);
      uncertainty = std::hypot(parentUncertainty, daughter->second.uncertainty) * 1e-6 * kMeVPerU;
      if (m.mode == "a") limit = n.q.value * daughter->second.value / parentMicroU;
      if (m.mode == "b+") limit = n.q.value - kTwoElectronMasses;
    }
    if (n.particle.value > limit + n.particle.halfUnit + n.q.halfUnit + uncertainty)
      f.push_back(n.key + " " + m.mode + ": particle energy " + n.columns[5] + " MeV above the mode's " +
                  std::to_string(limit));
  }
  return f;
}

// A combined beta+/EC branch (NUBASE2020's "B+", which it does not split
// itself) is written b+ only with a published split: ENSDF's, the line
// giving both b+ and EC with their branches, or positron emission as the
// line's sole mode, which ENSDF's end point of it comes with. Otherwise it is
// EC, which the legend says then includes any positron emission.
Findings CombinedBranchesWithoutASplitAreCapture(const Shipped& s) {
  Findings f;
  for (const IsotopeLine& n : s.isotopes) {
    const auto state = s.evaluations.states.find({n.z, n.a, n.isomer});
    if (state == s.evaluations.states.end()) continue;
    bool combined = false, split = false;
    for (const NubaseBranch& b : state->second.branches) {
      combined = combined || b.mode == "B+" || b.mode == "EC+B+";
      split = split || b.mode == "e+";
    }
    if (!combined || split || n.modes.find("b+") == std::string::npos) continue;
    const bool sole = n.modes == "b+";
    const bool both = n.modes.find("b+ ") != std::string::npos && n.modes.find("EC ") != std::string::npos;
    if (!sole && !both) f.push_back(n.key + " decay modes " + n.modes + ": b+ for a branch without a split");
  }
  return f;
}

// Every stable isotope's mass that the element table does not keep from
// before is AME2020's, as far as single precision holds it.
Findings StableMassesAreAme2020s(const Shipped& s) {
  Findings f;
  for (const auto& [key, mass] : s.stableMass) {
    IsotopeLine n;
    if (!ParseNuclide(key, &n) || Known(g_ElementTable[n.z - 1].Symbol, "isotope mass")) continue;
    const auto ame = s.evaluations.microU.find({n.z, n.a});
    if (ame == s.evaluations.microU.end())
      f.push_back(key + " is missing from the evaluations' extract");
    else if (static_cast<float>(mass) != static_cast<float>(ame->second.value * 1e-6))
      f.push_back(key + ": mass " + std::to_string(mass) + " u, AME2020 gives " +
                  std::to_string(ame->second.value * 1e-6));
  }
  return f;
}

// The NMR rows follow their magnetogyric ratio: moment = gamma hbar I (in
// nuclear magnetons), frequency = 100 MHz times gamma / gamma(1H) within the
// 3 % that reference compounds of heavy nuclei shift it, receptivity relative
// to 1H = (gamma / gamma(1H))^3 I (I + 1) / (3/4) times the natural
// abundance, within 5 %.
Findings NmrRowsFollowTheirMagnetogyricRatio(const Shipped& s) {
  Findings f;
  constexpr double kGammaH = 26.7522128e7;               // rad/(T s), CODATA 2018
  constexpr double kNuclearMagnetonPerHbar = 4.78945e7;  // mu_N / hbar
  for (const NmrRecord& r : s.nmr) {
    if (r.gamma.empty() || r.spin.empty() || r.spin == "0") continue;
    const size_t slash = r.spin.find('/');
    const double spin = slash == std::string::npos
                            ? std::atof(r.spin.c_str())
                            : std::atof(r.spin.c_str()) / std::atof(r.spin.c_str() + slash + 1);
    const double gamma = std::atof(r.gamma.c_str()), ratio = std::fabs(gamma) / kGammaH;
    if (!r.moment.empty()) {
      const double moment = gamma * spin / kNuclearMagnetonPerHbar;
      if (std::fabs(std::atof(r.moment.c_str()) - moment) > 0.005 * std::fabs(moment) + 5e-4)
        f.push_back(r.key + ": moment " + r.moment + ", gamma hbar I gives " + std::to_string(moment));
    }
    if (!r.frequency.empty() && std::fabs(std::atof(r.frequency.c_str()) / 100 - ratio) > 0.03 * ratio)
      f.push_back(r.key + ": frequency " + r.frequency + " MHz, gamma gives " + std::to_string(100 * ratio));
    if (!r.receptivity.empty() && s.abundance.count(r.key) && !Known(r.key, "receptivity")) {
      const double receptivity =
          ratio * ratio * ratio * spin * (spin + 1) / 0.75 * s.abundance.at(r.key) / 100;
      if (std::fabs(std::atof(r.receptivity.c_str()) - receptivity) > 0.05 * receptivity)
        f.push_back(r.key + ": receptivity " + r.receptivity + ", gamma and abundance give " +
                    std::to_string(receptivity));
    }
  }
  return f;
}

// Each inner row of a density table lies on the natural spline through the
// others (the curve the calculator interpolates on) within 0.002 g/mL, or
// 0.001 g/mL per per cent of the wider gap beside it; and no two substances
// share four rows running (a table copied into another: dilute solutions may
// share a few).
Findings DensityRowsFollowTheirSpline(const Shipped& s) {
  Findings f;
  for (const DensityTable& t : s.densities) {
    for (size_t k = 1; k + 1 < t.rows.size(); ++k) {
      PointList points{};
      int n = 0;
      for (size_t j = 0; j < t.rows.size(); ++j) {
        if (j == k) continue;
        points[n] = static_cast<float>(t.rows[j].first);
        points[SPLINE_STRIDE + n] = static_cast<float>(t.rows[j].second);
        ++n;
      }
      SplineCoefficients c{};
      CubicSplineCoefficients(SPLINE_NATURAL, points, c, n, points[0], points[n - 1]);
      const int seg = static_cast<int>(k) - 1;  // the segment that now spans row k
      const double x = t.rows[k].first - points[seg];
      const double y = c[seg] + x * (c[SPLINE_STRIDE + seg] +
                                     x * (c[2 * SPLINE_STRIDE + seg] + x * c[3 * SPLINE_STRIDE + seg]));
      const double gap =
          std::max(t.rows[k].first - t.rows[k - 1].first, t.rows[k + 1].first - t.rows[k].first);
      if (std::fabs(y - t.rows[k].second) > std::max(0.002, 0.001 * gap) + 1e-6)
        f.push_back(t.name + " " + std::to_string(t.rows[k].first) +
                    " %: " + std::to_string(t.rows[k].second) + " g/mL, its neighbours' spline gives " +
                    std::to_string(y));
    }
  }
  for (size_t i = 0; i < s.densities.size(); ++i)
    for (size_t j = i + 1; j < s.densities.size(); ++j) {
      int run = 0;
      for (const auto& row : s.densities[i].rows) {
        bool same = false;
        for (const auto& other : s.densities[j].rows) same = same || (row.first > 0 && row == other);
        run = same ? run + 1 : 0;
        if (run == 4)
          f.push_back(s.densities[i].name + " and " + s.densities[j].name + " share four rows running");
      }
    }
  return f;
}

void CompareWritten(const std::string& who, const std::string& quantity, const std::string& a,
                    const std::string& b, Findings* f) {
  const Written x = ParseWritten(a), y = ParseWritten(b);
  if (x.ok && y.ok && !Agree(x, y)) f->push_back(who + " " + quantity + ": " + a + " and " + b);
}

// A pure substance of the chemicals database has the catalogue's melting
// point, boiling point and density (solutions, named by their strength, are
// other substances).
Findings ChemicalsAgreeWithTheCatalogue(const Shipped& s) {
  Findings f;
  for (const Substance& c : s.chemicals) {
    if (c.cas.empty() || c.name.find('%') != std::string::npos || c.name.find("MOL/L") != std::string::npos ||
        c.name.find("SNING") != std::string::npos)
      continue;
    for (const Substance& k : s.catalogue) {
      if (k.cas != c.cas) continue;
      const std::string who = c.name + " (" + c.cas + ")";
      if (!Known(c.cas, "mp")) CompareWritten(who, "mp", c.mp, k.mp, &f);
      if (!Known(c.cas, "bp")) CompareWritten(who, "bp", c.bp, k.bp, &f);
      if (!Known(c.cas, "density")) CompareWritten(who, "density", c.density, k.density, &f);
    }
  }
  return f;
}

// An element of the chemicals database has the element table's melting
// point, boiling point and density, to the precision the database gives.
Findings ChemicalsAgreeWithTheElementTable(const Shipped& s) {
  Findings f;
  for (const Substance& c : s.chemicals) {
    const auto e = s.elements.find(c.formula);
    if (e == s.elements.end()) continue;
    const std::pair<const char*, std::pair<std::string, double>> values[] = {
        {"mp", {c.mp, e->second.mp}},
        {"bp", {c.bp, e->second.bp}},
        {"density", {c.density, e->second.density}}};
    for (const auto& [quantity, v] : values) {
      const Written db = ParseWritten(v.first);
      const bool missing =
          v.second == kMissingTemperature || (v.second == kMissingValue && quantity[0] == 'd');
      if (!db.ok || missing || Known(c.formula, quantity)) continue;
      if (std::fabs(db.value - v.second) > db.halfUnit + 1e-4)
        f.push_back(c.name + " " + quantity + ": " + v.first + ", element table " + std::to_string(v.second));
    }
  }
  return f;
}

// The catalogue gives gas densities at 25 C and 1 atm: its formula weight
// over the molar volume RT/p, within 1 %.
Findings CatalogueGasDensitiesAt25C(const Shipped& s) {
  Findings f;
  constexpr double kMolarVolume = 8.314462618 * 298.15 / 101325 * 1e6;  // mL/mol
  for (const Substance& k : s.catalogue) {
    if (k.appearance.find("gas") == std::string::npos || k.appearance.find("liquid") != std::string::npos)
      continue;
    const double ideal = std::atof(k.formulaWeight.c_str()) / kMolarVolume;
    if (std::fabs(std::atof(k.density.c_str()) - ideal) > 0.01 * ideal)
      f.push_back(k.name + ": density " + k.density + " g/mL, at 25 C it is " + std::to_string(ideal));
  }
  return f;
}

// The shifts an NMR record quotes as examples ("ethanol 18.1, ethyl acetate
// 14.2"; Norwegian "etanol 18,1") lie within its tolerance of one of its
// shifts. An example that gives a span ("10 to 13") is a description.
Findings NmrExamplesLieInTheirRanges(const Shipped& s) {
  Findings f;
  for (const ShiftRecord& r : s.shiftRecords) {
    std::string text = r.example;
    if (text.find(" to ") != std::string::npos || text.find(" til ") != std::string::npos) continue;
    for (size_t k = 1; k + 1 < text.size(); ++k)
      if (text[k] == ',' && std::isdigit(static_cast<unsigned char>(text[k - 1])) &&
          std::isdigit(static_cast<unsigned char>(text[k + 1])))
        text[k] = '.';
    for (std::string word : Split(text, ' ')) {
      while (!word.empty() && (word.back() == ',' || word.back() == ';')) word.pop_back();
      const Written w = ParseWritten(word);
      if (!w.ok || word.find_first_not_of("-0123456789.") != std::string::npos) continue;
      bool inside = false;
      for (double shift : r.shifts) inside = inside || std::fabs(w.value - shift) <= r.tolerance + 1e-9;
      if (!inside) f.push_back(r.name + ": example " + word + " lies outside its shifts");
    }
  }
  return f;
}

// ---- Plants: one disagreement each rule must find --------------------------

template <class T, class Pred>
T& Find(std::vector<T>& items, Pred pred) {
  for (T& item : items)
    if (pred(item)) return item;
  throw std::runtime_error("nothing to plant in");
}

Substance& Named(std::vector<Substance>& list, const std::string& name) {
  return Find(list, [&](const Substance& x) { return x.name == name; });
}

}  // namespace

TEST(ShippedDataConsistency, EveryFileAgreesWithTheOthersAndAPlantedDisagreementIsFound) {
  const Shipped shipped = LoadShipped();
  ASSERT_GT(shipped.isotopes.size(), 380u);
  ASSERT_GT(shipped.chainNuclides.size(), 800u);
  ASSERT_EQ(shipped.nmr.size(), 286u);
  ASSERT_EQ(shipped.densities.size(), 30u);
  ASSERT_EQ(shipped.chemicals.size(), 135u);
  ASSERT_EQ(shipped.catalogue.size(), 238u);

  const struct {
    const char* rule;
    std::function<Findings(const Shipped&)> check;
    std::function<void(Shipped&)> plant;
  } rules[] = {
      {"chains against isotope lines", ChainsMatchIsotopeLines,
       [](Shipped& s) {
         Find(s.chainNuclides, [](const auto& c) { return c.first == "Pb[214]"; }).second = "26.8 m";
       }},
      {"decay energies against masses", DecayEnergiesFollowTheMasses,
       [](Shipped& s) {
         Find(s.isotopes, [](const IsotopeLine& n) { return n.key == "Nd[140]"; }).q = ParseWritten("0.223");
       }},
      {"beta+ end points against decay energies", ParticleEnergiesWithinTheirFirstMode,
       [](Shipped& s) {
         Find(s.isotopes, [](const IsotopeLine& n) { return n.key == "Ne[19]"; }).particle =
             ParseWritten("2.24");
       }},
      {"alpha energies against decay energies and recoil", ParticleEnergiesWithinTheirFirstMode,
       [](Shipped& s) {
         Find(s.isotopes, [](const IsotopeLine& n) { return n.key == "Po[210]"; }).particle =
             ParseWritten("5.310");
       }},
      {"a minor branch's alpha in an EC row", ParticleEnergiesWithinTheirFirstMode,
       [](Shipped& s) {
         IsotopeLine& at = Find(s.isotopes, [](const IsotopeLine& n) { return n.key == "At[211]"; });
         at.columns[5] = "5.870";
         at.particle = ParseWritten("5.870");
       }},
      {"combined beta+/EC branches without a split", CombinedBranchesWithoutASplitAreCapture,
       [](Shipped& s) {
         Find(s.isotopes, [](const IsotopeLine& n) { return n.key == "Lr[256]"; }).modes = "a 85%,b+ 15%";
       }},
      {"stable-isotope masses against AME2020", StableMassesAreAme2020s,
       [](Shipped& s) { s.stableMass["Te[120]"] = 119.904022; }},
      {"NMR rows against their magnetogyric ratio", NmrRowsFollowTheirMagnetogyricRatio,
       [](Shipped& s) {
         // The other moment convention: gamma from mu = gamma hbar sqrt(I (I + 1)).
         NmrRecord& cu = Find(s.nmr, [](const NmrRecord& r) { return r.key == "Cu[63]"; });
         cu.gamma = "9.1797E7";
         cu.moment = "2.87500";
       }},
      {"density rows against their spline", DensityRowsFollowTheirSpline,
       [](Shipped& s) {
         Find(s.densities,
              [](const DensityTable& t) { return t.name.find("(saltsyre)") != std::string::npos; })
             .rows[6]
             .second += 0.005;
       }},
      {"copied density rows", DensityRowsFollowTheirSpline,
       [](Shipped& s) {
         DensityTable& zinc = Find(s.densities, [](const DensityTable& t) {
           return t.name.find("(sinksulfat)") != std::string::npos;
         });
         DensityTable& copper = Find(s.densities, [](const DensityTable& t) {
           return t.name.find("(kobbersulfat)") != std::string::npos;
         });
         copper.rows = zinc.rows;
       }},
      {"chemicals database against the catalogue", ChemicalsAgreeWithTheCatalogue,
       [](Shipped& s) { Named(s.catalogue, "Potassium hydroxide").mp = "360"; }},
      {"chemicals database against the element table", ChemicalsAgreeWithTheElementTable,
       [](Shipped& s) {
         Find(s.chemicals, [](const Substance& c) { return c.formula == "Sn"; }).bp = "2602";
       }},
      {"NMR examples against their records' shifts", NmrExamplesLieInTheirRanges,
       [](Shipped& s) {
         Find(s.shiftRecords, [](const ShiftRecord& r) {
           return r.name == "Nitro carbon (C-NO2)";
         }).shifts = {70};
       }},
      {"catalogue gas densities at 25 C", CatalogueGasDensitiesAt25C,
       [](Shipped& s) { Named(s.catalogue, "Carbon dioxide").density = "0.001977"; }},
  };
  for (const auto& r : rules) {
    SCOPED_TRACE(r.rule);
    for (const std::string& finding : r.check(shipped)) ADD_FAILURE() << finding;
    Shipped planted = shipped;
    r.plant(planted);
    EXPECT_FALSE(r.check(planted).empty()) << "the planted disagreement was not found";
  }
}

TEST(ShippedDataConsistency, UnstableIsotopesHaveTheEvaluationsValuesAndTheOlderOnesAreFound) {
  const Shipped shipped = LoadShipped();
  ASSERT_GT(shipped.isotopes.size(), 380u);
  ASSERT_GT(shipped.evaluations.states.size(), 380u);
  for (const std::string& finding : UnstableIsotopesHaveTheEvaluationsValues(shipped))
    ADD_FAILURE() << finding;
  for (const std::string& finding : DecayModesFollowNubase(shipped)) ADD_FAILURE() << finding;
  // Values the file gave before, from older evaluations: each is found.
  const struct {
    const char* key;
    size_t column;
    const char* older;
  } older[] = {
      {"H[4]", 1, "4.027830"},
      {"Li[11]", 1, "11.043796"},
      {"Pr[140]", 1, "139.909080"},
      {"Ti[51]", 1, "50.946616"},
      {"Ir[190]", 4, "1.998"},
      {"Nd[140]", 4, "0.438"},
      {"Ir[194]", 4, "2.247"},
      {"Lr[266]", 2, "11 h"},
      {"Cd[113]m", 2, "14.1 y"},
      {"Pa[234]m", 1, "234.043387"},
      {"Ir[192]", 7, "4-"},
      {"Lr[266]", 1, "266.1199"},  // unmarked estimate
      {"Lr[262]", 4, ""},
      {"Lr[262]", 2, "4 h"},  // "~4 h", approximate
      // Decay modes and branches of an older compilation.
      {"No[255]", 3, "a 61.4%,EC 38.6%"},
      {"No[253]", 3, "a"},
      {"Lr[256]", 3, "a"},
      {"At[219]", 3, "a 97%,b- 3%"},
      {"Np[236]", 3, "EC 87.3%,b- 12.5%,a 0.2%"},
      {"Bi[213]", 3, "b- 97.8%,a 2.2%"},
      {"Cd[113]m", 3, "b- 99.86%,IT 0.14%"},
      {"Cu[64]", 3, "EC 43.5%,b- 39%,b+ 17.5%"},
      {"Cf[252]", 3, "a 96.91%,SF 3.09%"},
      {"Po[209]", 3, "a"},  // without its 0.454 % beta+/EC
      // A combined beta+/EC branch without a split, written as positron emission.
      {"No[253]", 3, "a 55%,b+,SF"},
  };
  for (const auto& o : older) {
    Shipped planted = shipped;
    IsotopeLine& line = Find(planted.isotopes, [&](const IsotopeLine& n) { return n.key == o.key; });
    line.columns[o.column] = o.older;
    if (o.column == 3) line.modes = o.older;
    Findings found = UnstableIsotopesHaveTheEvaluationsValues(planted);
    for (const std::string& finding : DecayModesFollowNubase(planted)) found.push_back(finding);
    EXPECT_FALSE(found.empty()) << o.key << " " << o.older;
    for (const std::string& finding : found)
      EXPECT_EQ(finding.compare(0, std::strlen(o.key) + 1, std::string(o.key) + " "), 0)
          << o.key << ": " << finding;
  }
}
