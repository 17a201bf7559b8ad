// The electrochemistry tool: its text transformations, the Calculate chain
// on textbook cells, the cell potential, and every shipped half-cell record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "reactions/redoks.h"
#include "shell/recordfile.h"

namespace {

struct LanguageGuard {
  int saved = g_LanguageCode;
  explicit LanguageGuard(int code) { g_LanguageCode = code; }
  ~LanguageGuard() { g_LanguageCode = saved; }
};

TEST(RedoxText, ElectronsGoWithTheirCoefficientAndOneSeparator) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"Cu+2+2e->Cu", "Cu+2>Cu"},
      {"Br2+2e-+Cu>2Br-+Cu+2+2e-", "Br2+Cu>2Br-+Cu+2"},
      {"Fe+3+e->Fe+2", "Fe+3>Fe+2"},
      // The e of a symbol is never an electron.
      {"Se+2e->Se-2", "Se>Se-2"},
      {"Fe+3+Te-2>Fe+2+Te", "Fe+3+Te-2>Fe+2+Te"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    RemoveElectrons(t);
    RemoveBlanks(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(RedoxText, CoefficientsGoChargesStay) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"2Fe+3+Sn+2=2Fe+2+Sn+4", "Fe+3+Sn+2>Fe+2+Sn+4"},
      {"Cr2O7-2+14H++6Fe+2>2Cr+3+7H2O+6Fe+3", "Cr2O7-2+H++Fe+2>Cr+3+H2O+Fe+3"},
      {"2 H2 + O2 = 2 H2O", "H2+O2>H2O"},
      {"0.5O2+H2>H2O", "O2+H2>H2O"},
      {"Na++Cl-", "Na++Cl-"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    StripCoefficients(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(RedoxText, NormaliseJoinAndPhaseSymbols) {
  std::string t = "Fe+3+Cl2";
  EXPECT_EQ(NormaliseEquationText(t), 1);
  EXPECT_EQ(t, "Fe+3 + Cl2");
  t = "H++OH-=H2O";
  NormaliseEquationText(t);
  EXPECT_EQ(t, "H+ + OH- = H2O");

  t = "A > B";
  JoinHalfReactions(t, "C > D");
  EXPECT_EQ(t, "A+C>B+D");
  t = "Zn = Zn+2 + 2e-";
  JoinHalfReactions(t, "Cu+2 + 2e- > Cu");
  EXPECT_EQ(t, "Zn+Cu+2+2e->Zn+2+2e-+Cu");

  t = "Cu+2(aq)+2e->Cu(s)";
  EXPECT_EQ(StripPhaseSymbols(t), 18);
  RemoveBlanks(t);
  EXPECT_EQ(t, "Cu+2+2e->Cu");
}

TEST(RedoxText, SpeciesTableCancelsAndJoinsWater) {
  std::string t = "2H2O + 2Cl- + H2O = Cl2 + 2e- + H2O";
  EXPECT_EQ(CancelRepeatedSpecies(t), 0);
  EXPECT_EQ(t, "2H2O + 2Cl- = Cl2 + 2e-");

  t = "H3O+ + OH- = 2H2O";
  EXPECT_EQ(CombineWaterIons(t), 0);
  EXPECT_EQ(t, "2H2O = 2H2O");
  EXPECT_EQ(CancelRepeatedSpecies(t), 1);
  EXPECT_EQ(t, "   ? = ?");

  // 2 H+ take 2 of 3 OH- into water.
  t = "2H+ + 3OH- = Na+";
  CombineWaterIons(t);
  EXPECT_EQ(t, "2H2O + OH- = Na+");
  // OH- before H+, and on the right side.
  t = "Na = 3OH- + H+";
  CombineWaterIons(t);
  EXPECT_EQ(t, "Na = 2OH- + H2O");
  // Names match exactly: "H" is no oxonium ion.
  t = "H + OH- = H2O";
  CombineWaterIons(t);
  EXPECT_EQ(t, "H + OH- = H2O");
}

TEST(RedoxText, SpeciesTableSumsLargeCoefficientsExactly) {
  std::string t = "999999999H2+999999999H2+999999999H2>H2";
  EXPECT_EQ(CancelRepeatedSpecies(t), 0);
  EXPECT_EQ(t, "2999999996H2 = ");
}

TEST(RedoxText, SpeciesTableRefusesWhatItCannotHold) {
  LanguageGuard english(kLanguageEnglish);
  std::string many = "A+B+C+D+E+F+G>H+I+J+K+L+M";  // 13 species
  EXPECT_EQ(CancelRepeatedSpecies(many), 2);
  EXPECT_EQ(g_ErrorMessage, "Error 31 :Number of species exeed solvable limit !");
  std::string longName = std::string(30, 'C') + "+O2>CO2";
  EXPECT_EQ(CombineWaterIons(longName), 2);
  EXPECT_NE(g_ErrorMessage.find("Error 17"), std::string::npos);
  std::string fits = std::string(29, 'C') + "+O2>CO2";
  EXPECT_EQ(CombineWaterIons(fits), 0);
}

TEST(RedoxText, TurningSwapsSidesAndSign) {
  std::string t = "Zn > Zn+2 + 2e-";
  ASSERT_TRUE(TurnHalfReactionText(t));
  EXPECT_EQ(t, "Zn+2 + 2e- > Zn");
  t = "A>B";
  ASSERT_TRUE(TurnHalfReactionText(t));
  EXPECT_EQ(t, "B>A");
  for (const char* bad : {"A>B>C", "Cu+2 + 2e- = Cu", "Cu"}) {
    t = bad;
    EXPECT_FALSE(TurnHalfReactionText(t));
    EXPECT_EQ(t, bad);
  }
  EXPECT_EQ(TurnPotentialText("+0.5"), "-0.5");
  EXPECT_EQ(TurnPotentialText("0.5"), "-0.5");
  EXPECT_EQ(TurnPotentialText(" -0.34 "), "0.34");
  EXPECT_EQ(TurnPotentialText("0.00"), "0");
  EXPECT_EQ(TurnPotentialText("  "), "");
}

// A potential that reads turns by its sign, its digits and exponent as
// typed, and reads again as the opposite number; a plain decimal turns as
// its digits read.
TEST(RedoxText, TurningAPotentialKeepsItsExponent) {
  const std::pair<const char*, const char*> cases[] = {
      {"3.4E+1", "-3.4E+1"}, {"1E2", "-1E2"},   {"1E-1", "-1E-1"}, {"-1E-1", "1E-1"},  {"-2.5e-3", "2.5e-3"},
      {"+1E2", "-1E2"},      {"0.0", "0"},      {"-0.0", "0"},     {"1 000", "-1000"}, {"0.34", "-0.34"},
      {"-0.76", "0.76"},     {" - 0.4", "0.4"}, {".5", "-.5"},
  };
  for (const auto& [typed, turned] : cases) {
    EXPECT_EQ(TurnPotentialText(typed), turned) << typed;
    std::string bare = typed;
    bare.erase(std::remove(bare.begin(), bare.end(), ' '), bare.end());
    EXPECT_EQ(std::strtod(turned, nullptr), -std::strtod(bare.c_str(), nullptr) + 0.0) << typed;
  }
}

TEST(RedoxText, CellPotentialKeepsTheInputsDecimals) {
  struct Case {
    const char* e1;
    const char* e2;
    const char* sum;
  } cases[] = {
      {"1.09", "-0.34", "0.75"},
      {"-0.77", "1.23", "0.46"},
      {"1", "2", "3"},
      {"1.5", "10", "11.5"},
      {"0.34", "100", "100.34"},
      {"0.76", "0.34", "1.10"},
      {"-0.34", "0.34", "0.00"},
      {"", "0.80", "0.80"},
      {"x", "1.0", "1.0"},
      // A text without '.' counts its whole length, so a whole number beside
      // a decimal one widens the decimals: 0.5 + 100 keeps two.
      {"0.5", "100", "100.50"},
      {"-10", "0.5", "-9.50"},
      {"1000", "0.25", "1000.250"},
      {"1.2345678", "1", "2.234568"},
      // An exponent counts as the plain decimal it stands for.
      {"1E-1", "", "0.1"},
      {"-3.4E+1", "0.34", "-33.66"},
      {"2.5e-3", "0.5", "0.5025"},
      {"1E2", "1", "101"},
  };
  for (const Case& c : cases) EXPECT_EQ(CellPotentialText(c.e1, c.e2), c.sum) << c.e1 << " " << c.e2;
}

// A potential beyond the double range gives no "inf" cell potential but the
// short error word, in the current language.
TEST(RedoxText, CellPotentialBeyondRangeIsTheErrorText) {
  for (int language : {44, 47}) {
    LanguageGuard guard(language);
    const std::string error = language == 44 ? "Error" : "Feil";
    EXPECT_EQ(CellPotentialText("1e400", "0.34"), error);
    EXPECT_EQ(CellPotentialText("-1E400", "0.34"), error);
    EXPECT_EQ(CellPotentialText("1e308", "1e308"), error);
  }
}

// ---- The Calculate chain ------------------------------------------------------------------

struct BoundsGuard {
  int min = g_BalMin, mid = g_BalMid, max = g_BalMax;
  BoundsGuard() {
    g_BalMin = 1;
    g_BalMid = 10;
    g_BalMax = 20;
  }
  ~BoundsGuard() {
    g_BalMin = min;
    g_BalMid = mid;
    g_BalMax = max;
  }
};

TEST(RedoxCombine, TextbookCells) {
  LanguageGuard english(kLanguageEnglish);
  BoundsGuard bounds;
  struct Case {
    const char* first;
    const char* second;
    int options;
    const char* balanced;
  } cases[] = {
      // Daniell cell.
      {"Zn > Zn+2 + 2e-", "Cu+2 + 2e- > Cu", 0, "Zn + Cu+2 = Zn+2 + Cu"},
      {"Br2 + 2e- > 2Br-", "Cu > Cu+2 + 2e- ", 0, "Br2 + Cu = 2Br- + Cu+2"},
      {"Fe+2 > Fe+3 + e-", "O2 + 4H+ + 4e- > 4H2O", 0, "4Fe+2 + O2 + 4H+ = 4Fe+3 + 2H2O"},
      {"Fe+2 + MnO4- + H+ > Fe+3 + Mn+2 + H2O", "", 0, "5Fe+2 + MnO4- + 8H+ = 5Fe+3 + Mn+2 + 4H2O"},
      // Oxalic acid and dichromate: H+ stands on both sides until cancelled.
      {"H2C2O4 > 2CO2 + 2H+ + 2e-", "Cr2O7-2 + 14H+ + 6e- > 2Cr+3 + 7H2O", 1,
       "3H2C2O4 + Cr2O7-2 + 8H+ = 6CO2 + 2Cr+3 + 7H2O"},
      // State symbols are dropped.
      {"Zn(s) > Zn+2(aq) + 2e-", "2Ag+(aq) + 2e- > 2Ag(s)", 0, "Zn + 2Ag+ = Zn+2 + 2Ag"},
      // A lone half reaction keeps its electrons.
      {"Zn > Zn+2 + 2e-", "", 0, "Zn = Zn+2 + 2e-"},
      {"", "MnO4- + 8H+ + 5e- > Mn+2 + 4H2O", 0, "MnO4- + 8H+ + 5e- = Mn+2 + 4H2O"},
  };
  for (const Case& c : cases) {
    std::string result;
    EXPECT_EQ(CombineHalfReactionTexts(c.first, c.second, c.options, &result), 0)
        << c.first << " | " << c.second << " -> " << result;
    EXPECT_EQ(result, c.balanced);
    // The shared message holds code 99 after every calculation.
    EXPECT_EQ(g_ErrorMessage, "Error 99 :ERROR !");
  }
}

TEST(RedoxCombine, FailuresShowTheCatalogueText) {
  LanguageGuard english(kLanguageEnglish);
  BoundsGuard bounds;
  std::string result;
  EXPECT_EQ(CombineHalfReactionTexts("", "", 0, &result), 2);
  EXPECT_EQ(result, "Error 11 :Missing balance expr. !");
  EXPECT_EQ(CombineHalfReactionTexts("Cu+2 + 2e- > Cu", "Ag+ + e- > Xx", 0, &result), 2);
  // A '+' followed by no element symbol belongs to a charge: "Cu+Xx" is one species.
  EXPECT_EQ(result, "Error 15 :Error in formula: Cu+Xx !");
  // Water joining leaves 2H2O = 2H2O, which cancelling empties.
  EXPECT_EQ(CombineHalfReactionTexts("H3O+ + OH- > H2O", "", 3, &result), 2);
  EXPECT_EQ(result, "Error 53 :Species may have been removed i.e. H2O = H2O -->  ? = ?  !");
  // Water joining alone: 2H2O = 2H2O is balanced again without its coefficients.
  EXPECT_EQ(CombineHalfReactionTexts("H3O+ + OH- > H2O", "", 2, &result), 0);
  EXPECT_EQ(result, "H2O = H2O");
}

// ---- The shipped half-cell data -------------------------------------------------------------

std::vector<std::pair<std::string, std::string>> ShippedHalfCells() {
  RecordFile file;
  EXPECT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/redox.dat"));
  std::vector<std::pair<std::string, std::string>> cells;
  for (size_t k = 0; k < file.RecordCount(); ++k) cells.emplace_back(file.Field(k, 1), file.Field(k, 8));
  return cells;
}

const std::pair<std::string, std::string>* FindCell(
    const std::vector<std::pair<std::string, std::string>>& cells, const std::string& key) {
  for (const auto& c : cells)
    if (c.first == key) return &c;
  return nullptr;
}

// Published standard reduction potentials (V, 25 °C) and cells built from them.
TEST(RedoxData, TableOfCellsCombinesAndBalances) {
  LanguageGuard english(kLanguageEnglish);
  BoundsGuard bounds;
  auto cells = ShippedHalfCells();
  struct Case {
    const char* cathode;
    const char* anode;  // turned before joining
    const char* balanced;
    const char* cell;
  } cases[] = {
      {"Cu+2 + 2e- > Cu", "Zn+2 + 2e- > Zn", "Cu+2 + Zn = Cu + Zn+2", "1.10"},
      {"Ag+ + e- > Ag", "Cu+2 + 2e- > Cu", "2Ag+ + Cu = 2Ag + Cu+2", "0.46"},
      {"Cl2 + 2e- > 2Cl-", "2H+ + 2e- > H2", "Cl2 + H2 = 2Cl- + 2H+", "1.36"},
      {"Fe+3 + e- > Fe+2", "Sn+4 + 2e- > Sn+2", "2Fe+3 + Sn+2 = 2Fe+2 + Sn+4", "0.62"},
      {"MnO4- + 8H+ + 5e- > Mn+2 + 4H2O", "Fe+3 + e- > Fe+2", "MnO4- + 8H+ + 5Fe+2 = Mn+2 + 4H2O + 5Fe+3",
       "0.74"},
      {"Ag+ + e- > Ag", "Mg+2 + 2e- > Mg", "2Ag+ + Mg = 2Ag + Mg+2", "3.17"},
      {"PbO2 + SO4-2 + 4H+ + 2e- > PbSO4 + 2H2O", "PbSO4 + 2e- > Pb + SO4-2",
       "PbO2 + 2SO4-2 + 4H+ + Pb = 2PbSO4 + 2H2O", "2.05"},
  };
  for (const Case& c : cases) {
    const auto* cat = FindCell(cells, c.cathode);
    const auto* an = FindCell(cells, c.anode);
    ASSERT_NE(cat, nullptr) << c.cathode;
    ASSERT_NE(an, nullptr) << c.anode;
    std::string anode = an->first;
    ASSERT_TRUE(TurnHalfReactionText(anode));
    std::string result;
    EXPECT_EQ(CombineHalfReactionTexts(cat->first, anode, REDOX_REMOVE_MULTIPLE, &result), 0) << result;
    EXPECT_EQ(result, c.balanced);
    EXPECT_EQ(CellPotentialText(cat->second, TurnPotentialText(an->second)), c.cell) << c.cathode;
  }
}

// Every record balances on its own (with its electrons) and as the cathode of
// a cell with one of three common anodes (zinc, iron(II), hydrogen), both
// tidying options on. The search bounds keep some strong oxidants from
// balancing against zinc (2MnO4- + 16H+ + 5Zn), so one partner is enough.
TEST(RedoxData, EveryShippedRecordCombinesAndBalances) {
  LanguageGuard english(kLanguageEnglish);
  BoundsGuard bounds;
  auto cells = ShippedHalfCells();
  ASSERT_GE(cells.size(), 60u);
  ASSERT_LE(cells.size(), 100u);
  const char* partners[] = {"Zn > Zn+2 + 2e-", "Fe+2 > Fe+3 + e-", "H2 > 2H+ + 2e-"};
  for (const auto& c : cells) {
    char* end = nullptr;
    double e = std::strtod(c.second.c_str(), &end);
    EXPECT_TRUE(end != c.second.c_str() && *end == '\0' && std::fabs(e) < 4.0) << c.first;
    std::string result;
    EXPECT_EQ(CombineHalfReactionTexts(c.first, "", 0, &result), 0) << c.first << ": " << result;
    std::string failures;
    bool combined = false;
    for (const char* partner : partners) {
      if (CombineHalfReactionTexts(c.first, partner, REDOX_REMOVE_MULTIPLE | REDOX_JOIN_WATER, &result) ==
          0) {
        combined = true;
        break;
      }
      failures += std::string("\n  with ") + partner + ": " + result;
    }
    EXPECT_TRUE(combined) << c.first << failures;
  }
}

}  // namespace
