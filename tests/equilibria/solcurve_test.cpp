// Solubility curves: reading the curve both ways, the two graphs' numbers,
// the curves window and the data editor driven headless, and the shipped
// tables of enaqsol.dat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/formula.h"
#include "core/numscan.h"
#include "dialogdriver.h"
#include "equilibria/aqsolu1.h"
#include "equilibria/aqsolu2.h"
#include "equilibria/eqtext.h"
#include "equilibria/solcurve.h"
#include "equilibria/soluprod.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

// Sodium chloride, w/w% at 0 to 100 C, rows separated by line breaks.
const char* const kSodiumChloride = "0 35.7\r\n20 35.9\r\n40 36.4\r\n60 37.1\r\n80 38.0\r\n100 39.2";

struct Fields {
  std::string f[kSolubilityFieldCount];
};

Fields Interpolate(const std::string& table, int input, const std::string& value,
                   const std::string& fw = "58.4425") {
  Fields out;
  out.f[input] = value;
  InterpolateSolubilityFields(table, fw, out.f);
  return out;
}

TEST(SolubilityInterpolation, TemperatureGivesTheSolubilityInThreeUnits) {
  const Fields r = Interpolate(kSodiumChloride, kFieldCelsius, "20");
  EXPECT_EQ(r.f[kFieldMassPercent], "35.9");
  EXPECT_EQ(r.f[kFieldKelvin], "293.15");
  EXPECT_EQ(r.f[kFieldFahrenheit], "68");
  // 35.9 w/w%: 35.9 / 0.641 = 56.0062 g per 100 g of water, and
  // 560.062 g per kg of water of NaCl (58.4425 g/mol) = 9.58313 mol/kg.
  EXPECT_EQ(r.f[kFieldGramsPer100], "56.0062");
  EXPECT_EQ(r.f[kFieldMolPerKg], FormatG(35.9 * 10 / (58.4425 * (1 - 0.359))));
  EXPECT_NEAR(std::stod(r.f[kFieldMolPerKg]), 9.58313, 1e-4);

  const Fields k = Interpolate(kSodiumChloride, kFieldKelvin, "293.15");
  EXPECT_EQ(k.f[kFieldCelsius], "20");
  EXPECT_EQ(k.f[kFieldFahrenheit], "68");
  EXPECT_EQ(k.f[kFieldMassPercent], "35.9");
  const Fields f = Interpolate(kSodiumChloride, kFieldFahrenheit, "212");
  EXPECT_EQ(f.f[kFieldCelsius], "100");
  EXPECT_EQ(f.f[kFieldMassPercent], "39.2");
}

TEST(SolubilityInterpolation, OutsideTheTableIsARangeError) {
  const Fields r = Interpolate(kSodiumChloride, kFieldCelsius, "120");
  for (int i = 0; i < kSolubilityFieldCount; ++i)
    EXPECT_EQ(r.f[i], i == kFieldCelsius ? "120" : "Range Error") << i;
  const Fields w = Interpolate(kSodiumChloride, kFieldMassPercent, "50");
  EXPECT_EQ(w.f[kFieldCelsius], "Range Error");
  EXPECT_EQ(w.f[kFieldMassPercent], "50");
}

// A value field that is not one number is refused as a whole: nothing is
// filled (letters used to count as 0, so "abc" answered for 0 C).
TEST(SolubilityInterpolation, AFieldThatIsNoNumberIsRefused) {
  for (const char* typed : {"abc", "20abc", "20 C", "1e400", "2..5"}) {
    for (int input : {kFieldCelsius, kFieldKelvin, kFieldMassPercent, kFieldMolPerKg}) {
      Fields r;
      r.f[input] = typed;
      EXPECT_FALSE(InterpolateSolubilityFields(kSodiumChloride, "58.4425", r.f)) << typed;
      for (int i = 0; i < kSolubilityFieldCount; ++i)
        EXPECT_EQ(r.f[i], i == input ? typed : "") << typed << " " << i;
    }
  }
  // Blanks are read away, as in every number field: "2 0" is 20 C, the
  // value the check read, and not the 2 it starts with.
  for (const char* typed : {" 20 ", "2 0"}) {
    Fields r;
    r.f[kFieldCelsius] = typed;
    EXPECT_TRUE(InterpolateSolubilityFields(kSodiumChloride, "58.4425", r.f)) << typed;
    EXPECT_EQ(r.f[kFieldMassPercent], "35.9") << typed;
    EXPECT_EQ(r.f[kFieldKelvin], "293.15") << typed;
  }
}

TEST(SolubilityInterpolation, SolubilityGivesItsTemperature) {
  // A table value: exactly that row's temperature.
  Fields r = Interpolate(kSodiumChloride, kFieldMassPercent, "36.4");
  EXPECT_EQ(r.f[kFieldCelsius], "40");
  EXPECT_EQ(r.f[kFieldKelvin], "313.15");
  EXPECT_EQ(r.f[kFieldFahrenheit], "104");
  EXPECT_EQ(r.f[kFieldGramsPer100], GramsPer100Text(36.4));
  // Between rows: the scan's step is 1e-5 of the range.
  r = Interpolate(kSodiumChloride, kFieldMassPercent, "37.5");
  const double t = std::stod(r.f[kFieldCelsius]);
  EXPECT_GT(t, 60.0);
  EXPECT_LT(t, 80.0);
  // g per 100 g of water in: the mass percent field gets the converted value.
  r = Interpolate(kSodiumChloride, kFieldGramsPer100, "56.0062");
  EXPECT_EQ(r.f[kFieldMassPercent], "35.9");
  EXPECT_NEAR(std::stod(r.f[kFieldCelsius]), 20.0, 0.001);
  // mol per kg in.
  r = Interpolate(kSodiumChloride, kFieldMolPerKg, FormatG(35.9 * 10 / (58.4425 * 0.641)));
  EXPECT_EQ(r.f[kFieldMassPercent], "35.9");
}

TEST(SolubilityInterpolation, CurveWithAMaximumGivesBothTemperatures) {
  const char* table = "0 10 20 30 40 40 60 30 80 20";
  const Fields r = Interpolate(table, kFieldMassPercent, "35");
  const std::string& c = r.f[kFieldCelsius];
  ASSERT_EQ(c.rfind("(1)=", 0), 0u) << c;
  const double t1 = std::stod(c.substr(4)), t2 = std::stod(c.substr(c.find("(2)=") + 4));
  EXPECT_LT(t1, 40.0);
  EXPECT_GT(t2, 40.0);
  EXPECT_EQ(r.f[kFieldKelvin].rfind("(1)=", 0), 0u);
}

TEST(SolubilityInterpolation, OneRowAndNoTable) {
  // One row stands for the two rows 19.9999 35.8999 and 20.0001 35.9001.
  Fields r = Interpolate("20 35.9", kFieldCelsius, "20");
  EXPECT_EQ(r.f[kFieldMassPercent], "35.9");
  r = Interpolate("20 35.9", kFieldCelsius, "20.001");
  EXPECT_EQ(r.f[kFieldMassPercent], "Range Error");
  r = Interpolate("20 35.9", kFieldMassPercent, "35.95");
  EXPECT_EQ(r.f[kFieldCelsius], "Range Error");
  // From 100.0001 up six digits lose the offsets; the rows stay apart.
  r = Interpolate("150 20", kFieldCelsius, "150");
  EXPECT_EQ(r.f[kFieldMassPercent], "20");
  // No table: temperatures still convert, a solubility changes nothing.
  r = Interpolate("", kFieldCelsius, "25");
  EXPECT_EQ(r.f[kFieldKelvin], "298.15");
  EXPECT_EQ(r.f[kFieldFahrenheit], "77");
  EXPECT_EQ(r.f[kFieldMassPercent], "");
  r = Interpolate("", kFieldMassPercent, "30");
  EXPECT_EQ(r.f[kFieldCelsius], "");
}

TEST(SolubilityInterpolation, UnitsWithoutAFiniteValueStayEmpty) {
  // No formula weight: no mol per kg; 100 w/w%: neither.
  Fields r = Interpolate(kSodiumChloride, kFieldCelsius, "20", "");
  EXPECT_EQ(r.f[kFieldMolPerKg], "");
  EXPECT_EQ(r.f[kFieldGramsPer100], "56.0062");
  r = Interpolate("0 99 50 100 100 100", kFieldCelsius, "100");
  EXPECT_EQ(r.f[kFieldMassPercent], "100");
  EXPECT_EQ(r.f[kFieldMolPerKg], "");
  EXPECT_EQ(r.f[kFieldGramsPer100], "");
}

// Random tables: each field is left empty, a range error, a finite number or
// a pair of them; the typed field is kept; the graphs stay inside their
// squares with finite labels; the conversion gives one sorted row of finite
// numbers per pair, or none.
TEST(SolubilityInterpolation, RandomTablesGiveOnlyLegalAnswers) {
  auto finite = [](const std::string& text) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(v);
  };
  auto legalField = [&](const std::string& text) {
    if (text.empty() || text == "Range Error" || finite(text)) return true;
    const std::size_t comma = text.find(" , (2)=");
    return text.rfind("(1)=", 0) == 0 && comma != std::string::npos && finite(text.substr(4, comma - 4)) &&
           finite(text.substr(comma + 7));
  };
  auto inside = [](const GraphDrawing& g, const GraphPoint& p) {
    return p.x >= g.left - 1 && p.x <= g.left + g.size + 1 && p.y >= g.top - 1 && p.y <= g.top + g.size + 1;
  };
  std::mt19937 random(28);
  const std::string alphabet = "0123456789.eE- \r\n\x07x";
  for (int n = 0; n < 300; ++n) {
    const std::string table = RandomText(random, alphabet, 80);
    SCOPED_TRACE(table);
    Fields f;
    const int input = n % kSolubilityFieldCount;
    f.f[input] = std::to_string(n % 50);
    EXPECT_TRUE(InterpolateSolubilityFields(table, "58", f.f));
    EXPECT_EQ(f.f[input], std::to_string(n % 50));
    for (int i = 0; i < kSolubilityFieldCount; ++i) EXPECT_TRUE(legalField(f.f[i])) << i << ": " << f.f[i];

    for (const GraphDrawing& g :
         {SolubilityCurveGraph(table, n % 3, (n / 3) % 3, "58", true), SolubilityPreviewGraph(table)}) {
      for (const GraphPoint& p : g.curve) EXPECT_TRUE(inside(g, p)) << p.x << "," << p.y;
      for (const GraphPoint& p : g.crosses) EXPECT_TRUE(inside(g, p)) << p.x << "," << p.y;
      for (const GraphText& t : g.texts) {
        EXPECT_EQ(t.text.find("INF"), std::string::npos) << t.text;
        EXPECT_EQ(t.text.find("NAN"), std::string::npos) << t.text;
      }
    }

    std::string copy = table;
    PointList points{};
    const int pairs = ParseNumberList(1, copy, points);
    const MassPercentRows converted = ConvertRowsToMassPercent(table, true);
    EXPECT_TRUE(converted.rows.empty() || converted.fault.empty()) << table;
    std::istringstream rows(converted.rows);
    std::string row;
    int count = 0;
    double previous = -HUGE_VAL;
    while (std::getline(rows, row)) {
      std::istringstream fieldsOfRow(row);
      std::string temperature, percent;
      fieldsOfRow >> temperature >> percent;
      EXPECT_TRUE(finite(temperature) && finite(percent)) << row;
      EXPECT_GE(std::strtod(temperature.c_str(), nullptr), previous) << row;
      previous = std::strtod(temperature.c_str(), nullptr);
      ++count;
    }
    EXPECT_TRUE(count == pairs || count == 0) << count << " of " << pairs;
  }
}

// ---- Graphs ----

TEST(SolubilityGraph, FrameCrossesAndLabels) {
  const GraphDrawing g =
      SolubilityCurveGraph(kSodiumChloride, kTempCelsius, kConcMassPercent, "58.4425", true);
  EXPECT_TRUE(g.frame);
  EXPECT_EQ(g.left, 80);
  EXPECT_EQ(g.top, 40);
  EXPECT_EQ(g.size, 320);
  ASSERT_EQ(g.crosses.size(), 6u);
  EXPECT_EQ(g.crosses.front().x, 80);
  EXPECT_EQ(g.crosses.back().x, 400);
  for (const GraphPoint& p : g.crosses) {
    EXPECT_GE(p.y, 40);
    EXPECT_LE(p.y, 360);
  }
  EXPECT_EQ(g.crossArm, 6);
  EXPECT_EQ(g.crossThickness, 3);
  // Ten samples a pixel column, starting at the first row.
  EXPECT_GT(g.curve.size(), 3200u);
  ASSERT_EQ(g.texts.size(), 6u);
  EXPECT_EQ(g.texts[0].text, "0");
  EXPECT_EQ(g.texts[0].x, 80 - 3);  // 3.5 pixels a character, rounded down
  EXPECT_EQ(g.texts[0].y, 367);
  EXPECT_EQ(g.texts[1].text, "100");
  EXPECT_EQ(g.texts[1].x, 400 - 10);
  EXPECT_EQ(g.texts[4].text, "w/w%");
  EXPECT_EQ(g.texts[4].escapement, 900);
  EXPECT_EQ(g.texts[4].x, 54);
  EXPECT_EQ(g.texts[4].y, static_cast<int>(200 + 4 * 7 / 2.4));
  EXPECT_EQ(g.texts[5].text, "Temperature - Celsius");
  EXPECT_EQ(g.texts[5].x, 240 - 21 * 14 / 4);

  // Kelvin moves only the x labels, by 273.15.
  const GraphDrawing k =
      SolubilityCurveGraph(kSodiumChloride, kTempKelvin, kConcMassPercent, "58.4425", true);
  EXPECT_EQ(k.texts[0].text, "273.15");
  EXPECT_EQ(k.texts[1].text, "373.15");
  EXPECT_EQ(k.texts[2].text, g.texts[2].text);
  EXPECT_EQ(k.texts[5].text, "Temperature - Kelvin");
  ASSERT_EQ(k.curve.size(), g.curve.size());
  EXPECT_EQ(k.curve.back().y, g.curve.back().y);
  // Norwegian titles; g per 100 g labels.
  const GraphDrawing n =
      SolubilityCurveGraph(kSodiumChloride, kTempCelsius, kConcGramsPer100, "58.4425", false);
  EXPECT_EQ(n.texts[4].text, "Gram oppl\xF8st stoff per 100 gram vann ");
  EXPECT_EQ(n.texts[5].text, "Temperatur - Celsius");
}

// KNO3 from 12 w/w% at 0 C: the first row is the lowest, its cross on the
// frame's corner. The end values (12 / 0.88 = 13.6364 g per 100 g at the
// bottom) end left of the crosses' arms, both ends alike.
TEST(SolubilityGraph, YEndValuesStayClearOfTheCrosses) {
  const GraphDrawing g =
      SolubilityCurveGraph("0 12\r\n20 24.2\r\n40 38.9\r\n60 52.2", kTempCelsius, kConcGramsPer100, "", true);
  ASSERT_EQ(g.texts.size(), 6u);
  EXPECT_EQ(g.crosses.front().x, 80);
  EXPECT_EQ(g.crosses.front().y, 360);
  EXPECT_EQ(g.texts[2].text, "13.6364");
  for (const GraphText& label : {g.texts[2], g.texts[3]}) {
    EXPECT_TRUE(label.rightAligned);
    EXPECT_LT(label.x, 80 - g.crossArm);
  }
  EXPECT_EQ(g.texts[2].y, 353);
  EXPECT_EQ(g.texts[3].y, 33);
}

// The check that stores a table reads "3.6E+1" as 36, and so do the
// graphs and the interpolation: each table is its values written plainly.
TEST(SolubilityGraph, ExponentsReadAsTheirValues) {
  const std::pair<const char*, const char*> same[] = {
      {"0 35.7\r\n20 3.6E+1\r\n40 36.6", "0 35.7\r\n20 36\r\n40 36.6"},
      {"0 3.57e+1\r\n2E+1 360E-1\r\n4.0E+01 +36.6", "0 35.7\r\n20 36\r\n40 36.6"},
  };
  for (const auto& [written, plain] : same) {
    SCOPED_TRACE(written);
    const GraphDrawing g = SolubilityCurveGraph(written, kTempCelsius, kConcMassPercent, "120.921", true);
    const GraphDrawing p = SolubilityCurveGraph(plain, kTempCelsius, kConcMassPercent, "120.921", true);
    ASSERT_EQ(g.crosses.size(), 3u);
    EXPECT_GT(g.curve.size(), 3200u);
    EXPECT_EQ(g.curve.size(), p.curve.size());
    for (std::size_t i = 0; i < g.crosses.size(); ++i) {
      EXPECT_EQ(g.crosses[i].x, p.crosses[i].x);
      EXPECT_EQ(g.crosses[i].y, p.crosses[i].y);
    }
    EXPECT_EQ(SolubilityPreviewGraph(written).crosses.size(), 3u);
    // 36 w/w%: 36 / 0.64 = 56.25 g per 100 g of water.
    const Fields r = Interpolate(written, kFieldCelsius, "20", "120.921");
    EXPECT_EQ(r.f[kFieldMassPercent], "36");
    EXPECT_EQ(r.f[kFieldGramsPer100], "56.25");
  }
}

TEST(SolubilityGraph, OneRowDrawsOneCrossNearTheCentre) {
  const GraphDrawing g = SolubilityCurveGraph("20 35.9", kTempCelsius, kConcMassPercent, "", true);
  EXPECT_TRUE(g.frame);
  EXPECT_TRUE(g.curve.empty());
  ASSERT_EQ(g.crosses.size(), 1u);
  EXPECT_NEAR(g.crosses[0].x, 240, 1);
  EXPECT_NEAR(g.crosses[0].y, 200, 1);
  EXPECT_EQ(g.texts[0].text, "19");
  EXPECT_EQ(g.texts[1].text, "21");
  EXPECT_EQ(g.texts[2].text, "35.8999");
  EXPECT_EQ(g.texts[3].text, "35.9001");
  // Nothing at all without a table.
  const GraphDrawing none = SolubilityCurveGraph("", kTempCelsius, kConcMassPercent, "", true);
  EXPECT_FALSE(none.frame);
  EXPECT_TRUE(none.texts.empty());
}

TEST(SolubilityGraph, FlatCurveGetsABandOfTwoThousandths) {
  const GraphDrawing g = SolubilityPreviewGraph("0 5\r\n50 5\r\n100 5");
  ASSERT_FALSE(g.curve.empty());
  // 4.999 to 5.001: the curve runs along the middle of the square.
  for (const GraphPoint& p : g.curve) EXPECT_NEAR(p.y, 110, 1);
  EXPECT_EQ(g.texts[3].text, "5.00");
  EXPECT_EQ(g.texts[4].text, "5.00");
}

// The preview draws only a table that storing takes: one read as a single
// list would pair across lines ("20 36,0" is 20, 36 and 0).
TEST(SolubilityGraph, PreviewOfATableStoringRefusesIsEmpty) {
  for (const char* table : {"20 36,0\r\n60 37,1", "20 36\r\n60", "0 5 50 5 100 5", "20 36\r\n40 NaN 37"}) {
    SCOPED_TRACE(table);
    const GraphDrawing g = SolubilityPreviewGraph(table);
    EXPECT_FALSE(g.frame);
    EXPECT_TRUE(g.crosses.empty());
    EXPECT_TRUE(g.curve.empty());
    EXPECT_TRUE(g.texts.empty());
  }
  const GraphDrawing g = SolubilityPreviewGraph("20 36.0\r\n60 37.1");
  EXPECT_TRUE(g.frame);
  EXPECT_EQ(g.crosses.size(), 2u);
}

TEST(SolubilityGraph, PreviewOfOnePair) {
  const GraphDrawing g = SolubilityPreviewGraph("25 5");
  EXPECT_TRUE(g.frame);
  EXPECT_EQ(g.left, 38);
  EXPECT_EQ(g.size, 100);
  ASSERT_EQ(g.crosses.size(), 1u);
  EXPECT_EQ(g.crosses[0].x, 88);
  EXPECT_EQ(g.crosses[0].y, 110);
  EXPECT_TRUE(g.curve.empty());
  EXPECT_EQ(g.texts[0].text, "15");
  EXPECT_EQ(g.texts[2].text, "35");
  EXPECT_EQ(g.texts[3].text, "-5.0");  // wmax 15: "%2.1f"
  EXPECT_EQ(g.texts[4].text, "15.0");
  EXPECT_EQ(g.texts[5].text, "w/w%");
  EXPECT_EQ(g.texts[5].height, 11);
  EXPECT_EQ(g.texts[5].escapement, 900);
}

TEST(SolubilityGraph, RowsInGramsPer100BecomeMassPercent) {
  // w = 100 g / (100 + g): 36 g gives 3600 / 136 = 26.4706, 25 g gives 20,
  // -50 g gives -100; the rows come back sorted by temperature.
  const std::pair<const char*, const char*> converted[] = {
      {"20 36", "20 26.4706 \r\n"},
      {"40 25\r\n20 36", "20 26.4706 \r\n40 20 \r\n"},
      {"20 -50", "20 -100 \r\n"},
      {"", ""},
      // Every number is the one the check read: 1E+3 g is 1000 g, and a
      // plus sign is no blank that parts a number.
      {"20 1E+3", "20 90.9091 \r\n"},
      {"+20 +36", "20 26.4706 \r\n"},
      // Rows of one temperature keep their order.
      {"40 25\r\n20 36\r\n40 36", "20 26.4706 \r\n40 20 \r\n40 26.4706 \r\n"},
  };
  for (const auto& [table, rows] : converted) {
    const MassPercentRows c = ConvertRowsToMassPercent(table, true);
    EXPECT_EQ(c.rows, rows) << table;
    EXPECT_EQ(c.fault, "") << table;
  }
  // No row is lost, however long the table: 1200 rows give 1200.
  std::string longTable;
  for (int t = 0; t < 1200; ++t) longTable += std::to_string(t) + " 25\r\n";
  const MassPercentRows all = ConvertRowsToMassPercent(longTable, true);
  EXPECT_EQ(all.fault, "");
  EXPECT_EQ(std::count(all.rows.begin(), all.rows.end(), '\n'), 1200);
  EXPECT_EQ(all.rows.substr(all.rows.size() - 10), "1199 20 \r\n");
  // A table with a row that cannot be converted gives no rows, and the first
  // line at fault (in the text, not in temperature order) with the reason.
  // Each line must be one temperature and one mass, as Replace wants it: a
  // decimal comma is never read as two numbers.
  const std::pair<const char*, const char*> refused[] = {
      {"0 35,7\r\n20 36,0", "Line 1, column 3: 0 35,7\nA decimal comma: write 35.7, not 35,7."},
      {"0 35,7\r\n20 36,0\r\n40 36,6", "Line 1, column 3: 0 35,7\nA decimal comma: write 35.7, not 35,7."},
      {"0 35.7\r\n20 36,0\r\n40 36.6", "Line 2, column 4: 20 36,0\nA decimal comma: write 36.0, not 36,0."},
      {"20,5 36", "Line 1, column 1: 20,5 36\nA decimal comma: write 20.5, not 20,5."},
      {"20 36\r\n40 -100", "Line 2: 40 -100\nThe mass is -100 g or less per 100 g of water."},
      {"20 36\r\n40 -250.5", "Line 2: 40 -250.5\nThe mass is -100 g or less per 100 g of water."},
      {"20 36\r\n1E39 36",
       "Line 2, column 1: 1E39 36\nBeyond what this field reads: the exponent plus the characters before the E must be at most 37 (here 40)."},
      {"20 36\r\n40 1E39",
       "Line 2, column 4: 40 1E39\nBeyond what this field reads: the exponent plus the characters before the E must be at most 37 (here 40)."},
      {"20 1E400",
       "Line 1, column 4: 20 1E400\nBeyond what this field reads: the exponent plus the characters before the E must be at most 37 (here 401)."},
      {"20 1234567890123456789012345678901234567890",
       "Line 1, column 4: 20 1234567890123456789012345678901234567\nA number too long: at most 34 characters."},
      {"0 35\r\n20 3-6\r\n40 37", "Line 2, column 4: 20 3-6\nNot a number: \"3-6\"."},
      {"20 3..6", "Line 1, column 4: 20 3..6\nNot a number: \"3..6\"."},
      {"20 36\r\n40", "Line 2: 40\nOnly one number; each line holds two."},
      {"20 36 40 37", "Line 1: 20 36 40 37\nMore than two numbers; each line holds two."},
      // A pair split over two lines is no row.
      {"20\r\n36\r\n40\r\n-100", "Line 1: 20\nOnly one number; each line holds two."},
      // Sorted, the -200 row comes last; the first line in the text is named.
      {"60 36\r\n20 -200", "Line 2: 20 -200\nThe mass is -100 g or less per 100 g of water."},
      {"60 -200\r\n20 -150", "Line 1: 60 -200\nThe mass is -100 g or less per 100 g of water."},
  };
  for (const auto& [table, fault] : refused) {
    const MassPercentRows c = ConvertRowsToMassPercent(table, true);
    EXPECT_EQ(c.rows, "") << table;
    EXPECT_EQ(c.fault, std::string(fault) + "\nThe table is unchanged.") << table;
  }
  EXPECT_EQ(ConvertRowsToMassPercent("20 36\r\n40 -100", false).fault,
            "Linje 2: 40 -100\nMassen er -100 g eller mindre per 100 g vann.\nTabellen er uendret.");
  EXPECT_EQ(ConvertRowsToMassPercent("0 35,7\r\n20 36,0", false).fault,
            "Linje 1, kolonne 3: 0 35,7\nDesimalkomma: skriv 35.7, ikke 35,7.\nTabellen er uendret.");
  EXPECT_EQ(ConvertRowsToMassPercent("20 3-6", false).fault,
            "Linje 1, kolonne 4: 20 3-6\nIkke et tall: \"3-6\".\nTabellen er uendret.");
}

// ---- The windows ----

const char* const kThreeRecords =
    "\\\r\n\r\nNaCl\r\n0 35.7\x07"
    "20 35.9\x07"
    "40 36.4\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "\\\r\n\r\nKNO3\r\n0 12\x07"
    "20 24.2\x07"
    "40 38.9\x07"
    "60 52.2\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "\\\r\n\r\n2gNaCl\r\n20 30\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
    "\\\r\n";

class SolubilityWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.CopyShippedAtomdata();
    Write(kThreeRecords);
    g_EditorDataChanged = 0;
  }
  void Write(const std::string& bytes) {
    std::ofstream(data_.Atomdata() / "enaqsol.dat", std::ios::binary) << bytes;
  }
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    ReadLines((data_.Atomdata() / "enaqsol.dat").string(), lines);
    return lines;
  }
  TempDataFolder data_{"valdro-aqsol"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> temp_{g_SolubilityTempUnit, kTempCelsius};
  GlobalGuard<int> conc_{g_SolubilityConcUnit, kConcGramsPer100};
};

TEST_F(SolubilityWindows, CurvesWindowLoadsCalculatesAndDraws) {
  DialogDriver d("AQSOLU1");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SOLUBILITY CURVES & CALCULATIONS");
  EXPECT_EQ(d.Items(IDC_AQ1_LIST), (std::vector<std::string>{"NaCl", "KNO3", "2gNaCl"}));
  EXPECT_EQ(d.Selection(IDC_AQ1_LIST), 0);
  EXPECT_TRUE(d.Paint().CallsNamed("LineTo").empty());  // nothing loaded yet
  EXPECT_EQ(d.Checked(IDC_AQ1_TEMP_CELSIUS), 1);
  EXPECT_EQ(d.Checked(IDC_AQ1_CONC_GRAMS_PER_100), 1);

  // With nothing loaded a temperature still converts.
  d.Focus(IDC_AQ1_CELSIUS);
  d.SetText(IDC_AQ1_CELSIUS, "25");
  d.Click(IDC_AQ1_CALCULATE);
  EXPECT_EQ(d.Text(IDC_AQ1_KELVIN), "298.15");
  EXPECT_EQ(d.Text(IDC_AQ1_FAHRENHEIT), "77");

  d.DoubleClick(IDC_AQ1_LIST, 0);
  EXPECT_EQ(d.Text(IDC_AQ1_SUBSTANCE), "NaCl");
  EXPECT_EQ(d.Text(IDC_AQ1_FORMULA_WEIGHT).substr(0, 5), "58.44");
  EXPECT_EQ(d.Text(IDC_AQ1_KELVIN), "");
  EXPECT_EQ(d.Text(IDC_AQ1_TABLE), "0 35.7\r\n20 35.9\r\n40 36.4");
  const auto lines = d.Paint().CallsNamed("LineTo");
  EXPECT_GT(lines.size(), 3000u);

  d.Focus(IDC_AQ1_KELVIN);
  d.SetText(IDC_AQ1_KELVIN, "293.15");
  d.Enter();  // Calculate is the default button
  EXPECT_EQ(d.Text(IDC_AQ1_CELSIUS), "20");
  EXPECT_EQ(d.Text(IDC_AQ1_MASS_PERCENT), "35.9");
  EXPECT_EQ(d.Text(IDC_AQ1_GRAMS_PER_100), "56.0062");

  // Focusing a field empties all six; typing keeps only the typed one.
  d.Focus(IDC_AQ1_MASS_PERCENT);
  EXPECT_EQ(d.Text(IDC_AQ1_KELVIN), "");
  EXPECT_EQ(d.Text(IDC_AQ1_CELSIUS), "");
  d.SetText(IDC_AQ1_MASS_PERCENT, "36.4");
  d.Click(IDC_AQ1_CALCULATE);
  EXPECT_EQ(d.Text(IDC_AQ1_CELSIUS), "40");
  d.SetText(IDC_AQ1_MASS_PERCENT, "36");
  EXPECT_EQ(d.Text(IDC_AQ1_CELSIUS), "");

  // An amount prefix is no formula weight.
  d.DoubleClick(IDC_AQ1_LIST, 2);
  EXPECT_EQ(d.Text(IDC_AQ1_FORMULA_WEIGHT), "");
}

// RbCl with one value written with an exponent, as the editor stores it:
// the curve is drawn and the three units are filled (36 w/w% is 56.25 g
// per 100 g of water, and 562.5 g per kg of RbCl, 120.92 g/mol, is 4.652
// mol/kg).
TEST_F(SolubilityWindows, AnExponentWithItsSignDrawsAndCalculates) {
  Write(
      "\\\r\n\r\nRbCl\r\n0 35.7\x07"
      "20 3.6E+1\x07"
      "40 36.6\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
      "\\\r\n");
  DialogDriver d("AQSOLU1");
  ASSERT_TRUE(d.Ok());
  d.DoubleClick(IDC_AQ1_LIST, 0);
  EXPECT_EQ(d.Text(IDC_AQ1_TABLE), "0 35.7\r\n20 3.6E+1\r\n40 36.6");
  EXPECT_GT(d.Paint().CallsNamed("LineTo").size(), 3000u);
  d.Focus(IDC_AQ1_CELSIUS);
  d.SetText(IDC_AQ1_CELSIUS, "20");
  d.Click(IDC_AQ1_CALCULATE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Text(IDC_AQ1_MASS_PERCENT), "36");
  EXPECT_EQ(d.Text(IDC_AQ1_GRAMS_PER_100), "56.25");
  EXPECT_NEAR(std::stod(d.Text(IDC_AQ1_MOL_PER_KG)), 4.652, 1e-3);
}

// The field read, the first one filled, is named by its unit with its
// text and why; every field keeps its text.
TEST_F(SolubilityWindows, LettersInAValueFieldGiveTheNumberError) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    DialogDriver d("AQSOLU1");
    d.DoubleClick(IDC_AQ1_LIST, 0);
    d.Focus(IDC_AQ1_CELSIUS);
    d.SetText(IDC_AQ1_CELSIUS, "abc");
    d.Click(IDC_AQ1_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(english) +
                                            "\n\n\xB0"
                                            "C: abc\n" +
                                            RefusedNumberText("abc", english));
    EXPECT_EQ(d.MessageBoxes()[0].text.rfind(language == kLanguageEnglish ? "ILLEGAL NUMBER" : "TALLFEIL", 0),
              0u);
    // The caption of the window's read error too.
    EXPECT_EQ(d.MessageBoxes()[0].caption, language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_EQ(d.Text(IDC_AQ1_KELVIN), "");
    EXPECT_EQ(d.Text(IDC_AQ1_MASS_PERCENT), "");
    EXPECT_EQ(d.Text(IDC_AQ1_CELSIUS), "abc");
    d.ClearMessageBoxes();
    d.SetText(IDC_AQ1_CELSIUS, "");
    d.SetText(IDC_AQ1_MASS_PERCENT, "26,4");
    d.Click(IDC_AQ1_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_NE(d.MessageBoxes()[0].text.find("w/w%: 26,4\n" + RefusedNumberText("26,4", english)),
              std::string::npos);
    EXPECT_EQ(d.Text(IDC_AQ1_MASS_PERCENT), "26,4");
    EXPECT_EQ(d.Text(IDC_AQ1_CELSIUS), "");
  }
}

TEST_F(SolubilityWindows, UnitButtonsChangeLabelsAndSurviveReopening) {
  {
    DialogDriver d("AQSOLU1");
    ASSERT_TRUE(d.Ok());
    d.DoubleClick(IDC_AQ1_LIST, 0);
    d.Click(IDC_AQ1_TEMP_KELVIN);
    EXPECT_EQ(d.Checked(IDC_AQ1_TEMP_KELVIN), 1);
    EXPECT_EQ(d.Checked(IDC_AQ1_TEMP_CELSIUS), 0);
    d.Click(IDC_AQ1_CONC_MOL_PER_KG);
    EXPECT_EQ(g_SolubilityConcUnit, kConcMolPerKg);
    EXPECT_EQ(d.Checked(IDC_AQ1_CONC_GRAMS_PER_100), 0);
    bool kelvinLabel = false, title = false;
    for (const auto& call : d.Paint().CallsNamed("TextOut")) {
      if (call.text == "273.15") kelvinLabel = true;
      if (call.text == "mol per Kg of water") title = true;
    }
    EXPECT_TRUE(kelvinLabel);
    EXPECT_TRUE(title);
  }
  DialogDriver again("AQSOLU1");
  EXPECT_EQ(again.Checked(IDC_AQ1_TEMP_KELVIN), 1);
  EXPECT_EQ(again.Checked(IDC_AQ1_CONC_MOL_PER_KG), 1);
}

// An enaqsol.dat that is there but cannot be read (a folder of its name):
// the list stays empty and one box, in the face's language, says why.
TEST_F(SolubilityWindows, CurvesWindowSaysWhenItsFileCannotBeRead) {
  std::filesystem::remove(data_.Atomdata() / "enaqsol.dat");
  std::filesystem::create_directory(data_.Atomdata() / "enaqsol.dat");
  for (bool english : {true, false}) {
    g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
    DialogDriver d("AQSOLU1");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Count(IDC_AQ1_LIST), 0);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              ListReadFailedBoxText(english, FileFailure::NotAFile, "dats\\datfiles\\atomdata\\enaqsol.dat"));
    EXPECT_EQ(d.MessageBoxes()[0].text.rfind(english ? "READ ERROR" : "LESEFEIL", 0), 0u);
    EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
  }
}

TEST_F(SolubilityWindows, EditorSavesAndTheCurvesWindowReloadsOnce) {
  DialogDriver d("AQSOLU1");
  ASSERT_TRUE(d.Ok());
  d.DoubleClick(IDC_AQ1_LIST, 0);
  // Closing the editor without saving: no reload.
  d.Click(IDC_AQ1_DATA_OPEN);
  ASSERT_EQ(d.NestedDialogs(), (std::vector<std::string>{"AQSOLU2"}));
  d.Activate();
  EXPECT_EQ(d.Text(IDC_AQ1_TABLE), "0 35.7\r\n20 35.9\r\n40 36.4");
  // Saving in the editor: the list is read again, the table emptied.
  d.OnNestedDialog([](VDialog& editor) {
    editor.SetDlgItemText(IDC_AQ2_FORMULA, "KCl");
    editor.SetDlgItemText(IDC_AQ2_DATA, "0 21.74\r\n20 25.39");
    editor.OnCommand(IDC_AQ2_AFTER, NOTIFY_CLICKED);
    return IDCANCEL;
  });
  d.Click(IDC_AQ1_DATA_OPEN);
  EXPECT_EQ(g_EditorDataChanged, 2);
  d.Activate();
  EXPECT_EQ(g_EditorDataChanged, 0);
  EXPECT_EQ(d.Items(IDC_AQ1_LIST), (std::vector<std::string>{"NaCl", "KCl", "KNO3", "2gNaCl"}));
  EXPECT_EQ(d.Text(IDC_AQ1_TABLE), "");
}

TEST_F(SolubilityWindows, EditorRecordsAndChecks) {
  DialogDriver d("AQSOLU2");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(g_EditorDataChanged, 1);
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SOLUBILITY CURVES & CALCULATIONS - SOLUBILITY DATA");
  EXPECT_EQ(d.Selection(IDC_AQ2_LIST), 0);

  // Before on the second record: stored as record 1 (0-based), with BEL.
  d.Select(IDC_AQ2_LIST, 1);
  d.SetText(IDC_AQ2_FORMULA, "K Cl");
  d.SetText(IDC_AQ2_DATA, "20 35.5\r\n40 39.8");
  d.Click(IDC_AQ2_BEFORE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(g_EditorDataChanged, 2);
  EXPECT_EQ(d.Items(IDC_AQ2_LIST), (std::vector<std::string>{"NaCl", "KCl", "KNO3", "2gNaCl"}));
  EXPECT_EQ(d.Selection(IDC_AQ2_LIST), 1);
  std::vector<std::string> lines = Lines();
  ASSERT_GE(lines.size(), 44u);
  EXPECT_EQ(lines[20], "\\");
  EXPECT_EQ(lines[22], "KCl");
  EXPECT_EQ(lines[23],
            "20 35.5\x07"
            "40 39.8");
  EXPECT_EQ(lines.size(), 81u);
  // Loaded back with CR LF.
  d.SetText(IDC_AQ2_DATA, "");
  d.DoubleClick(IDC_AQ2_LIST, 1);
  EXPECT_EQ(d.Text(IDC_AQ2_DATA), "20 35.5\r\n40 39.8");
  EXPECT_EQ(d.Text(IDC_AQ2_FORMULA), "KCl");

  // Duplicates: exact formula keys; "KCL" is another text, "KCl" is refused.
  d.SetText(IDC_AQ2_FORMULA, "KCl");
  d.Click(IDC_AQ2_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind("DUPLICATION WARNING", 0), 0u);
  // A formula the engine rejects: its box, nothing stored.
  d.ClearMessageBoxes();
  d.SetText(IDC_AQ2_FORMULA, "Xq2");
  d.Click(IDC_AQ2_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "CHEMICAL FORMULA ERROR\n\n");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
  EXPECT_EQ(Lines().size(), 81u);
  // A line that is not one temperature and one mass percent: the number
  // box names it and says why, nothing is stored. "45,5 40" would pair 5
  // with 40.
  const std::pair<const char*, const char*> refused[] = {
      {"20 abc", "Line 1, column 4: 20 abc\nNot a number: \"abc\"."},
      {"1e400 5",
       "Line 1, column 1: 1e400 5\nBeyond what this field reads: the exponent plus the characters before the E must be at most 37 (here 401)."},
      {"20 31.6\r\n45,5 40\r\n60 52.2", "Line 2, column 1: 45,5 40\nA decimal comma: write 45.5, not 45,5."},
      {"20 31.6\r\n\r\n40 39.0 60", "Line 3: 40 39.0 60\nMore than two numbers; each line holds two."},
  };
  for (const auto& [table, line] : refused)
    for (ControlId button : {IDC_AQ2_AFTER, IDC_AQ2_REPLACE}) {
      d.ClearMessageBoxes();
      d.SetText(IDC_AQ2_FORMULA, "LiCl");
      d.SetText(IDC_AQ2_DATA, table);
      d.Click(button);
      ASSERT_EQ(d.MessageBoxes().size(), 1u) << table;
      EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(true) + "\n\n" + line);
      EXPECT_EQ(Lines().size(), 81u);
    }
  d.SetText(IDC_AQ2_DATA, "20 35.5\r\n40 39.8");
  // Replace keeps its own key; Delete of the last selects the new last.
  d.ClearMessageBoxes();
  d.Select(IDC_AQ2_LIST, 3);
  d.Click(IDC_AQ2_DELETE);
  EXPECT_EQ(d.Items(IDC_AQ2_LIST).size(), 3u);
  EXPECT_EQ(d.Selection(IDC_AQ2_LIST), 2);
  EXPECT_EQ(Lines().back(), "\\");

  // The conversion and the preview. A row that cannot be converted leaves
  // the table as typed and names the row in the number box.
  d.ClearMessageBoxes();
  const std::pair<const char*, const char*> rows[] = {{"40 -100", "Line 2: "},
                                                      {"1E39 25", "Line 2, column 1: "},
                                                      {"20 3-6", "Line 2, column 4: "},
                                                      {"20 36,0", "Line 2, column 4: "}};
  for (const auto& [row, place] : rows) {
    const std::string table = std::string("0 35.7\r\n") + row + "\r\n60 37.1";
    d.SetText(IDC_AQ2_DATA, table);
    d.Click(IDC_AQ2_CONVERT);
    EXPECT_EQ(d.Text(IDC_AQ2_DATA), table);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << row;
    EXPECT_EQ(d.MessageBoxes()[0].text.rfind(IllegalNumberText(true) + "\n\n" + place + row + "\n", 0), 0u)
        << d.MessageBoxes()[0].text;
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
    d.ClearMessageBoxes();
  }
  d.SetText(IDC_AQ2_DATA, "20 36");
  d.Click(IDC_AQ2_CONVERT);
  EXPECT_EQ(d.Text(IDC_AQ2_DATA), "20 26.4706 \r\n");
  EXPECT_TRUE(d.MessageBoxes().empty());
  d.SetText(IDC_AQ2_DATA, "25 5");
  bool centre = false;
  for (const auto& call : d.Paint().CallsNamed("MoveTo"))
    if (call.args == std::vector<long long>{88, 110 - 4}) centre = true;
  EXPECT_TRUE(centre);
  d.Click(IDC_AQ2_ERASE);
  EXPECT_EQ(d.Text(IDC_AQ2_FORMULA), "");
  EXPECT_EQ(d.Text(IDC_AQ2_DATA), "");
}

// Draw Curve ("Tegne kurve") refuses a table that storing refuses, in the
// same box naming the line, and draws none of its numbers; a table of
// pairs draws a cross at each.
TEST_F(SolubilityWindows, DrawCurveRefusesATableStoringRefuses) {
  const struct {
    std::int32_t language;
    const char* table;
    const char* box;
  } cases[] = {
      {kLanguageEnglish, "20 36,0\r\n60 37,1",
       "Line 1, column 4: 20 36,0\nA decimal comma: write 36.0, not 36,0."},
      {kLanguageNorwegian, "20 36,0\r\n60 37,1",
       "Linje 1, kolonne 4: 20 36,0\nDesimalkomma: skriv 36.0, ikke 36,0."},
      {kLanguageEnglish, "20 36\r\n40 N/A\r\n60 37", "Line 2, column 4: 40 N/A\nNot a number: \"N/A\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    g_LanguageCode = c.language;
    DialogDriver d("AQSOLU2");
    d.SetText(IDC_AQ2_DATA, c.table);
    d.ClearMessageBoxes();
    d.Click(IDC_AQ2_DRAW);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const bool english = c.language == kLanguageEnglish;
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(english) + "\n\n" + c.box);
    EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_EQ(d.Text(IDC_AQ2_DATA), c.table);
    // The window paints as with no table at all: no frame, cross or label.
    const auto drawn = d.Paint().Calls();
    d.SetText(IDC_AQ2_DATA, "");
    const auto empty = d.Paint().Calls();
    ASSERT_EQ(drawn.size(), empty.size());
    for (std::size_t k = 0; k < drawn.size(); ++k) EXPECT_EQ(drawn[k].ToString(), empty[k].ToString());
  }
  // Mended, it draws a cross at each pair.
  g_LanguageCode = kLanguageEnglish;
  DialogDriver d("AQSOLU2");
  d.SetText(IDC_AQ2_DATA, "20 36.0\r\n60 37.1");
  d.ClearMessageBoxes();
  d.Click(IDC_AQ2_DRAW);
  EXPECT_TRUE(d.MessageBoxes().empty());
  const GraphDrawing g = SolubilityPreviewGraph("20 36.0\r\n60 37.1");
  ASSERT_EQ(g.crosses.size(), 2u);
  const auto moves = d.Paint().CallsNamed("MoveTo");
  for (const GraphPoint& p : g.crosses) {
    bool drawn = false;
    for (const auto& call : moves)
      if (call.args == std::vector<long long>{p.x, p.y - 4}) drawn = true;
    EXPECT_TRUE(drawn) << p.x << "," << p.y;
  }
}

TEST_F(SolubilityWindows, EditorWithoutSelectionDeletesNothing) {
  Write("\\\r\n");
  DialogDriver d("AQSOLU2");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Count(IDC_AQ2_LIST), 0);
  d.Click(IDC_AQ2_DELETE);
  EXPECT_EQ(g_EditorDataChanged, 1);
  // The first record lands after the lone marker.
  d.SetText(IDC_AQ2_FORMULA, "NaCl");
  d.SetText(IDC_AQ2_DATA, "20 26.41");
  d.Click(IDC_AQ2_AFTER);
  EXPECT_EQ(d.Items(IDC_AQ2_LIST), (std::vector<std::string>{"NaCl"}));
  const std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "\\");
  EXPECT_EQ(lines.back(), "\\");
}

// ---- The shipped tables ----
// enaqsol.dat holds mass percent of the anhydrous salt at 0 to 100 C from the
// CRC Handbook of Chemistry and Physics, table "Aqueous Solubility of
// Inorganic Compounds at Various Temperatures"; the Na2SO4 row at 32.4 C is
// the decahydrate's transition point (IUPAC-NIST Solubility Data Series).

TEST(ShippedSolubilityTables, EveryRecordIsAUsableCurve) {
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/enaqsol.dat"));
  EXPECT_GE(file.RecordCount(), 35u);
  EXPECT_LE(file.RecordCount(), 45u);
  std::vector<std::string> keys;
  for (std::size_t k = 0; k < file.RecordCount(); ++k) {
    const std::string key = file.Field(k, 2);
    for (const std::string& other : keys) EXPECT_NE(key, other);
    keys.push_back(key);
    EXPECT_GT(WeighFormulaText(key), 0.0f) << key;
    const SolubilityCurve curve = ReadSolubilityCurve(ExpandLineBreaks(file.Field(k, 3)), false);
    EXPECT_GE(curve.n, 8) << key;
    EXPECT_EQ(NumberPairLineFault(ExpandLineBreaks(file.Field(k, 3)), true), "")
        << key;  // the editor stores it again
    for (int i = 0; i < curve.n; ++i) {
      EXPECT_GE(curve.X(i), 0.0f) << key;
      EXPECT_LE(curve.X(i), 100.0f) << key;
      if (i > 0) {
        EXPECT_GT(curve.X(i), curve.X(i - 1)) << key;
      }
      EXPECT_GT(curve.Y(i), 0.0f) << key;
      EXPECT_LT(curve.Y(i), 100.0f) << key;
    }
    EXPECT_EQ(file.Field(k, 1), "");
    EXPECT_EQ(file.Fields(k).size(), 19u) << key;
  }
  EXPECT_EQ(file.Lines().back(), "\\");
}

TEST(ShippedSolubilityTables, SodiumSulfatePeaksNearItsTransition) {
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/enaqsol.dat"));
  const int k = file.FindExact(2, "Na2SO4");
  ASSERT_GE(k, 0);
  const std::string table = ExpandLineBreaks(file.Field(k, 3));
  const SolubilityCurve curve = ReadSolubilityCurve(table, false);
  float best = -1, at = 0;
  for (float t = 0; t <= 100; t += 0.05f)
    if (curve.Value(t) > best) best = curve.Value(t), at = t;
  EXPECT_GT(at, 30.0f);
  EXPECT_LT(at, 40.0f);
  Fields r = Interpolate(table, kFieldMassPercent, "31", "142.04");
  EXPECT_EQ(r.f[kFieldCelsius].rfind("(1)=", 0), 0u) << r.f[kFieldCelsius];
  // NaCl at 25 C: 26.45 w/w%, 6.15 mol/kg (CRC).
  const int nacl = file.FindExact(2, "NaCl");
  ASSERT_GE(nacl, 0);
  r = Interpolate(ExpandLineBreaks(file.Field(nacl, 3)), kFieldCelsius, "25", "58.4425");
  EXPECT_EQ(r.f[kFieldMassPercent], "26.45");
  EXPECT_NEAR(std::stod(r.f[kFieldMolPerKg]), 6.15, 0.01);
}

}  // namespace
