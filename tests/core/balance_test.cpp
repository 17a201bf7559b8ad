// The matrix balancer: balanced equations from textbooks, the exact report
// and table layouts, the status words and results, and the bounded outputs.
#include "core/balance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/elements.h"
#include "core/errors.h"

namespace {

// Tests the matrix balancer through BalanceEquationReport and, in the last test, SolveLinearSystem
// on its own. Every other test goes through Balance, which copies the equation into a writable
// buffer, sets g_LanguageCode to 44 and keeps copies of the balanced text, mass table, report,
// rewritten equation, result and status words. The checks cover textbook equations, the exact
// report and table text, amount prefixes, in-place rewriting of the typed equation, the result and
// status word for each kind of rejected input, unsolvable systems, and the species-count and
// species-length limits.
struct MatrixRun {
  // Read by index; in these tests the word numbered like a nonzero result usually holds its
  // detail, e.g. word 8 holds 51 when 51 species give result 8.
  BalanceStatus status;
  int result = -1;
  std::string balanced, table, report;
  std::string equation;  // the caller's text after the call
};

// The buffers are static and reused by every run, so each run's text is copied into strings before
// the next call.
MatrixRun Balance(const std::string& equation) {
  // Set before every run so each test sees the same global value whatever ran before it.
  g_LanguageCode = 44;
  static char eq[kBalanceEquationSize], bal[kBalancedTextSize], tab[kBalanceTableSize],
      rep[kBalanceReportSize];
  // Clearing first drops any tail left by a longer earlier equation; strncpy copies at most size-1
  // bytes, so the last byte stays zero and a longer equation is cut short.
  std::memset(eq, 0, sizeof eq);
  std::strncpy(eq, equation.c_str(), sizeof eq - 1);
  MatrixRun run;
  run.result = BalanceEquationReport(run.status, eq, bal, tab, rep);
  run.balanced = bal;
  run.table = tab;
  run.report = rep;
  // Read after the call because the balancer rewrites eq in place.
  run.equation = eq;
  return run;
}

TEST(MatrixBalancer, BalancesTextbookEquations) {
  struct Case {
    const char* equation;
    const char* balanced;
  };
  // Each balanced text ends with two blanks and omits the coefficient 1; state symbols stay, the
  // amount prefix 2g is dropped and the dot byte becomes '*'.
  const Case cases[] = {
      {"H2+O2>H2O", "2H2 + O2 = 2H2O  "},
      {"C2H6+O2>CO2+H2O", "2C2H6 + 7O2 = 4CO2 + 6H2O  "},
      {"CH4 + O2 > CO2 + H2O", "CH4 + 2O2 = CO2 + 2H2O  "},
      {"C8H18+O2>CO2+H2O", "2C8H18 + 25O2 = 16CO2 + 18H2O  "},
      {"FeS2+O2>Fe3O4+SO2", "3FeS2 + 8O2 = Fe3O4 + 6SO2  "},
      {"H2O2>H2O+O2", "2H2O2 = 2H2O + O2  "},
      {"O2+P4>P2O5", "5O2 + P4 = 2P2O5  "},
      {"KMnO4+HCl>KCl+MnCl2+H2O+Cl2", "2KMnO4 + 16HCl = 2KCl + 2MnCl2 + 8H2O + 5Cl2  "},
      {"NaCl+AgNO3>AgCl+NaNO3", "NaCl + AgNO3 = AgCl + NaNO3  "},
      {"Cu+HNO3>Cu(NO3)2+NO+H2O", "3Cu + 8HNO3 = 3Cu(NO3)2 + 2NO + 4H2O  "},
      {"Ca3(PO4)2+SiO2+C>CaSiO3+P4+CO", "2Ca3(PO4)2 + 6SiO2 + 10C = 6CaSiO3 + P4 + 10CO  "},
      {"H2(g)+O2(g)>H2O(l)", "2H2(g) + O2(g) = 2H2O(l)  "},
      {"2gC2H6+O2>CO2+H2O", "2C2H6 + 7O2 = 4CO2 + 6H2O  "},
      {"CuSO4\xB7"
       "5H2O>CuSO4+H2O",
       "CuSO4*5H2O = CuSO4 + 5H2O  "},  // the dot read as the star
      {"K4Fe(CN)6+KMnO4+H2SO4>KHSO4+Fe2(SO4)3+MnSO4+HNO3+CO2+H2O",
       "10K4Fe(CN)6 + 122KMnO4 + 299H2SO4 = 162KHSO4 + 5Fe2(SO4)3 + 122MnSO4 + 60HNO3 + "
       "60CO2 + 188H2O  "},
  };
  for (const Case& c : cases) {
    MatrixRun run = Balance(c.equation);
    EXPECT_EQ(run.result, 0) << c.equation;
    EXPECT_EQ(run.balanced, c.balanced) << c.equation;
  }
}

TEST(MatrixBalancer, ReportAndTableLayoutForWater) {
  MatrixRun run = Balance("H2+O2>H2O");
  ASSERT_EQ(run.result, 0);
  // The report lists reactant counts as positive and product counts as negative (H row 2 0 -2),
  // and fixes the last coefficient at 1: COEFFS 1 0.5 1 times 2 give INTEG 2 1 2.
  EXPECT_EQ(run.report,
            "Unbalanced equation: H2+O2>H2O \n"
            "------------------------------ \n"
            "\n\tH2\t\tH2O\t\t"
            "\n\t|\tO2\t|\t"
            "\n\t|\t|\t|\t\n"
            "--------------------------------"
            "\nH\t2\t0\t-2\t"
            "\nO\t0\t2\t-1\t"
            "\n--------------------------------"
            "\nCOEFFS:\t1\t0.5\t1\t"
            "\nINTEG:\t2\t1\t2\t"
            "\nThe integer coefficients were obtained by multiplying the 'COEFFS' by 2 \n"
            "\nBalanced equation: 2H2 + O2 = 2H2O  ");
  // 2 x 2.01588, 1 x 31.9988 and 2 x 18.01528 g.
  EXPECT_EQ(run.table,
            "H2\t\t\t\t\t2\t\t4.03176 \n"
            "O2\t\t\t\t\t1\t\t31.9988 \n"
            "H2O\t\t\t\t\t2\t\t36.0306 \n");
}

// COEFFS show three significant digits: 0.333, 1.17, 0.667, 1 times 6 give 2, 7, 4, 6. Species
// names alternate between the two header rows.
TEST(MatrixBalancer, ReportLayoutForEthane) {
  MatrixRun run = Balance("C2H6+O2>CO2+H2O");
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.report,
            "Unbalanced equation: C2H6+O2>CO2+H2O \n"
            "------------------------------------ \n"
            "\n\tC2H6\t\tCO2\t\t"
            "\n\t|\tO2\t|\tH2O\t\t"
            "\n\t|\t|\t|\t|\t\n"
            "----------------------------------------"
            "\nH\t6\t0\t0\t-2\t"
            "\nC\t2\t0\t-1\t0\t"
            "\nO\t0\t2\t-2\t-1\t"
            "\n----------------------------------------"
            "\nCOEFFS:\t0.333\t1.17\t0.667\t1\t"
            "\nINTEG:\t2\t7\t4\t6\t"
            "\nThe integer coefficients were obtained by multiplying the 'COEFFS' by 6 \n"
            "\nBalanced equation: 2C2H6 + 7O2 = 4CO2 + 6H2O  ");
}

TEST(MatrixBalancer, WideLayoutDropsTheColumnMarks) {
  MatrixRun run = Balance("O2+C12H22O11>CO2+H2O");
  ASSERT_EQ(run.result, 0);
  EXPECT_EQ(run.balanced, "12O2 + C12H22O11 = 12CO2 + 11H2O  ");
  // The long name pushes the second header row out of line, and the row of '|' marks is absent.
  const std::string head = "\n\tO2\t\tCO2\t\t\n\t\tC12H22O11\tH2O\t\t\t\t\t\t\t\n";
  EXPECT_NE(run.report.find(head), std::string::npos) << run.report;
}

TEST(MatrixBalancer, AmountPrefixScalesTheTable) {
  // 2 g of ethane (30.06964 g/mol) is 0.0665123 mol, the six digits its
  // result line shows; O2 is 7/2 of that: 0.232793 mol, 7.4491 g.
  MatrixRun run = Balance("2gC2H6+O2>CO2+H2O");
  ASSERT_EQ(run.result, 0);
  // Word 7 is 1 for one amount prefix; two prefixes give result 7 with word 7 at 2.
  EXPECT_EQ(run.status[7], 1);
  EXPECT_EQ(run.table.substr(0, run.table.find('\n') + 1), "C2H6\t\t\t\t\t0.0665123\t2 \n");
  EXPECT_NE(run.table.find("O2\t\t\t\t\t0.232793\t7.4491 \n"), std::string::npos) << run.table;
  // 3 mol of ethane: 3 x 30.06964 g, 10.5 mol of O2.
  run = Balance("3mC2H6+O2>CO2+H2O");
  ASSERT_EQ(run.result, 0);
  // Short mole figures such as 3 and 10.5 are followed by two tabs, longer ones such as 0.0665123
  // by one.
  EXPECT_NE(run.table.find("C2H6\t\t\t\t\t3\t\t90.2089 \n"), std::string::npos) << run.table;
  EXPECT_NE(run.table.find("O2\t\t\t\t\t10.5\t\t335.987 \n"), std::string::npos) << run.table;
}

TEST(MatrixBalancer, RewritesTheEquationInPlace) {
  // Blanks removed, separators made blanks, state symbols deleted; charges
  // keep their signs.
  struct Case {
    const char* typed;
    const char* rewritten;
  };
  const Case cases[] = {
      {"H2(g) + O2(g) > H2O(l)", "H2 O2 H2O"},
      {"Na+(aq) + Cl-(aq) > NaCl(s)", "Na+ Cl- NaCl"},
      {"2gC2H6 + O2 > CO2 + H2O", "2gC2H6 O2 CO2 H2O"},
  };
  for (const Case& c : cases) EXPECT_EQ(Balance(c.typed).equation, c.rewritten) << c.typed;
}

TEST(MatrixBalancer, StatusWordsAndResults) {
  struct Case {
    const char* equation;
    int result;
    int word;
    int value;
  };
  // The Fe case runs twice to check words 3 and 4 of one run; word 11 reads 0 with no arrow and 2
  // for A>B>C.
  const Case cases[] = {
      {"Ag++Cl->AgCl", 4, 4, 2},                               // ions
      {"Fe+3+e->Fe+2", 2, 3, 1},                               // electron: its column stays 0
      {"Fe+3+e->Fe+2", 2, 4, 2},    {"NaCl>NaCl", 6, 6, 1},    // same compound on both sides
      {"H[2]2+O2>H[2]2O", 5, 5, 2},                            // isotope marks
      {"H2+O2>H2O+H2O2", 2, 2, 1},                             // not fixed by the element counts
      {"H2+O2+H2O", 11, 11, 0},                                // no arrow
      {"H2+O2=H2O", 1, 1, 2},                                  // "O2=H2O" is rejected first
      {"A>B>C", 1, 11, 2},          {"H2+O2>H2O{", 1, 10, 1},  // illegal character even when rejected
      {"H2+O2>H2O\xf8", 1, 10, 1},  {"", 11, 11, 0},          {"2gC2H6+3mO2>CO2+H2O", 7, 7, 2},
  };
  for (const Case& c : cases) {
    MatrixRun run = Balance(c.equation);
    EXPECT_EQ(run.result, c.result) << c.equation;
    EXPECT_EQ(run.status[c.word], c.value) << c.equation << " word " << c.word;
  }
}

TEST(MatrixBalancer, UnsolvableSystemsFailInsteadOfBalancing) {
  // More independent element rows than unknowns: no balanced equation.
  for (const char* equation : {"NaCl>Na", "H2>H2O", "NaCl+H2>HCl"}) {
    MatrixRun run = Balance(equation);
    EXPECT_NE(run.result, 0) << equation;
    // The failure must not be put down to isotopes, a repeated compound or an illegal character.
    EXPECT_EQ(run.status[5] + run.status[6] + run.status[10], 0) << equation;
  }
  // Proportional columns make the matrix singular: a failure, never "nan".
  MatrixRun run = Balance("H2O+H4O2>H6O3");
  EXPECT_NE(run.result, 0);
  // A division by a zero pivot would print nan or inf, so neither may appear.
  EXPECT_EQ(run.report.find("nan"), std::string::npos);
  EXPECT_EQ(run.report.find("inf"), std::string::npos);
}

TEST(MatrixBalancer, SpeciesLimitsAndBoundedOutputs) {
  // "H2", 48 more "+H2" and ">H2" make 50 species, accepted with word 8 left at 0.
  std::string fifty = "H2";
  for (int i = 1; i < 49; ++i) fifty += "+H2";
  fifty += ">H2";
  MatrixRun run = Balance(fifty);
  EXPECT_EQ(run.status[8], 0);
  EXPECT_FALSE(run.report.empty());

  // One more species is rejected before any output is written: all three texts stay empty.
  run = Balance("H2+" + fifty);  // 51 species
  EXPECT_EQ(run.result, 8);
  EXPECT_EQ(run.status[8], 51);
  EXPECT_TRUE(run.balanced.empty() && run.table.empty() && run.report.empty());

  // A 78-character species is accepted; 79 gives result 9 with the length in word 9.
  std::string longSpecies(78, 'H');
  run = Balance(longSpecies + ">H2");
  EXPECT_EQ(run.status[9], 0);
  run = Balance(std::string(79, 'H') + ">H2");
  EXPECT_EQ(run.result, 9);
  EXPECT_EQ(run.status[9], 79);
  EXPECT_TRUE(run.report.empty());

  // A long equation whose report cannot fit is cut at the buffer's end.
  std::string many = "C6H12O6";
  for (int i = 0; i < 20; ++i) many += "+C6H12O6";
  many += ">CO2+H2O+C6H12O5+C6H11O6+C5H12O6+C6H12O7+C7H12O6+C6H13O6";
  run = Balance(many);
  EXPECT_LT(run.report.size(), static_cast<std::size_t>(kBalanceReportSize));
  EXPECT_LT(run.table.size(), static_cast<std::size_t>(kBalanceTableSize));
}

TEST(MatrixBalancer, ElectronAndIonSpeciesAreSeparated) {
  MatrixRun run = Balance("Cu+H2O>Cu2O+H++e-");
  EXPECT_EQ(run.status[3], 1);  // e-
  EXPECT_EQ(run.status[4], 1);  // H+
  EXPECT_NE(run.result, 0);
  run = Balance("Na++Cl->NaCl");
  EXPECT_EQ(run.status[4], 2);
}

TEST(MatrixBalancer, SolverSolvesAndRefusesSingularSystems) {
  // Rows lie kBalanceMatrixStride doubles apart; column 2 of each row is the right-hand side, and
  // x=2, y=1 satisfy both rows.
  double m[2 * kBalanceMatrixStride] = {};
  // x + y = 3, x - y = 1 with the last column as right-hand side.
  m[0] = 1;
  m[1] = 1;
  m[2] = 3;
  m[kBalanceMatrixStride + 0] = 1;
  m[kBalanceMatrixStride + 1] = -1;
  m[kBalanceMatrixStride + 2] = 1;
  double x[3] = {};
  ASSERT_TRUE(SolveLinearSystem(2, 3, m, x));
  EXPECT_DOUBLE_EQ(x[0], 2.0);
  EXPECT_DOUBLE_EQ(x[1], 1.0);

  // The second row is twice the first, so the system is singular: the solver must return false and
  // still leave finite values.
  double s[2 * kBalanceMatrixStride] = {};
  s[0] = 1;
  s[1] = 2;
  s[2] = 3;
  s[kBalanceMatrixStride + 0] = 2;
  s[kBalanceMatrixStride + 1] = 4;
  s[kBalanceMatrixStride + 2] = 6;
  double y[3] = {};
  EXPECT_FALSE(SolveLinearSystem(2, 3, s, y));
  EXPECT_TRUE(std::isfinite(y[0]) && std::isfinite(y[1]));
}

}  // namespace
