// Tests of the built-in element, isotope and electron-configuration tables
// and of their lookups.
#include "core/elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One expected row per element, in Z order starting at Z 1; the mass is kept as a double and only
// narrowed to float when compared.
struct ExpectedElement {
  const char* symbol;
  const char* name;
  double mass;  // IUPAC standard atomic weight, or the mass number used
};

// Symbols, stored (Norwegian) names and relative atomic masses, Z 1 to 103.
const ExpectedElement kElements[kElementCount] = {
    {"H", "Hydrogen", 1.00794},
    {"He", "Helium", 4.002602},
    {"Li", "Litium", 6.941},
    {"Be", "Beryllium", 9.012182},
    {"B", "Bor  ", 10.811},
    {"C", "Karbon", 12.011},
    {"N", "Nitrogen", 14.00674},
    {"O", "Oksygen", 15.9994},
    {"F", "Fluor", 18.998404},
    {"Ne", "Neon", 20.1797},
    {"Na", "Natrium", 22.989767},
    {"Mg", "Magnesium", 24.305},
    {"Al", "Aluminium", 26.981539},
    {"Si", "Silisium", 28.0855},
    {"P", "Fosfor", 30.973763},
    {"S", "Svovel", 32.066},
    {"Cl", "Klor", 35.4527},
    {"Ar", "Argon", 39.948},
    {"K", "Kalium", 39.0983},
    {"Ca", "Kalsium", 40.078},
    {"Sc", "Scandium", 44.95591},
    {"Ti", "Titan", 47.867},
    {"V", "Vanadium", 50.9415},
    {"Cr", "Krom", 51.9961},
    {"Mn", "Mangan", 54.93805},
    {"Fe", "Jern", 55.845},
    {"Co", "Kobolt", 58.9332},
    {"Ni", "Nikkel", 58.6934},
    {"Cu", "Kobber", 63.546},
    {"Zn", "Sink", 65.39},
    {"Ga", "Gallium", 69.723},
    {"Ge", "Germanium", 72.61},
    {"As", "Arsen(gr\xE5)", 74.92159},
    {"Se", "Selen", 78.96},
    {"Br", "Brom", 79.904},
    {"Kr", "Krypton", 83.8},
    {"Rb", "Rubidium", 85.4678},
    {"Sr", "Strontium", 87.62},
    {"Y", "Yttrium", 88.90585},
    {"Zr", "Zirkonium", 91.224},
    {"Nb", "Niob", 92.90638},
    {"Mo", "Molybden", 95.94},
    {"Tc", "Technetium", 98},
    {"Ru", "Ruthenium", 101.07},
    {"Rh", "Rhodium", 102.9055},
    {"Pd", "Palladium", 106.42},
    {"Ag", "S\xF8lv", 107.8682},
    {"Cd", "Kadmium", 112.411},
    {"In", "Indium", 114.818},
    {"Sn", "Tinn", 118.71},
    {"Sb", "Antimon", 121.76},
    {"Te", "Tellur", 127.6},
    {"I", "Jod", 126.90447},
    {"Xe", "Xenon", 131.29},
    {"Cs", "Cesium", 132.90543},
    {"Ba", "Barium", 137.327},
    {"La", "Lantan", 138.9055},
    {"Ce", "Cerium", 140.115},
    {"Pr", "Praseodym", 140.90765},
    {"Nd", "Neodym", 144.24},
    {"Pm", "Promethium", 145},
    {"Sm", "Samarium", 150.36},
    {"Eu", "Europium", 151.965},
    {"Gd", "Gadolinium", 157.25},
    {"Tb", "Terbium", 158.92534},
    {"Dy", "Dysprosium", 162.5},
    {"Ho", "Holmium", 164.93031},
    {"Er", "Erbium", 167.26},
    {"Tm", "Thulium", 168.9342},
    {"Yb", "Ytterbium", 173.04},
    {"Lu", "Lutetium", 174.967},
    {"Hf", "Hafnium", 178.49},
    {"Ta", "Tantal", 180.9479},
    {"W", "Wolfram", 183.84},
    {"Re", "Rhenium", 186.207},
    {"Os", "Osmium", 190.23},
    {"Ir", "Iridium", 192.217},
    {"Pt", "Platina", 195.08},
    {"Au", "Gull", 196.96654},
    {"Hg", "Kvikks\xF8lv", 200.59},
    {"Tl", "Thallium", 204.3833},
    {"Pb", "Bly", 207.2},
    {"Bi", "Vismut", 208.98038},
    {"Po", "Polonium", 209},
    {"At", "Astat", 210},
    {"Rn", "Radon", 222},
    {"Fr", "Francium", 223},
    {"Ra", "Radium", 226.0254},
    {"Ac", "Actinium", 227.028},
    {"Th", "Thorium", 232.0381},
    {"Pa", "Protactinium", 231.03587},
    {"U", "Uran", 238.0289},
    {"Np", "Neptunium", 237.0482},
    {"Pu", "Plutonium", 244},
    {"Am", "Americium", 243},
    {"Cm", "Curium", 247},
    {"Bk", "Berkelium", 247},
    {"Cf", "Californium", 251},
    {"Es", "Einsteinium", 252},
    {"Fm", "Fermium", 257},
    {"Md", "Mendelevium", 258},
    {"No", "Nobelium", 259},
    {"Lr", "Lawrencium", 260},
};

// Mass numbers of the stable isotopes in slot order (falling abundance).
const char* const kIsotopeSlots =
    "H 1 2; He 4 3; Li 7 6; Be 9; B 11 10; C 12 13; N 14 15; O 16 18 17; F 19; "
    "Ne 20 22 21; Na 23; Mg 24 26 25; Al 27; Si 28 29 30; P 31; S 32 34 33 36; "
    "Cl 35 37; Ar 40 36 38; K 39 41 40; Ca 40 44 42 48 43 46; Sc 45; "
    "Ti 48 46 47 49 50; V 51 50; Cr 52 53 50 54; Mn 55; Fe 56 54 57 58; Co 59; "
    "Ni 58 60 62 61 64; Cu 63 65; Zn 64 66 68 67 70; Ga 69 71; Ge 74 72 70 73 76; "
    "As 75; Se 80 78 76 82 77 74; Br 79 81; Kr 84 86 82 83 80 78; Rb 85 87; "
    "Sr 88 86 87 84; Y 89; Zr 90 94 92 91 96; Nb 93; Mo 98 96 95 92 100 97 94; "
    "Ru 102 104 101 99 100 96 98; Rh 103; Pd 106 108 105 110 104 102; "
    "Ag 107 109; Cd 114 112 111 110 113 116 106 108; In 115 113; "
    "Sn 120 118 116 119 117 124 122 112 114 115; Sb 121 123; "
    "Te 130 128 126 125 124 122 123 120; I 127; "
    "Xe 132 129 131 134 136 130 128 124 126; Cs 133; Ba 138 137 136 135 134 130 132; "
    "La 139 138; Ce 140 142 138 136; Pr 141; Nd 142 144 146 143 145 148 150; "
    "Sm 152 154 147 149 148 150 144; Eu 153 151; Gd 158 160 156 157 155 154 152; "
    "Tb 159; Dy 164 162 163 161 160 158 156; Ho 165; Er 166 168 167 170 164 162; "
    "Tm 169; Yb 174 172 173 171 176 170 168; Lu 175 176; Hf 180 178 177 179 176 174; "
    "Ta 181 180; W 184 186 182 183 180; Re 187 185; Os 192 190 189 188 187 186 184; "
    "Ir 193 191; Pt 195 194 196 198 192 190; Au 197; Hg 202 200 199 201 198 204 196; "
    "Tl 205 203; Pb 208 206 207 204; Bi 209; U 238 235 234";

// Linear scan of kElements by exact, case-sensitive strcmp; returns Z, which is the index plus
// one, or 0 when no symbol matches. "Fe" sits at index 25 and so gives 26.
int ZOf(const char* symbol) {
  for (int i = 0; i < kElementCount; ++i) {
    if (std::strcmp(kElements[i].symbol, symbol) == 0) return i + 1;
  }
  return 0;
}

// Splits kIsotopeSlots on ';', turns each entry's leading symbol into Z and appends every
// following integer to byZ[Z] in written order, which is the slot order the isotope table must
// follow. byZ has kElementCount + 1 rows so it can be indexed by Z directly; unlisted elements
// keep an empty row, meaning no stable isotope. "O 16 18 17" gives byZ[8] = {16, 18, 17}.
std::vector<std::vector<int>> ExpectedMassNumbers() {
  std::vector<std::vector<int>> byZ(kElementCount + 1);
  std::stringstream all(kIsotopeSlots);
  std::string entry;
  // The blank after each ';' is skipped by the >> below; the last entry has no ';' after it but
  // getline still returns it.
  while (std::getline(all, entry, ';')) {
    std::stringstream fields(entry);
    std::string symbol;
    fields >> symbol;
    int z = ZOf(symbol.c_str());
    // An unknown symbol fails the test but its numbers go to row 0, so the loop goes on without
    // indexing out of range.
    EXPECT_GT(z, 0) << symbol;
    int a;
    while (fields >> a) byZ[z].push_back(a);
  }
  return byZ;
}

// Fixture that saves g_LanguageCode in SetUp and writes it back in TearDown, so a test that
// switches the global language does not carry that setting into later tests.
class LanguageGuard : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_LanguageCode; }
  void TearDown() override { g_LanguageCode = saved_; }

 private:
  // Holds the code saved in SetUp; the zero is only a starting value.
  std::int32_t saved_ = 0;
};

}  // namespace

// Walks every Z from 1 to kElementCount and compares row z-1 of g_ElementTable with row z-1 of
// kElements, so the table's order must match Z and the AtomicNumber field must equal the position
// plus one.
TEST(ElementTable, SymbolsNamesMassesAndAtomicNumbers) {
  for (int z = 1; z <= kElementCount; ++z) {
    const ElementRecord& e = g_ElementTable[z - 1];
    const ExpectedElement& x = kElements[z - 1];
    SCOPED_TRACE(x.symbol);
    EXPECT_EQ(e.AtomicNumber, z);
    EXPECT_STREQ(e.Symbol, x.symbol);
    EXPECT_STREQ(e.StoredName, x.name);
    // The expected double is narrowed to float first, so the stored mass must equal exactly the
    // float nearest the literal, not just lie close to it; 1.00794 for hydrogen must round to the
    // very float in the table.
    EXPECT_EQ(e.RelativeAtomicMass, static_cast<float>(x.mass));
  }
  // Boron keeps its two trailing blanks; manganese its published weight.
  EXPECT_EQ(std::string(g_ElementTable[4].StoredName), std::string("Bor  "));
  // Index 24 is Z 25; the two index checks repeat two rows of the loop as explicit single cases.
  EXPECT_FLOAT_EQ(g_ElementTable[24].RelativeAtomicMass, 54.93805f);
}

// Each symbol must be one uppercase ASCII letter, optionally followed by one lowercase letter, and
// none may repeat; the ASSERT ends the test at the first symbol of wrong length.
TEST(ElementTable, SymbolsAreWellFormedAndUnique) {
  std::set<std::string> seen;
  for (const ElementRecord& e : g_ElementTable) {
    const char* s = e.Symbol;
    size_t n = std::strlen(s);
    ASSERT_TRUE(n == 1 || n == 2) << s;
    EXPECT_TRUE(s[0] >= 'A' && s[0] <= 'Z') << s;
    if (n == 2) {
      EXPECT_TRUE(s[1] >= 'a' && s[1] <= 'z') << s;
    }
    // insert returns false in second when the symbol is already in the set, i.e. a duplicate.
    EXPECT_TRUE(seen.insert(s).second) << s;
  }
}

// Two missing-value marks: -999 for an unknown temperature and -1 for any other unknown float
// column. The test fixes which rows lack temperatures and requires the other columns to hold
// either -1 or a positive value.
TEST(ElementTable, MissingValueMarks) {
  const float kValid = -1.0f;  // every float column other than the temperatures
  for (int z = 1; z <= kElementCount; ++z) {
    const ElementRecord& e = g_ElementTable[z - 1];
    SCOPED_TRACE(z);
    // Comparing two bools demands the mark exactly for these Z and nowhere else: melting point
    // missing from Z 97 up, boiling point at Z 91 and from Z 96 up.
    EXPECT_EQ(e.MeltingPoint == -999.0f, z >= 97);
    EXPECT_EQ(e.BoilingPoint == -999.0f, z == 91 || z >= 96);
    EXPECT_NE(e.MeltingPoint, -1.0f);
    EXPECT_NE(e.BoilingPoint, -1.0f);
    if (e.MeltingPoint != -999.0f) {
      // Any known temperature must lie above absolute zero in degrees Celsius.
      EXPECT_GT(e.MeltingPoint, -273.15f);
    }
    if (e.BoilingPoint != -999.0f) {
      EXPECT_GT(e.BoilingPoint, -273.15f);
    }

    bool noble = z == 2 || z == 10 || z == 18 || z == 36 || z == 54 || z == 86;
    // Electronegativity is missing for the six noble gases and for Z 103 only.
    EXPECT_EQ(e.Electronegativity == -1.0f, noble || z == 103);

    // Every other float column holds either -1 or a positive value.
    const float columns[] = {
        e.Density,      e.Electronegativity,        e.CovalentRadius,       e.AtomicRadius,
        e.AtomicVolume, e.FirstIonizationPotential, e.SpecificHeatCapacity, e.HeatOfVaporization,
        e.HeatOfFusion, e.ElectricalConductivity,   e.ThermalConductivity};
    // A zero or a negative value other than -1 fails, so a real value can never be written as 0.
    for (float v : columns) EXPECT_TRUE(v == kValid || v > 0.0f) << v;
    // Thermal conductivity is the one column that may never be missing.
    EXPECT_GT(e.ThermalConductivity, 0.0f);

    // Oxidation states: filled slots first, then zeros only.
    bool ended = false;
    // Once a zero slot is seen, any later nonzero state fails: {2, 3, 0, 0, 0} passes, {2, 0, 3,
    // 0, 0} does not.
    for (std::int8_t s : e.OxidationStates) {
      if (s == 0) {
        ended = true;
      } else {
        EXPECT_FALSE(ended);
      }
    }
    // 255 is accepted in both byte columns besides the listed ranges.
    EXPECT_TRUE((e.OxideCode >= 3 && e.OxideCode <= 8) || e.OxideCode == 255);
    EXPECT_TRUE((e.CrystalStructure >= 1 && e.CrystalStructure <= 8) || e.CrystalStructure == 255);
  }
  // Tiny conductivities are values, not missing marks.
  EXPECT_FLOAT_EQ(g_ElementTable[4].ElectricalConductivity, 1E-12f);
  // Indexes 4, 13, 14 and 15 are Z 5, 14, 15 and 16; these tiny values must still pass the
  // positive check above rather than be taken for missing.
  EXPECT_FLOAT_EQ(g_ElementTable[13].ElectricalConductivity, 2.5E-12f);
  EXPECT_FLOAT_EQ(g_ElementTable[14].ElectricalConductivity, 1E-17f);
  EXPECT_FLOAT_EQ(g_ElementTable[15].ElectricalConductivity, 5E-24f);
}

// Each Row lists every checked column of one element in ElementRecord's order; an oxidation array
// written short, such as {1, -1}, is zero-filled, which matches the zero padding the previous test
// requires.
TEST(ElementTable, PublishedValuesOfSampleRows) {
  struct Row {
    int z;
    float mp, bp, density, en;
    std::int8_t ox[5];
    float cov, atr, vol, ip, cp, hvap, hfus, econd, tcond;
    int oxide, crystal;
  };
  const Row rows[] = {
      {1,
       -259.14f,
       -252.87f,
       0.071f,
       2.2f,
       {1, -1},
       0.32f,
       0.79f,
       14.4f,
       13.598f,
       14.304f,
       0.44936f,
       0.05868f,
       -1,
       0.001815f,
       5,
       4},
      {2,
       -272.2f,
       -268.934f,
       0.126f,
       -1,
       {},
       0.93f,
       0.49f,
       -1,
       24.587f,
       5.193f,
       0.0845f,
       -1,
       -1,
       0.00152f,
       255,
       4},
      {6,
       3550,
       4827,
       2.26f,
       2.55f,
       {4, -4, 2},
       0.77f,
       0.91f,
       4.58f,
       11.26f,
       0.71f,
       355.8f,
       -1,
       0.00061f,
       1.29f,
       4,
       4},
      {26,
       1535,
       2750,
       7.86f,
       1.83f,
       {2, 3},
       1.17f,
       1.72f,
       7.1f,
       7.87f,
       0.44f,
       349.6f,
       13.8f,
       0.0933f,
       0.802f,
       5,
       2},
      {80,
       -38.87f,
       356.58f,
       13.6f,
       2,
       {2, 1},
       1.49f,
       1.76f,
       14.82f,
       10.437f,
       0.139f,
       59.229f,
       2.295f,
       0.0104f,
       0.0834f,
       6,
       5},
      {92,
       1132.3f,
       3818,
       19.07f,
       1.38f,
       {6, 5, 4, 3},
       1.42f,
       -1,
       12.59f,
       6.05f,
       0.12f,
       477,
       8.52f,
       0.038f,
       0.276f,
       5,
       7},
      {103, -999, -999, -1, -1, {}, -1, -1, -1, -1, -1, -1, -1, -1, 0.1f, 255, 255},
  };
  // Float columns are compared within a few ULPs, the oxidation states and the two byte codes
  // exactly.
  for (const Row& r : rows) {
    const ElementRecord& e = g_ElementTable[r.z - 1];
    SCOPED_TRACE(e.Symbol);
    EXPECT_FLOAT_EQ(e.MeltingPoint, r.mp);
    EXPECT_FLOAT_EQ(e.BoilingPoint, r.bp);
    EXPECT_FLOAT_EQ(e.Density, r.density);
    EXPECT_FLOAT_EQ(e.Electronegativity, r.en);
    // Five slots, as Row.ox declares.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(e.OxidationStates[k], r.ox[k]) << k;
    EXPECT_FLOAT_EQ(e.CovalentRadius, r.cov);
    EXPECT_FLOAT_EQ(e.AtomicRadius, r.atr);
    EXPECT_FLOAT_EQ(e.AtomicVolume, r.vol);
    EXPECT_FLOAT_EQ(e.FirstIonizationPotential, r.ip);
    EXPECT_FLOAT_EQ(e.SpecificHeatCapacity, r.cp);
    EXPECT_FLOAT_EQ(e.HeatOfVaporization, r.hvap);
    EXPECT_FLOAT_EQ(e.HeatOfFusion, r.hfus);
    EXPECT_FLOAT_EQ(e.ElectricalConductivity, r.econd);
    EXPECT_FLOAT_EQ(e.ThermalConductivity, r.tcond);
    EXPECT_EQ(e.OxideCode, r.oxide);
    EXPECT_EQ(e.CrystalStructure, r.crystal);
  }
}

// Gases are rows whose boiling point is below 20; liquids have melting point below 20 and boiling
// point above it; symbols are joined in Z order, each followed by one blank.
TEST(ElementTable, PhaseAtRoomTemperature) {
  // Gases and liquids at 20 degrees Celsius follow from the two temperatures.
  std::string gases, liquids;
  for (const ElementRecord& e : g_ElementTable) {
    // Without the -999 test, every element with an unknown boiling point would count as a gas,
    // since -999 is below 20.
    if (e.BoilingPoint != -999.0f && e.BoilingPoint < 20.0f)
      gases += std::string(e.Symbol) + " ";
    else if (e.MeltingPoint != -999.0f && e.MeltingPoint < 20.0f && e.BoilingPoint > 20.0f)
      liquids += std::string(e.Symbol) + " ";
  }
  EXPECT_EQ(gases, "H He N O F Ne Cl Ar Kr Xe Rn ");
  EXPECT_EQ(liquids, "Br Hg ");
}

// Checks each element's slot count and the mass number in each slot against ExpectedMassNumbers,
// both from the stored mass and through IsotopeMassNumber, and requires every slot past
// IsotopeCount up to kMaxIsotopes to be zero and give 0.
TEST(IsotopeTable, SlotOrderFollowsMassNumbers) {
  const std::vector<std::vector<int>> expected = ExpectedMassNumbers();
  int total = 0;
  for (int z = 1; z <= kElementCount; ++z) {
    const IsotopeRecord& r = g_IsotopeTable[z - 1];
    SCOPED_TRACE(g_ElementTable[z - 1].Symbol);
    // ASSERT stops this element before the slot loop could read expected[z] past its end.
    ASSERT_EQ(r.IsotopeCount, static_cast<int>(expected[z].size()));
    for (int k = 0; k < r.IsotopeCount; ++k) {
      // Adding 0.5 and truncating rounds to the nearest integer: 17.99916 becomes 18.49916 and
      // then 18.
      EXPECT_EQ(static_cast<int>(r.IsotopeMass[k] + 0.5f), expected[z][k]) << k;
      EXPECT_EQ(IsotopeMassNumber(z, k), expected[z][k]) << k;
    }
    for (int k = r.IsotopeCount; k < kMaxIsotopes; ++k) {
      EXPECT_EQ(r.Abundance[k], 0.0f);
      EXPECT_EQ(r.IsotopeMass[k], 0.0f);
      EXPECT_EQ(IsotopeMassNumber(z, k), 0);
    }
    total += r.IsotopeCount;
  }
  // 286 is the number of mass numbers listed in kIsotopeSlots; changing one requires changing the
  // other.
  EXPECT_EQ(total, 286);
  // Deuterium is hydrogen slot 1; oxygen 18 is slot 1 and oxygen 17 slot 2.
  EXPECT_EQ(IsotopeMassNumber(1, 1), 2);
  EXPECT_EQ(IsotopeMassNumber(8, 1), 18);
  EXPECT_EQ(IsotopeMassNumber(8, 2), 17);
  // Elements without stable isotopes give no mass number at all.
  for (int z : {43, 61, 84, 85, 86, 87, 88, 89, 90, 91, 93, 103}) {
    EXPECT_EQ(g_IsotopeTable[z - 1].IsotopeCount, 0) << z;
    EXPECT_EQ(IsotopeMassNumber(z, 0), 0) << z;
  }
  // Z 0, Z 104 and a negative slot lie outside the table and must give 0.
  EXPECT_EQ(IsotopeMassNumber(0, 0), 0);
  EXPECT_EQ(IsotopeMassNumber(104, 0), 0);
  EXPECT_EQ(IsotopeMassNumber(6, -1), 0);
}

// Abundances are percentages: each used slot must be positive, no larger than the slot before it,
// so slot 0 is the most abundant, and together they must come within 0.1 of 100.
TEST(IsotopeTable, AbundancesFallAndAddUpToHundred) {
  for (int z = 1; z <= kElementCount; ++z) {
    const IsotopeRecord& r = g_IsotopeTable[z - 1];
    if (r.IsotopeCount == 0) continue;
    SCOPED_TRACE(g_ElementTable[z - 1].Symbol);
    // Summed in double so float rounding does not pile up over as many as ten slots (tin's count).
    double sum = 0;
    for (int k = 0; k < r.IsotopeCount; ++k) {
      EXPECT_GT(r.Abundance[k], 0.0f);
      if (k > 0) {
        EXPECT_LE(r.Abundance[k], r.Abundance[k - 1]) << k;
      }
      sum += r.Abundance[k];
    }
    EXPECT_NEAR(sum, 100.0, 0.1);
  }
}

// Dividing by the summed abundance rather than by 100 keeps the rounding of the percentages out of
// the mean. For hydrogen, (99.985 * 1.007825 + 0.015 * 2.014) / 100.0 is about 1.007976, within
// 0.02 of 1.00794.
TEST(IsotopeTable, MeanIsotopicMassMatchesAtomicWeight) {
  // The abundance-weighted isotopic masses reproduce the standard atomic
  // weight to within the spread of the published compositions (lead's,
  // which varies most in nature, is the widest, about 0.017 u; selenium's
  // older composition was off by 0.03 u).
  for (int z = 1; z <= kElementCount; ++z) {
    const IsotopeRecord& r = g_IsotopeTable[z - 1];
    if (r.IsotopeCount == 0) continue;
    SCOPED_TRACE(g_ElementTable[z - 1].Symbol);
    double sum = 0, weighted = 0;
    for (int k = 0; k < r.IsotopeCount; ++k) {
      sum += r.Abundance[k];
      weighted += static_cast<double>(r.Abundance[k]) * r.IsotopeMass[k];
    }
    EXPECT_NEAR(weighted / sum, g_ElementTable[z - 1].RelativeAtomicMass, 0.02);
  }
}

// Exact abundance and isotopic mass for each slot of six sample elements, listed in the same
// falling-abundance slot order the table uses.
TEST(IsotopeTable, PublishedCompositions) {
  struct Row {
    int z;
    std::vector<float> abundance, mass;
  };
  const Row rows[] = {
      {1, {99.985f, 0.015f}, {1.007825f, 2.014f}},
      {6, {98.9f, 1.1f}, {12.0f, 13.003355f}},
      {8, {99.757f, 0.205f, 0.038f}, {15.994915f, 17.99916f, 16.99913f}},
      {17, {75.77f, 24.23f}, {34.968853f, 36.965904f}},
      // IUPAC's isotopic composition of selenium.
      {34,
       {49.61f, 23.77f, 9.37f, 8.73f, 7.63f, 0.89f},
       {79.916522f, 77.91731f, 75.919214f, 81.9167f, 76.919915f, 73.922477f}},
      {92, {99.2745f, 0.72f, 0.0055f}, {238.05078f, 235.04393f, 234.04094f}},
  };
  for (const Row& row : rows) {
    const IsotopeRecord& r = g_IsotopeTable[row.z - 1];
    SCOPED_TRACE(row.z);
    // ASSERT keeps the slot loop within the size of the expected vectors.
    ASSERT_EQ(r.IsotopeCount, static_cast<int>(row.abundance.size()));
    for (int k = 0; k < r.IsotopeCount; ++k) {
      EXPECT_FLOAT_EQ(r.Abundance[k], row.abundance[k]);
      EXPECT_FLOAT_EQ(r.IsotopeMass[k], row.mass[k]);
    }
  }
}

// Unlike the other tables this one is indexed by Z itself, with entry 0 null. Each text is parsed
// as an optional bracketed noble-gas core plus blank-separated subshells written as shell, letter,
// '^', count, and the electrons must add up to Z: "[Ar]3d^6 4s^2" gives 18 + 6 + 2 = 26.
TEST(ElectronConfigTable, TextsCountTheElectrons) {
  EXPECT_EQ(g_ElectronConfigTable[0].ConfigurationText, nullptr);
  for (int z = 1; z <= kElementCount; ++z) {
    const char* text = g_ElectronConfigTable[z].ConfigurationText;
    ASSERT_NE(text, nullptr) << z;
    std::string s(text);
    SCOPED_TRACE(s);
    EXPECT_LE(s.size(), 25u);
    int electrons = 0;
    size_t pos = 0;
    if (s[0] == '[') {
      // A core is only allowed from Z 11 on, and a text without one only up to Z 10.
      EXPECT_GE(z, 11);
      // substr(1, 2) takes two characters, so only two-letter cores placed right after the '[' can
      // match.
      std::string core = s.substr(1, 2);
      const std::pair<const char*, int> cores[] = {{"He", 2},  {"Ne", 10}, {"Ar", 18},
                                                   {"Kr", 36}, {"Xe", 54}, {"Rn", 86}};
      bool found = false;
      for (const auto& c : cores) {
        if (core == c.first) {
          electrons = c.second;
          found = true;
        }
      }
      EXPECT_TRUE(found);
      // Subshell parsing starts just after the ']'.
      pos = s.find(']') + 1;
    } else {
      EXPECT_LE(z, 10);
    }
    // Subshells: shell number, letter, '^', count; single blanks between.
    std::stringstream rest(s.substr(pos));
    std::string piece;
    while (rest >> piece) {
      size_t caret = piece.find('^');
      ASSERT_NE(caret, std::string::npos);
      // The letter right before the caret must be one of s, p, d, f.
      EXPECT_NE(std::string("spdf").find(piece[caret - 1]), std::string::npos);
      // atoi reads the digits after '^' and stops at the end of the piece; a count of 0, as in
      // palladium's 5s^0, adds nothing.
      electrons += std::atoi(piece.c_str() + caret + 1);
    }
    // Pieces are separated by single blanks only.
    EXPECT_EQ(s.find("  "), std::string::npos);
    EXPECT_EQ(electrons, z);
  }
  EXPECT_STREQ(g_ElectronConfigTable[11].ConfigurationText, "[Ne]3s^1");
  EXPECT_STREQ(g_ElectronConfigTable[26].ConfigurationText, "[Ar]3d^6 4s^2");
  // Palladium's text keeps an explicit empty 5s subshell.
  EXPECT_STREQ(g_ElectronConfigTable[46].ConfigurationText, "[Kr]4d^10 5s^0");
  EXPECT_STREQ(g_ElectronConfigTable[81].ConfigurationText, "[Xe]4f^14 5d^10 6s^2 6p^1");
}

// FindElementBySymbol returns Z only for an exact, case-sensitive match and 0 otherwise, including
// empty, over-long and null input; every stored symbol must map back to its own Z.
TEST(ElementLookup, BySymbolIsExactAndCaseSensitive) {
  const struct {
    const char* symbol;
    int z;
  } cases[] = {
      {"H", 1},  {"He", 2}, {"C", 6}, {"Co", 27}, {"Cs", 55}, {"U", 92},  {"Lr", 103},
      {"co", 0}, {"CO", 0}, {"D", 0}, {"", 0},    {"Xx", 0},  {"Hee", 0}, {"h", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(FindElementBySymbol(c.symbol), c.z) << c.symbol;
  for (int z = 1; z <= kElementCount; ++z) {
    EXPECT_EQ(FindElementBySymbol(g_ElementTable[z - 1].Symbol), z);
  }
  // The length form reads only the given bytes of a longer text.
  EXPECT_EQ(FindElementBySymbol("CO2", 1), 6);
  EXPECT_EQ(FindElementBySymbol("Co2", 2), 27);
  EXPECT_EQ(FindElementBySymbol("Co2", 3), 0);
  EXPECT_EQ(FindElementBySymbol(nullptr), 0);
}

// While the language is not English, EnglishElementName must write an empty string and return 0
// for every Z, including 0; in English it returns 1 and writes a name only where one is listed
// below.
TEST_F(LanguageGuard, EnglishElementNameOnlyInEnglish) {
  char buffer[32];
  g_LanguageCode = kLanguageNorwegian;
  for (int z = 0; z <= kElementCount; ++z) {
    // Filling the buffer with 'x' first means a call that wrote nothing leaves no terminator, so
    // the STREQ check proves the empty string was written.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(EnglishElementName(buffer, z), 0) << z;
    EXPECT_STREQ(buffer, "") << z;
  }

  g_LanguageCode = kLanguageEnglish;
  const struct {
    int z;
    const char* name;  // "" when the stored name serves in English
  } cases[] = {
      {3, "Lithium"},    {5, "Boron"},
      {6, "Carbon"},     {8, "Oxygen"},
      {11, "Sodium"},    {16, "Sulfur"},
      {19, "Potassium"}, {25, "Manganese"},
      {26, "Iron"},      {33, "Arsenic"},
      {47, "Silver"},    {50, "Tin"},
      {53, "Iodine"},    {59, "Praseodymium"},
      {80, "Mercury"},   {82, "Lead"},
      {85, "Astatine"},  {92, "Uranium"},
      {0, ""},           {1, ""},
      {55, ""},          {74, ""},
      {93, ""},          {103, ""},
      {104, ""},         {-1, ""},
  };
  for (const auto& c : cases) {
    std::memset(buffer, 'x', sizeof buffer);
    // The expected return is 1 exactly when a name is listed for the case and 0 otherwise,
    // including for Z 0, 104 and -1.
    EXPECT_EQ(EnglishElementName(buffer, c.z), c.name[0] != '\0' ? 1 : 0) << c.z;
    EXPECT_STREQ(buffer, c.name) << c.z;
  }

  // Exactly 43 elements have an English name of their own, none longer
  // than the 12 letters the callers' buffers allow for.
  int count = 0;
  // Counts the Z for which a name is returned; each such name must fit in 12 characters and differ
  // from the stored name.
  for (int z = 1; z <= kElementCount; ++z) {
    if (EnglishElementName(buffer, z)) {
      ++count;
      EXPECT_LE(std::strlen(buffer), 12u);
      EXPECT_STRNE(buffer, g_ElementTable[z - 1].StoredName);
    }
  }
  // A name added to or removed from the English list changes this count.
  EXPECT_EQ(count, 43);

  // Any code other than 44 counts as not English.
  g_LanguageCode = 45;
  EXPECT_EQ(EnglishElementName(buffer, 5), 0);
  // The buffer must again be empty after the call.
  EXPECT_STREQ(buffer, "");
}

// A zero in a Row means that column is not checked for that element, so a true value of zero could
// not be checked here; only nonzero columns are compared.
TEST(ElementTable, CurrentHandbookValues) {
  // Values that older handbook editions gave far off; a current table has
  // these (CRC Handbook 97th edition, NIST Atomic Spectra Database).
  struct Row {
    int z;
    float mp, bp, ip;  // 0 where the row checks nothing in that column
  };
  const Row rows[] = {
      {5, 0, 4000, 0},     {51, 0, 1587, 0},          {61, 0, 3000, 0},          {68, 0, 2868, 0},
      {69, 0, 1950, 0},    {72, 2233, 4603, 6.8251f}, {58, 0, 0, 5.5387f},       {59, 0, 0, 5.4702f},
      {76, 0, 0, 8.4382f}, {77, 0, 0, 8.967f},        {90, 0, 0, 6.3067f},       {93, 0, 0, 6.2657f},
      {94, 0, 0, 6.026f},  {14, 1414, 3265, 8.1517f}, {73, 3017, 5458, 7.5496f}, {89, 0, 0, 5.3802f},
      {39, 0, 0, 6.2173f}, {40, 0, 0, 6.6341f},
  };
  for (const Row& r : rows) {
    const ElementRecord& e = g_ElementTable[r.z - 1];
    SCOPED_TRACE(e.Symbol);
    if (r.mp != 0) {
      EXPECT_FLOAT_EQ(e.MeltingPoint, r.mp);
    }
    if (r.bp != 0) {
      EXPECT_FLOAT_EQ(e.BoilingPoint, r.bp);
    }
    if (r.ip != 0) {
      EXPECT_FLOAT_EQ(e.FirstIonizationPotential, r.ip);
    }
  }
}

// For each pair of neighbouring noble gases, every element from the alkali metal after the first
// one up to the second one must have a first ionisation energy between the alkali's and that noble
// gas's. This covers five periods, lithium to neon through caesium to radon.
TEST(ElementTable, IonisationEnergiesFollowThePeriods) {
  // Within a period the first ionisation energy peaks at the noble gas and
  // drops to its lowest at the alkali metal that opens the next one: a
  // misplaced or mistyped value breaks this.
  const int nobles[] = {2, 10, 18, 36, 54, 86};
  // k + 1 < 6 gives the five pairs of neighbouring entries in nobles.
  for (int k = 0; k + 1 < 6; ++k) {
    // For k = 0, first is 3 (lithium) and last is 10 (neon).
    const int first = nobles[k] + 1, last = nobles[k + 1];
    for (int z = first; z <= last; ++z) {
      const float ip = g_ElementTable[z - 1].FirstIonizationPotential;
      SCOPED_TRACE(g_ElementTable[z - 1].Symbol);
      EXPECT_LE(ip, g_ElementTable[last - 1].FirstIonizationPotential);
      EXPECT_GE(ip, g_ElementTable[first - 1].FirstIonizationPotential);
    }
  }
}
