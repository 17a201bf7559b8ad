// The concentration engine without a window: conversions through published
// density tables, the driving pair, the codes, the density inversion, the
// amounts, the result texts and the dilution instructions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "calculators/concengine.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numeric.h"
#include "tooltest.h"

namespace {

// Hydrochloric acid at 20 °C (CRC Handbook, Concentrative Properties of
// Aqueous Solutions; densities to three decimals).
const std::vector<std::pair<float, float>> kHcl = {
    {0, 0.998},  {2, 1.008},  {4, 1.018},  {6, 1.028},  {8, 1.038},  {10, 1.048}, {12, 1.057},
    {14, 1.068}, {16, 1.078}, {18, 1.088}, {20, 1.098}, {22, 1.108}, {24, 1.119}, {26, 1.129},
    {28, 1.139}, {30, 1.149}, {32, 1.159}, {34, 1.169}, {36, 1.179}, {38, 1.189}};
constexpr float kHclMass = 36.4606f;  // H 1.00794, Cl 35.4527

// Acetic acid at 20 °C (CRC Handbook and Perry's Chemical Engineers'
// Handbook): the density rises to a maximum near 78 % and falls again.
const std::vector<std::pair<float, float>> kAcetic = {
    {0, 0.9982},  {10, 1.0125}, {20, 1.0263}, {30, 1.0384}, {40, 1.0488}, {50, 1.0575}, {60, 1.0642},
    {70, 1.0685}, {75, 1.0696}, {80, 1.0700}, {85, 1.0689}, {90, 1.0661}, {95, 1.0605}, {100, 1.0498}};
constexpr float kAceticMass = 60.0520f;

class ConcEngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetConcentrationState(1); }
  void TearDown() override {
    ResetConcentrationState(1);
    g_ConcState.formulaMass = 0.0f;
    g_ConcState.pairCount = 0;
  }

  static void Load(const std::vector<std::pair<float, float>>& pairs, float mass) {
    ResetConcentrationState(0);
    ConcentrationState& s = g_ConcState;
    for (size_t k = 0; k < pairs.size(); ++k) {
      s.tables.ww[k] = pairs[k].first;
      s.tables.ww[SPLINE_STRIDE + k] = pairs[k].second;
    }
    s.pairCount = static_cast<int>(pairs.size());
    s.formulaMass = mass;
    BuildConcentrationTables();
  }

  // The dialog's order for a change of the field of quantity q.
  static int Type(int q, std::string text) {
    ConcentrationState& s = g_ConcState;
    ChooseDrivingFields(q);
    s.status[q] = q <= 6 ? ConcConvert(text, 1, q) : ConcAmountConvert(text, q);
    return s.status[q];
  }

  struct Shown {
    std::string dilution, status, caption;
  };
  static Shown Refresh(const std::string& name = "HCl") {
    Shown out;
    FormatConcentrationResults(name, out.dilution, out.status, out.caption);
    return out;
  }

  static float V(int q) { return g_ConcState.values[q]; }

  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
};

TEST_F(ConcEngineTest, HydrochloricAcidFromMassPercent) {
  Load(kHcl, kHclMass);
  EXPECT_FLOAT_EQ(g_ConcState.densityLow, 0.998f);
  EXPECT_FLOAT_EQ(g_ConcState.densityHigh, 1.189f);
  ASSERT_EQ(Type(CQ_WW, "10"), 0);
  const double w = 10, d = 1.048, m = kHclMass;
  EXPECT_NEAR(V(CQ_DENSITY), d, 1e-6);
  EXPECT_NEAR(V(CQ_WV), w * d, 1e-5);
  EXPECT_NEAR(V(CQ_MOLAR), 10 * w * d / m, 1e-5);
  EXPECT_NEAR(V(CQ_MOLAL), 1000 * w / (m * (100 - w)), 1e-5);
  EXPECT_NEAR(V(CQ_FRACTION), (w / m) / (w / m + (100 - w) / 18.0153), 1e-6);
  Shown shown = Refresh();
  EXPECT_EQ(shown.status, "Calculation status: OK");
  EXPECT_EQ(shown.caption, "Concentration");
  EXPECT_EQ(g_ConcState.results[CQ_DENSITY], "1.048");
  EXPECT_EQ(g_ConcState.results[CQ_SOLUTE_MASS], "");  // amounts have no value

  // Each other concentration typed back gives the w/w% again.
  const float molar = V(CQ_MOLAR), molal = V(CQ_MOLAL), wv = V(CQ_WV), x = V(CQ_FRACTION);
  for (auto [q, value] : {std::pair{CQ_MOLAR, molar}, std::pair{CQ_MOLAL, molal}, std::pair{CQ_WV, wv},
                          std::pair{CQ_FRACTION, x}, std::pair{CQ_DENSITY, 1.048f}}) {
    Load(kHcl, kHclMass);
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    ASSERT_EQ(Type(q, text), 0) << q;
    EXPECT_NEAR(V(CQ_WW), 10.0, 0.01) << q;
  }
}

TEST_F(ConcEngineTest, MassPercentOfHundredLeavesTheMolalZero) {
  Load(kAcetic, kAceticMass);
  EXPECT_EQ(Type(CQ_WW, "100"), 0);
  EXPECT_EQ(V(CQ_MOLAL), 0.0f);
  EXPECT_NEAR(V(CQ_DENSITY), 1.0498, 1e-5);
  EXPECT_NEAR(V(CQ_FRACTION), 1.0, 1e-6);
  // A mole fraction of 1 is 100 w/w% and sets only that.
  Load(kAcetic, kAceticMass);
  EXPECT_EQ(Type(CQ_FRACTION, "1"), 2);  // the density stays 0: outside its range
  EXPECT_FLOAT_EQ(V(CQ_WW), 100.0f);
  EXPECT_EQ(V(CQ_MOLAR), 0.0f);
}

TEST_F(ConcEngineTest, ChooseDrivingFieldsRules) {
  struct Case {
    int partner, last;
    std::vector<std::pair<int, float>> values;
    int q;
    int partnerAfter, lastAfter;
  };
  const Case cases[] = {
      {0, 0, {}, 1, 1, 1},                    // the first field drives alone
      {1, 1, {{1, 5}}, 9, 1, 9},              // a concentration pairs with a volume
      {1, 9, {{1, 5}, {9, 100}}, 3, 9, 3},    // the volume survives an edit of another concentration
      {9, 3, {{3, 1}, {9, 100}}, 1, 9, 1},    // ... and another
      {9, 3, {{3, 1}, {9, 0}}, 1, 1, 1},      // a partner without value is dropped
      {1, 7, {{1, 5}, {7, 2}}, 8, 1, 8},      // mass and n never pair: n keeps the mass's partner
      {7, 7, {{7, 2}}, 8, 8, 8},              // ... or drives alone
      {1, 9, {{1, 5}, {9, 100}}, 10, 1, 10},  // V and mass of solution never pair
      {10, 10, {{10, 50}}, 9, 9, 9},
      {7, 9, {{7, 2}, {9, 100}}, 10, 7, 10},  // solute amount with solution amount
      {1, 7, {{1, 5}, {7, 2}}, 9, 7, 9},
      {3, 3, {{3, 1}}, 5, 5, 5},  // two concentrations never pair
  };
  for (const Case& c : cases) {
    ResetConcentrationState(1);
    g_ConcState.partner = c.partner;
    g_ConcState.last = c.last;
    for (auto [q, v] : c.values) g_ConcState.values[q] = v;
    g_ConcState.status[c.partner] = 9;
    ChooseDrivingFields(c.q);
    EXPECT_EQ(g_ConcState.partner, c.partnerAfter) << c.partner << "," << c.last << " + " << c.q;
    EXPECT_EQ(g_ConcState.last, c.lastAfter) << c.partner << "," << c.last << " + " << c.q;
    if (c.partnerAfter >= 7) {
      EXPECT_EQ(g_ConcState.status[c.partnerAfter], 0);
    }
  }
}

TEST_F(ConcEngineTest, CodesAndTheirOrder) {
  // No substance: 3 for concentrations (before a malformed text), 11 for amounts.
  EXPECT_EQ(Type(CQ_WW, "abc"), 3);
  EXPECT_EQ(Type(CQ_SOLUTE_MASS, "2"), 11);
  EXPECT_EQ(Refresh().status, "Calculation status: MISSING SUBSTANCE");
  // Two pairs: 5 before 4.
  Load({{0, 1.0f}, {10, 1.05f}}, kHclMass);
  EXPECT_EQ(Type(CQ_WW, "-1"), 5);
  EXPECT_EQ(Refresh().status, "Calculation status: TO FEW POINTS");
  Load(kHcl, kHclMass);
  EXPECT_EQ(Type(CQ_WW, "-1"), 4);
  EXPECT_EQ(V(CQ_WW), 0.0f);
  EXPECT_EQ(Refresh().status, "Calculation status: ILLEGAL NUMBER");
  EXPECT_EQ(Type(CQ_VOLUME, "1,5"), 14);
  EXPECT_EQ(V(CQ_VOLUME), 0.0f);
  // A blank inside a number is dropped, and the value is the number the
  // check accepted: 15, not the 1 in front of the blank.
  std::string text = "1 5";
  ChooseDrivingFields(CQ_WW);
  EXPECT_EQ(ConcConvert(text, 1, CQ_WW), 0);
  EXPECT_EQ(text, "15");
  EXPECT_FLOAT_EQ(V(CQ_WW), 15.0f);
  // Blanks only: accepted, nothing computed.
  Load(kHcl, kHclMass);
  EXPECT_EQ(Type(CQ_MOLAR, "   "), 0);
  EXPECT_EQ(V(CQ_DENSITY), 0.0f);
  // Out of the table: 1, and the extrapolated density out of its range: 2 wins.
  EXPECT_EQ(Type(CQ_WW, "50"), 2);
  EXPECT_EQ(Refresh().status, "Calculation status: OUT OF RANGE");
  EXPECT_EQ(g_ConcState.results[CQ_MOLAR], "");
}

// A field is read whole: a text read by the number it starts with would
// give a value nobody typed ("1e" as 1, "2x" as 2).
TEST_F(ConcEngineTest, AFieldIsReadWhole) {
  const struct {
    const char* text;
    int code;
    float value;
  } cases[] = {
      {"1e", 4, 0.0f}, {"2x", 4, 0.0f}, {"1,5", 4, 0.0f},  {"1e+", 4, 0.0f},
      {"E5", 4, 0.0f}, {".", 4, 0.0f},  {"1e1", 0, 10.0f}, {" 1 0 ", 0, 10.0f},
  };
  for (const auto& c : cases) {
    Load(kHcl, kHclMass);
    EXPECT_EQ(Type(CQ_WW, c.text), c.code) << c.text;
    EXPECT_EQ(V(CQ_WW), c.value) << c.text;
    Load(kHcl, kHclMass);
    Type(CQ_WW, "10");
    EXPECT_EQ(Type(CQ_VOLUME, c.text), c.code == 4 ? 14 : 0) << c.text;
    EXPECT_EQ(V(CQ_VOLUME), c.value) << c.text;
  }
}

TEST_F(ConcEngineTest, MalformedTablesHaveNoPairs) {
  const std::vector<std::vector<std::pair<float, float>>> tables = {
      {{0, 1.0f}, {10, 1.05f}, {10, 1.06f}, {20, 1.1f}},  // repeated mass fraction
      {{-5, 1.0f}, {10, 1.05f}, {20, 1.1f}},              // below 0
      {{0, 1.0f}, {50, 1.05f}, {120, 1.1f}},              // above 100
      {{0, 1.0f}, {10, 1.2f}, {20, 0.6f}, {30, 0.5f}},    // 10 x 1.2 = 20 x 0.6
  };
  for (const auto& t : tables) {
    Load(t, kHclMass);
    EXPECT_EQ(g_ConcState.pairCount, 0);
    EXPECT_EQ(Type(CQ_DENSITY, "1.05"), 5);
    EXPECT_EQ(Type(CQ_WW, "5"), 5);
  }
}

TEST_F(ConcEngineTest, DensityReachedTwiceGivesBothMassPercents) {
  Load(kAcetic, kAceticMass);
  EXPECT_FLOAT_EQ(g_ConcState.densityLow, 0.9982f);
  EXPECT_GE(g_ConcState.densityHigh, 1.0700f);
  EXPECT_LT(g_ConcState.densityHigh, 1.0710f);
  ASSERT_EQ(Type(CQ_DENSITY, "1.0661"), 0);
  EXPECT_NEAR(V(CQ_WW), 64.5, 1.5);  // the rising branch
  EXPECT_NEAR(g_ConcState.secondMatch, 90.0, 0.05);
  const float second = g_ConcState.secondMatch;
  EXPECT_NEAR(V(CQ_MOLAR), V(CQ_WW) * 1.0661 * 10 / kAceticMass, 1e-3);
  Shown shown = Refresh("Acetic acid");
  char expected[64];
  std::snprintf(expected, sizeof expected, "Double density match:w/w%%(2)=%g", second);
  EXPECT_EQ(shown.caption, expected);
  EXPECT_EQ(Refresh().caption, "Concentration");
  g_LanguageCode = kLanguageNorwegian;
  ASSERT_EQ(Type(CQ_DENSITY, "1.0661"), 0);
  EXPECT_EQ(Refresh().caption.rfind("To kons. samme tetthet: w/w%(2)=", 0), 0u);

  // Beyond the range: code 2, the other concentrations stay.
  g_LanguageCode = kLanguageEnglish;
  Load(kAcetic, kAceticMass);
  ASSERT_EQ(Type(CQ_WW, "30"), 0);
  const float molar = V(CQ_MOLAR);
  EXPECT_EQ(Type(CQ_DENSITY, "1.2"), 2);
  EXPECT_EQ(V(CQ_MOLAR), molar);
  EXPECT_EQ(V(CQ_WW), 30.0f);
  // A density of the curve's single-valued part has no second match.
  Load(kAcetic, kAceticMass);
  ASSERT_EQ(Type(CQ_DENSITY, "1.0263"), 0);
  EXPECT_NEAR(V(CQ_WW), 20.0, 0.01);
  EXPECT_EQ(g_ConcState.secondMatch, -1.0f);
}

TEST_F(ConcEngineTest, AmountsFollowTheirPartner) {
  Load(kHcl, kHclMass);
  ASSERT_EQ(Type(CQ_WV, "10"), 0);
  const float w = V(CQ_WW);
  ASSERT_EQ(Type(CQ_VOLUME, "250"), 0);
  EXPECT_EQ(g_ConcState.partner, CQ_WV);
  EXPECT_NEAR(V(CQ_SOLUTE_MASS), 250 * 10 / 100.0, 1e-4);
  EXPECT_NEAR(V(CQ_SOLUTE_MOL), 25 / kHclMass, 1e-5);
  EXPECT_NEAR(V(CQ_SOLUTION_MASS), 25 * 100 / w, 1e-3);
  Refresh();
  EXPECT_EQ(g_ConcState.results[CQ_SOLUTE_MASS], "25");

  // A concentration typed while the volume is the partner.
  ASSERT_EQ(Type(CQ_WW, "20"), 0);
  EXPECT_EQ(g_ConcState.partner, CQ_VOLUME);
  EXPECT_NEAR(V(CQ_SOLUTE_MASS), 1.098 * 20 * 250 / 100, 1e-3);
  EXPECT_NEAR(V(CQ_SOLUTE_MOL), 1.098 * 20 * 250 / 100 / kHclMass, 1e-4);
  EXPECT_NEAR(V(CQ_SOLUTION_MASS), 250 * 1.098, 1e-3);

  // Mass of solute with the volume: the molarity.
  Load(kHcl, kHclMass);
  ASSERT_EQ(Type(CQ_SOLUTE_MASS, "36.4606"), 0);
  ASSERT_EQ(Type(CQ_VOLUME, "1000"), 0);
  EXPECT_NEAR(V(CQ_MOLAR), 1.0, 1e-5);
  EXPECT_GT(V(CQ_DENSITY), 1.0f);
  EXPECT_NEAR(V(CQ_SOLUTION_MASS), 1000 * V(CQ_DENSITY), 1e-2);
}

TEST_F(ConcEngineTest, ZeroDivisorsGiveNoInfinities) {
  Load(kHcl, kHclMass);
  Type(CQ_SOLUTE_MASS, "5");
  Type(CQ_VOLUME, "0");
  Type(CQ_SOLUTE_MOL, "1");
  Type(CQ_SOLUTION_MASS, "0");
  Type(CQ_SOLUTE_MASS, "3");
  Type(CQ_WW, "0");
  Type(CQ_VOLUME, "10");
  Type(CQ_SOLUTION_MASS, "10");
  Type(CQ_DENSITY, "0");
  Type(CQ_SOLUTION_MASS, "7");
  g_ConcState.stock = 0.0f;
  for (int unit = 0; unit < 5; ++unit) {
    g_ConcState.stockUnit = unit;
    Shown shown = Refresh();
    for (int q = 1; q <= 10; ++q) {
      EXPECT_TRUE(std::isfinite(V(q))) << q;
      EXPECT_EQ(g_ConcState.results[q].find("inf"), std::string::npos) << q;
      EXPECT_EQ(g_ConcState.results[q].find("nan"), std::string::npos) << q;
    }
    EXPECT_EQ(shown.dilution.find("inf"), std::string::npos);
    EXPECT_EQ(shown.dilution.find("nan"), std::string::npos);
  }
}

TEST_F(ConcEngineTest, DilutionInBothLanguages) {
  Load(kHcl, kHclMass);
  ASSERT_EQ(Type(CQ_MOLAR, "1"), 0);
  ASSERT_EQ(Type(CQ_VOLUME, "100"), 0);
  const double d = V(CQ_DENSITY);
  g_ConcState.stockUnit = STOCK_MOLAR;
  g_ConcState.stock = 12.0f;
  Shown shown = Refresh();
  // Vs = 1 x 100 / 12; the stock's density from the Molar table at 12.
  const double ds =
      ConcSplineAt(g_ConcState.tables.molar, g_ConcState.tables.molarSpline, g_ConcState.pairCount, 12.0);
  const double ms = 100.0 / 12.0 * static_cast<float>(ds);
  const double wm = std::floor(0.8 * (d * 100 - ms) / 10) * 10;
  char mass[200];
  std::snprintf(mass, sizeof mass,
                "Put about %g g of water into a flask and add %g g of HCl stock conc. Add water until %g g",
                wm, ms, d * 100);
  EXPECT_EQ(
      shown.dilution,
      "      ******** Dilution by volume ********\r\n"
      "Put about 70 mL of water into a flask and add 8.33333 mL HCl stock conc. Add water until 100 mL\r\n"
      "       ******** Dilution by mass ********\r\n" +
          std::string(mass));
  g_LanguageCode = kLanguageNorwegian;
  shown = Refresh();
  EXPECT_EQ(
      shown.dilution.rfind("      ******** Volumfortynning ********\r\n"
                           "Overf\xF8r omtrent 70 mL vann til en m\xE5lekolbe og tilsett 8.33333 mL HCl "
                           "konsentrat. Tilsett vann til 100 mL\r\n",
                           0),
      0u);
  EXPECT_NE(shown.dilution.find("******** Massefortynning ********"), std::string::npos);

  g_LanguageCode = kLanguageEnglish;
  g_ConcState.stock = 0.5f;
  EXPECT_EQ(Refresh().dilution, "Stock concentration to low!");
  g_ConcState.stock = 1.0f;  // as strong as the target: no water to add
  EXPECT_EQ(Refresh().dilution, "Stock concentration to low!");
  g_ConcState.stock = 14.0f;
  EXPECT_EQ(Refresh().dilution, "Stock concentration outside valid range!");
  g_ConcState.stock = kConcBadStock;
  EXPECT_EQ(Refresh().dilution, "Illegal number!");
  g_LanguageCode = kLanguageNorwegian;
  EXPECT_EQ(Refresh().dilution, "Ugyldig tall!");
  g_ConcState.stock = 14.0f;
  EXPECT_EQ(Refresh().dilution,
            "Konsentratkonsentrasjon er utenfor gyldig omr\xE5"
            "de!");
  g_ConcState.stock = kConcEmptyStock;
  EXPECT_EQ(Refresh().dilution, "");

  // A stock in w/w%: 36 % gives the same volume as its molarity would.
  g_LanguageCode = kLanguageEnglish;
  g_ConcState.stockUnit = STOCK_WW;
  g_ConcState.stock = 36.0f;
  const std::string byMassPercent = Refresh().dilution;
  EXPECT_NE(byMassPercent.find("Dilution by volume"), std::string::npos) << byMassPercent;
  // The same stock in the other units: molal, w/v% and mole fraction of 36 %.
  const double w = 36, d36 = 1.179;
  const std::pair<int, double> same[] = {
      {STOCK_MOLAL, 1000 * w / (kHclMass * (100 - w))},
      {STOCK_WV, w * d36},
      {STOCK_FRACTION, (w / kHclMass) / (w / kHclMass + (100 - w) / 18.0153)}};
  const auto volume = [](const std::string& text) { return std::stod(text.substr(text.find("add ") + 4)); };
  for (auto [unit, stock] : same) {
    g_ConcState.stockUnit = unit;
    g_ConcState.stock = static_cast<float>(stock);
    const std::string text = Refresh().dilution;
    ASSERT_NE(text.find("Dilution by volume"), std::string::npos) << unit << text;
    EXPECT_NEAR(volume(text), volume(byMassPercent), 0.01) << unit;
  }
  // While a concentration has no value the messages stay away.
  g_ConcState.stock = kConcBadStock;
  g_ConcState.values[CQ_MOLAL] = 0.0f;
  EXPECT_EQ(Refresh().dilution, "");
}

TEST_F(ConcEngineTest, FirstMatchingStatusRuleWins) {
  Load(kHcl, kHclMass);
  g_ConcState.partner = CQ_WW;
  g_ConcState.last = CQ_VOLUME;
  g_ConcState.values[CQ_VOLUME] = 10.0f;
  g_ConcState.status[CQ_WW] = 1;
  g_ConcState.status[CQ_VOLUME] = 14;
  EXPECT_EQ(Refresh().status, "Calculation status: OUT OF RANGE");
  g_LanguageCode = kLanguageNorwegian;
  g_ConcState.status[CQ_WW] = 1;
  EXPECT_EQ(Refresh().status,
            "Beregningsstatus: UTENFOR BEREGNINGSOMR\xC5"
            "DE");
}

TEST_F(ConcEngineTest, FreshStateShowsNothing) {
  Shown shown = Refresh();
  EXPECT_EQ(shown.status, "Calculation status: OK");
  EXPECT_EQ(shown.caption, "Concentration");
  EXPECT_EQ(shown.dilution, "");
  for (int q = 1; q <= 10; ++q) EXPECT_EQ(g_ConcState.results[q], "") << q;
}

TEST_F(ConcEngineTest, ConcentrationDrivingAloneShowsEveryOtherConcentration) {
  Load(kAcetic, kAceticMass);
  ASSERT_EQ(Type(CQ_WW, "100"), 0);
  Refresh();
  EXPECT_EQ(g_ConcState.results[CQ_MOLAL], "0");  // no molality for the pure substance
  EXPECT_EQ(g_ConcState.results[CQ_DENSITY], "1.0498");
  for (int q = 7; q <= 10; ++q) EXPECT_EQ(g_ConcState.results[q], "") << q;
  // A concentration of 0 shows nothing else.
  ASSERT_EQ(Type(CQ_WW, "0"), 0);
  Refresh();
  for (int q = 2; q <= 10; ++q) EXPECT_EQ(g_ConcState.results[q], "") << q;
}

// Random density tables and field texts through the whole engine: every
// code and status is one the window knows, the table is taken whole or not at
// all, and every result shown is a finite number or the error word.
TEST_F(ConcEngineTest, RandomDensityTextsGiveOnlyLegalAnswers) {
  const std::vector<std::string> pieces = {"0",    "1",      "5",     "9",   ".",    "-",
                                           "+",    "E",      "e",     " ",   "\r\n", "\x07",
                                           "1e38", "3.4E38", "99999", "100", "0.5",  "1.0"};
  const std::set<int> concentrationCodes = {0, 1, 2, 3, 4, 5}, amountCodes = {0, 1, 2, 3, 5, 11, 14};
  const std::set<std::string> statuses = {"Calculation status: OK",
                                          "Calculation status: ERROR",
                                          "Calculation status: MISSING SUBSTANCE",
                                          "Calculation status: OUT OF RANGE",
                                          "Calculation status: ILLEGAL NUMBER",
                                          "Calculation status: TO FEW POINTS"};
  auto isNumber = [](const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(v);
  };
  std::mt19937 random(1412);
  for (int i = 0; i < 400; ++i) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 60);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    SCOPED_TRACE(text);
    PointList points{};
    const int n = ParseNumberList(1, text, points);
    ResetConcentrationState(1);
    g_ConcState.tables.ww = points;
    g_ConcState.pairCount = n;
    g_ConcState.formulaMass = (random() % 4 == 0) ? 0.0f : 40.0f;
    BuildConcentrationTables();
    EXPECT_TRUE(g_ConcState.pairCount == n || g_ConcState.pairCount == 0) << g_ConcState.pairCount;
    const int failuresBefore = FailuresSoFar();
    for (int q = 1; q <= 10 && FailuresSoFar() == failuresBefore; ++q) {
      const std::string value = pieces[random() % pieces.size()] + pieces[random() % pieces.size()];
      const int code = Type(q, value);
      EXPECT_EQ((q <= 6 ? concentrationCodes : amountCodes).count(code), 1u)
          << q << " '" << value << "' " << code;
      g_ConcState.stockUnit = static_cast<int>(random() % 5);
      g_ConcState.stock = static_cast<float>(random() % 20);
      const Shown shown = Refresh();
      EXPECT_EQ(statuses.count(shown.status), 1u) << shown.status;
      // A value beyond single precision shows the short error word.
      for (int k = 1; k <= 10 && FailuresSoFar() == failuresBefore; ++k) {
        const std::string& result = g_ConcState.results[k];
        EXPECT_TRUE(result.empty() || isNumber(result) || result == NonFiniteResultText())
            << q << " '" << value << "' result " << k << ": " << result;
      }
      EXPECT_EQ(shown.dilution.find("inf"), std::string::npos) << shown.dilution;
      EXPECT_EQ(shown.dilution.find("nan"), std::string::npos) << shown.dilution;
    }
  }
}

}  // namespace
