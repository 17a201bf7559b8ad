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
#include <numeric>
#include <random>
#include <string>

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
  std::printf("salts accepted and solved: %d of 400, beside a common ion: %d\n", accepted, metWithCommonIon);
  EXPECT_GE(accepted, 200);
  EXPECT_GE(metWithCommonIon, 100);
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

TEST(WeakAcidBase, ExactTextsOfTheWorkedCases) {
  struct Case {
    AcidBase in;
    unsigned char base;
    int result;
    const char *I, *A, *C, *K, *pH;
  };
  const Case cases[] = {
      // Acetic acid 0.1 mol/L, Ka 1.75E-5. The pH is that of the [H3O+]
      // shown, 0.00131415 (2.881355; of the unrounded root 2.881354).
      {{"", "", "0.1", "1.75E-5", "", "", ""},
       0,
       0,
       "0.00131415",
       "0.00131415",
       "0.0986858",
       "1.75E-5",
       "2.88136"},
      // The acetate buffer: x = (K C - x^2) / (K + cA) = 1.74939E-05.
      {{"", "", "0.1", "1.75E-5", "", "", "0.1"},
       0,
       0,
       "1.74939E-05",
       "0.100017",
       "0.0999825",
       "1.75E-5",
       "4.75711"},
      {{"0.002", "", "", "1.75E-5", "", "", ""}, 0, 0, "0.002", "0.002", "0.228571", "1.75E-5", "2.69897"},
      {{"", "", "", "1.75E-5", "4", "", ""}, 0, 0, "0.0001", "0.0001", "0.000571429", "1.75E-5", "4"},
      {{"", "", "0.001", "1.75E-5", "7", "", ""},
       0,
       0,
       "1E-07",
       "1E-07 + 0.174982",
       "0.0009999",
       "1.75E-5",
       "7"},
      {{"1E-6", "", "0.2", "5.85E-10", "", "", ""},
       0,
       0,
       "1E-06",
       "1E-6 + 0.000115999",
       "0.199999",
       "5.85E-10",
       "6"},
      // Ammonia 0.1 mol/L, Kb 1.8E-5.
      {{"", "", "0.1", "1.8E-5", "", "", ""},
       1,
       0,
       "0.00133267",
       "0.00133267",
       "0.0986673",
       "1.8E-5",
       "11.1247"},
      {{"0.002", "0.002", "", "1.75E-5", "", "", ""},
       0,
       0,
       "0.002",
       "0.002",
       "0.228571",
       "1.75E-5",
       "2.69897"},
      // Case 1: [H3O+] 1E-5 with 0.1 of acetate added.
      {{"1E-5", "", "", "1.75E-5", "", "", "0.1"}, 0, 0, "1E-5", "0.10001", "0.0571486", "1.75E-5", "5"},
      // Case 10: 0.1 mol/L acid with [H3O+] 0.00131415 gives back Ka, to
      // the six digits of the concentrations.
      {{"0.00131415", "", "0.1", "", "", "", ""},
       0,
       0,
       "0.00131415",
       "0.00131415",
       "0.0986859",
       "1.74999E-05",
       "2.88136"},
  };
  for (const Case& c : cases) {
    const AcidBaseOut out = Solve(c.in, c.base);
    EXPECT_EQ(out.result, c.result) << c.in.C << " " << c.in.K;
    EXPECT_EQ(out.q.ion, c.I) << c.in.C << " " << c.in.K;
    EXPECT_EQ(out.q.conjugate, c.A) << c.in.C << " " << c.in.K;
    EXPECT_EQ(out.q.undissociated, c.C) << c.in.C << " " << c.in.K;
    EXPECT_EQ(out.q.constant, c.K) << c.in.C << " " << c.in.K;
    EXPECT_EQ(out.pH, c.pH) << c.in.C << " " << c.in.K;
  }
}

TEST(WeakAcidBase, RefusalsAndImpossibleConcentrations) {
  EXPECT_EQ(Solve({"0.2", "", "0.1", "", "", "", ""}).result, kAcidBaseNegative);   // 10
  EXPECT_EQ(Solve({"", "0.2", "0.1", "", "", "", ""}).result, kAcidBaseNegative);   // 11
  EXPECT_EQ(Solve({"", "", "0.0001", "", "2", "", ""}).result, kAcidBaseNegative);  // 17
  EXPECT_EQ(Solve({"", "", "0.01", "", "2", "", ""}).result, kAcidBaseDivisionByZero);
  EXPECT_EQ(Solve({"0.1", "0.1", "", "0", "", "", ""}).result, kAcidBaseDivisionByZero);
  EXPECT_EQ(Solve({"", "0", "0.1", "1E-5", "", "", ""}).result, kAcidBaseDivisionByZero);
  // pH 2 is more acid than 0.001 mol/L of a weak acid can make: added ion < 0.
  EXPECT_EQ(Solve({"", "", "0.001", "1.75E-5", "2", "", ""}).result, kAcidBaseNegative);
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

// The charge balance x + cA = [conjugate] + Kw / x + cI (acid; the base with
// [OH-] for x) solved by plain bisection in long double on its first form,
// the conjugate being (C + cA) K / (K + x).
long double ChargeBalanceRoot(long double c, long double k, long double cI, long double cA) {
  auto f = [&](long double x) { return x + cA - cI - (c + cA) * k / (k + x) - 1e-14L / x; };
  long double low = 0.0L, high = c + cI + 1.0L;
  for (;;) {
    const long double middle = 0.5L * (low + high);
    if (middle <= low || middle >= high) return middle;
    (f(middle) > 0.0L ? high : low) = middle;
  }
}

// True when the text is the number within the rounding of six digits.
bool ShowsNumber(const std::string& text, long double expected) {
  return std::fabs(LeadingNumber(text) - expected) <= 5.01e-6L * std::fabs(expected);
}

TEST(WeakAcidBase, CAndKSolveTheChargeBalanceWithWater) {
  // Textbook answers: 1E-8 mol/L HCl is pH 6.978, not 8; 1E-4 mol/L phenol
  // (Ka 1.0E-10) 6.850; 0.1 mol/L acetic acid 2.8814; 0.01 mol/L ammonia
  // (Kb 1.8E-5) pOH 3.3816.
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

  // A table of C and K, acid and base, alone (case 6), with added ion (case
  // 4) and with added conjugate (case 5), against the bisection above.
  const char* const concentrations[] = {"1", "0.1", "1E-3", "1E-6", "1E-8", "1E-10"};
  const char* const constants[] = {"1E3", "1.75E-5", "1E-10", "1E-13"};
  struct Added {
    const char *cI, *cA;
  };
  const Added added[] = {{"", ""}, {"1E-3", ""}, {"1E-7", ""}, {"", "0.1"}, {"", "1E-6"}};
  for (unsigned char base = 0; base < 2; ++base) {
    for (const char* c : concentrations) {
      for (const char* k : constants) {
        for (const Added& a : added) {
          SCOPED_TRACE(std::string(base ? "base" : "acid") + " C " + c + " K " + k + " cI " + a.cI + " cA " +
                       a.cA);
          const AcidBaseOut out = Solve({"", "", c, k, "", a.cI, a.cA}, base);
          ASSERT_EQ(out.result, kAcidBaseSolved);
          const long double C = std::strtold(c, nullptr), K = std::strtold(k, nullptr);
          const long double cI = *a.cI ? std::strtold(a.cI, nullptr) : 0.0L;
          const long double cA = *a.cA ? std::strtold(a.cA, nullptr) : 0.0L;
          const long double x = ChargeBalanceRoot(C, K, cI, cA);
          EXPECT_TRUE(ShowsNumber(out.q.ion, x)) << out.q.ion << " " << static_cast<double>(x);
          // The conjugate and the rest of the acid (base), added salt included.
          const long double conjugate = (C + cA) * K / (K + x), rest = (C + cA) * x / (K + x);
          EXPECT_TRUE(ShowsNumber(out.q.conjugate, conjugate))
              << out.q.conjugate << " " << static_cast<double>(conjugate);
          EXPECT_TRUE(ShowsNumber(out.q.undissociated, rest))
              << out.q.undissociated << " " << static_cast<double>(rest);
          EXPECT_EQ(out.q.constant, k);
          // The pH is that of the [H3O+] (or [OH-]) shown.
          const long double shown = LeadingNumber(out.q.ion);
          const long double pH = base ? 14.0L + std::log10(shown) : -std::log10(shown);
          EXPECT_NEAR(LeadingNumber(out.pH), static_cast<double>(pH),
                      5.01e-6 * std::fabs(static_cast<double>(pH)))
              << out.pH;
          // An acid alone is never basic, nor a base alone acid (a trace of
          // a very weak one shows pH 7).
          if (!*a.cA) {
            EXPECT_TRUE(base ? LeadingNumber(out.pH) >= 7.0 : LeadingNumber(out.pH) <= 7.0) << out.pH;
          }
        }
      }
    }
  }
}

TEST(WeakAcidBase, LongSumTextStopsAfterThePlus) {
  const std::string given = "0.0000000000000000000000000000010";  // 33 characters
  const AcidBaseOut out = Solve({given.c_str(), "", "0.2", "5.85E-10", "", "", ""});
  EXPECT_EQ(out.q.conjugate, given + " + ");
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
