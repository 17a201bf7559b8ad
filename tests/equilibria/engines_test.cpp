// The equilibrium engines: the dissociation check against the trial
// balancer, the solubility-product solver (closed forms, the common-ion
// search, amounts and masses) and the weak acid and base solver with its
// dispatch over every set of given quantities. Expected numbers are textbook
// values worked by hand (Ksp of AgCl 1.77E-10, Ka of acetic acid 1.75E-5, Kb
// of ammonia 1.8E-5) written as the six significant digits the tools show.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "core/errors.h"
#include "core/numscan.h"
#include "core/textutil.h"
#include "core/settings.h"
#include "equilibria/acidbase.h"
#include "equilibria/dissociation.h"
#include "equilibria/eqtext.h"
#include "equilibria/ksolver.h"
#include "tooltest.h"

namespace {

int Check(const DissociationSpecies& species) {
  std::string formula[2], coefficient[2];
  SplitCoefficientFormula(species, formula, coefficient);
  return BuildReactionText(species, coefficient);
}

class BalanceBounds : public ::testing::Test {
 protected:
  GlobalGuard<int> min_{g_BalMin, 1};
  GlobalGuard<int> mid_{g_BalMid, 10};
  GlobalGuard<int> max_{g_BalMax, 20};
};

using DissociationCheckTest = BalanceBounds;

TEST_F(DissociationCheckTest, TypedCoefficientsAgainstTheBalancer) {
  struct Case {
    DissociationSpecies species;
    int code;
  };
  const Case cases[] = {
      {{"AgCl", "Ag+", "Cl-", ""}, 0},
      {{"Ag2S", "2Ag+", "S-2", ""}, 0},
      {{"Ag2S", "Ag+", "S-2", ""}, 1},
      {{"MgF2", "Mg+2", "2F-", ""}, 0},
      {{"BaSO4", "Ba+2", "SO4-2", ""}, 0},
      {{"Ca3(PO4)2", "3Ca+2", "2PO4-3", ""}, 0},
      {{"Hg2Cl2", "Hg2+2", "2Cl-", ""}, 0},
      {{"Ag2S", "2.0Ag+", "S-2", ""}, 1},  // the balancer writes "2Ag+"
      {{"Ag2S", "02Ag+", "S-2", ""}, 1},
      {{"AgCl", "1Ag+", "Cl-", ""}, 1},  // a written 1 stays in the text
      {{"CH3COOH+H2O", "H3O+", "CH3COO-", ""}, 0},
      {{"NH3+H2O", "NH4+", "OH-", ""}, 0},
      {{"CaSO4*2H2O", "Ca+2", "SO4-2", "2H2O"}, 0},
      {{"CaSO4*2H2O", "Ca+2", "SO4-2", "H2O"}, 1},
      {{"CaSO4*2H2O", "Ca+2", "SO4-2", "0.5H2O"}, 1},
      {{"CaSO4\xB7"
        "2H2O",
        "Ca+2", "SO4-2", "2H2O"},
       0},                              // the hydrate's middle dot
      {{"AgCl", "Xq+", "Cl-", ""}, 2},  // no element Xq
      {{"AgCl", "Ag+", "Br-", ""}, 2},  // cannot be balanced
  };
  for (const Case& c : cases)
    EXPECT_EQ(Check(c.species), c.code)
        << c.species.compound << " " << c.species.cation << " " << c.species.anion << " " << c.species.fourth;
}

TEST(CoefficientSplit, CoefficientAsTypedAndFormulaAfterIt) {
  struct Case {
    const char *text, *formula, *coefficient;
  };
  const Case cases[] = {
      {"2Ag+", "Ag+", "2"},   {"Cl-", "Cl-", ""},       {"1Cl-", "Cl-", ""},
      {"S-2", "S-2", ""},     {"2F-", "F-", "2"},       {" 3 Ca+2", "Ca+2", "3"},
      {"02Ag+", "Ag+", "02"}, {"2.0Ag+", "Ag+", "2.0"}, {"-1Ag+", "Ag+", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    DissociationSpecies species{"X", c.text, c.text, ""};
    std::string formula[2], coefficient[2];
    EXPECT_EQ(SplitCoefficientFormula(species, formula, coefficient), 0);
    EXPECT_EQ(formula[0], c.formula) << c.text;
    EXPECT_EQ(coefficient[0], c.coefficient) << c.text;
    EXPECT_EQ(formula[1], c.formula) << c.text;
  }
}

TEST_F(DissociationCheckTest, LongFieldsGiveACodeWithoutOverrun) {
  const std::string f37(37, 'C');
  const std::string h37 = "H" + std::string(35, '2') + "O";
  for (const DissociationSpecies& s :
       {DissociationSpecies{f37, f37, f37, f37}, DissociationSpecies{h37, h37, h37, h37},
        DissociationSpecies{std::string(300, 'A'), std::string(300, '9'), "", ""}}) {
    const int code = Check(s);
    EXPECT_TRUE(code == 1 || code == 2);
  }
}

TEST_F(DissociationCheckTest, RandomSaltsSolveToTheirKsp) {
  // Salts made of random ions with the right coefficients, one in four with
  // a random character put in somewhere, so that most pass the check and
  // some are refused. What passes is solved from a random Ksp, and the ion
  // concentrations written must give that Ksp back. The amounts of the ions
  // per mole of salt are the salt formula's counts (Ca3(PO4)2: 3 mol of Ca
  // and 2 of PO4), and each ion's mass is its amount times its molar mass
  // (IUPAC standard atomic weights).
  const struct Ion {
    const char *text, *inFormula;
    int charge;
    double molarMass;  // g/mol
  } cations[] = {{"Ag+", "Ag", 1, 107.868},  {"Na+", "Na", 1, 22.9898},  {"Ca+2", "Ca", 2, 40.078},
                 {"Mg+2", "Mg", 2, 24.305},  {"Ba+2", "Ba", 2, 137.327}, {"Pb+2", "Pb", 2, 207.2},
                 {"Al+3", "Al", 3, 26.9815}, {"Fe+3", "Fe", 3, 55.845},  {"NH4+", "NH4", 1, 18.0385}},
    anions[] = {{"Cl-", "Cl", 1, 35.453},    {"F-", "F", 1, 18.9984},      {"OH-", "OH", 1, 17.0073},
                {"S-2", "S", 2, 32.065},     {"SO4-2", "SO4", 2, 96.0626}, {"CO3-2", "CO3", 2, 60.0089},
                {"PO4-3", "PO4", 3, 94.9714}};
  auto part = [](const Ion& ion, int count) {
    const bool group = std::string(ion.inFormula).size() > 2 && count > 1;
    return (group ? "(" + std::string(ion.inFormula) + ")" : std::string(ion.inFormula)) +
           (count > 1 ? std::to_string(count) : "");
  };
  auto withCount = [](int count, const char* ion) { return (count > 1 ? std::to_string(count) : "") + ion; };
  std::mt19937 random(27);
  const std::string noise = "AgClSO2H34+-*()[].e0123456789 \x01\xe5";
  int accepted = 0, metWithCommonIon = 0;
  for (int n = 0; n < 400; ++n) {
    const Ion& c = cations[random() % std::size(cations)];
    const Ion& a = anions[random() % std::size(anions)];
    const int g = std::gcd(c.charge, a.charge), m = a.charge / g, k = c.charge / g;
    DissociationSpecies s{part(c, m) + part(a, k), withCount(m, c.text), withCount(k, a.text), ""};
    const bool mutated = random() % 4 == 0;
    if (mutated) {
      std::string& field = random() % 2 ? s.compound : s.anion;
      field.insert(random() % (field.size() + 1), 1, noise[random() % noise.size()]);
    }
    const int code = Check(s);
    EXPECT_GE(code, 0);
    EXPECT_LE(code, 2);
    if (code != 0) continue;
    ++accepted;
    // m cations and k anions for each formula unit dissolved, each weighed
    // as its own ion.
    auto checkIons = [&](const SpeciesAmounts& am, const SpeciesMasses& ms, const char* path) {
      // A changed text that still passes may mean other counts; a search
      // that found nothing to weigh writes no amounts.
      if (mutated || am.text[0].empty()) return;
      double salt = 0, ion[2] = {0, 0}, mass[2] = {0, 0};
      ASSERT_TRUE(ReadStrictNumber(am.text[0], salt)) << s.compound << " " << path << " " << am.text[0];
      if (salt == 0) return;
      const int count[2] = {m, k};
      const double molar[2] = {c.molarMass, a.molarMass};
      for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(ReadStrictNumber(am.text[1 + i], ion[i]) && ReadStrictNumber(ms.text[1 + i], mass[i]))
            << s.compound << " " << path << " " << am.text[1 + i] << " " << ms.text[1 + i];
        EXPECT_NEAR(ion[i] / salt, count[i], 2e-5 * count[i])
            << s.compound << " " << path << (i == 0 ? " cation" : " anion") << " mol per mol of salt";
        EXPECT_NEAR(mass[i] / (ion[i] * molar[i]), 1.0, 5e-4)
            << s.compound << " " << path << (i == 0 ? " cation" : " anion") << " mass " << ms.text[1 + i];
      }
    };
    SolubilityProductValues v;
    v.text[kKspValue] = FormatNumber("%G", std::pow(10.0, -2.0 - static_cast<double>(random() % 480) / 10.0));
    const double ksp = std::stod(v.text[kKspValue]);
    SpeciesAmounts amounts;
    SpeciesMasses masses;
    ASSERT_EQ(SolveSolubilityFromKsp(s, amounts, masses, v, "1"), 0) << s.compound;
    double cation = 0, anion = 0;
    ASSERT_TRUE(ReadStrictNumber(v.text[kCationValue], cation)) << s.compound << " " << v.text[kCationValue];
    ASSERT_TRUE(ReadStrictNumber(v.text[kAnionValue], anion)) << s.compound << " " << v.text[kAnionValue];
    if (!mutated) {  // a changed text that still passes may mean other counts
      EXPECT_NEAR(std::pow(cation, m) * std::pow(anion, k) / ksp, 1.0, 2e-5 * (m + k))
          << s.compound << " Ksp " << v.text[kKspValue];
      EXPECT_NEAR(anion * m, cation * k, 1e-5 * cation * k) << s.compound;
    }
    for (const std::string& amount : {amounts.text[0], amounts.text[1], amounts.text[2]}) {
      double value = 0;
      EXPECT_TRUE(ReadStrictNumber(amount, value) && value > 0) << s.compound << " " << amount;
    }
    checkIons(amounts, masses, "plain");
    // With a common ion the search either meets Ksp within its band or
    // writes 0. What it meets are the dissolved ions: with the added ion on
    // top of its own they give Ksp back.
    SolubilityProductValues common;
    common.text[kKspValue] = v.text[kKspValue];
    const bool commonCation = n % 2;
    const double added = 0.01;
    common.text[commonCation ? kCommonCationValue : kCommonAnionValue] = "0.01";
    SpeciesAmounts amountsWith;
    SpeciesMasses massesWith;
    SolveSolubilityWithCommonIon(s, amountsWith, massesWith, common, "1");
    checkIons(amountsWith, massesWith, commonCation ? "common cation" : "common anion");
    double cationWith = 0, anionWith = 0;
    ASSERT_TRUE(ReadStrictNumber(common.text[kCationValue], cationWith) && cationWith >= 0)
        << s.compound << " " << common.text[kCationValue];
    ASSERT_TRUE(ReadStrictNumber(common.text[kAnionValue], anionWith) && anionWith >= 0)
        << s.compound << " " << common.text[kAnionValue];
    if (!mutated && cationWith > 0) {
      ++metWithCommonIon;
      const double product = std::pow(cationWith + (commonCation ? added : 0.0), m) *
                             std::pow(anionWith + (commonCation ? 0.0 : added), k);
      EXPECT_NEAR(product / ksp, 1.0, 1e-6 + 2e-5 * (m + k))
          << s.compound << " Ksp " << v.text[kKspValue]
          << (commonCation ? " common cation" : " common anion");
      EXPECT_NEAR(anionWith * m, cationWith * k, 1e-5 * cationWith * k) << s.compound;
    }
  }
  EXPECT_GE(accepted, 200) << "salts accepted and solved, of 400";
  EXPECT_GE(metWithCommonIon, 100) << "salts solved beside a common ion, of 400";
}

// ---- The solubility-product solver ----

struct KspRun {
  SolubilityProductValues values;
  SpeciesAmounts amounts;
  SpeciesMasses masses;
};

KspRun SolveCase(const DissociationSpecies& species, SolubilityProductValues values,
                 const std::string& solvent, const std::string& amount = "", const std::string& mass = "") {
  KspRun run;
  run.values = values;
  run.amounts.text[0] = amount;
  run.masses.text[0] = mass;
  ConvertAmountToCation(species, run.amounts.text[0], mass, run.values, solvent);
  switch (ChooseSolubilityCase(run.values)) {
    case kCaseKsp: SolveSolubilityFromKsp(species, run.amounts, run.masses, run.values, solvent); break;
    case kCaseCation: SolveSolubilityFromCation(species, run.amounts, run.masses, run.values, solvent); break;
    case kCaseAnion: SolveSolubilityFromAnion(species, run.amounts, run.masses, run.values, solvent); break;
    case kCaseCommonIon:
      SolveSolubilityWithCommonIon(species, run.amounts, run.masses, run.values, solvent);
      break;
    default: break;
  }
  return run;
}

SolubilityProductValues Values(const char* ksp, const char* cation = "", const char* anion = "",
                               const char* commonCation = "", const char* commonAnion = "") {
  SolubilityProductValues v;
  v.text[kKspValue] = ksp;
  v.text[kCationValue] = cation;
  v.text[kAnionValue] = anion;
  v.text[kCommonCationValue] = commonCation;
  v.text[kCommonAnionValue] = commonAnion;
  return v;
}

TEST(SolubilityProduct, SilverChlorideFromKsp) {
  const KspRun r = SolveCase({"AgCl", "Ag+", "Cl-", ""}, Values("1.77E-10"), "0.5");
  EXPECT_EQ(r.values.text[kCationValue], "1.33041E-05");
  EXPECT_EQ(r.values.text[kAnionValue], "1.33041E-05");
  EXPECT_EQ(r.amounts.text[0], "6.65207E-06");
  EXPECT_EQ(r.amounts.text[1], "6.65207E-06");
  EXPECT_EQ(r.amounts.text[2], "6.65207E-06");
  EXPECT_EQ(r.amounts.text[3], "");
  // 6.65207E-06 mol of AgCl (143.32 g/mol) and of Ag (107.868 g/mol).
  EXPECT_NEAR(std::stod(r.masses.text[0]), 6.65207E-06 * 143.32, 1e-8);
  EXPECT_NEAR(std::stod(r.masses.text[1]), 6.65207E-06 * 107.868, 1e-8);
  EXPECT_EQ(r.masses.text[3], "");
}

TEST(SolubilityProduct, SilverSulfideFromAnAmount) {
  const KspRun r = SolveCase({"Ag2S", "2Ag+", "S-2", ""}, Values(""), "1", "1.07722E-17");
  EXPECT_EQ(r.values.text[kCationValue], "2.15444E-17");
  EXPECT_EQ(r.values.text[kAnionValue], "1.07722E-17");
  EXPECT_EQ(r.values.text[kKspValue], "5.00004E-51");
  EXPECT_EQ(r.amounts.text[0], "1.07722E-17");
  EXPECT_EQ(r.amounts.text[1], "2.15444E-17");
  // The mass of the cation is that of 2.15444E-17 mol of Ag+, not twice it.
  EXPECT_NEAR(std::stod(r.masses.text[1]) / (2.15444E-17 * 107.868), 1.0, 1e-5);
}

TEST(SolubilityProduct, AmountFromAMassGoesThroughTheFormulaEngine) {
  // 0.143 g of AgCl (143.32 g/mol) in 1 kg: 9.97767E-04 mol/kg of Ag+.
  const KspRun r = SolveCase({"AgCl", "Ag+", "Cl-", ""}, Values(""), "1", "", "0.143");
  EXPECT_NEAR(std::stod(r.values.text[kCationValue]) / (0.143 / 143.32), 1.0, 1e-4);
  EXPECT_NEAR(std::stod(r.values.text[kKspValue]) / std::pow(0.143 / 143.32, 2), 1.0, 2e-4);
  EXPECT_NEAR(std::stod(r.amounts.text[0]) / (0.143 / 143.32), 1.0, 1e-4);
}

// A hydrate written with the middle dot weighs as with '*': 1.7217 g of
// gypsum, CaSO4·2H2O (172.17 g/mol), in 1 kg is 0.01 mol/kg of Ca+2.
TEST(SolubilityProduct, HydrateDotWeighsAsTheStar) {
  for (const char* gypsum : {"CaSO4*2H2O",
                             "CaSO4\xB7"
                             "2H2O"}) {
    const KspRun r = SolveCase({gypsum, "Ca+2", "SO4-2", "2H2O"}, Values(""), "1", "", "1.7217");
    EXPECT_NEAR(std::stod(r.values.text[kCationValue]), 0.01, 1e-5) << gypsum;
  }
}

TEST(SolubilityProduct, MagnesiumFluorideAndBariumSulfate) {
  KspRun r = SolveCase({"MgF2", "Mg+2", "2F-", ""}, Values("7.42E-11"), "1");
  EXPECT_EQ(r.values.text[kCationValue], "0.000264717");
  EXPECT_EQ(r.values.text[kAnionValue], "0.000529433");
  r = SolveCase({"BaSO4", "Ba+2", "SO4-2", ""}, Values("1.8E-10"), "1000");
  EXPECT_EQ(r.values.text[kCationValue], "1.34164E-05");
  EXPECT_EQ(r.amounts.text[0], "0.0134164");
  // An amount beside Ksp is ignored and replaced.
  r = SolveCase({"BaSO4", "Ba+2", "SO4-2", ""}, Values("1.8E-10"), "1000", "5");
  EXPECT_EQ(r.amounts.text[0], "0.0134164");
}

TEST(SolubilityProduct, CationAndAnionCases) {
  KspRun r = SolveCase({"MgF2", "Mg+2", "2F-", ""}, Values("", "0.000264717"), "1");
  EXPECT_NEAR(std::stod(r.values.text[kKspValue]), 7.42E-11, 7.42E-11 * 1e-5);
  EXPECT_EQ(r.values.text[kAnionValue], "0.000529434");
  r = SolveCase({"MgF2", "Mg+2", "2F-", ""}, Values("", "", "0.000529433"), "1");
  EXPECT_EQ(r.values.text[kCationValue], "0.000264717");
  EXPECT_NEAR(std::stod(r.values.text[kKspValue]), 7.42E-11, 7.42E-11 * 1e-5);
}

// The root of Q(s) = K by bisection in double, to compare the search with.
double BisectCommonIon(double k, double a, double b, double ion, bool commonCation) {
  auto q = [&](double s) {
    return commonCation ? std::pow(a * s + ion, a) * std::pow(b * s, b)
                        : std::pow(a * s, a) * std::pow(b * s + ion, b);
  };
  double lo = 0.0, hi = std::pow(k / (std::pow(a, a) * std::pow(b, b)), 1.0 / (a + b));
  for (int n = 0; n < 200; ++n) {
    const double mid = 0.5 * (lo + hi);
    (q(mid) > k ? hi : lo) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(SolubilityProduct, CommonIonSearchAgreesWithBisection) {
  struct Case {
    DissociationSpecies species;
    const char *ksp, *ion;
    bool commonCation;
    double a, b;
    const char* printed;  // the solubility as shown, where a textbook gives it
  };
  const Case cases[] = {
      {{"BaSO4", "Ba+2", "SO4-2", ""}, "1.8E-10", "0.1", false, 1, 1, "1.8E-09"},
      {{"MgF2", "Mg+2", "2F-", ""}, "7.42E-11", "0.1", false, 1, 2, nullptr},
      {{"AgCl", "Ag+", "Cl-", ""}, "1.77E-10", "0.01", true, 1, 1, "1.77E-08"},
      {{"Ag2CrO4", "2Ag+", "CrO4-2", ""}, "1.12E-12", "0.01", true, 2, 1, nullptr},
      {{"PbI2", "Pb+2", "2I-", ""}, "9.8E-9", "0.0001", false, 1, 2, nullptr},
  };
  for (const Case& c : cases) {
    const KspRun r = SolveCase(
        c.species, Values(c.ksp, "", "", c.commonCation ? c.ion : "", c.commonCation ? "" : c.ion), "1000");
    const double s = std::stod(r.amounts.text[0]) / 1000.0;
    const double root = BisectCommonIon(std::stod(c.ksp), c.a, c.b, std::stod(c.ion), c.commonCation);
    EXPECT_NEAR(s / root, 1.0, 1e-5) << c.species.compound;
    EXPECT_NE(r.values.text[kCationValue], "0") << c.species.compound;
    if (c.printed) {
      EXPECT_EQ(FormatG(s), c.printed) << c.species.compound;
      EXPECT_EQ(r.values.text[c.a == 1 ? kCationValue : kAnionValue], c.printed);
    }
  }
  // MgF2 with 0.1 mol/kg of F-: s = 7.42E-11 / 0.01.
  KspRun r = SolveCase({"MgF2", "Mg+2", "2F-", ""}, Values("7.42E-11", "", "", "", "0.1"), "1");
  EXPECT_EQ(r.values.text[kCationValue], "7.42E-09");
  // Ag2S (6.3E-50) beside 0.001 mol/kg of Ag+: s = 6.3E-44 lies 27 decades
  // below the plain solubility, further than 22 narrowing passes reach.
  r = SolveCase({"Ag2S", "2Ag+", "S-2", ""}, Values("6.3E-50", "", "", "0.001"), "1");
  EXPECT_EQ(r.values.text[kCationValue], "0");
  EXPECT_EQ(r.values.text[kAnionValue], "0");
}

TEST(SolubilityProduct, NegativeCoefficientsAndHopelessSearchesEnd) {
  const DissociationSpecies negative{"Ag2S", "-1Ag+", "S-2", ""};
  EXPECT_TRUE(HasNegativeCoefficient(negative));
  EXPECT_TRUE(HasNegativeCoefficient({"CaSO4*2H2O", "Ca+2", "SO4-2", "-2H2O"}));
  EXPECT_FALSE(HasNegativeCoefficient({"Ag2S", "2Ag+", "S-2", ""}));
  SolubilityProductValues v = Values("1E-10", "", "", "0.1");
  SpeciesAmounts amounts;
  SpeciesMasses masses;
  EXPECT_EQ(SolveSolubilityWithCommonIon(negative, amounts, masses, v, "1"), 1);
  EXPECT_EQ(v.text[kCationValue], "");
  // Ksp 0 or a text without a number: the search fails with "0" at once.
  for (const char* ksp : {"0", "x", "-1E-10"}) {
    v = Values(ksp, "", "", "0.1");
    EXPECT_EQ(SolveSolubilityWithCommonIon({"AgCl", "Ag+", "Cl-", ""}, amounts, masses, v, "1"), 0);
    EXPECT_EQ(v.text[kCationValue], "0") << ksp;
    EXPECT_EQ(v.text[kAnionValue], "0") << ksp;
  }
}

// Only five ways of filling the fields can be solved: Ksp, the cation or the
// anion concentration alone, or Ksp with exactly one common ion. Every other
// pattern of filled fields, whatever it is, must be refused rather than
// solved, and nothing filled is no case at all.
TEST(SolubilityProduct, OnlyTheFiveLegalFillPatternsAreSolved) {
  enum { K = 1, C = 2, A = 4, X = 8, Y = 16 };
  const struct {
    int fields;
    int solvedAs;
  } legal[] = {
      {0, kCaseNone},  {K, kCaseKsp},           {C, kCaseCation},
      {A, kCaseAnion}, {K | X, kCaseCommonIon}, {K | Y, kCaseCommonIon},
  };
  for (int mask = 0; mask < 32; ++mask) {
    // A field of blanks only is as empty as an empty one (the refusals
    // below use truly empty fields).
    auto field = [mask](int bit) { return (mask & bit) ? " 1" : "  "; };
    const int got = ChooseSolubilityCase(Values(field(K), field(C), field(A), field(X), field(Y)));
    int expected = 0;
    for (const auto& l : legal)
      if (l.fields == mask) expected = l.solvedAs;
    if (expected) {
      EXPECT_EQ(got, expected) << mask;
    } else {
      EXPECT_GE(got, kRefuseConcentrationBesideKspAndCommon) << mask;
      EXPECT_LE(got, kRefuseCommonIonWithoutKsp) << mask;
    }
  }
}

// Which refusal a wrong filling meets: the window words each one differently,
// so the refusal must name the mistake the user made.
TEST(SolubilityProduct, RefusalNamesTheMistake) {
  const struct {
    const char *ksp, *cation, *anion, *commonCation, *commonAnion;
    int refusal;
  } cases[] = {
      // Ksp beside a cation concentration: two quantities, no common ion.
      {"1", "1", "", "", "", kRefuseSeveralQuantities},
      {"", "1", "1", "", "", kRefuseSeveralQuantities},
      {"1", "1", "1", "", "", kRefuseSeveralQuantities},
      // A common ion with no Ksp to go with it.
      {"", "", "", "1", "", kRefuseCommonIonWithoutKsp},
      {"", "", "", "", "1", kRefuseCommonIonWithoutKsp},
      // Both common ions, with or without Ksp; a common ion beside a
      // concentration.
      {"1", "", "", "1", "1", kRefuseCommonIonBesideConcentration},
      {"", "", "", "1", "1", kRefuseCommonIonBesideConcentration},
      {"", "1", "", "", "1", kRefuseCommonIonBesideConcentration},
      // Ksp, a concentration and a common ion all at once.
      {"1", "1", "", "1", "", kRefuseConcentrationBesideKspAndCommon},
      {"1", "", "1", "", "1", kRefuseConcentrationBesideKspAndCommon},
      {"1", "1", "1", "1", "1", kRefuseConcentrationBesideKspAndCommon},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseSolubilityCase(Values(c.ksp, c.cation, c.anion, c.commonCation, c.commonAnion)),
              c.refusal)
        << c.ksp << "|" << c.cation << "|" << c.anion << "|" << c.commonCation << "|" << c.commonAnion;
  }
}

TEST(SolubilityProduct, HydrateWithItsWater) {
  // Gypsum, Ksp 4.93E-5 (CRC): s = 7.02140E-3 mol/kg, two water per unit.
  const KspRun r = SolveCase({"CaSO4*2H2O", "Ca+2", "SO4-2", "2H2O"}, Values("4.93E-5"), "1");
  EXPECT_EQ(r.values.text[kCationValue], "0.0070214");
  EXPECT_EQ(r.amounts.text[3], "0.0140428");
  // Mass of 0.0140428 mol of water (18.0153 g/mol).
  EXPECT_NEAR(std::stod(r.masses.text[3]) / (0.0140428 * 18.0153), 1.0, 1e-4);
}

// ---- The weak acid and base solver ----

struct AcidBase {
  const char *I, *A, *C, *K, *pH, *cI, *cA;
};

struct AcidBaseOut {
  int result;
  AcidBaseQuantities q;
  std::string pH;
};

AcidBaseOut Solve(const AcidBase& in, unsigned char base = 0) {
  AcidBaseOut out;
  out.q = {in.I, in.A, in.C, in.K};
  out.pH = in.pH;
  out.result = AcidBaseSolver(out.q, out.pH, in.cI, in.cA, base);
  return out;
}

// The given set, to name a failing one.
std::string Given(const AcidBase& in, unsigned char base) {
  return std::string(base ? "base" : "acid") + " I " + in.I + " A " + in.A + " C " + in.C + " K " + in.K +
         " pH " + in.pH + " cI " + in.cI + " cA " + in.cA;
}

// Expected texts worked out separately in 40 digits from the charge balance
// [conjugate] = x - Kw / x - cI + cA, the mass balance and K.
TEST(WeakAcidBase, ExactTextsOfTheWorkedCases) {
  struct Case {
    AcidBase in;
    unsigned char base;
    const char *I, *A, *C, *K, *pH;
  };
  const Case cases[] = {
      // Acetic acid 0.1 mol/L, Ka 1.75E-5 (example 1). The pH is that of the
      // [H3O+] shown, 0.00131415.
      {{"", "", "0.1", "1.75E-5", "", "", ""},
       0,
       "0.00131415",
       "0.00131415",
       "0.0986858",
       "1.75E-5",
       "2.88136"},
      // The acetate buffer (example 4).
      {{"", "", "0.1", "1.75E-5", "", "", "0.1"},
       0,
       "1.74939E-05",
       "0.100017",
       "0.0999825",
       "1.75E-5",
       "4.75711"},
      // Example 2: the conjugate keeps the text of [H3O+]; water's 5E-12
      // is below its sixth digit.
      {{"0.002", "", "", "1.75E-5", "", "", ""}, 0, "0.002", "0.002", "0.228571", "1.75E-5", "2.69897"},
      // Example 3: at pH 4 water gives 1E-10 of the H3O+.
      {{"", "", "", "1.75E-5", "4", "", ""}, 0, "0.0001", "9.99999E-05", "0.000571428", "1.75E-5", "4"},
      // Example 5: at pH 7 all the acetate is the added salt, K C / 1E-7.
      {{"", "", "0.001", "1.75E-5", "7", "", ""}, 0, "1E-07", "0 + 0.175", "0.001", "1.75E-5", "7"},
      // Example 6: HCN gave 1E-6 - 1E-8 of the conjugate.
      {{"1E-6", "", "0.2", "5.85E-10", "", "", ""},
       0,
       "1E-06",
       "9.9E-07 + 0.000116009",
       "0.199999",
       "5.85E-10",
       "6"},
      // Ammonia 0.1 mol/L, Kb 1.8E-5.
      {{"", "", "0.1", "1.8E-5", "", "", ""},
       1,
       "0.00133267",
       "0.00133267",
       "0.0986673",
       "1.8E-5",
       "11.1247"},
      {{"0.002", "0.002", "", "1.75E-5", "", "", ""}, 0, "0.002", "0.002", "0.228571", "1.75E-5", "2.69897"},
      // Case 1: [H3O+] 1E-5 with 0.1 of acetate added.
      {{"1E-5", "", "", "1.75E-5", "", "", "0.1"}, 0, "1E-5", "0.10001", "0.0571486", "1.75E-5", "5"},
      // Case 10: 0.1 mol/L acid with [H3O+] 0.00131415 gives back Ka.
      {{"0.00131415", "", "0.1", "", "", "", ""},
       0,
       "0.00131415",
       "0.00131415",
       "0.0986859",
       "1.74999E-05",
       "2.88136"},
      // 1E-8 mol/L of acetate at equilibrium: the acid is acid, as 1E-8
      // mol/L HCl is (pH 6.98), not pH 8.
      {{"", "1E-8", "", "1E-5", "", "", ""}, 0, "1.05125E-07", "1E-8", "1.05125E-10", "1E-5", "6.97829"},
      // And 1E-8 of ammonium: the base is basic.
      {{"", "1E-8", "", "1.8E-5", "", "", ""}, 1, "1.05125E-07", "1E-8", "5.84027E-11", "1.8E-5", "7.02171"},
      // 1E-4 mol/L phenol at pH 6.85 (textbook: Ka 1.0E-10).
      {{"", "", "1E-4", "", "6.85", "", ""},
       0,
       "1.41254E-07",
       "7.04592E-08",
       "9.99295E-05",
       "9.95964E-11",
       "6.85"},
      // pH 6.9 with K 1E-10: the acid left undissociated.
      {{"", "", "", "1E-10", "6.9", "", ""}, 0, "1.25893E-07", "4.64597E-08", "5.84893E-05", "1E-10", "6.9"},
      // 1E-25 mol/L of acetic acid, ammonia, or acetic acid with as much
      // acetate or H3O+ added: water's own ions set pH 7, the acid a trace
      // of conjugate.
      {{"", "", "1E-25", "1.75E-5", "", "", ""}, 0, "1E-07", "9.94318E-26", "5.68182E-28", "1.75E-5", "7"},
      {{"", "", "1E-25", "1.8E-5", "", "", ""}, 1, "1E-07", "9.94475E-26", "5.52486E-28", "1.8E-5", "7"},
      {{"", "", "1E-25", "1.75E-5", "", "", "1E-25"},
       0,
       "1E-07",
       "1.98864E-25",
       "1.13636E-27",
       "1.75E-5",
       "7"},
      {{"", "", "1E-25", "1.75E-5", "", "1E-25", ""},
       0,
       "1E-07",
       "9.94318E-26",
       "5.68182E-28",
       "1.75E-5",
       "7"},
      // HCN (Ka 4.9E-10) with 0.1 mol/L cyanide added, at pH 9.2: basic,
      // yet a buffer of 0.128730 mol/L HCN put in.
      {{"", "", "", "4.9E-10", "9.2", "", "0.1"},
       0,
       "6.30957E-10",
       "0.0999842",
       "0.128746",
       "4.9E-10",
       "9.2"},
      // [H3O+] 1 is pH 0, not -0; [OH-] 1 is pH 14.
      {{"1", "", "", "1E-5", "", "", ""}, 0, "1", "1", "100000", "1E-5", "0"},
      {{"1", "", "", "1E-5", "", "", ""}, 1, "1", "1", "100000", "1E-5", "14"},
  };
  for (const Case& c : cases) {
    const AcidBaseOut out = Solve(c.in, c.base);
    SCOPED_TRACE(Given(c.in, c.base));
    EXPECT_EQ(out.result, kAcidBaseSolved);
    EXPECT_EQ(out.q.ion, c.I);
    EXPECT_EQ(out.q.conjugate, c.A);
    EXPECT_EQ(out.q.undissociated, c.C);
    EXPECT_EQ(out.q.constant, c.K);
    EXPECT_EQ(out.pH, c.pH);
  }
}

TEST(WeakAcidBase, RefusalsAndImpossibleConcentrations) {
  struct Refused {
    AcidBase in;
    unsigned char base;
    int result;
  };
  const Refused refused[] = {
      {{"0.2", "", "0.1", "", "", "", ""}, 0, kAcidBaseNegative},   // 10: more H3O+ than acid
      {{"", "0.2", "0.1", "", "", "", ""}, 0, kAcidBaseNegative},   // 11
      {{"", "", "0.0001", "", "2", "", ""}, 0, kAcidBaseNegative},  // 17
      {{"0.1", "0.1", "", "0", "", "", ""}, 0, kAcidBaseDivisionByZero},
      {{"", "0", "0.1", "1E-5", "", "", ""}, 0, kAcidBaseDivisionByZero},
      // pH 2 is more acid than 0.001 mol/L of a weak acid can make.
      {{"", "", "0.001", "1.75E-5", "2", "", ""}, 0, kAcidBaseNegative},
      // pH 7 or an ion of 1E-7 without a common ion: the acid (base) gave
      // nothing, so there is none.
      {{"", "", "", "1E-5", "7", "", ""}, 0, kAcidBaseOutOfRange},
      {{"", "", "", "1E-5", "7", "", ""}, 1, kAcidBaseOutOfRange},
      {{"1E-7", "", "", "1E-5", "", "", ""}, 0, kAcidBaseOutOfRange},
      {{"1E-7", "", "0.1", "", "", "", ""}, 1, kAcidBaseOutOfRange},
      {{"", "", "1E-4", "", "7", "", ""}, 0, kAcidBaseOutOfRange},
      // An acid at pH 8, a base at pH 6.
      {{"", "", "", "1E-5", "8", "", ""}, 0, kAcidBaseOutOfRange},
      {{"", "", "1E-4", "", "6", "", ""}, 1, kAcidBaseOutOfRange},
      // A buffer more basic than its salt alone can make.
      {{"1E-9", "", "", "1E-5", "", "", "1E-6"}, 0, kAcidBaseOutOfRange},
      // C K beyond a double: refused, not [H3O+] 2E+300.
      {{"", "", "1E300", "1E300", "", "", ""}, 0, kAcidBaseNegative},
      {{"", "", "1E300", "1E300", "", "", "1"}, 1, kAcidBaseNegative},
      {{"1E200", "", "", "1E-200", "", "", ""}, 0, kAcidBaseNegative},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(Solve(r.in, r.base).result, r.result) << Given(r.in, r.base);
  }
  // I, A and C together are no case, nor pH or K alone: nothing changes.
  for (const AcidBase& in :
       {AcidBase{"0.1", "0.1", "0.2", "", "", "", ""}, AcidBase{"", "", "", "", "3", "", ""},
        AcidBase{"", "", "", "1E-5", "", "", ""}}) {
    const AcidBaseOut out = Solve(in);
    EXPECT_EQ(out.result, kAcidBaseUnknownSet);
    EXPECT_EQ(out.q.ion, in.I);
    EXPECT_EQ(out.q.conjugate, in.A);
    EXPECT_EQ(out.q.undissociated, in.C);
    EXPECT_EQ(out.q.constant, in.K);
    EXPECT_EQ(out.pH, in.pH);
  }
}

// Beside the conjugate the solutions reach up to the pH of the conjugate
// alone (an acid) or down to it (a base); worked out separately in 50
// digits: the root of x - Kw / x + cA x / (K + x) = 0 for an added
// conjugate, x^2 (1 + A / K) = Kw for a conjugate at equilibrium.
TEST(WeakAcidBase, GivenIonAndPHBesideTheConjugate) {
  struct Bound {
    AcidBase in;  // the set, its [ion] or pH left out
    unsigned char base;
    double lowestIon, limitPH;
  };
  const Bound bounds[] = {
      // HCN with 0.1 mol/L cyanide added (Ka 6.2E-10, and 4.9E-10).
      {{"", "", "", "6.2E-10", "", "", "0.1"}, 0, 7.9241666e-12, 11.101046},
      {{"", "", "", "4.9E-10", "", "", "0.1"}, 0, 7.0501786e-12, 11.1518},
      // HCN with 0.1 mol/L cyanide at equilibrium.
      {{"", "0.1", "", "6.2E-10", "", "", ""}, 0, 7.8740078e-12, 11.103804},
      // Ammonia with 0.1 mol/L ammonium added, and at equilibrium.
      {{"", "", "", "1.8E-5", "", "", "0.1"}, 1, 1.34157e-9, 5.1276134},
      {{"", "0.1", "", "1.8E-5", "", "", ""}, 1, 1.3415201e-9, 5.1275972},
  };
  for (const Bound& b : bounds) {
    SCOPED_TRACE(Given(b.in, b.base));
    // Just inside and just beyond the bound, as [ion] and as a pH.
    const double side = b.base ? -1.0 : 1.0;
    for (double step : {-0.001, 0.001}) {
      const std::string ion = FormatG(b.lowestIon * (1.0 - step)), pH = FormatG(b.limitPH + side * step);
      const bool inside = step < 0.0;
      for (const AcidBase& in : {AcidBase{ion.c_str(), b.in.A, "", b.in.K, "", "", b.in.cA},
                                 AcidBase{"", b.in.A, "", b.in.K, pH.c_str(), "", b.in.cA}}) {
        SCOPED_TRACE(Given(in, b.base));
        AcidBaseQuantities q{in.I, in.A, in.C, in.K};
        const AcidBaseRange range = AcidBaseGivenRange(q, in.pH, in.cI, in.cA, b.base);
        EXPECT_TRUE(range.companion);
        EXPECT_TRUE(range.bounded);
        EXPECT_NEAR(range.lowestIon / b.lowestIon, 1.0, 1e-7);
        EXPECT_NEAR(range.limitPH, b.limitPH, 1e-6);
        EXPECT_EQ(range.within, inside);
        EXPECT_EQ(Solve(in, b.base).result, inside ? kAcidBaseSolved : kAcidBaseOutOfRange);
      }
    }
  }
  // Sets without the conjugate, or without [ion] and pH, have no such bound.
  for (const AcidBase& in :
       {AcidBase{"", "", "", "1E-5", "9", "", ""}, AcidBase{"", "", "0.1", "1E-5", "", "", "0.1"},
        AcidBase{"", "0.1", "", "1E-5", "", "1E-3", ""}}) {
    AcidBaseQuantities q{in.I, in.A, in.C, in.K};
    const AcidBaseRange range = AcidBaseGivenRange(q, in.pH, in.cI, in.cA, 0);
    EXPECT_EQ(range.companion, *in.A || *in.cA) << Given(in, 0);
    EXPECT_FALSE(range.bounded) << Given(in, 0);
  }
}

// A base's bound beside its conjugate at equilibrium, 7 - log10(1 + A /
// K) / 2, nears pH 0 where A / K nears 1E+14, and keeps its digits there
// (worked out apart in 50 digits).
TEST(WeakAcidBase, ABaseBoundNearPHZeroKeepsItsDigits) {
  const struct {
    const char *k, *conjugate;
    double limitPH;
  } cases[] = {
      {"1E-16", "1E-2", -2.1714724095162483e-15},
      {"1E-16", "1.0000001E-2", -2.1714725180898651e-8},
      {"1E-16", "9.99999E-3", 2.1714734735384419e-7},
      {"1.8E-5", "0.1", 5.1275971695656450},
  };
  for (const auto& c : cases) {
    AcidBaseQuantities q{"1E-20", c.conjugate, "", c.k};
    const AcidBaseRange range = AcidBaseGivenRange(q, "", "", "", 1);
    ASSERT_TRUE(range.bounded) << c.k;
    EXPECT_NEAR(range.limitPH / c.limitPH, 1.0, 1e-9) << c.k << " " << c.conjugate;
    EXPECT_EQ(AcidBaseBoundTexts(q, "", "", "", 1).conjugatePH, FormatG(c.limitPH)) << c.k;
  }
}

TEST(WeakAcidBase, EverySetOfGivenQuantities) {
  int cases = 0, refused = 0;
  bool seen[18] = {};
  for (int mask = 0; mask < 128; ++mask) {
    const char* v[7];
    for (int bit = 0; bit < 7; ++bit) v[bit] = (mask >> bit) & 1 ? "0.01" : "";
    AcidBaseOut out = Solve({v[0], v[1], v[2], v[3], v[4], v[5], v[6]});
    const int number = AcidBaseCase(mask);
    if (number == 0) {
      ++refused;
      EXPECT_EQ(out.result, kAcidBaseUnknownSet) << mask;
    } else {
      ++cases;
      EXPECT_FALSE(seen[number]);
      seen[number] = true;
      EXPECT_NE(out.result, kAcidBaseUnknownSet) << mask;
    }
  }
  EXPECT_EQ(cases, 17);
  EXPECT_EQ(refused, 111);
}

TEST(WeakAcidBase, LargeCommonIonNeverGivesANegativeRoot) {
  // C 1E-6, K 1E-10 with 1 mol/L of H3O+ added: x = K C / (K + cI) = 1E-16.
  const AcidBaseOut out = Solve({"", "", "1E-6", "1E-10", "", "1", ""});
  EXPECT_EQ(out.result, kAcidBaseSolved);
  EXPECT_EQ(out.q.conjugate, "1E-16");
  EXPECT_EQ(out.q.ion, "1");
}

// ---- The independent solution: every case in long double ----

constexpr long double kWater = 1e-14L;

// The root of an increasing f by plain halving in long double, until no
// long double lies between the ends.
template <typename F>
long double Halve(F f, long double low, long double high) {
  for (;;) {
    const long double middle = 0.5L * (low + high);
    if (middle <= low || middle >= high) return middle;
    (f(middle) > 0.0L ? high : low) = middle;
  }
}

// The charge balance x + cA = [conjugate] + Kw / x + cI (acid; the base with
// [OH-] for x), the conjugate being (C + cA) K / (K + x), taken over one
// denominator: cA x - C K over K + x, so that a large cA does not cancel.
long double ChargeBalanceRoot(long double c, long double k, long double cI, long double cA) {
  return Halve([&](long double x) { return x - cI - kWater / x + (cA * x - c * k) / (k + x); }, 0.0L,
               c + cI + 1.0L);
}

// The [H3O+] at which the acid (with any added H3O+) gave net b, x - Kw / x.
long double IonGivingNet(long double b) {
  return Halve([&](long double x) { return x - kWater / x - b; }, 0.0L, std::fabs(b) + 1.0L);
}

// The mass balance's undissociated rest C - (x - Kw / x), with C - x taken
// exactly (its rounding error kept apart) and Kw / x as 1E-7 (1E-7 / x), so
// that a trace of C beside x near 1E-7 keeps its digits.
long double Rest(long double c, long double x) {
  const long double high = c - x;
  const long double behind = high - c;
  const long double low = (c - (high - behind)) + (-x - behind);
  return (high + 1e-7L * (1e-7L / x)) + low;
}

// What the case leaves: the result, and the values its texts must show. A
// total shown as a sum has its two parts in part and added.
struct Expected {
  int result = kAcidBaseSolved;
  long double x = 0, a = 0, u = 0, k = 0, part = 0, added = 0;
  bool ionIsSum = false, conjugateIsSum = false;
};

long double Value(const char* text) { return *text ? std::strtold(text, nullptr) : 0.0L; }

Expected Independent(int number, const AcidBase& in, bool base) {
  const long double I = Value(in.I), A = Value(in.A), C = Value(in.C), K = Value(in.K);
  const long double cI = Value(in.cI), cA = Value(in.cA);
  const long double fromPH = base ? std::pow(10.0L, Value(in.pH) - 14.0L) : std::pow(10.0L, -Value(in.pH));
  // Written as a product, it is exactly 0 at 1E-7 in long double too.
  auto net = [](long double x) { return (x - 1e-7L) * (x + 1e-7L) / x; };
  Expected e;
  e.k = K;
  switch (number) {
    case 1:
    case 2:
      e.x = number == 1 ? I : fromPH;
      e.a = net(e.x) + cA;
      e.u = e.x * e.a / K;
      if (e.a <= 0 || e.u + net(e.x) < 0) e.result = kAcidBaseOutOfRange;
      break;
    case 3:
    case 7:
      e.a = A;
      e.x = IonGivingNet(A + (number == 3 ? cI : 0.0L));
      e.u = e.x * A / K;
      break;
    case 4:
    case 5:
    case 6:
      e.x = ChargeBalanceRoot(C, K, number == 4 ? cI : 0.0L, number == 5 ? cA : 0.0L);
      e.a = (C + (number == 5 ? cA : 0.0L)) * K / (K + e.x);
      e.u = (C + (number == 5 ? cA : 0.0L)) * e.x / (K + e.x);
      break;
    case 8:
    case 9:
      e.x = number == 8 ? I : fromPH;
      e.a = net(e.x);
      e.u = e.x * e.a / K;
      if (e.a <= 0) e.result = kAcidBaseOutOfRange;
      break;
    case 10:
    case 17:
      // The mass balance C = u + x - Kw / x.
      e.x = number == 10 ? I : fromPH;
      e.a = net(e.x);
      e.u = Rest(C, e.x);
      e.k = e.x * e.a / e.u;
      if (e.a <= 0)
        e.result = kAcidBaseOutOfRange;
      else if (e.u <= 0)
        e.result = number == 17 && e.u == 0 ? kAcidBaseDivisionByZero : kAcidBaseNegative;
      break;
    case 11:
      e.a = A;
      e.x = IonGivingNet(A);
      e.u = C - A;
      e.k = e.x * A / e.u;
      if (e.u <= 0) e.result = kAcidBaseNegative;
      break;
    case 12:
    case 13:
      // The salt that must be added: K u / x of conjugate, of which the
      // acid gave x - Kw / x.
      e.x = number == 13 ? I : fromPH;
      e.part = net(e.x);
      e.u = Rest(C, e.x);
      e.a = K * e.u / e.x;
      e.added = e.a - e.part;
      e.conjugateIsSum = true;
      if (e.u <= 0 || e.added < 0) e.result = kAcidBaseNegative;
      break;
    case 14:
      // The H3O+ that must be added: the acid gave A and water Kw / x.
      e.a = A;
      e.u = C - A;
      e.x = K * e.u / A;
      e.part = A + kWater / e.x;
      e.added = e.x - e.part;
      e.ionIsSum = true;
      if (e.u <= 0 || e.added < 0) e.result = kAcidBaseNegative;
      break;
    case 15:
    case 16:
      // The conjugate beyond what the acid gave came as a salt, and H3O+
      // beyond it was added; but the acid put in, u + x - Kw / x with no
      // H3O+ added, cannot be below 0.
      e.x = number == 15 ? I : fromPH;
      e.a = A;
      e.u = e.x * A / K;
      if (e.u + net(e.x) < 0) e.result = kAcidBaseOutOfRange;
      break;
  }
  return e;
}

// An empty text when the text shows the value rounded to six digits, else
// what is wrong.
std::string Misshown(const char* what, const std::string& text, long double value) {
  const long double shown = std::strtold(text.c_str(), nullptr);
  const long double unit = value == 0 ? 0 : std::pow(10.0L, std::floor(std::log10(std::fabs(value))) - 5);
  if (std::fabs(shown - value) <= 0.5L * unit * (1 + 1e-6L)) return "";
  char buffer[120];
  std::snprintf(buffer, sizeof buffer, "%s shows %s, not %.6Lg", what, text.c_str(), value);
  return buffer;
}

// What the solver left against the independent solution; empty when right.
std::string Compare(const AcidBaseOut& out, const Expected& e, const AcidBase& in, bool base) {
  if (out.result != e.result)
    return "result " + std::to_string(out.result) + ", not " + std::to_string(e.result);
  if (e.result != kAcidBaseSolved) return "";
  auto sum = [](const std::string& text, const char* what, long double part, long double added) {
    const std::size_t plus = text.find(" + ");
    if (plus == std::string::npos) return std::string(what) + " is no sum: " + text;
    const std::string first = Misshown(what, text.substr(0, plus), part);
    return first.empty() ? Misshown(what, text.substr(plus + 3), added) : first;
  };
  std::string wrong =
      e.ionIsSum ? sum(out.q.ion, "[ion]", e.part, e.added) : Misshown("[ion]", out.q.ion, e.x);
  if (wrong.empty())
    wrong = e.conjugateIsSum ? sum(out.q.conjugate, "[conjugate]", e.part, e.added)
                             : Misshown("[conjugate]", out.q.conjugate, e.a);
  if (wrong.empty()) wrong = Misshown("undissociated", out.q.undissociated, e.u);
  if (wrong.empty())
    wrong = *in.K ? (out.q.constant == in.K ? "" : "K rewritten") : Misshown("K", out.q.constant, e.k);
  if (wrong.empty()) {
    if (*in.pH) {
      if (out.pH != in.pH) wrong = "pH rewritten";
    } else {
      // The pH of the [H3O+] (or [OH-]) shown, or of the whole when it is
      // shown as a sum.
      const long double x = e.ionIsSum ? e.x : std::strtold(out.q.ion.c_str(), nullptr);
      wrong = Misshown("pH", out.pH, base ? 14.0L + std::log10(x) : -std::log10(x));
    }
  }
  // An acid without a common ion is never basic, nor such a base acid (a
  // trace of a very weak one shows pH 7).
  if (wrong.empty() && !*in.cA && !e.conjugateIsSum && !(*in.I && *in.A) && !(*in.A && *in.pH)) {
    const double pH = LeadingNumber(out.pH);
    if (base ? pH < 7.0 : pH > 7.0) wrong = "pH " + out.pH + " on the wrong side of 7";
  }
  return wrong;
}

// Every case, acid and base, over a table of given values against the
// independent solution. A row is one case in one mode; it stops at its first
// wrong set and names it, so one fault gives one line a row.
TEST(WeakAcidBase, EveryCaseAgainstTheIndependentSolution) {
  const std::vector<const char*> ions = {"1", "0.01", "1.3E-5", "2E-7", "1.00001E-7", "1E-7", "5E-8"};
  const std::vector<const char*> conjugates = {"0.1", "1E-4", "1E-8", "1E-12"};
  const std::vector<const char*> concentrations = {"1", "0.1", "1E-3", "1E-6", "1E-8", "1E-10", "1E-25"};
  const std::vector<const char*> constants = {"1E3", "1.75E-5", "1E-10", "1E-13"};
  const std::vector<const char*> pHs = {"0", "2", "4.5", "6.85", "6.99999", "7", "7.00001", "9.5", "12"};
  const std::vector<const char*> addedIons = {"1E-3", "1E-7"};
  const std::vector<const char*> addedConjugates = {"0.1", "1E-6"};
  const std::vector<const char*> none = {""};
  for (unsigned char base = 0; base < 2; ++base) {
    for (int number = 1; number <= 17; ++number) {
      int mask = 0;
      while (AcidBaseCase(mask) != number) ++mask;
      auto list = [&](int bit, const std::vector<const char*>& values) { return mask & bit ? values : none; };
      const auto Is = list(1, ions), As = list(2, conjugates), Cs = list(4, concentrations),
                 Ks = list(8, constants), pHList = list(16, pHs), cIs = list(32, addedIons),
                 cAs = list(64, addedConjugates);
      std::string wrong;
      for (const char* I : Is)
        for (const char* A : As)
          for (const char* C : Cs)
            for (const char* K : Ks)
              for (const char* pH : pHList)
                for (const char* cI : cIs)
                  for (const char* cA : cAs) {
                    if (!wrong.empty()) continue;
                    const AcidBase in{I, A, C, K, pH, cI, cA};
                    const AcidBaseOut out = Solve(in, base);
                    const Expected e = Independent(number, in, base);
                    wrong = Compare(out, e, in, base);
                    if (!wrong.empty()) wrong += " (" + Given(in, base) + ")";
                  }
      if (!wrong.empty()) ADD_FAILURE() << "case " << number << ": " << wrong;
    }
  }
}

// Published values: 1E-8 mol/L HCl is pH 6.978, not 8; 1E-4 mol/L phenol
// (Ka 1.0E-10) 6.850; 0.1 mol/L acetic acid 2.8814; 0.01 mol/L ammonia (Kb
// 1.8E-5) pOH 3.3816.
TEST(WeakAcidBase, PublishedValues) {
  struct Published {
    const char *C, *K;
    unsigned char base;
    double pH, within;
  };
  for (const Published& p :
       {Published{"1E-8", "1E3", 0, 6.978, 0.0005}, Published{"1E-4", "1.0E-10", 0, 6.850, 0.0005},
        Published{"0.1", "1.75E-5", 0, 2.8814, 0.00005}, Published{"0.01", "1.8E-5", 1, 10.6184, 0.00005}}) {
    const AcidBaseOut out = Solve({"", "", p.C, p.K, "", "", ""}, p.base);
    EXPECT_EQ(out.result, kAcidBaseSolved);
    EXPECT_NEAR(LeadingNumber(out.pH), p.pH, p.within) << p.C << " " << p.K;
  }
}

// The root of the charge balance to the last bits of a double: against the
// long-double halving, within a few rounding units of the balance's terms
// over its slope (the most any double evaluation of it can fix the root).
TEST(WeakAcidBase, ChargeBalanceRootToTheLastBit) {
  const double cs[] = {1, 0.1, 1e-3, 1e-6, 1e-8, 1e-10};
  const double ks[] = {1e3, 1.75e-5, 1e-10, 1e-13};
  const double addedIons[] = {0, 1e-3, 1e-7};
  const double addedConjugates[] = {0, 0.1, 1e-6};
  for (double c : cs)
    for (double k : ks)
      for (double cI : addedIons)
        for (double cA : addedConjugates) {
          const double x = AcidBaseEquilibriumIon(k, c, cI, cA);
          const long double r = ChargeBalanceRoot(c, k, cI, cA);
          const long double terms = r + cI + kWater / r + (cA * r + c * k) / (k + r);
          const long double slope = 1 + kWater / (r * r) + k * (c + cA) / ((k + r) * (k + r));
          const long double within = 8 * std::numeric_limits<double>::epsilon() * terms / slope;
          if (std::fabs(x - r) > within) {
            ADD_FAILURE() << "C " << c << " K " << k << " cI " << cI << " cA " << cA << ": " << x << " is "
                          << static_cast<double>((x - r) / r) << " off";
            return;
          }
        }
  EXPECT_TRUE(std::isnan(AcidBaseEquilibriumIon(1e300, 1e300, 0, 0)));
}

TEST(QuantityTexts, LeadingNumberReadsDecimalsOnly) {
  EXPECT_EQ(LeadingNumber("2Ag+"), 2.0);
  EXPECT_EQ(LeadingNumber(" 1.5E-3x"), 1.5E-3);
  EXPECT_EQ(LeadingNumber("2Er+3"), 2.0);
  EXPECT_EQ(LeadingNumber("-.5"), -0.5);
  EXPECT_EQ(LeadingNumber("InF3"), 0.0);
  EXPECT_EQ(LeadingNumber("NaNO3"), 0.0);
  EXPECT_EQ(LeadingNumber("0x10"), 0.0);
  EXPECT_EQ(LeadingNumber(""), 0.0);
  EXPECT_EQ(FormatG(1e-7), "1E-07");
  // A result that is not a finite number shows the catalogue's error.
  EXPECT_EQ(FormatG(HUGE_VAL), NonFiniteResultText());
  EXPECT_EQ(FormatG(std::nan("")), NonFiniteResultText());
  EXPECT_EQ(LeadingNumber(FormatG(HUGE_VAL)), 0.0);
}

}  // namespace
