// The weak acid and base calculator driven headless, and the shipped table of
// acid and base constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "dialogdriver.h"
#include "dissociationtool.h"
#include "equilibria/dissociation.h"
#include "equilibria/eqtext.h"
#include "equilibria/syrebase.h"
#include "equilibria/syrekons.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

class WeakAcidBaseTool : public DissociationToolTest {
 protected:
  void SetUp() override { data_.CopyShippedAtomdata({"acconst.dat"}); }
  // Writes the dissociation in: the acid (base), its ion and its conjugate.
  static void Describe(DialogDriver& d, const char* formula, const char* ion, const char* conjugate) {
    d.SetText(IDC_AB_FORMULA, formula);
    d.SetText(IDC_AB_ION, ion);
    d.SetText(IDC_AB_CONJUGATE, conjugate);
  }
  TempDataFolder data_{"valdro-syrebase"};
};

TEST_F(WeakAcidBaseTool, ExamplesGiveTheWorkedResults) {
  DialogDriver d("SYREBASE");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - WEAK ACID/BASE");
  d.Click(IDC_AB_EXAMPLE_1);
  EXPECT_EQ(d.Text(IDC_AB_NAME_EN), "Example 1");
  d.Enter();  // Calculate is the default button
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_AB_RESULT_ION), "0.00131415");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_CONJUGATE), "0.00131415");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_UNDISSOCIATED), "0.0986858");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_K), "1.75E-5");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_PK), "4.75696");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "2.88136");
  EXPECT_EQ(d.Text(IDC_AB_EXPR_ION), "H3O+");
  EXPECT_EQ(d.Text(IDC_AB_EXPR_CONJUGATE), "CH3COO-");
  EXPECT_EQ(d.Text(IDC_AB_EXPR_FORMULA), "CH3COOH");

  // Example 5: at pH 7 the acid gave no acetate net; all of it, K C /
  // 1E-7, is the added salt.
  d.Click(IDC_AB_EXAMPLE_5);
  EXPECT_EQ(d.Text(IDC_AB_RESULT_ION), "");
  d.Click(IDC_AB_CALCULATE);
  EXPECT_EQ(d.Text(IDC_AB_RESULT_CONJUGATE), "0 + 0.175");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_UNDISSOCIATED), "0.001");
  // Example 6: HCN gave 1E-6 - 1E-8 of cyanide, water the rest of the H3O+.
  d.Click(IDC_AB_EXAMPLE_6);
  d.Click(IDC_AB_CALCULATE);
  EXPECT_EQ(d.Text(IDC_AB_RESULT_CONJUGATE), "9.9E-07 + 0.000116009");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "6");
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  d.Click(IDC_AB_ERASE);
  EXPECT_EQ(d.Text(IDC_AB_K), "");
  EXPECT_EQ(d.Text(IDC_AB_FORMULA), "HCN");
}

// What the window shows counts water's own ions, for C and K as for a given
// ion, pH or conjugate: the balances solved independently (bisection in 30
// digits, the rest worked out in 40), the pH that of the [H3O+] or [OH-]
// shown.
TEST_F(WeakAcidBaseTool, ResultsCountWatersOwnIons) {
  struct Case {
    const char *formula, *ion, *conjugate;
    std::vector<std::pair<ControlId, const char*>> fields;
    const char *I, *A, *C, *K, *pH;
  };
  const std::vector<Case> cases = {
      // 1E-8 mol/L HCl: [H3O+] 1.05125E-07, pH 6.978 (textbook), not 8.
      {"HCl",
       "H3O+",
       "Cl-",
       {{IDC_AB_UNDISSOCIATED, "1E-8"}, {IDC_AB_K, "1E3"}},
       "1.05125E-07",
       "1E-08",
       "1.05125E-18",
       "1E3",
       "6.97829"},
      // 1E-4 mol/L phenol: pH 6.850 (textbook), not 7.00022.
      {"C6H5OH",
       "H3O+",
       "C6H5O-",
       {{IDC_AB_UNDISSOCIATED, "1E-4"}, {IDC_AB_K, "1.0E-10"}},
       "1.41396E-07",
       "7.06732E-08",
       "9.99293E-05",
       "1.0E-10",
       "6.84956"},
      // 0.01 mol/L ammonia: [OH-] 4.15360E-4, pH 10.6184.
      {"NH3",
       "OH-",
       "NH4+",
       {{IDC_AB_UNDISSOCIATED, "0.01"}, {IDC_AB_K, "1.8E-5"}},
       "0.00041536",
       "0.00041536",
       "0.00958464",
       "1.8E-5",
       "10.6184"},
      // The ammonium buffer: [OH-] 1.79935E-05.
      {"NH3",
       "OH-",
       "NH4+",
       {{IDC_AB_UNDISSOCIATED, "0.1"}, {IDC_AB_K, "1.8E-5"}, {IDC_AB_ADDED_CONJUGATE, "0.1"}},
       "1.79935E-05",
       "0.100018",
       "0.099982",
       "1.8E-5",
       "9.25512"},
      // 1E-8 mol/L of acetate at equilibrium: an acid, pH 6.97829, not 8.
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_CONJUGATE_CONC, "1E-8"}, {IDC_AB_K, "1E-5"}},
       "1.05125E-07",
       "1E-8",
       "1.05125E-10",
       "1E-5",
       "6.97829"},
      // 1E-8 mol/L of ammonium: a base, pH 7.02171, not 6.
      {"NH3",
       "OH-",
       "NH4+",
       {{IDC_AB_CONJUGATE_CONC, "1E-8"}, {IDC_AB_K, "1.8E-5"}},
       "1.05125E-07",
       "1E-8",
       "5.84027E-11",
       "1.8E-5",
       "7.02171"},
      // Phenol 1E-4 mol/L at pH 6.85: Ka 9.96E-11 (textbook 1.0E-10).
      {"C6H5OH",
       "H3O+",
       "C6H5O-",
       {{IDC_AB_UNDISSOCIATED, "1E-4"}, {IDC_AB_PH, "6.85"}},
       "1.41254E-07",
       "7.04592E-08",
       "9.99295E-05",
       "9.95964E-11",
       "6.85"},
      // pH 6.9 with K 1E-10.
      {"C6H5OH",
       "H3O+",
       "C6H5O-",
       {{IDC_AB_PH, "6.9"}, {IDC_AB_K, "1E-10"}},
       "1.25893E-07",
       "4.64597E-08",
       "5.84893E-05",
       "1E-10",
       "6.9"},
      // [H3O+] 1 is pH 0.
      {"HCl", "H3O+", "Cl-", {{IDC_AB_ION_CONC, "1"}, {IDC_AB_K, "1E3"}}, "1", "1", "0.001", "1E3", "0"},
  };
  for (const Case& c : cases) {
    DialogDriver d("SYREBASE");
    Describe(d, c.formula, c.ion, c.conjugate);
    for (const auto& [id, text] : c.fields) d.SetText(id, text);
    d.Click(IDC_AB_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_ION), c.I) << c.formula;
    EXPECT_EQ(d.Text(IDC_AB_RESULT_CONJUGATE), c.A) << c.formula;
    EXPECT_EQ(d.Text(IDC_AB_RESULT_UNDISSOCIATED), c.C) << c.formula;
    EXPECT_EQ(d.Text(IDC_AB_RESULT_K), c.K) << c.formula;
    EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), c.pH) << c.formula;
  }
  // Example 4, the acetate buffer: x = (K C - x^2) / (K + cA) = 1.74939E-05.
  DialogDriver d("SYREBASE");
  d.Click(IDC_AB_EXAMPLE_4);
  d.Click(IDC_AB_CALCULATE);
  EXPECT_EQ(d.Text(IDC_AB_RESULT_ION), "1.74939E-05");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_CONJUGATE), "0.100017");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_UNDISSOCIATED), "0.0999825");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "4.75711");
}

// The range box says what it refuses: pH 7 is legal only with a common ion
// or a given conjugate; C K beyond a double is refused, not shown.
TEST_F(WeakAcidBaseTool, RangeBoxAndRefusalsInBothLanguages) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> guard{g_LanguageCode, language};
    DialogDriver d("SYREBASE");
    Describe(d, "CH3COOH", "H3O+", "CH3COO-");
    d.SetText(IDC_AB_PH, "7");
    d.SetText(IDC_AB_K, "1.75E-5");
    d.Click(IDC_AB_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << Box(d);
    EXPECT_EQ(Box(d), language == kLanguageEnglish
                          ? "ILLEGAL H3O+/OH- CONC. OR pH-VALUE \n\nLegal pH-values and "
                            "[H3O+/OH-]:\n\nACID: pH<7 and [H3O+]>1E-7\nBASE: pH>7 and "
                            "[OH-]>1E-7\npH 7 only with a common ion or a given [conjugate]."
                          : "UGYLDIG H3O+/OH- KONS. ELLER pH-VERDI \n\nLovlige pH-verdier og "
                            "[H3O+/OH-]:\n\nSYRE: pH<7 og [H3O+]>1E-7\nBASE: pH>7 og "
                            "[OH-]>1E-7\npH 7 bare med fellesion eller oppgitt [korresp. "
                            "base/syre].");
    EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "");
    EXPECT_EQ(d.Text(IDC_AB_RESULT_CONJUGATE), "");
    // The same pH with the conjugate given is legal.
    d.ClearMessageBoxes();
    d.SetText(IDC_AB_CONJUGATE_CONC, "0.1");
    d.Click(IDC_AB_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_UNDISSOCIATED), "0.000571429");
    // C 1E300 with K 1E300: the number box of the expression, no result.
    d.ClearMessageBoxes();
    d.Click(IDC_AB_ERASE);
    d.SetText(IDC_AB_UNDISSOCIATED, "1E300");
    d.SetText(IDC_AB_K, "1E300");
    d.Click(IDC_AB_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        Box(d).rfind(language == kLanguageEnglish ? "ILLEGAL NUMB. IN EXPR." : "UGYLDIG(E) TALLVERDI(ER)", 0),
        0u)
        << Box(d);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_ION), "");
  }
}

// Beside the conjugate or a common ion the range box follows the solutions
// that exist: an acid's buffer may be basic and a base's acid, as far as the
// conjugate alone makes them, and the box names the values beyond that
// (worked out separately in 50 digits: the root of x - Kw / x + cA x / (K +
// x) = 0 for HCN with 0.1 mol/L cyanide, [H3O+] 7.0501786E-12, pH
// 11.1517999, and for ammonia with 0.1 mol/L ammonium, [OH-] 1.3415700E-9,
// pH 5.1276134), each rounded toward the solutions.
TEST_F(WeakAcidBaseTool, BesideTheConjugateTheRangeIsThatOfTheSolutions) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> guard{g_LanguageCode, language};
    const bool english = language == kLanguageEnglish;
    DialogDriver d("SYREBASE");
    // 0.1 mol/L HCN (Ka 4.9E-10) and 0.1 mol/L cyanide: pH 9.30963.
    Describe(d, "HCN", "H3O+", "CN-");
    d.SetText(IDC_AB_UNDISSOCIATED, "0.1");
    d.SetText(IDC_AB_K, "4.9E-10");
    d.SetText(IDC_AB_ADDED_CONJUGATE, "0.1");
    d.Click(IDC_AB_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "9.30963");
    // pH 9.2 for that buffer: HCN 0.128730 mol/L put in, 0.128746 left.
    d.SetText(IDC_AB_UNDISSOCIATED, "");
    d.SetText(IDC_AB_PH, "9.2");
    d.Click(IDC_AB_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_ION), "6.30957E-10");
    EXPECT_EQ(d.Text(IDC_AB_RESULT_CONJUGATE), "0.0999842");
    EXPECT_EQ(d.Text(IDC_AB_RESULT_UNDISSOCIATED), "0.128746");
    // Beyond the cyanide's own pH, as a pH or as [H3O+]: the box names it.
    const std::string hcnBox =
        english ? "ILLEGAL H3O+/OH- CONC. OR pH-VALUE \n\nWith [CN-] given, no solution has\n\n"
                  "ACID: pH>11.1517 or [H3O+]<7.05018E-12\n\npH 11.1518 is that of [CN-] alone."
                : "UGYLDIG H3O+/OH- KONS. ELLER pH-VERDI \n\nMed [CN-] gitt har ingen l\xF8sning\n\n"
                  "SYRE: pH>11.1517 eller [H3O+]<7.05018E-12\n\npH 11.1518 er den til [CN-] alene.";
    for (const auto& [id, text] :
         {std::pair<ControlId, const char*>{IDC_AB_PH, "11.2"}, {IDC_AB_ION_CONC, "7E-12"}}) {
      d.ClearMessageBoxes();
      d.SetText(IDC_AB_PH, "");
      d.SetText(id, text);
      d.Click(IDC_AB_CALCULATE);
      ASSERT_EQ(d.MessageBoxes().size(), 1u) << Box(d, 1);
      EXPECT_EQ(Box(d), hcnBox);
      EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "");
      d.SetText(id, "");
    }
    // Within it, [H3O+] below 1E-7 is a solution.
    d.ClearMessageBoxes();
    d.SetText(IDC_AB_ION_CONC, "1E-11");
    d.Click(IDC_AB_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "11");

    // Ammonia with ammonium: acid down to the ammonium's own pH.
    Describe(d, "NH3", "OH-", "NH4+");
    d.Click(IDC_AB_ERASE);
    d.SetText(IDC_AB_K, "1.8E-5");
    d.SetText(IDC_AB_ADDED_CONJUGATE, "0.1");
    d.SetText(IDC_AB_PH, "6");
    d.ClearMessageBoxes();
    d.Click(IDC_AB_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "6");
    d.SetText(IDC_AB_PH, "5");
    d.Click(IDC_AB_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << Box(d, 1);
    EXPECT_NE(Box(d).find(english ? "BASE: pH<5.12762 or [OH-]<1.34158E-09"
                                  : "BASE: pH<5.12762 eller [OH-]<1.34158E-09"),
              std::string::npos)
        << Box(d);

    // A base of Kb 1E-16 beside 0.01 mol/L of its conjugate at equilibrium
    // is bounded at pH 7 - log10(1 + 1E+14) / 2 = -2.1714724E-15 (in 50
    // digits apart), which keeps its digits, and [OH-] 9.99999999999995E-15.
    d.ClearMessageBoxes();
    d.Click(IDC_AB_ERASE);
    Describe(d, "B", "OH-", "BH+");
    d.SetText(IDC_AB_K, "1E-16");
    d.SetText(IDC_AB_CONJUGATE_CONC, "1E-2");
    d.SetText(IDC_AB_ION_CONC, "1E-15");
    d.Click(IDC_AB_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << Box(d, 1);
    EXPECT_EQ(Box(d),
              english ? "ILLEGAL H3O+/OH- CONC. OR pH-VALUE \n\nWith [BH+] given, no solution has\n\n"
                        "BASE: pH<-2.17147E-15 or [OH-]<1E-14\n\npH -2.17147E-15 is that of [BH+] alone."
                      : "UGYLDIG H3O+/OH- KONS. ELLER pH-VERDI \n\nMed [BH+] gitt har ingen l\xF8sning\n\n"
                        "BASE: pH<-2.17147E-15 eller [OH-]<1E-14\n\npH -2.17147E-15 er den til [BH+] "
                        "alene.");

    // A common ion with a set that is no case: the combination is named,
    // not a range.
    d.ClearMessageBoxes();
    d.Click(IDC_AB_ERASE);
    d.SetText(IDC_AB_K, "1.8E-5");
    d.SetText(IDC_AB_ADDED_ION, "0.1");
    d.SetText(IDC_AB_PH, "5");
    d.Click(IDC_AB_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << Box(d, 1);
    EXPECT_EQ(Box(d).rfind(english ? "UNKNOWN COMBINATION" : "UKJENTE TALLKOMBINASJONER", 0), 0u) << Box(d);
  }
}

// The lowest [H3O+] (acid) or [OH-] (base) of a solution beside the
// conjugate, worked out apart from the window: the charge balance of the
// conjugate alone, with no acid (base) put in. The counter-ion the
// conjugate came with balances all conjugate put in, cA added or A (1 + x /
// K) of A at equilibrium, so x + cA x / (K + x) = Kw / x, or x + A x / K =
// Kw / x; halved in long double on the logarithmic scale.
long double LowestIonApart(long double k, long double conjugate, bool added) {
  const long double kw = 1e-14L;
  auto excess = [&](long double x) {
    return x + (added ? conjugate * x / (k + x) : conjugate * x / k) - kw / x;
  };
  long double low = 1e-30L, high = 1.0L;
  for (int step = 0; step < 300; ++step) {
    const long double middle = std::sqrt(low * high);
    (excess(middle) > 0 ? high : low) = middle;
  }
  return std::sqrt(low * high);
}

// One unit of the last of the six digits "%G" shows of x.
long double LastDigitUnit(double x) {
  const std::string scientific = FormatNumber("%.5E", x);
  return std::pow(10.0L, std::atoi(scientific.c_str() + scientific.find('E') + 1) - 5);
}

// The range box names the bound in six digits, rounded toward the
// solutions: typed back into the field it concerns, [ion] or pH, the same
// set solves without a box. Over acids and bases, constants and amounts of
// the conjugate, added or at equilibrium (384 bounds typed back, in each
// language); each bound against the balance solved apart: the [ion] shown
// the first six-digit value at or above the lowest, the pH the first at or
// inside the limit.
TEST_F(WeakAcidBaseTool, TheBoundTheRangeBoxNamesSolvesWhenTyped) {
  struct Pair {
    const char *formula, *ion, *conjugate;
  };
  const Pair acids[] = {{"HCN", "H3O+", "CN-"}, {"CH3COOH", "H3O+", "CH3COO-"}};
  const Pair bases[] = {{"NH3", "OH-", "NH4+"}, {"CH3NH2", "OH-", "CH3NH3+"}};
  const char* const constants[] = {"1E-2",    "7.2E-4",  "1.75E-5", "3.3E-7",
                                   "6.2E-10", "4.9E-10", "5.6E-11", "1E-12"};
  const char* const amounts[] = {"1E-6", "3.7E-5", "0.001", "0.05", "0.1", "1"};
  const std::regex named(R"(pH([<>])(\S+) (or|eller) \[(H3O\+|OH-)\]<(\S+)\n\npH (\S+) )");
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> guard{g_LanguageCode, language};
    const bool english = language == kLanguageEnglish;
    DialogDriver d("SYREBASE");
    int tried = 0;
    for (const bool base : {false, true}) {
      for (const bool added : {true, false}) {
        for (std::size_t kIndex = 0; kIndex < std::size(constants); ++kIndex) {
          for (const char* amount : amounts) {
            const Pair& pair = (base ? bases : acids)[kIndex % 2];
            const ControlId conjugateField = added ? IDC_AB_ADDED_CONJUGATE : IDC_AB_CONJUGATE_CONC;
            const std::string set = std::string(pair.formula) + " K " + constants[kIndex] +
                                    (added ? ", added " : ", at equilibrium ") + amount;
            SCOPED_TRACE(set);
            d.Click(IDC_AB_ERASE);
            Describe(d, pair.formula, pair.ion, pair.conjugate);
            d.SetText(IDC_AB_K, constants[kIndex]);
            d.SetText(conjugateField, amount);
            // Far beyond any bound: the box.
            d.ClearMessageBoxes();
            d.SetText(IDC_AB_ION_CONC, "1E-30");
            d.Click(IDC_AB_CALCULATE);
            ASSERT_EQ(d.MessageBoxes().size(), 1u) << Box(d, 1);
            const std::string box = Box(d);
            std::smatch m;
            ASSERT_TRUE(std::regex_search(box, m, named)) << box;
            const std::string pH = m[2], ion = m[5], conjugatePH = m[6];
            const std::string conjugate = std::string("[") + pair.conjugate + "]";
            const std::string beyond = (base      ? std::string("BASE: pH<")
                                        : english ? "ACID: pH>"
                                                  : "SYRE: pH>") +
                                       pH + (english ? " or " : " eller ") + (base ? "[OH-]<" : "[H3O+]<") +
                                       ion;
            EXPECT_EQ(box, english ? "ILLEGAL H3O+/OH- CONC. OR pH-VALUE \n\nWith " + conjugate +
                                         " given, no solution has\n\n" + beyond + "\n\npH " + conjugatePH +
                                         " is that of " + conjugate + " alone."
                                   : "UGYLDIG H3O+/OH- KONS. ELLER pH-VERDI \n\nMed " + conjugate +
                                         " gitt har ingen l\xF8sning\n\n" + beyond + "\n\npH " + conjugatePH +
                                         " er den til " + conjugate + " alene.");
            // Against the balance solved apart.
            const long double lowest = LowestIonApart(std::strtold(constants[kIndex], nullptr),
                                                      std::strtold(amount, nullptr), added);
            const long double limitPH = base ? 14.0L + std::log10(lowest) : -std::log10(lowest);
            const double shownIon = LeadingNumber(ion), shownPH = LeadingNumber(pH);
            EXPECT_GE(shownIon, lowest) << ion;
            EXPECT_LT(shownIon - lowest, LastDigitUnit(shownIon)) << ion;
            const long double inside = base ? shownPH - limitPH : limitPH - shownPH;
            EXPECT_GE(inside, 0.0L) << pH;
            EXPECT_LT(inside, LastDigitUnit(shownPH)) << pH;
            // The conjugate's own pH is named as it is, rounded to its six
            // digits, not moved.
            const double ownPH = LeadingNumber(conjugatePH);
            EXPECT_LE(std::fabs(ownPH - limitPH), LastDigitUnit(ownPH) / 2) << conjugatePH;
            // Typed back, each in its field: a solution, no box.
            for (const auto& [field, typed] : {std::pair<ControlId, std::string>{IDC_AB_ION_CONC, ion},
                                               std::pair<ControlId, std::string>{IDC_AB_PH, pH}}) {
              d.SetText(IDC_AB_ION_CONC, "");
              d.SetText(IDC_AB_PH, "");
              d.SetText(field, typed);
              d.ClearMessageBoxes();
              d.Click(IDC_AB_CALCULATE);
              ++tried;
              EXPECT_TRUE(d.MessageBoxes().empty()) << typed << ": " << Box(d);
              EXPECT_NE(d.Text(IDC_AB_RESULT_UNDISSOCIATED), "") << typed;
            }
          }
        }
      }
    }
    EXPECT_EQ(tried, 384);
  }
}

// A K of 1 has pK 0, in the window and in the editor's conversion.
TEST_F(WeakAcidBaseTool, PkOfKOneIsZero) {
  DialogDriver d("SYREBASE");
  Describe(d, "HIO3", "H3O+", "IO3-");
  d.SetText(IDC_AB_UNDISSOCIATED, "0.1");
  d.SetText(IDC_AB_K, "1");
  d.Click(IDC_AB_CALCULATE);
  EXPECT_EQ(d.Text(IDC_AB_RESULT_PK), "0");
  DialogDriver editor("SYREKONST");
  editor.SetText(IDC_AK_K, "1");
  editor.Click(IDC_AK_CONVERT);
  EXPECT_EQ(editor.Text(IDC_AK_PK), "0");
}

TEST_F(WeakAcidBaseTool, ExchangedProductsSelectBaseMode) {
  DialogDriver d("SYREBASE");
  Describe(d, "NH3", "NH4+", "OH-");
  d.SetText(IDC_AB_UNDISSOCIATED, "0.1");
  d.SetText(IDC_AB_K, "1.8E-5");
  d.Click(IDC_AB_CALCULATE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_AB_ION), "OH-");
  EXPECT_EQ(d.Text(IDC_AB_CONJUGATE), "NH4+");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_ION), "0.00133267");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "11.1247");
}

TEST_F(WeakAcidBaseTool, ChecksAndTheirMessages) {
  struct Case {
    const char *formula, *ion, *conjugate;
    std::vector<std::pair<ControlId, const char*>> fields;
    std::vector<const char*> boxes;  // headlines, in order
    bool results;
  };
  const std::vector<Case> cases = {
      // pH 7 passes in both modes with the salt it needs found.
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_PH, "7"}, {IDC_AB_UNDISSOCIATED, "0.1"}, {IDC_AB_K, "1.75E-5"}},
       {},
       true},
      {"NH3",
       "OH-",
       "NH4+",
       {{IDC_AB_PH, "7"}, {IDC_AB_UNDISSOCIATED, "0.1"}, {IDC_AB_K, "1.8E-5"}},
       {},
       true},
      // Without a common ion no acid or base is at pH 7 or [ion] 1E-7.
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_PH, "7"}, {IDC_AB_K, "1.75E-5"}},
       {"ILLEGAL H3O+/OH- CONC. OR pH-VALUE"},
       false},
      {"NH3",
       "OH-",
       "NH4+",
       {{IDC_AB_ION_CONC, "1E-7"}, {IDC_AB_UNDISSOCIATED, "0.1"}},
       {"ILLEGAL H3O+/OH- CONC. OR pH-VALUE"},
       false},
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_PH, "7.5"}, {IDC_AB_K, "1.75E-5"}},
       {"ILLEGAL H3O+/OH- CONC. OR pH-VALUE"},
       false},
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_ION_CONC, "1E-8"}, {IDC_AB_K, "1.75E-5"}},
       {"ILLEGAL H3O+/OH- CONC. OR pH-VALUE"},
       false},
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_UNDISSOCIATED, "0.1"}, {IDC_AB_K, "0"}},
       {"ILLEGAL NUMBER"},
       false},
      {"CH3COOH",
       " H3O+",
       "CH3COO-",
       {{IDC_AB_UNDISSOCIATED, "0.1"}, {IDC_AB_K, "1.75E-5"}},
       {"MISSING H3O+ OR OH-"},
       false},
      {"2CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_UNDISSOCIATED, "0.1"}, {IDC_AB_K, "1.75E-5"}},
       {"ILLEGAL USE OF COEFFICIENT", "BALANCE ERROR IN DISSOC. EXPR."},
       false},
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_ION_CONC, "0.01"},
        {IDC_AB_CONJUGATE_CONC, "0.01"},
        {IDC_AB_UNDISSOCIATED, "0.1"},
        {IDC_AB_K, "1.75E-5"}},
       {"UNKNOWN COMBINATION OF NUMBERS"},
       false},
      // A solvable case with an unbalanced equation shows its numbers.
      {"H2SO3",
       "H3O+",
       "SO3-2",
       {{IDC_AB_UNDISSOCIATED, "0.1"}, {IDC_AB_K, "1.4E-2"}},
       {"BALANCE ERROR IN DISSOC. EXPR."},
       true},
      // C 0.0001 at pH 2: the undissociated rest would be negative.
      {"CH3COOH",
       "H3O+",
       "CH3COO-",
       {{IDC_AB_UNDISSOCIATED, "0.0001"}, {IDC_AB_PH, "2"}},
       {"ILLEGAL NUMB. IN EXPR."},
       false},
  };
  for (const Case& c : cases) {
    DialogDriver d("SYREBASE");
    Describe(d, c.formula, c.ion, c.conjugate);
    for (const auto& [id, text] : c.fields) d.SetText(id, text);
    d.Dialog().SetDlgItemText(IDC_AB_RESULT_PK, "stale");
    d.Click(IDC_AB_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), c.boxes.size()) << c.formula << " " << Box(d);
    for (std::size_t i = 0; i < c.boxes.size(); ++i)
      EXPECT_EQ(Box(d, i).rfind(c.boxes[i], 0), 0u) << Box(d, i);
    EXPECT_EQ(d.Text(IDC_AB_RESULT_PH).empty(), !c.results) << c.formula;
    if (!c.results) {
      EXPECT_EQ(d.Text(IDC_AB_RESULT_PK), "");
    }
  }
}

// A number that does not read whole, or one not above 0 where a
// concentration or K must be, is refused in the number box: it names the
// field as the window shows it, quotes the text as typed and says why. The
// results go before the box and nothing is drawn after it (no equation),
// so every field keeps what was typed.
TEST_F(WeakAcidBaseTool, ARefusedNumberNamesItsFieldAndEveryFieldKeepsItsTyping) {
  const RefusedNumberCase cases[] = {
      {IDC_AB_UNDISSOCIATED, "1,5", "[CH3COOH]", "[CH3COOH]", false},
      {IDC_AB_K, "1e", "K", "K", false},
      // A constant written from its pK: no K of 1E-4 read from it.
      {IDC_AB_K, "1E-4.75", "K", "K", false},
      {IDC_AB_PH, "4.5x", "pH", "pH", false},
      // Refused for its text, not taken for a pH above 7.
      {IDC_AB_PH, "8,5", "pH", "pH", false},
      {IDC_AB_ADDED_CONJUGATE, "0,1", "Common ion effect (buffer) [CH3COO-]",
       "Fellesioneffekt (buffer) [CH3COO-]", false},
      {IDC_AB_ADDED_ION, "1 ,5", "Common ion effect (buffer) [H3O+]", "Fellesioneffekt (buffer) [H3O+]",
       false},
      {IDC_AB_CONJUGATE_CONC, "0", "[CH3COO-]", "[CH3COO-]", true},
      {IDC_AB_ION_CONC, "-1E-3", "[H3O+]", "[H3O+]", true},
  };
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> guard{g_LanguageCode, language};
    const bool english = language == kLanguageEnglish;
    for (const RefusedNumberCase& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (english ? " (English)" : " (Norwegian)"));
      DialogDriver d("SYREBASE");
      Describe(d, "CH3COOH", "H3O+", "CH3COO-");
      const auto typed = c.TypedAmong({{IDC_AB_ADDED_CONJUGATE, "0.1"},
                                       {IDC_AB_PH, "4"},
                                       {IDC_AB_UNDISSOCIATED, "0.1"},
                                       {IDC_AB_K, "1.75E-5"}});
      for (const auto& [id, text] : typed) d.SetText(id, text);
      d.Dialog().SetDlgItemText(IDC_AB_RESULT_PH, "stale");
      d.Click(IDC_AB_CALCULATE);
      ASSERT_EQ(d.MessageBoxes().size(), 1u) << Box(d, 1);
      EXPECT_EQ(Box(d), c.Box(english));
      EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
      for (const auto& [id, text] : typed) EXPECT_EQ(d.Text(id), text) << id;
      EXPECT_EQ(d.Text(IDC_AB_FORMULA), "CH3COOH");
      EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), "");
      EXPECT_EQ(d.Text(IDC_AB_EXPR_FORMULA), "");
    }
  }
}

// Random files: the list shows field 1 of every record in file order, a pick
// loads its record and either calculates or says why not, and the window
// never writes the file.
TEST_F(WeakAcidBaseTool, RandomFilesGiveTheFilesRecordsAndLeaveTheFile) {
  const std::vector<std::string> headlines = {
      "ILLEGAL USE OF COEFFICIENT",         "MISSING H3O+ OR OH-",
      "ILLEGAL H3O+/OH- CONC. OR pH-VALUE", "ILLEGAL NUMBER",
      "BALANCE ERROR IN DISSOC. EXPR.",     "FORMULA ERROR OR UNSOLVED DISSOC. EXPR.",
      "UNKNOWN COMBINATION OF NUMBERS",     "ILLEGAL NUMB. IN EXPR."};
  const fs::path path = data_.Atomdata() / "acconst.dat";
  std::mt19937 random(30);
  const std::string alphabet = "\\\r\nCH3O+-E0123456789. ()";
  for (int n = 0; n < 20; ++n) {
    const std::string file = RandomText(random, alphabet, 400);
    SCOPED_TRACE(file);
    std::ofstream(path, std::ios::binary) << file;
    RecordFile records;
    records.Read(path.string());
    const std::vector<std::string> keys = records.Keys(1);

    DialogDriver d("SYREBASE");
    d.DropDown(IDC_AB_FORMULA);
    EXPECT_EQ(d.Items(IDC_AB_FORMULA), keys);
    for (int i = 0; i < d.Count(IDC_AB_FORMULA) && i < 5; ++i) {
      d.ClearMessageBoxes();
      d.Select(IDC_AB_FORMULA, i);
      const int k = records.FindExact(1, keys[i]);
      EXPECT_EQ(d.Text(IDC_AB_FORMULA), keys[i]);
      EXPECT_EQ(d.Text(IDC_AB_K), records.Field(k, 8));
      EXPECT_LE(d.MessageBoxes().size(), 2u);
      for (const auto& box : d.MessageBoxes()) {
        EXPECT_TRUE(std::any_of(headlines.begin(), headlines.end(), [&](const std::string& h) {
          return box.text.rfind(h, 0) == 0;
        })) << box.text;
      }
      for (ControlId id : {IDC_AB_RESULT_PH, IDC_AB_RESULT_ION, IDC_AB_RESULT_CONJUGATE,
                           IDC_AB_RESULT_UNDISSOCIATED, IDC_AB_RESULT_K, IDC_AB_RESULT_PK}) {
        const std::string text = d.Text(id);
        EXPECT_EQ(text.find("INF"), std::string::npos) << id << ": " << text;
        EXPECT_EQ(text.find("NAN"), std::string::npos) << id << ": " << text;
      }
    }
    std::string bytes;
    ReadFileBytes(path.string(), bytes);
    EXPECT_EQ(bytes, file);
  }
}

// ---- The shipped constants: CRC Handbook of Chemistry and Physics,
// "Dissociation Constants of Inorganic Acids and Bases" and "Dissociation
// Constants of Organic Acids and Bases" (25 C); Kb = Kw / Ka of the
// conjugate acid.

TEST_F(WeakAcidBaseTool, EveryShippedRecordBalancesAndGivesItsSideOfSeven) {
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/acconst.dat"));
  int acids = 0, bases = 0;
  std::vector<std::string> keys;
  for (std::size_t k = 0; k < file.RecordCount(); ++k) {
    const std::string key = file.Field(k, 1);
    for (const std::string& other : keys) EXPECT_NE(key, other);
    keys.push_back(key);
    EXPECT_FALSE(file.Field(k, 2).empty()) << key;
    EXPECT_FALSE(file.Field(k, 3).empty()) << key;
    EXPECT_GT(LeadingNumber(file.Field(k, 8)), 0.0) << key;
    const std::string ion = file.Field(k, 6);
    ASSERT_TRUE(ion == "H3O+" || ion == "OH-") << key;
    (ion == "H3O+" ? acids : bases)++;
    const DissociationSpecies species{key + "+H2O", ion, file.Field(k, 7), ""};
    std::string formula[2], coefficient[2];
    SplitCoefficientFormula(species, formula, coefficient);
    EXPECT_EQ(BuildReactionText(species, coefficient), 0) << key;
  }
  EXPECT_GE(acids, 40);
  EXPECT_LE(acids, 50);
  EXPECT_GE(bases, 15);
  EXPECT_LE(bases, 20);

  DialogDriver d("SYREBASE");
  d.DropDown(IDC_AB_FORMULA);
  ASSERT_EQ(static_cast<std::size_t>(d.Count(IDC_AB_FORMULA)), file.RecordCount());
  for (int i = 0; i < d.Count(IDC_AB_FORMULA); ++i) {
    d.Select(IDC_AB_FORMULA, i);
    EXPECT_TRUE(d.MessageBoxes().empty()) << keys[i] << ": " << Box(d);
    d.ClearMessageBoxes();
    EXPECT_EQ(d.Text(IDC_AB_UNDISSOCIATED), "1");
    const double pH = LeadingNumber(d.Text(IDC_AB_RESULT_PH));
    if (file.Field(i, 6) == "H3O+")
      EXPECT_LT(pH, 7.0) << keys[i];
    else
      EXPECT_GT(pH, 7.0) << keys[i];
  }
  // 1 mol/L acetic acid: pH 2.38 (textbook).
  ASSERT_TRUE(d.SelectText(IDC_AB_FORMULA, "CH3COOH"));
  EXPECT_NEAR(LeadingNumber(d.Text(IDC_AB_RESULT_PH)), 2.38, 0.01);
}

// Only a pick loads a record. The formula list opened and closed without a
// pick, or a formula of the list typed and left, keeps what the user typed;
// a pick from the list loads its record.
TEST_F(WeakAcidBaseTool, OnlyAPickLoadsARecord) {
  DialogDriver d("SYREBASE");
  ASSERT_TRUE(d.Ok());
  d.ShowActive();
  d.DropDown(IDC_AB_FORMULA);
  d.PickFromList(IDC_AB_FORMULA, "CH3COOH");
  // 1 mol/L, K 1.75E-5: x^2 / (1 - x) = K, pH = -lg x.
  EXPECT_NEAR(LeadingNumber(d.Text(IDC_AB_RESULT_PH)), 2.379389, 2e-5);
  d.Focus(IDC_AB_UNDISSOCIATED);
  d.SetText(IDC_AB_UNDISSOCIATED, "0.5");
  d.Click(IDC_AB_CALCULATE);
  EXPECT_NEAR(LeadingNumber(d.Text(IDC_AB_RESULT_PH)), 2.530281, 2e-5);
  const std::string pH = d.Text(IDC_AB_RESULT_PH);

  d.Focus(IDC_AB_FORMULA);
  d.OpenListAndEscape(IDC_AB_FORMULA);
  EXPECT_EQ(d.Text(IDC_AB_UNDISSOCIATED), "0.5");
  EXPECT_EQ(d.Text(IDC_AB_RESULT_PH), pH);

  d.Focus(IDC_AB_ADDED_CONJUGATE);
  d.SetText(IDC_AB_ADDED_CONJUGATE, "0.1");
  d.TypeKeys(IDC_AB_FORMULA, "HCOOH");
  d.Focus(IDC_AB_K);
  EXPECT_EQ(d.Text(IDC_AB_FORMULA), "HCOOH");
  EXPECT_EQ(d.Text(IDC_AB_UNDISSOCIATED), "0.5");
  EXPECT_EQ(d.Text(IDC_AB_ADDED_CONJUGATE), "0.1");
  EXPECT_EQ(d.Text(IDC_AB_K), "1.75E-5");
  EXPECT_EQ(d.Text(IDC_AB_NAME_EN), "acetic acid");

  d.PickFromList(IDC_AB_FORMULA, "HCOOH");
  EXPECT_EQ(d.Text(IDC_AB_NAME_EN), "formic acid");
  EXPECT_EQ(d.Text(IDC_AB_K), "1.8E-4");
  EXPECT_EQ(d.Text(IDC_AB_UNDISSOCIATED), "1");
  EXPECT_EQ(d.Text(IDC_AB_ADDED_CONJUGATE), "");
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
}

// An acid and a base whose conjugates are each other multiply to Kw =
// 1.0E-14 within the rounding of the two constants as written.
struct Constant {
  std::string key, ion, conjugate, k;
};

std::vector<std::string> PairsOffKw(const std::vector<Constant>& constants) {
  auto relativeHalfUnit = [](const std::string& text) {
    const std::string mantissa = text.substr(0, text.find_first_of("Ee"));
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    return 0.5 * std::pow(10.0, -decimals) / std::atof(mantissa.c_str());
  };
  std::vector<std::string> off;
  int pairs = 0;
  for (const Constant& acid : constants) {
    if (acid.ion != "H3O+") continue;
    for (const Constant& base : constants) {
      if (base.ion != "OH-" || base.key != acid.conjugate || base.conjugate != acid.key) continue;
      ++pairs;
      const double product = std::atof(acid.k.c_str()) * std::atof(base.k.c_str());
      if (std::fabs(product / 1.0E-14 - 1) > relativeHalfUnit(acid.k) + relativeHalfUnit(base.k))
        off.push_back(acid.key + " " + acid.k + " and " + base.key + " " + base.k);
    }
  }
  if (pairs < 14) off.push_back("only " + std::to_string(pairs) + " conjugate pairs");
  return off;
}

TEST_F(WeakAcidBaseTool, ConjugatePairsMultiplyToKw) {
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/acconst.dat"));
  std::vector<Constant> constants;
  for (std::size_t k = 0; k < file.RecordCount(); ++k)
    constants.push_back({file.Field(k, 1), file.Field(k, 6), file.Field(k, 7), file.Field(k, 8)});
  for (const std::string& pair : PairsOffKw(constants)) ADD_FAILURE() << pair;
  // Methylammonium: pKa 10.66.
  for (const Constant& c : constants) {
    if (c.key == "CH3NH3+") {
      EXPECT_EQ(c.k, "2.2E-11");
    }
  }
  // The methylamine pair as it was once shipped is found.
  for (Constant& c : constants) {
    if (c.key == "CH3NH3+") c.k = "2.3E-11";
    if (c.key == "CH3NH2") c.k = "4.6E-4";
  }
  EXPECT_EQ(PairsOffKw(constants).size(), 1u);
}

}  // namespace

namespace {

const char* const kTwoConstants =
    "\\\r\nCH3COOH\r\nacetic acid\r\neddiksyre\r\n\r\n\r\nH3O+\r\nCH3COO-\r\n1.75E-5\r\n25\r\n"
    "\\\r\nHX\r\nno constant\r\nuten konstant\r\n\r\n\r\nH3O+\r\nX-\r\n\r\n25\r\n"
    "\\\r\n";

class AcidBaseEditor : public WeakAcidBaseTool {
 protected:
  void SetUp() override {
    data_.CopyShippedAtomdata();
    std::ofstream(data_.Atomdata() / "acconst.dat", std::ios::binary) << kTwoConstants;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    ReadLines((data_.Atomdata() / "acconst.dat").string(), lines);
    return lines;
  }
};

TEST_F(AcidBaseEditor, KAndPkConvertAndFocusEmptiesTheOther) {
  DialogDriver d("SYREKONST");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - WEAK ACID/BASE - ACID/BASE DATA");
  d.DoubleClick(IDC_AK_LIST, 0);
  EXPECT_EQ(d.Text(IDC_AK_K), "1.75E-5");
  EXPECT_EQ(d.Text(IDC_AK_PK), "4.75696");
  // A record without K: K and pK stay empty.
  d.DoubleClick(IDC_AK_LIST, 1);
  EXPECT_EQ(d.Text(IDC_AK_K), "");
  EXPECT_EQ(d.Text(IDC_AK_PK), "");
  d.Focus(IDC_AK_PK);
  d.SetText(IDC_AK_PK, "4.75696");
  d.Click(IDC_AK_CONVERT);
  EXPECT_NEAR(LeadingNumber(d.Text(IDC_AK_K)), 1.75E-5, 0.0001E-5);
  d.Focus(IDC_AK_K);
  EXPECT_EQ(d.Text(IDC_AK_PK), "");
  d.Focus(IDC_AK_PK);
  EXPECT_EQ(d.Text(IDC_AK_K), "");
  d.Enter();  // no default button: nothing happens
  EXPECT_FALSE(d.Ended());
  EXPECT_EQ(Lines().size(), 21u);
}

// Convert reads K, or pK when K is blank, whole: a text that is no number
// or a K without a pK is refused in the number box naming the field, and
// both fields keep what was typed ("1,75E-5" is no K of 1).
TEST_F(AcidBaseEditor, ConvertRefusesWhatIsNoNumberAndKeepsBothFields) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    GlobalGuard<std::int32_t> face{g_LanguageCode, language};
    const bool english = language == kLanguageEnglish;
    const struct {
      const char* k;
      const char* pk;
      std::string named;
    } cases[] = {
        {"1,75E-5", "", "K: 1,75E-5\n" + RefusedNumberText("1,75E-5", english)},
        {"1.75E-5x", "4", "K: 1.75E-5x\n" + RefusedNumberText("1.75E-5x", english)},
        {"", "4,75", "pK: 4,75\n" + RefusedNumberText("4,75", english)},
        {"0", "", english ? "K: 0\nK must be above 0." : "K: 0\nK m\xE5 v\xE6re over 0."},
        {"-1E-5", "5", english ? "K: -1E-5\nK must be above 0." : "K: -1E-5\nK m\xE5 v\xE6re over 0."},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.k) + " / " + c.pk);
      DialogDriver d("SYREKONST");
      d.SetText(IDC_AK_K, c.k);
      d.SetText(IDC_AK_PK, c.pk);
      d.SetText(IDC_AK_TEMPERATURE, "25");
      d.Click(IDC_AK_CONVERT);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_NE(Box(d).find(c.named), std::string::npos) << Box(d);
      EXPECT_EQ(d.Text(IDC_AK_K), c.k);
      EXPECT_EQ(d.Text(IDC_AK_PK), c.pk);
      EXPECT_EQ(d.Text(IDC_AK_TEMPERATURE), "25");
    }
  }
}

TEST_F(AcidBaseEditor, StoresWithTheIonInItsPlaceAndRefusesKOfZero) {
  DialogDriver d("SYREKONST");
  d.Select(IDC_AK_LIST, 0);
  d.SetText(IDC_AK_FORMULA, "NH3");
  d.SetText(IDC_AK_NAME_EN, "ammonia");
  d.SetText(IDC_AK_NAME_NO, "ammoniakk");
  d.SetText(IDC_AK_ION, "NH4+");
  d.SetText(IDC_AK_CONJUGATE, "OH-");
  d.SetText(IDC_AK_K, "");
  d.SetText(IDC_AK_PK, "4.74473");
  d.SetText(IDC_AK_TEMPERATURE, "25");
  d.Click(IDC_AK_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty()) << Box(d);
  EXPECT_EQ(d.Text(IDC_AK_ION), "OH-");
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[11], "NH3");
  EXPECT_EQ(lines[16], "OH-");
  EXPECT_EQ(lines[17], "NH4+");
  EXPECT_NEAR(LeadingNumber(lines[18]), 1.8E-5, 0.0001E-5);

  // K -1: the number box, nothing stored.
  d.SetText(IDC_AK_FORMULA, "HF");
  d.SetText(IDC_AK_ION, "H3O+");
  d.SetText(IDC_AK_CONJUGATE, "F-");
  d.SetText(IDC_AK_K, "-1");
  d.Click(IDC_AK_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(Box(d).rfind("ILLEGAL NUMBER", 0), 0u);
  EXPECT_EQ(Box(d), IllegalNumberText(true) + "\n\nK: -1\nK must be above 0.");
  EXPECT_EQ(d.Text(IDC_AK_K), "-1");
  EXPECT_EQ(Lines().size(), 31u);
  // An unbalanced equation: the box, nothing stored.
  d.ClearMessageBoxes();
  d.SetText(IDC_AK_K, "6.3E-4");
  d.SetText(IDC_AK_CONJUGATE, "F-2");
  d.Click(IDC_AK_AFTER);
  ASSERT_GE(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(Box(d).rfind("ILLEGAL ADD/REPLACE!", 0), 0u);
  EXPECT_EQ(Lines().size(), 31u);
}

}  // namespace
