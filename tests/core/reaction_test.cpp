// The trial balancer: parser, balanced equations with ions, electrons,
// isotopes, state symbols and amounts, the search's limits and statuses, and
// the thermodynamic sums against a small data file.
#include "core/reaction.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/settings.h"

namespace fs = std::filesystem;

namespace {

// Collects one run of the balancer: its status, the equation and table buffers copied into strings
// after the call, the two thermodynamic sums and the two missing-data flags. The status starts at
// -1, so a result that was never set cannot pass for the 0 that the tests expect on success.
struct Trial {
  int status = -1;
  std::string equation, table;
  float dH = 0.0f, dS = 0.0f;
  char enthalpyMissing = 0, entropyMissing = 0;
};

// Runs one equation through ReactionThermodynamics, or through ReactionThermodynamicsPlain when
// plain is set, with the three search bounds given. The default bounds 1, 10 and 20 are the values
// the settings test reads from the shipped settings file.
Trial RunTrial(const std::string& equation, int withThermo = 0, int balMin = 1, int balMid = 10,
               int balMax = 20, bool plain = false) {
  // The language code is set on every run, so the messages compared word for word below do not
  // depend on what another test left in this global.
  g_LanguageCode = 44;
  char eq[kReactionEquationSize] = {};
  char table[kReactionTableSize] = {};
  // Both buffers start zeroed and at most the limit minus one bytes are copied, so the text always
  // ends in a zero. The plain variant gets the smaller kReactionPlainBufferSize limit even though
  // eq is sized kReactionEquationSize.
  std::strncpy(eq, equation.c_str(), plain ? kReactionPlainBufferSize - 1 : sizeof eq - 1);
  Trial t;
  // The two entry points take the same arguments, so one call site serves both.
  auto call = plain ? ReactionThermodynamicsPlain : ReactionThermodynamics;
  t.status = call(2, &t.enthalpyMissing, &t.entropyMissing, withThermo, balMin, balMid, balMax, &t.dH, &t.dS,
                  eq, table);
  // eq is rewritten in place with the balanced equation, which is why it is read back only after
  // the call.
  t.equation = eq;
  t.table = table;
  return t;
}

// ParseEquation rewrites its text into blank-separated species with each charge written out, so
// Na++Cl- becomes Na+ Cl- and a bare e becomes e-. It strips the state symbols and counts the
// species on each side of '>' or '->'.
TEST(EquationParser, SplitsSpeciesChargesAndStateSymbols) {
  struct Case {
    const char* in;
    const char* out;
    int reactants, products;
  };
  const Case cases[] = {
      {"Na++Cl->NaCl", "Na+ Cl- NaCl", 2, 1},           {"Fe+3+e->Fe+2", "Fe+3 e- Fe+2", 2, 1},
      {"Cu+H2O>Cu2O+H++e-", "Cu H2O Cu2O H+ e-", 2, 3}, {"Na+(aq)+Cl-(aq)>NaCl(s)", "Na+ Cl- NaCl", 2, 1},
      {"FeS2+O2>Fe3O4+SO2", "FeS2 O2 Fe3O4 SO2", 2, 2},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    char states[kStateSymbolSlots][kStateSymbolChars];
    int starts[kEquationStartSlots], count = 0, reactants = 0, products = 0;
    EXPECT_EQ(ParseEquation(text, states, starts, &count, &reactants, &products), 0) << c.in;
    EXPECT_EQ(text, c.out);
    EXPECT_EQ(reactants, c.reactants) << c.in;
    EXPECT_EQ(products, c.products) << c.in;
  }
  // With state symbols, each one goes to its species' slot in order, and starts holds where each
  // species begins in the rewritten text Na+ Cl- NaCl: at 0, 4 and 8.
  std::string text = "Na+(aq)+Cl-(aq)>NaCl(s)";
  char states[kStateSymbolSlots][kStateSymbolChars];
  int starts[kEquationStartSlots], count = 0, r = 0, p = 0;
  ParseEquation(text, states, starts, &count, &r, &p);
  EXPECT_STREQ(states[0], "(aq)");
  EXPECT_STREQ(states[1], "(aq)");
  EXPECT_STREQ(states[2], "(s)");
  // ASSERT, so that starts[2] is read only when three species were found.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(starts[1], 4);
  EXPECT_EQ(starts[2], 8);
}

// A typed coefficient comes back in brackets, an amount prefix such as 2g leaves the equation, and
// an isotope in square brackets is kept. Coefficients of 1 are not written, and in the (satp) case
// H2O(x) comes back as H2O(satp).
TEST(TrialBalancer, BalancesTextbookEquations) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"H2+O2>H2O", "2H2 + O2 = 2H2O"},
      {"FeS2+O2>Fe3O4+SO2", "3FeS2 + 8O2 = Fe3O4 + 6SO2"},
      {"Fe+2+MnO4-+H+>Fe+3+Mn+2+H2O", "5Fe+2 + MnO4- + 8H+ = 5Fe+3 + Mn+2 + 4H2O"},
      {"O2+P4>P2O5", "5O2 + P4 = 2P2O5"},
      {"Cu+H2O>Cu2O+H++e-", "2Cu + H2O = Cu2O + 2H+ + 2e-"},
      {"Fe+3+e->Fe+2", "Fe+3 + e- = Fe+2"},
      {"Na++Cl->NaCl", "Na+ + Cl- = NaCl"},
      {"Cr2O7-2+H++e->Cr+3+H2O", "Cr2O7-2 + 14H+ + 6e- = 2Cr+3 + 7H2O"},
      {"H2O(l)>H2O(g)", "H2O(l) = H2O(g)"},
      {"H[2]2+O2>H[2]2O", "2H[2]2 + O2 = 2H[2]2O"},
      {"O2(satp)+H2>H2O(x)", "O2(satp) + 2H2 = 2H2O(satp)"},
      {"2gNaCl+AgNO3>AgCl+NaNO3", "NaCl + AgNO3 = AgCl + NaNO3"},
      {"2H2O>H2+O2", "(2H2O) = 2H2 + O2"},
      {"C3H8+O2>CO2+H2O", "C3H8 + 5O2 = 3CO2 + 4H2O"},
  };
  for (const Case& c : cases) {
    Trial t = RunTrial(c.in);
    EXPECT_EQ(t.status, 0) << c.in << ": " << g_ErrorMessage;
    EXPECT_EQ(t.equation, c.out) << c.in;
  }
}

TEST(TrialBalancer, AmountsFollowTheLimitingReagent) {
  // Without amounts the table shows the coefficients and their masses.
  Trial t = RunTrial("H2+O2>H2O");
  EXPECT_EQ(t.table, "H2\t\t\t\t\t2\t\t4.03176 \nO2\t\t\t\t\t1\t\t31.9988 \nH2O\t\t\t\t\t2\t\t36.0306 \n");
  struct Case {
    const char* in;
    const char* rows[4];
  };
  // CH4 + 2O2 needs 2 mol of O2 for 1 mol of CH4, so 1.5 mol of O2 runs out first and fixes CH4
  // and CO2 at 0.75 and H2O at 1.5. In the next case, 2 mol of O2 over 5 gives 0.4 mol of propane,
  // 3 x 0.4 of CO2 and 4 x 0.4 of H2O.
  const Case cases[] = {
      // O2 limits although CH4 has the smaller amount.
      {"1mCH4+1.5mO2>CO2+H2O",
       {"CH4\t\t\t\t\t0.75\t", "O2\t\t\t\t\t1.5\t", "CO2\t\t\t\t\t0.75\t", "H2O\t\t\t\t\t1.5\t"}},
      {"C3H8+2mO2>CO2+H2O",
       {"C3H8\t\t\t\t\t0.4\t", "O2\t\t\t\t\t2\t", "CO2\t\t\t\t\t1.2\t", "H2O\t\t\t\t\t1.6\t"}},
      // 2 g of propane (44.09652 g/mol) burn with 5 x 0.0453551 mol O2.
      {"2gC3H8+O2>CO2+H2O",
       {"C3H8\t\t\t\t\t0.0453551\t2 \n", "O2\t\t\t\t\t0.226775\t7.2565", "CO2\t\t\t\t\t0.136065\t",
        "H2O\t\t\t\t\t0.18142\t"}},
  };
  for (const Case& c : cases) {
    t = RunTrial(c.in);
    ASSERT_EQ(t.status, 0) << c.in;
    // Rows are matched as substrings, so only the leading columns given here are fixed and the
    // rest of each float may differ.
    for (const char* row : c.rows)
      EXPECT_NE(t.table.find(row), std::string::npos) << c.in << " row " << row << "\n" << t.table;
  }
  // 3 g of O2 is 0.09375 mol; it limits 5 g of propane to 0.01875 mol.
  t = RunTrial("5gC3H8+3gO2>CO2+H2O");
  ASSERT_EQ(t.status, 0);
  // CO2 and H2O follow as 3 and 4 times 0.01875: 0.05625 and 0.075.
  for (const char* row :
       {"C3H8\t\t\t\t\t0.01875", "O2\t\t\t\t\t0.09375", "CO2\t\t\t\t\t0.05625", "H2O\t\t\t\t\t0.075"})
    EXPECT_NE(t.table.find(row), std::string::npos) << row << "\n" << t.table;
}

// Each bad input must give its status and set g_ErrorMessage to the exact text shown.
TEST(TrialBalancer, FailuresGiveTheirStatusAndMessage) {
  struct Case {
    std::string in;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"", 4, "Error 11 :Missing balance expr. !"},
      {"FeS2+O2", 4, "Error 54 :Error in balance expr.  Missing '>'   e.g.    H2 + O2 > H2O"},
      {"A>B>C", 9, "Error 1 :Misplaced or illegal symbol(s)/token(s) in formula  !"},
      {"Ca(OH>2", 22, "Error 50 :Bracket error:Uneven number of left/right brackets  !"},
      {"H2O(l)2>H2O", 23, "Error 52 :Illegal character(s) placed after phase (g),(l)..  !"},
      {"H2>H2O", 2, "Error 26 :Missing 'O' in one side of expr. !"},
      {"H2+O2>H2", 2, "Error 26 :Missing 'O' in one side of expr. !"},
      {"NaCl>Na", 1, "Error 26 :Missing 'Cl' in one side of expr. !"},
      // More reactants than products: the products lead, so XxO comes first.
      {"Xx+O2>XxO", 4, "Error 15 :Error in formula: XxO !"},
      {"Xx>XxO", 4, "Error 15 :Error in formula: Xx !"},
      {"H+H+H+H+H+H+H>H2+H2+H2+H2+H2+H2", 6, "Error 31 :Number of species exeed solvable limit !"},
      {"CH3CH2CH2CH2CH2CH2CH2CH2CH2CH2OH+O2>CO2+H2O", 4,
       "Error 16 :Too many characters in formula: CH3CH2CH2CH2CH2..... !"},
      {"CH3CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH2CH3+O2>CO2+H2O", 3,
       "Error 17 :Max number of characters in formula = 40 !"},
      {"C8H18+O2>CO2+H2O", 5,
       "Error 27 :Problem caused by:Iterative limit, real numbers or unsolvable problem !"},
      {"H2O+H2O2+HO+H3O+H4O>H2O3+H3O2+H5O+H6O", 8, "Error 32 :Number of groups exeed solvable limit !"},
  };
  for (const Case& c : cases) {
    char before[kReactionTableSize] = {};
    Trial t = RunTrial(c.in);
    EXPECT_EQ(t.status, c.status) << c.in;
    EXPECT_EQ(g_ErrorMessage, c.message) << c.in;
    EXPECT_STREQ(t.table.c_str(), before) << c.in;  // the table stays empty
  }
}

// C8H18 needs 25 O2 for 2 molecules, past the default multipliers, and returns status 5 with the
// default bounds in the failure cases above. Negative middle and high bounds select the budget
// mode that reaches it.
TEST(TrialSearch, BoundsAndBudgetMode) {
  // Default bounds reach multipliers of 10 only; the budget mode goes further.
  Trial t = RunTrial("C8H18+O2>CO2+H2O", 0, 1, -100, -10000);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.equation, "2C8H18 + 25O2 = 16CO2 + 18H2O");
  // A positive middle bound in budget mode leaves no usable candidate.
  t = RunTrial("H2+O2>H2O", 0, 1, 10, -10000);
  EXPECT_EQ(t.status, 5);
  // The high range of the default bounds reaches 10.
  t = RunTrial("C3H8+O2>CO2+H2O");  // O2 multiplier 5: the low range
  EXPECT_EQ(t.status, 0);
  t = RunTrial("C2H5OH+O2>CO2+H2O");
  EXPECT_EQ(t.equation, "C2H5OH + 3O2 = 2CO2 + 3H2O");
}

TEST(TrialSearch, AnyBoundFromTheSettingsFileIsSafe) {
  // The extremes of an int in the settings file: the search holds them
  // within kTrialBoundLimit, where no sum, difference or root overflows.
  struct Case {
    int balMin, balMid, balMax;
  } cases[] = {{1, INT_MAX, 20},
               {1, -100, INT_MIN},
               {1, INT_MIN, -10000},
               {1, INT_MIN, INT_MIN},
               {1, INT_MAX, INT_MAX}};
  // Every extreme must still give the full balanced water equation, not just a zero status.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.balMin) + " " + std::to_string(c.balMid) + " " + std::to_string(c.balMax));
    Trial t = RunTrial("H2+O2>H2O", 0, c.balMin, c.balMid, c.balMax);
    EXPECT_EQ(t.status, 0);
    EXPECT_EQ(t.equation, "2H2 + O2 = 2H2O");
  }
}

TEST(TrialSearch, GroupsAndFactorsAndCandidateCount) {
  // FeS2 + O2 > Fe3O4 + SO2: FeS2 couples SO2 (ratio 2) and Fe3O4 (1/3),
  // rescaled to factors 3, 6 and 1; O2 forms its own group.
  TrialSearchInput in;
  // Appends one species: it zeroes the species, puts each atom count at atomic number minus one,
  // then lists the nonzero element indices in rising order as elements.
  auto add = [&in](std::initializer_list<std::pair<int, float>> atoms) {
    TrialSpecies& s = in.species[in.speciesCount++];
    std::memset(&s, 0, sizeof s);
    for (auto [z, n] : atoms) s.totals[z - 1] = n;
    for (int e = 0; e < kFormulaElements; ++e)
      if (s.totals[e] != 0.0f) s.elements[s.elementCount++] = static_cast<short>(e);
  };
  // Fe is 26, S 16 and O 8, so the four calls give FeS2, O2, Fe3O4 and SO2 in equation order.
  add({{26, 1}, {16, 2}});
  add({{8, 2}});
  add({{26, 3}, {8, 4}});
  add({{16, 1}, {8, 2}});
  in.leadCount = 2;
  // The element list holds the same zero-based indices as the species' totals.
  for (int z : {26, 16, 8}) in.elementList[in.elementListCount++] = static_cast<short>(z - 1);
  TrialSearchResult out;
  ASSERT_EQ(SearchTrialCoefficients(in, out), 0);
  EXPECT_EQ(out.groupCount, 2);
  EXPECT_EQ(out.factor[0], 3);
  EXPECT_EQ(out.factor[2], 1);
  EXPECT_EQ(out.factor[3], 6);
  // The coefficients give 3FeS2 + 8O2 = Fe3O4 + 6SO2: Fe 3 = 3, S 6 = 6, O 16 = 4 + 12.
  EXPECT_EQ(out.coefficient[0], 3);
  EXPECT_EQ(out.coefficient[1], 8);
  EXPECT_EQ(out.coefficient[2], 1);
  EXPECT_EQ(out.coefficient[3], 6);

  // Unsolvable with four groups: every stage runs; the count stays within
  // 9 x 11^3 + 10^3 candidates.
  TrialSearchInput bad;
  in = bad;
  // Assigning a default input first resets speciesCount and elementListCount, so add starts again
  // at species 0. These four species hold only H and O, indices 0 and 7.
  add({{1, 2}, {8, 1}});
  add({{1, 4}, {8, 2}});
  add({{1, 1}, {8, 1}});
  add({{1, 2}, {8, 2}});
  in.leadCount = 2;
  in.elementList[in.elementListCount++] = 0;
  in.elementList[in.elementListCount++] = 7;
  ASSERT_EQ(SearchTrialCoefficients(in, out), 5);
  EXPECT_GT(out.candidates, 0);
  EXPECT_LE(out.candidates, 9LL * 11 * 11 * 11 + 1000);
  // Lowering maxGroups below the four groups turns the result into status 8, the same status the
  // group limit gives through the balancer above.
  in.maxGroups = 3;
  EXPECT_EQ(SearchTrialCoefficients(in, out), 8);
}

// The plain variant writes = and + without blanks, and reports the species and group limits with
// the same statuses 6 and 8.
TEST(TrialBalancer, PlainVariantJoinsWithoutBlanks) {
  Trial t = RunTrial("AgCl>Ag++Cl-", 0, 1, 10, 20, true);
  EXPECT_EQ(t.status, 0);
  EXPECT_EQ(t.equation, "AgCl=Ag++Cl-");
  t = RunTrial("CaCO3+H2O+CO2>Ca+2+HCO3-", 0, 1, 10, 20, true);
  EXPECT_EQ(t.equation, "CaCO3+H2O+CO2=Ca+2+2HCO3-");
  t = RunTrial("H+H+H+H>H2+H2+H2", 0, 1, 10, 20, true);
  EXPECT_EQ(t.status, 6);
  t = RunTrial("H2O+H2O2+HO>H2O3+H3O2", 0, 1, 10, 20, true);
  EXPECT_EQ(t.status, 8);
  // "(satp)" is no state symbol here: it stays part of the species.
  t = RunTrial("H2O(x)>H2O(g)", 0, 1, 10, 20, true);
  EXPECT_EQ(t.equation, "H2O(x)=H2O(g)");
}

class ThermoSums : public ::testing::Test {
 protected:
  // Each test gets its own tree, named by the random seed and the test name, with a copy of the
  // fixture data file at dats/datfiles/atomdata, and the data root points there. The two globals
  // are reset because tests below change them.
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("valdro-thermo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root_ / "dats" / "datfiles" / "atomdata");
    fs::copy_file(fs::path(VALDRO_SOURCE_DIR) / "tests/core/fixtures/thermody.dat",
                  root_ / "dats" / "datfiles" / "atomdata" / "thermody.dat",
                  fs::copy_options::overwrite_existing);
    SetDataRoot(root_.string());
    g_ThermoQuantityIndex = 0;
    g_SatpReplaceOption = 0;
  }
  // The error_code overload keeps a failed removal from throwing out of TearDown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
    g_ThermoQuantityIndex = 0;
  }
  fs::path root_;
};

// Liquid water's enthalpy of formation, -285.83 kJ, times 2 gives -571.66. The released heat is
// written on the product side as + 571.66kJ.
TEST_F(ThermoSums, HeatOfFormationOfWater) {
  Trial t = RunTrial("H2(g)+O2(g)>H2O(l)", 1);
  ASSERT_EQ(t.status, 0);
  EXPECT_EQ(t.equation, "2H2(g) + O2(g) = 2H2O(l) + 571.66kJ");
  EXPECT_NEAR(t.dH, -571.66f, 1e-3);
  // 2 x 69.95 - (2 x 130.68 + 205.152) J/K.
  EXPECT_NEAR(t.dS, -326.612f, 1e-3);
  EXPECT_EQ(t.enthalpyMissing, 0);
  EXPECT_EQ(t.entropyMissing, 0);
  EXPECT_EQ(t.table,
            "H2(g)\t\t\t\t\t0\t\t2 \n"
            "O2(g)\t\t\t\t\t0\t\t1 \n"
            "H2O(l)\t\t\t\t\t-571.66\t\t2 \n");
}

// -241.826 - (-285.83) gives the 44.004 kJ taken in, which the equation shows as - 44.004kJ. The
// last table column changes with g_ThermoQuantityIndex.
TEST_F(ThermoSums, EndothermicAndQuantityColumns) {
  g_ThermoQuantityIndex = 2;  // Gibbs energy of formation times the amount
  Trial t = RunTrial("H2O(l)>H2O(g)", 1);
  ASSERT_EQ(t.status, 0);
  EXPECT_EQ(t.equation, "H2O(l) = H2O(g) - 44.004kJ");
  EXPECT_NEAR(t.dH, 44.004f, 1e-3);
  EXPECT_NE(t.table.find("H2O(l)\t\t\t\t\t-285.83\t\t-237.14 \n"), std::string::npos) << t.table;
  g_ThermoQuantityIndex = 1;  // masses
  t = RunTrial("H2O(l)>H2O(g)", 1);
  // With masses, 18.0153 follows a single tab instead of two.
  EXPECT_NE(t.table.find("H2O(g)\t\t\t\t\t-241.826\t18.0153 \n"), std::string::npos) << t.table;
}

TEST_F(ThermoSums, MissingDataShowsQuestionMarks) {
  // N2(g) is only a comment entry and NH3(g) has no record.
  Trial t = RunTrial("N2(g)+H2(g)>NH3(g)", 1);
  ASSERT_EQ(t.status, 0);
  EXPECT_EQ(t.equation, "N2(g) + 3H2(g) = 2NH3(g) + ?kJ");
  EXPECT_EQ(t.enthalpyMissing, 1);
  EXPECT_EQ(t.entropyMissing, 1);
  EXPECT_NE(t.table.find("N2(g)\t\t\t\t\t?\t\t1 \n"), std::string::npos) << t.table;
  // An empty entropy line sets only the entropy flag.
  t = RunTrial("CO2(g)>CO2(g)", 1);
  t = RunTrial("H2O(g)+CO2(g)>H2O(l)+CO2(g)", 1);
  EXPECT_EQ(t.enthalpyMissing, 0);
  EXPECT_EQ(t.entropyMissing, 1);
  // A species without state symbol matches no keyed record.
  t = RunTrial("H2+O2>H2O", 1);
  EXPECT_EQ(t.enthalpyMissing, 1);
}

// With g_SatpReplaceOption at 1, the (satp) keys still find the water records. Once the data file
// is removed, the same equation balances but reports ?kJ, sets both flags and leaves the sum at
// zero.
TEST_F(ThermoSums, SatpKeysAndMissingFile) {
  g_SatpReplaceOption = 1;
  Trial t = RunTrial("H2(satp)+O2(satp)>H2O(satp)", 1);
  ASSERT_EQ(t.status, 0);
  // The first record read as "H2O(satp)" is the liquid.
  EXPECT_EQ(t.equation, "2H2(satp) + O2(satp) = 2H2O(satp) + 571.66kJ");
  g_SatpReplaceOption = 0;
  fs::remove(root_ / "dats" / "datfiles" / "atomdata" / "thermody.dat");
  t = RunTrial("H2(g)+O2(g)>H2O(l)", 1);
  EXPECT_EQ(t.equation, "2H2(g) + O2(g) = 2H2O(l) + ?kJ");
  EXPECT_EQ(t.enthalpyMissing, 1);
  EXPECT_EQ(t.entropyMissing, 1);
  EXPECT_FLOAT_EQ(t.dH, 0.0f);
}

}  // namespace
