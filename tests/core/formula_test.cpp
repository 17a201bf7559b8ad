// Formula engine: molar masses, amounts, charges, counts, error codes, the
// rewritten text, the result line and the composition table.

#include "core/formula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/errors.h"

namespace {

// Relative atomic masses of the element table, for hand sums.
constexpr float H = 1.00794f, C = 12.011f, N = 14.00674f, O = 15.9994f, Na = 22.989767f, P = 30.973763f,
                S = 32.066f, Cl = 35.4527f, K = 39.0983f, Ca = 40.078f, Fe = 55.845f, Cu = 63.546f;
// Molar mass of the electron in g/mol: particles per mole times the electron's mass in kilograms,
// times 1000 for grams, about 5.4857e-4. The ion cases add it once per unit of negative charge and
// subtract it once per unit of positive charge.
constexpr double kElectron = 6.02205E23 * 9.1093897E-31 * 1000.0;

// Returns the element number from the table lookup. Callers subtract 1 to index a Counts column,
// so column 0 is hydrogen, as the hydrate test confirms.
int Z(const char* symbol) { return FindElementBySymbol(symbol); }

// The error code worded into g_ErrorMessage ("Error 7 :..."), 0 when empty.
int ReportedCode() {
  // The pattern only matches the English wording. That is why the fixture switches to English
  // before each test; a Norwegian message would read as code 0.
  int code = 0;
  if (std::sscanf(g_ErrorMessage.c_str(), "Error %d :", &code) == 1) return code;
  return 0;
}

// Collects everything ParseFormulaMass writes through its out-parameters. kind and second start at
// -99, so a field the engine never set fails against an expected 0 or 1 instead of passing by
// accident.
struct Result {
  float value = 0;
  std::int32_t kind = -99;
  float charge = 0;
  float second = -99;
  int code = 0;
  std::string buffer;  // the caller's text afterwards
  FormulaCounts counts{};
  std::uint8_t flags[kFormulaElements] = {};
};

// Runs one evaluation from a clean state. mode 0, option 3 and quiet 0 are the settings the case
// table is checked against. chargeIn goes in through the same float the engine writes the charge
// back to; the table's cases pass -1 there to get electron counts.
Result Parse(const std::string& formula, std::uint8_t mode = 0, std::uint8_t option = 3,
             float chargeIn = 0.0f, std::uint8_t quiet = 0) {
  Result r;
  // 64 bytes more than the rewrite size, so an over-long formula such as 78 H's reaches the engine
  // whole and the engine, not this copy, rejects it.
  char buffer[kFormulaRewriteBufferSize + 64];
  std::memset(buffer, 0, sizeof buffer);
  std::snprintf(buffer, sizeof buffer, "%s", formula.c_str());
  // Cleared before each call; otherwise ReportedCode would pick up the previous formula's error.
  g_ErrorMessage.clear();
  r.charge = chargeIn;
  r.value = ParseFormulaMass(&r.counts, mode, buffer, r.flags, quiet, option, &r.kind, &r.charge, &r.second);
  r.code = ReportedCode();
  // Read after the call because the engine edits the caller's text. It drops blanks and hyphens,
  // and in rewrite mode it replaces the text with a bracketed form.
  r.buffer = buffer;
  return r;
}

class FormulaTest : public ::testing::Test {
 protected:
  // TearDown returns to Norwegian, so a test that switches language mid-way must set English again
  // before relying on "Error" wording.
  void SetUp() override { g_LanguageCode = kLanguageEnglish; }
  void TearDown() override { g_LanguageCode = kLanguageNorwegian; }
};

// Single-precision agreement: a few units in the last place of a float.
::testing::AssertionResult NearFloat(double expected, double actual) {
  // Relative 2e-6 covers float rounding of the hand sums. For 18.01528 the allowance is about
  // 3.6e-5. The 1e-9 absolute term lets an expected 0, as for "0gNaCl", match exactly.
  double tolerance = std::fabs(expected) * 2e-6 + 1e-9;
  if (std::fabs(expected - actual) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "expected " << expected << ", got " << actual;
}

// Worked kinds from the table: "3mH2O" gives kind 3, value 54.04584 g and second 3 mol. "2gNaCl"
// gives kind 4, value 2/58.44247 = 0.0342217 mol and second the molar mass 58.44247.
struct Case {
  const char* formula;
  float chargeIn;
  double value;  // -1 for a rejected formula
  int kind;
  double second;
  double charge;
  int code;
};

// The engine's behaviour across every form of formula and every error code.
// Values are hand sums of the table's atomic masses (and the electron molar
// mass for ions).
const Case kCases[] = {
    // Plain formulas, groups, hydrates, leading multipliers.
    {"H2O", 0, 2 * H + O, 0, 1, 0, 0},
    {"Ca(OH)2", 0, 74.09268, 0, 1, 0, 0},
    {"Al2(SO4)3", 0, 342.1539, 0, 1, 0, 0},
    {"K4[Fe(CN)6]", 0, 368.3446, 0, 1, 0, 0},
    {"[Co(NH3)6]Cl3", 0, 267.4747, 0, 1, 0, 0},
    {"CuSO4*5H2O", 0, 249.686, 0, 1, 0, 0},
    {"5H2O*CuSO4", 0, 249.686, 0, 1, 0, 0},
    {"CuSO4\xB7"
     "5H2O",
     0, 249.686, 0, 1, 0, 0},  // the middle dot of print
    {"CuSO4\xB7\xB7"
     "5H2O",
     0, -1, 0, 0, 0, 8},
    {"CuSO4*H2O", 0, 177.6249, 0, 1, 0, 0},
    {"2H2O", 0, 36.03056, 0, 1, 0, 0},
    {"1.5H2O", 0, 27.02292, 0, 1, 0, 0},
    {"H 2 O", 0, 2 * H + O, 0, 1, 0, 0},
    {"C1E2", 0, 100 * C, 0, 1, 0, 0},
    {"CH3-CH2-OH", 0, 46.06904, 0, 1, 0, 0},
    {"(CH3)-(CH3)", 0, 2 * C + 6 * H, 0, 1, 0, 0},
    {"2-CH3", 0, -1, 0, 0, 0, 1},
    // Isotopes.
    {"D2O", 0, 20.0274, 0, 1, 0, 0},
    {"H[2]2O", 0, 20.0274, 0, 1, 0, 0},
    {"H(2)2O", 0, 20.0274, 0, 1, 0, 0},
    {"U[235]F6", 0, 349.0343, 0, 1, 0, 0},
    {"C[13]O2", 0, 13.003355 + 2 * O, 0, 1, 0, 0},
    {"D[2]", 0, -1, 0, 0, 0, 2},
    {"U[236]F6", 0, -1, 0, 0, 0, 2},
    {"Tc[98]", 0, -1, 0, 0, 0, 2},
    // Charges: the electrons lost or gained change the mass.
    {"Na+", 0, 22.989218, 0, 1, 1, 0},
    {"CuSO4*5H2O+2", 0, 249.686 - 2 * kElectron, 0, 1, 2, 0},
    {"SO4-2", 0, 96.0647, 0, 1, -2, 0},
    {"SO4--", 0, 96.0647, 0, 1, -2, 0},
    {"Fe+3", 0, Fe - 3 * kElectron, 0, 1, 3, 0},
    {"Fe+++", 0, Fe - 3 * kElectron, 0, 1, 3, 0},
    {"Fe3+", 0, 3 * Fe - kElectron, 0, 1, 1, 0},
    {"Cl-.5", 0, Cl + 0.5 * kElectron, 0, 1, -0.5, 0},
    {"Na+0", 0, 22.989218, 0, 1, 1, 0},
    {"H-", 0, H + kElectron, 0, 1, -1, 0},
    {"CH3COO-", 0, 2 * C + 3 * H + 2 * O + kElectron, 0, 1, -1, 0},
    {"Na+-", 0, -1, 0, 0, 1, 1},
    {"Fe+3+", 0, -1, 0, 0, 1, 1},
    {"O--2", 0, -1, 0, 0, -2, 1},
    {"SO4-2-", 0, -1, 0, 0, -1, 9},
    {"NH4+Cl", 0, -1, 0, 0, 1, 9},
    {"Fe+3x", 0, -1, 0, 0, 3, 9},
    {"H+2", 0, -1, 0, 1, 2, 10},
    {"He+3", 0, -1, 0, 1, 3, 10},
    {"He+2", 0, 4.002602 - 2 * kElectron, 0, 1, 2, 0},
    {"Na+11", 0, Na - 11 * kElectron, 0, 1, 11, 0},
    // The electron, and electron counts asked for with -1.
    {"e-", 0, 5.48572E-4, 0, 1, -1, 0},
    {"e-", -1, 5.48572E-4, 0, 1, 1, 0},
    {"2e-", 0, -1, 0, 0, -1, 1},
    {"e-2", 0, -1, 0, 0, -2, 1},
    {"Na+", -1, 22.989218, 0, 1, 10, 0},
    {"Cl-", -1, Cl + kElectron, 0, 1, 18, 0},
    {"SO4-2", -1, 96.0647, 0, 1, 50, 0},
    {"H2O", -1, 2 * H + O, 0, 1, 10, 0},
    // Amounts.
    {"2gNaCl", 0, 0.0342217, 4, 58.44247, 0, 0},
    {"3mH2O", 0, 54.04584, 3, 3, 0, 0},
    {"0gNaCl", 0, 0, 3, 0, 0, 0},
    {"1e-3gNaCl", 0, 1e-3 / 58.44247, 4, 58.44247, 0, 0},
    {"2mNa+", 0, 2 * (Na - kElectron), 3, 2, 2, 0},
    {"2gXx", 0, -1, 3, 0, 0, 1},
    {"2g*H2O", 0, -1, 3, 0, 0, 4},
    // Element-in-compound.
    {"4gC,C2H6", 0, 0.166514, 5, 5.00702, 0, 0},
    {"2mH2,C2H6", 0, 0.666667, 5, 20.0464, 0, 0},
    {"S,H2SO4", 0, 1, 5, 98.07948, 0, 0},
    {"2S,H2SO4", 0, 2, 5, 196.159, 0, 0},
    {"2gS,H2SO4", 0, 0.0623714, 5, 6.11735, 0, 0},
    {"2gD,D2O", 0, 2 / 2.014 / 2, 5, (2 / 2.014 / 2) * 20.0274, 0, 0},
    {"4gH,D2O", 0, -1, 3, 0, 0, 7},
    {"2gC[13],C2H6", 0, -1, 3, 0, 0, 7},
    {"Xx,H2O", 0, -1, 3, 0, 0, 7},
    {"CH4,C2H6", 0, -1, 3, 0, 0, 1},
    // Malformed formulas: the lowest code raised wins.
    {"", 0, -1, 0, 0, 0, 7},
    {"?", 0, -1, 0, 0, 0, 7},
    {"()", 0, -1, 0, 0, 0, 3},
    {"{H2O}", 0, -1, 0, 0, 0, 1},
    {"H2O)(", 0, -1, 0, 0, 0, 3},
    {"NaCl(", 0, -1, 0, 0, 0, 3},
    {"Ca(OH", 0, -1, 0, 0, 0, 3},
    {"*H2O", 0, -1, 0, 0, 0, 4},
    {"2*H2O", 0, -1, 0, 0, 0, 4},
    {"Ca(OH*2)", 0, -1, 0, 0, 0, 5},
    {"CuSO4*", 0, -1, 0, 0, 0, 8},
    {"CuSO4*5", 0, -1, 0, 0, 0, 8},
    {"CuSO4**H2O", 0, -1, 0, 0, 0, 8},
    {"-H2O", 0, -1, 0, 0, -1, 9},
    {"CH3--CH3", 0, -1, 0, 0, -2, 9},
    {"H1.2.3", 0, -1, 0, 0, 0, 9},
    {"H.O", 0, -1, 0, 0, 0, 1},
    {"HCl(aq)", 0, -1, 0, 0, 0, 1},
    {"co", 0, -1, 0, 0, 0, 1},
    {"Na(3Cl)", 0, -1, 0, 0, 0, 1},
    {"H2o", 0, -1, 0, 0, 0, 1},
    {"[13]C", 0, -1, 0, 0, 0, 1},
    {"-CH3", 0, -1, 0, 0, -1, 9},
    {"NaCl?", 0, -1, 0, 1, 0, 1},
    // A bracketed number that follows no symbol, a star followed by nothing
    // but a number between two parts, grams of something that weighs nothing.
    {"(CH3)(2)", 0, -1, 0, 0, 0, 1},
    {"H2(2)", 0, -1, 0, 0, 0, 1},
    {"CuSO4*5*H2O", 0, -1, 0, 0, 0, 8},
    {"2gC0", 0, -1, 3, 0, 0, 7},
};

TEST_F(FormulaTest, TableOfCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string("formula \"") + c.formula + "\" charge in " + std::to_string(c.chargeIn));
    // Each case uses mode 0 and option 3, so counts, flags and the proton check are all active.
    Result r = Parse(c.formula, 0, 3, c.chargeIn);
    EXPECT_EQ(c.code, r.code) << g_ErrorMessage;
    EXPECT_TRUE(NearFloat(c.value, r.value));
    EXPECT_EQ(c.kind, r.kind);
    EXPECT_TRUE(NearFloat(c.second, r.second));
    EXPECT_TRUE(NearFloat(c.charge, r.charge));
    // An accepted formula must also leave no message text behind, not only code 0.
    if (c.code == 0) {
      EXPECT_EQ("", g_ErrorMessage);
    }
  }
}

TEST_F(FormulaTest, CommonCompoundsAgreeWithHandSumsAndPublishedValues) {
  struct Compound {
    const char* formula;
    double handSum;
    double published;  // g/mol
  };
  const Compound compounds[] = {
      {"CuSO4*5H2O", Cu + S + 9.0 * O + 10.0 * H, 249.685},
      {"K4[Fe(CN)6]", 4.0 * K + Fe + 6.0 * C + 6.0 * N, 368.35},
      {"Ca3(PO4)2", 3.0 * Ca + 2.0 * P + 8.0 * O, 310.18},
      {"C6H12O6", 6.0 * C + 12.0 * H + 6.0 * O, 180.156},
      {"NaCl", Na + Cl, 58.44},
      {"H2SO4", 2.0 * H + S + 4.0 * O, 98.079},
      {"CH3COOH", 2.0 * C + 4.0 * H + 2.0 * O, 60.052},
      {"(NH4)2SO4", 2.0 * N + 8.0 * H + S + 4.0 * O, 132.14},
  };
  for (const Compound& c : compounds) {
    SCOPED_TRACE(c.formula);
    Result r = Parse(c.formula);
    EXPECT_TRUE(NearFloat(c.handSum, r.value));
    EXPECT_NEAR(c.published, r.value, 0.01);
  }
}

// Row kFormulaPlainRow holds natural-abundance counts. Isotopes go to their own row and set the
// element's flag.
TEST_F(FormulaTest, CountsPerElementAndIsotope) {
  Result r = Parse("H2O");
  EXPECT_EQ(2.0f, r.counts.Counts[kFormulaPlainRow][Z("H") - 1]);
  EXPECT_EQ(1.0f, r.counts.Counts[kFormulaPlainRow][Z("O") - 1]);
  EXPECT_EQ(0, r.flags[0]);

  // Group multipliers compound through nesting. B is 3×6 = 18, C is 5×6 = 30, and N is 4×5×6 =
  // 120.
  r = Parse("(Li)2(Be(B)3(C(N)4)5)6");
  EXPECT_EQ(2.0f, r.counts.Counts[kFormulaPlainRow][Z("Li") - 1]);
  EXPECT_EQ(6.0f, r.counts.Counts[kFormulaPlainRow][Z("Be") - 1]);
  EXPECT_EQ(18.0f, r.counts.Counts[kFormulaPlainRow][Z("B") - 1]);
  EXPECT_EQ(30.0f, r.counts.Counts[kFormulaPlainRow][Z("C") - 1]);
  EXPECT_EQ(120.0f, r.counts.Counts[kFormulaPlainRow][Z("N") - 1]);

  for (const char* heavyWater : {"D2O", "H[2]2O", "H(2)2O"}) {
    SCOPED_TRACE(heavyWater);
    r = Parse(heavyWater);
    // D, H[2] and H(2) all land in row 1 of hydrogen and leave the plain row at zero.
    EXPECT_EQ(2.0f, r.counts.Counts[1][0]);
    EXPECT_EQ(0.0f, r.counts.Counts[kFormulaPlainRow][0]);
    EXPECT_EQ(1, r.flags[0]);
  }
  r = Parse("HDO");
  EXPECT_EQ(1.0f, r.counts.Counts[kFormulaPlainRow][0]);
  EXPECT_EQ(1.0f, r.counts.Counts[1][0]);
  // Deuterium adds 2.014, not the natural hydrogen mass, so HDO weighs H + 2.014 + O.
  EXPECT_TRUE(NearFloat(H + 2.014 + O, r.value));

  // Oxygen 18 is slot 1 of oxygen.
  r = Parse("H2O[18]");
  EXPECT_EQ(1.0f, r.counts.Counts[1][Z("O") - 1]);
  EXPECT_EQ(1, r.flags[Z("O") - 1]);
  EXPECT_TRUE(NearFloat(2 * H + 17.99916, r.value));

  // Hydrate parts add into the same counts. Hydrogen is 5×2 = 10, and oxygen is 4 + 5 = 9.
  r = Parse("CuSO4*5H2O");
  EXPECT_EQ(10.0f, r.counts.Counts[kFormulaPlainRow][0]);
  EXPECT_EQ(9.0f, r.counts.Counts[kFormulaPlainRow][Z("O") - 1]);
}

// With an amount prefix the counts become moles of each element in that amount, not atoms per
// formula unit.
TEST_F(FormulaTest, AmountCountsAreMolInTheAmountUnlessPerFormulaUnit) {
  Result r = Parse("2gNaCl");
  EXPECT_TRUE(NearFloat(0.0342217, r.counts.Counts[kFormulaPlainRow][Z("Na") - 1]));
  EXPECT_TRUE(NearFloat(0.0342217, r.counts.Counts[kFormulaPlainRow][Z("Cl") - 1]));

  // kFormulaModePerUnit with option 2 keeps the amount as the result but leaves counts at one
  // formula unit.
  r = Parse("2gNaCl", kFormulaModePerUnit, 2);
  EXPECT_TRUE(NearFloat(0.0342217, r.value));
  EXPECT_EQ(1.0f, r.counts.Counts[kFormulaPlainRow][Z("Na") - 1]);
  EXPECT_EQ(1.0f, r.counts.Counts[kFormulaPlainRow][Z("Cl") - 1]);

  // 4 g of C is 4/12.011 = 0.333028 mol of C atoms. Hydrogen is three per carbon, 0.999084. The
  // compound is half the carbon, 0.166514 mol, which weighs 5.00702 g.
  r = Parse("4gC,C2H6");
  EXPECT_TRUE(NearFloat(0.333028, r.counts.Counts[kFormulaPlainRow][Z("C") - 1]));
  EXPECT_TRUE(NearFloat(0.999084, r.counts.Counts[kFormulaPlainRow][0]));

  // Moles times atoms per unit: 3 × 2 = 6 for H and 3 × 1 for O.
  r = Parse("3mH2O");
  EXPECT_EQ(6.0f, r.counts.Counts[kFormulaPlainRow][0]);
  EXPECT_EQ(3.0f, r.counts.Counts[kFormulaPlainRow][Z("O") - 1]);
}

TEST_F(FormulaTest, OptionWithoutCountsLeavesCountsAndSkipsProtons) {
  Result r;
  // Preset values that a counting run would overwrite; finding them intact shows option 1 left
  // counts and flags alone.
  r.counts.Counts[kFormulaPlainRow][5] = 42.0f;
  r.flags[5] = 7;
  char text[32] = "Cl-";
  float charge = 0, second = 0;
  std::int32_t kind = 0;
  // Called directly rather than through Parse so the preset counts and flags are not replaced by a
  // fresh Result.
  float value = ParseFormulaMass(&r.counts, 0, text, r.flags, 0, 1, &kind, &charge, &second);
  EXPECT_TRUE(NearFloat(Cl + kElectron, value));
  EXPECT_EQ(42.0f, r.counts.Counts[kFormulaPlainRow][5]);
  EXPECT_EQ(7, r.flags[5]);

  // Without the proton count every positive ion looks over-stripped.
  Result na = Parse("Na+", 0, 1);
  EXPECT_EQ(-1.0f, na.value);
  // Code 10 is the same code "H+2" and "He+3" get under option 3, where the charge exceeds the
  // protons.
  EXPECT_EQ(10, na.code);
}

TEST_F(FormulaTest, QuietWritesNoMessageExceptForQuestionMark) {
  // quiet = 1 suppresses the message for an unknown symbol, so only the -1 result marks the
  // failure.
  Result r = Parse("Xx", 0, 3, 0, 1);
  EXPECT_EQ(-1.0f, r.value);
  EXPECT_EQ("", g_ErrorMessage);

  r = Parse("NaCl?", 0, 3, 0, 1);
  EXPECT_EQ(-1.0f, r.value);
  EXPECT_EQ(1, r.code);
  // The formula went through evaluation: its counts are there.
  EXPECT_EQ(1.0f, r.counts.Counts[kFormulaPlainRow][Z("Na") - 1]);
  EXPECT_EQ(1.0f, r.counts.Counts[kFormulaPlainRow][Z("Cl") - 1]);
}

// 77 non-blank characters is the longest accepted formula: 77 × 1.00794 = 77.61137.
TEST_F(FormulaTest, LengthLimitAndItsMessage) {
  std::string h77(77, 'H');
  Result r = Parse(h77);
  EXPECT_TRUE(NearFloat(77.61137, r.value));

  r = Parse(std::string(78, 'H'));
  EXPECT_EQ(-1.0f, r.value);
  EXPECT_EQ("Error 6 :Too many characters in formula (dcalk.func.) !", g_ErrorMessage);

  // Blanks do not count.
  r = Parse(std::string(40, 'H') + std::string(10, ' ') + std::string(37, 'H'));
  // 40 + 37 = 77 letters, so ten blanks in between still fit the limit.
  EXPECT_TRUE(NearFloat(77.61137, r.value));

  // The Norwegian wording, checked through the empty formula, code 7.
  g_LanguageCode = kLanguageNorwegian;
  Parse("");
  EXPECT_EQ("Feil 7 :Manglende formel/grunnstoff !", g_ErrorMessage);
}

TEST_F(FormulaTest, CallerTextWithoutBlanksAndRewrittenInModeOne) {
  // Mode 0 keeps the text as written except for blanks and hyphens; the charge suffix stays.
  EXPECT_EQ("CH3CH2OH", Parse("CH3-CH2-OH").buffer);
  EXPECT_EQ("NaCl", Parse("Na Cl").buffer);
  EXPECT_EQ("Fe+3", Parse("Fe+3").buffer);

  struct Rewrite {
    const char* formula;
    const char* rewritten;
  };
  // Rewrite mode turns square brackets into round ones and wraps hydrates and leading multipliers
  // as groups. It drops charges, isotope markers, amounts and the element prefix, and encloses the
  // whole formula once more.
  const Rewrite rewrites[] = {
      {"K4[Fe(CN)6]", "(K4(Fe(CN)6))"},
      {"Fe+3", "(Fe)"},
      {"CuSO4*5H2O", "(CuSO4(H2O)5)"},
      {"2H2O", "((H2O)2)"},
      {"H[2]2O", "(H2O)"},
      {"2gNaCl", "(NaCl)"},
      {"4gC,C2H6", "(C2H6)"},
  };
  for (const Rewrite& w : rewrites) {
    SCOPED_TRACE(w.formula);
    EXPECT_EQ(w.rewritten, Parse(w.formula, kFormulaModeRewrite).buffer);
  }
  // A rejected formula keeps its text.
  EXPECT_EQ("Xx2", Parse("Xx2", kFormulaModeRewrite).buffer);
}

// However malformed the input, nothing is written past the caller's buffers.
TEST_F(FormulaTest, NoInputWritesPastTheBuffers) {
  // Symbols, isotope and group brackets, charge signs, amount letters, digits and a blank: the
  // characters the engine treats specially.
  const char alphabet[] = "HCONaClFeDUe()[]{}*+-.,?0123456789mgE ";
  std::mt19937 random(20240601);
  // sizeof minus 2 leaves out the terminating NUL, so it is never picked into the text.
  std::uniform_int_distribution<int> pick(0, (int)sizeof alphabet - 2);
  // Lengths up to 90 reach past the 77-character limit, so the too-long path is exercised too.
  std::uniform_int_distribution<int> length(0, 90);
  const unsigned char guard = 0xA5;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int n = length(random);
    for (int i = 0; i < n; ++i) text += alphabet[pick(random)];

    // The guard bytes follow the formula buffer directly. Any write past
    // kFormulaRewriteBufferSize, as in rewrite mode growing the text, changes them.
    struct {
      char formula[kFormulaRewriteBufferSize];
      unsigned char after[16];
    } guarded;
    std::memset(&guarded, guard, sizeof guarded);
    // Texts longer than the buffer are cut to fit with room for the terminator.
    std::size_t copy =
        text.size() < kFormulaRewriteBufferSize - 1 ? text.size() : kFormulaRewriteBufferSize - 1;
    std::memcpy(guarded.formula, text.data(), copy);
    guarded.formula[copy] = '\0';

    FormulaCounts counts;
    std::uint8_t flags[kFormulaElements];
    std::int32_t kind = 0;
    // Odd rounds ask for electron counts with -1. The mode cycles 0, 1, 2, and quiet is on so
    // failures produce no messages.
    float charge = round % 2 ? -1.0f : 0.0f, second = 0;
    float value = ParseFormulaMass(&counts, (std::uint8_t)(round % 3), guarded.formula, flags, 1, 3, &kind,
                                   &charge, &second);
    for (unsigned char b : guarded.after) ASSERT_EQ(guard, b) << text;
    ASSERT_LT(std::strlen(guarded.formula), (std::size_t)kFormulaRewriteBufferSize) << text;

    char line[kMassResultTextSize + 8];
    std::memset(line, guard, sizeof line);
    // Fed whatever kind, second and value the engine produced, including rejected results, so the
    // formatter meets every combination.
    FormatMassResult(&kind, &second, &value, line);
    for (std::size_t i = kMassResultTextSize; i < sizeof line; ++i)
      ASSERT_EQ(guard, (unsigned char)line[i]) << text;
  }
}

TEST_F(FormulaTest, ResultLineInBothLanguages) {
  // Wraps FormatMassResult, which must return 0 for each input here, including kinds that give an
  // empty line.
  auto line = [](std::int32_t kind, float second, float value) {
    char out[kMassResultTextSize];
    EXPECT_EQ(0, FormatMassResult(&kind, &second, &value, out));
    return std::string(out);
  };
  // Kinds 1 and 4 print an amount, 3 a mass, 5 a mass and an amount, 2 a formula mass and an
  // amount. Kinds 6 and -1 print nothing.
  EXPECT_EQ("Formula mass = 18.0153 g/mol", line(0, 1, 18.01528f));
  EXPECT_EQ("Amount(n) = 0.0342217 mol", line(4, 58.44247f, 0.0342217f));
  EXPECT_EQ("Amount(n) = 0.0342217 mol", line(1, 58.44247f, 0.0342217f));
  EXPECT_EQ("Mass = 54.0458 g", line(3, 3, 54.04584f));
  EXPECT_EQ("Mass = 5.00702 g  Amount(n) = 0.166514 mol", line(5, 5.00702f, 0.166514f));
  EXPECT_EQ("Formula mass = 5.00702 g/mol  Amount(n) = 0.166514 mol", line(2, 5.00702f, 0.166514f));
  EXPECT_EQ("Formula mass = 0.000548572 g/mol", line(0, 1, 5.48572E-4f));
  EXPECT_EQ("", line(6, 1, 1));
  EXPECT_EQ("", line(-1, 1, 1));
  // A mass beyond single precision ("C3E38") is the short error word.
  const float inf = HUGE_VALF;
  EXPECT_EQ(g_LanguageCode == 47 ? "Feil" : "Error", line(0, 1, inf));
  // An infinite value in either number, or a negative infinity, gives the same short error word.
  EXPECT_EQ(line(0, 1, inf), line(5, inf, 1));
  EXPECT_EQ(line(0, 1, inf), line(3, 1, -inf));

  g_LanguageCode = kLanguageNorwegian;
  EXPECT_EQ("Formelmasse = 18.0153 g/mol", line(0, 1, 18.01528f));
  EXPECT_EQ("Mengde(n) = 0.0342217 mol", line(4, 58.44247f, 0.0342217f));
  EXPECT_EQ("Masse = 54.0458 g", line(3, 3, 54.04584f));
  EXPECT_EQ("Masse = 5.00702 g  Mengde(n) = 0.166514 mol", line(5, 5.00702f, 0.166514f));
  EXPECT_EQ("Formelmasse = 5.00702 g/mol  Mengde(n) = 0.166514 mol", line(2, 5.00702f, 0.166514f));

  // The longest line a float can give (a sign and a two-digit exponent in
  // both numbers) is kept whole in the callers' field.
  EXPECT_EQ("Formelmasse = -1.17549E-38 g/mol  Mengde(n) = -1.17549E-38 mol",
            line(2, -1.17549E-38f, -1.17549E-38f));
  g_LanguageCode = kLanguageEnglish;
  EXPECT_EQ("Formula mass = -1.17549E-38 g/mol  Amount(n) = -1.17549E-38 mol",
            line(2, -1.17549E-38f, -1.17549E-38f));
}

// compact 0 gives the tab-separated table and 1 the compact formula. The returned pointer must be
// the caller's buffer.
std::string Composition(const std::string& formula, std::uint8_t compact) {
  Result r = Parse(formula);
  std::vector<char> out(kCompositionTextSize);
  char* text = FormulaCompositionText(&r.counts, out.data(), r.flags, compact, out.size());
  EXPECT_EQ(out.data(), text);
  return text;
}

// getline stops at the final newline, so a table ending in "\n" yields no empty last row.
std::vector<std::string> Rows(const std::string& table) {
  std::vector<std::string> rows;
  std::istringstream in(table);
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST_F(FormulaTest, CompositionTableIsTheSameInBothLanguages) {
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    // Row layout: symbol, count, the mass share (2 × 1.00794 = 2.01588), and the percent 2.01588 /
    // 18.01528 × 100 = 11.19, followed by a space.
    EXPECT_EQ("H\t2\t\t2.01588\t\t11.189835 \nO\t1\t\t15.9994\t\t88.810167 \n", Composition("H2O", 0));
    EXPECT_EQ("H2O", Composition("H2O", 1));
  }
}

TEST_F(FormulaTest, CompositionColumnsAndIsotopeRows) {
  // A count of 8 characters or more is followed by one tab only.
  std::vector<std::string> rows = Rows(Composition("2gNaCl", 0));
  ASSERT_EQ(2u, rows.size());
  // 0.0342217 is nine characters, so only one tab follows it instead of two.
  EXPECT_EQ(0u, rows[0].rfind("Na\t0.0342217\t", 0));
  EXPECT_NE('\t', rows[0][std::strlen("Na\t0.0342217\t")]);

  // HDO: hydrogen, then deuterium as H[2] with its own mass, then oxygen.
  rows = Rows(Composition("HDO", 0));
  ASSERT_EQ(3u, rows.size());
  EXPECT_EQ(0u, rows[0].rfind("H\t1\t\t1.00794\t\t", 0));
  EXPECT_EQ(0u, rows[1].rfind("H[2]\t1\t\t2.014\t\t", 0));
  EXPECT_EQ(0u, rows[2].rfind("O\t1\t\t15.9994\t\t", 0));
  const double total = H + 2.014 + O;
  // The percent is the last field of the row, read after the final tab.
  EXPECT_NEAR(100.0 * 2.014 / total, std::atof(rows[1].c_str() + rows[1].rfind('\t') + 1), 1e-4);
  for (const std::string& row : rows) EXPECT_EQ(' ', row.back());
  EXPECT_EQ("HH[2]O", Composition("HDO", 1));

  // The percentages of a compound add up to 100.
  rows = Rows(Composition("CuSO4*5H2O", 0));
  // Four rows: H, O, S and Cu.
  ASSERT_EQ(4u, rows.size());
  double percent = 0;
  for (const std::string& row : rows) percent += std::atof(row.c_str() + row.rfind('\t') + 1);
  EXPECT_NEAR(100.0, percent, 1e-4);

  // The electron has no element counts, so no rows are produced.
  EXPECT_EQ("", Composition("e-", 0));
}

TEST_F(FormulaTest, CompactFormulaText) {
  // Elements come out in order of element number, and a count of 1 is not written.
  EXPECT_EQ("H6C2", Composition("C2H6", 1));
  EXPECT_EQ("H4C2O2", Composition("CH3COOH", 1));
  EXPECT_EQ("F6U[235]", Composition("U[235]F6", 1));
  EXPECT_EQ("H1.5O", Composition("H1.5O", 1));
  // Large counts are written with an exponent, so 1e7 becomes 1E+07.
  EXPECT_EQ("C1E+07", Composition("C1E7", 1));
  EXPECT_EQ("H10O9SCu", Composition("CuSO4*5H2O", 1));

  FormulaCounts counts{};
  counts.Counts[kFormulaPlainRow][Z("C") - 1] = 10.00001f;
  counts.Counts[kFormulaPlainRow][Z("O") - 1] = 1e8f;
  char out[256];
  // Passes a null flags pointer; with only plain-row counts the text still comes out. 10.00001
  // prints as 10.
  FormulaCompositionText(&counts, out, nullptr, 1, sizeof out);
  EXPECT_EQ("C10O1E+08", std::string(out));
}

TEST_F(FormulaTest, CompositionTextStopsAtTheGivenSize) {
  Result r = Parse("CuSO4*5H2O");
  char out[24];
  std::memset(out, 'x', sizeof out);
  // The size limit includes the terminator: at most 9 characters and a NUL, and out[10] stays
  // untouched.
  FormulaCompositionText(&r.counts, out, r.flags, 0, 10);
  EXPECT_EQ(9u, std::strlen(out));
  EXPECT_EQ('x', out[10]);
}

}  // namespace
