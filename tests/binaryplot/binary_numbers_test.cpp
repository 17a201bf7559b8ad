// The binary plot's number fields: each limit and the point count is read
// whole, a text that is no number is refused in the number box naming the
// field, and a refusal draws nothing new and writes no field.
#include <cmath>
#include <string>
#include <vector>

#include "binaryfixture.h"
#include "core/numscan.h"
#include "shell/recordeditor.h"

using namespace binaryplot;

namespace {

class BinaryNumbers : public BinaryPlotFixture {
 protected:
  BinaryNumbers() { WriteSettings({{118, 0}}); }

  static std::vector<std::string> Limits(DialogDriver& d) {
    return {d.Text(IDC_BP_XMIN), d.Text(IDC_BP_XMAX), d.Text(IDC_BP_YMIN), d.Text(IDC_BP_YMAX)};
  }
  static std::vector<float> View() { return {g_BinaryViewBox, g_BinaryViewBox + 4}; }
};

struct Refusal {
  ControlId id;
  const char* name;
  const char* typed;
  std::string why;  // the reason's line, in the case's language
  int language;
};

const Refusal kLimitRefusals[] = {
    {IDC_BP_XMIN, "X-min", "0,5", "A decimal comma: write 0.5, not 0,5.", kLanguageEnglish},
    {IDC_BP_XMIN, "X-min", "10,5", "Desimalkomma: skriv 10.5, ikke 10,5.", kLanguageNorwegian},
    {IDC_BP_XMAX, "X-max", "4,25", "A decimal comma: write 4.25, not 4,25.", kLanguageEnglish},
    {IDC_BP_YMIN, "Y-min", "1.5x", "Not a number: \"1.5x\".", kLanguageEnglish},
    {IDC_BP_YMAX, "Y-max", "9,5", "Desimalkomma: skriv 9.5, ikke 9,5.", kLanguageNorwegian},
    {IDC_BP_YMAX, "Y-max", "1E39", "Out of range: a number from -3.40282E+38 to 3.40282E+38.",
     kLanguageEnglish},
};

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// With a plot on show, Calculate with one limit that is no number says so
// and keeps all four fields as typed; the picture keeps its range, also
// when another control repaints it before the field is mended.
TEST_F(BinaryNumbers, CalculateRefusesALimitAndKeepsEveryField) {
  for (const Refusal& c : kLimitRefusals) {
    SCOPED_TRACE(std::string(c.name) + " " + c.typed);
    g_LanguageCode = c.language;
    WriteSettings({{118, 0}});
    DialogDriver d("BINARY");
    Plot(d, "0 0 5 5");
    const std::vector<float> shown = View();
    d.SetText(IDC_BP_XMIN, "1");
    d.SetText(IDC_BP_XMAX, "4");
    d.SetText(IDC_BP_YMIN, "0");
    d.SetText(IDC_BP_YMAX, "9");
    d.SetText(c.id, c.typed);
    const std::vector<std::string> typed = Limits(d);
    d.Paint();  // clears the repaint requests
    d.ClearMessageBoxes();
    d.Click(IDC_BP_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string& box = d.MessageBoxes()[0].text;
    EXPECT_TRUE(EndsWith(box, std::string(c.name) + ": " + c.typed + "\n" + c.why)) << box;
    EXPECT_EQ(d.MessageBoxes()[0].caption,
              c.language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_EQ(Limits(d), typed);
    EXPECT_FALSE(AskedPlotRepaint(d));
    d.Paint();
    EXPECT_EQ(Limits(d), typed);
    EXPECT_EQ(View(), shown);
    // Mended, the typed limits are drawn.
    d.SetText(c.id, "2");
    d.ClearMessageBoxes();
    d.Click(IDC_BP_CALCULATE);
    d.Paint();
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_EQ(g_BinaryViewBox[0], c.id == IDC_BP_XMIN ? 2.0f : 1.0f);
    EXPECT_EQ(g_BinaryViewBox[2], c.id == IDC_BP_XMAX ? 2.0f : 4.0f);
  }
}

// In a fresh window there is no picture to keep: the refusal leaves the
// fields as typed and draws nothing.
TEST_F(BinaryNumbers, RefusalBeforeTheFirstPlotWritesNoField) {
  DialogDriver d("BINARY");
  d.SetText(IDC_BP_DATA, "0 0 5 5");
  d.SetText(IDC_BP_XMIN, "1,5");
  d.SetText(IDC_BP_XMAX, "4");
  d.Paint();
  d.ClearMessageBoxes();
  d.Click(IDC_BP_CALCULATE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_FALSE(AskedPlotRepaint(d));
  d.Paint();
  EXPECT_EQ(Limits(d), (std::vector<std::string>{"1,5", "4", "", ""}));
}

// Generate reads X-min, X-max and the point count whole before it writes
// anything: "0,5" generates no table from 0, and "10,5" none from 10.
TEST_F(BinaryNumbers, GenerateRefusesAFieldAndWritesNothing) {
  struct Case {
    ControlId id;
    const char* typed;
    const char* refused;  // the box's last two lines
  } cases[] = {
      {IDC_BP_XMIN, "0,5", "X-min: 0,5\nA decimal comma: write 0.5, not 0,5."},
      {IDC_BP_XMIN, "10,5", "X-min: 10,5\nA decimal comma: write 10.5, not 10,5."},
      {IDC_BP_XMAX, "3x", "X-max: 3x\nNot a number: \"3x\"."},
      {IDC_BP_YMIN, "1,5", "Y-min: 1,5\nA decimal comma: write 1.5, not 1,5."},
      {IDC_BP_POINTS, "12,5", "Pts: 12,5\n"},
      {IDC_BP_POINTS, "12.5", "Pts: 12.5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogDriver d("BINARY");
    d.SetText(IDC_BP_DATA, "1 1");
    d.SetText(IDC_BP_FUNCTION, "x*x");
    d.SetText(IDC_BP_XMIN, "");
    d.SetText(IDC_BP_XMAX, "4");
    d.SetText(IDC_BP_POINTS, "20");
    d.Paint();
    d.SetText(c.id, c.typed);
    const std::vector<std::string> typed = Limits(d);
    d.ClearMessageBoxes();
    d.Click(IDC_BP_GENERATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_NE(d.MessageBoxes()[0].text.find(c.refused), std::string::npos) << d.MessageBoxes()[0].text;
    EXPECT_EQ(Limits(d), typed);
    EXPECT_EQ(d.Text(IDC_BP_POINTS), c.id == IDC_BP_POINTS ? c.typed : "20");
    // Paint keeps them too.
    d.Paint();
    EXPECT_EQ(Limits(d), typed);
    EXPECT_EQ(d.Text(IDC_BP_DATA), "1 1");
    EXPECT_FALSE(AskedPlotRepaint(d));
  }
}

// Read whole, the same fields still generate: 0.5 to 4 in 15 points.
TEST_F(BinaryNumbers, GenerateReadsTheFieldsWhole) {
  DialogDriver d("BINARY");
  d.SetText(IDC_BP_FUNCTION, "x");
  d.SetText(IDC_BP_XMIN, " 0.5 ");
  d.SetText(IDC_BP_XMAX, "4");
  d.SetText(IDC_BP_POINTS, "15");
  d.Click(IDC_BP_GENERATE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  const std::string data = d.Text(IDC_BP_DATA);
  EXPECT_EQ(data.substr(0, 3), "0.5");
  EXPECT_NE(data.find("\r\n0.75 "), std::string::npos) << data;
  EXPECT_NE(data.find("\r\n4 "), std::string::npos) << data;
  EXPECT_EQ(d.Text(IDC_BP_POINTS), "15");
}

// Print and copy draw with the typed limits too, so they refuse first.
TEST_F(BinaryNumbers, CopyRefusesALimitThatIsNoNumber) {
  DialogDriver d("BINARY");
  Plot(d, "0 0 5 5");
  d.SetText(IDC_BP_XMIN, "0,5");
  d.ClearMessageBoxes();
  d.As<Cwm_binaryDlg>().BinaryPlotPrintOrCopy();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_NE(d.MessageBoxes()[0].text.find("X-min: 0,5"), std::string::npos);
  EXPECT_EQ(g_BinaryPrintMode, 0);
  EXPECT_EQ(d.Text(IDC_BP_XMIN), "0,5");
}

// A data set's token that does not read is refused at Calculate, named by
// set, line and column, never read as 0: no repaint is asked for, the
// typing stays, and its set draws no point until it is mended.
TEST_F(BinaryNumbers, CalculateRefusesADataTokenNamingItsPlace) {
  const struct {
    int language;
    int set;  // 0 to 5
    const char* data;
    const char* box;  // the box's last two lines
  } cases[] = {
      {kLanguageEnglish, 0, "1 1 5 5\r\n6 1,5",
       "Data set 1, line 2, column 3: 1,5\nA decimal comma: write 1.5, not 1,5."},
      {kLanguageEnglish, 1, "Title 1 2", "Data set 2, line 1, column 1: Title\nNot a number: \"Title\"."},
      {kLanguageEnglish, 5, "1 1\r\n  3.5E38 2",
       "Data set 6, line 2, column 3: 3.5E38\nOut of range: a number from -3.40282E+38 to 3.40282E+38."},
      {kLanguageNorwegian, 2, "1 2 Punkt -1e39",
       "Datasett 3, linje 1, kolonne 11: -1e39\nUtenfor omr\xE5"
       "det: et tall fra -3.40282E+38 til 3.40282E+38."},
      // The token that does not read is named, not the good number before it.
      {kLanguageEnglish, 3, "1 +5x", "Data set 4, line 1, column 3: +5x\nNot a number: \"+5x\"."},
      {kLanguageNorwegian, 4, "1 -.5e-3,1",
       "Datasett 5, linje 1, kolonne 3: -.5e-3,1\nIkke et tall: \"-.5e-3,1\"."},
      // A point inside the exponent: no 10 to the 5 without a word.
      {kLanguageEnglish, 0, "1 2\r\n1e5.5 3",
       "Data set 1, line 2, column 1: 1e5.5\nNot a number: \"1e5.5\"."},
      // A pair never takes its numbers from two lines.
      {kLanguageEnglish, 0, "1 2\r\n3 NaN\r\n5 6\r\n7 8",
       "Data set 1, line 2: 3 NaN\nHalf a pair: each line holds whole pairs, and a pair never takes its "
       "second number from the next line."},
      {kLanguageNorwegian, 3, "1 2\r\n3 4\r\n5",
       "Datasett 4, linje 3: 5\nEt halvt par: hver linje har hele par, og et par tar aldri sitt andre tall "
       "fra neste linje."},
      // A number after a word is an X, on the last line too; a label holds
      // one in brackets.
      {kLanguageEnglish, 0, "1 2\r\n3 4\r\nNaN 6",
       "Data set 1, line 3: NaN 6\nHalf a pair: the 6 after \"NaN\" is read as an X, and its Y is not on its "
       "line. A label holds a number in brackets: NaN [6]."},
      {kLanguageEnglish, 2, "10 20\r\n30 40\r\nx 80",
       "Data set 3, line 3: x 80\nHalf a pair: the 80 after \"x\" is read as an X, and its Y is not on its "
       "line. A label holds a number in brackets: x [80]."},
      {kLanguageNorwegian, 0, "1 2 Pr\xF8ve 1\r\n3 4 Pr\xF8ve 2",
       "Datasett 1, linje 1: 1 2 Pr\xF8ve 1\nEt halvt par: 1 etter \"Pr\xF8ve\" leses som en X, og Y-en "
       "st\xE5r ikke p\xE5 samme linje. En etikett holder et tall i hakeparentes: Pr\xF8ve [1]."},
      // The label is quoted as typed, brackets and all, and so is the
      // advice, which then holds no number outside brackets.
      {kLanguageEnglish, 0, "1 2\r\n[3] 4",
       "Data set 1, line 2: [3] 4\nHalf a pair: the 4 after \"[3]\" is read as an X, and its Y is not on its "
       "line. A label holds a number in brackets: [3] [4]."},
      // A number inside a bracket the label opened, which holds more than
      // a number: no advice to bracket it again.
      {kLanguageEnglish, 0, "1 2\r\n[1 2 x]",
       "Data set 1, line 2: [1 2 x]\nHalf a pair: the 2 after \"[1\" is read as an X, and its Y is not on its "
       "line."},
      {kLanguageNorwegian, 1, "1 2\r\nPr\xF8ve [1 2 x]",
       "Datasett 2, linje 2: Pr\xF8ve [1 2 x]\nEt halvt par: 2 etter \"Pr\xF8ve [1\" leses som en X, og Y-en "
       "st\xE5r ikke p\xE5 samme linje."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    g_LanguageCode = c.language;
    WriteSettings({{118, 0}});
    DialogDriver d("BINARY");
    Plot(d, "0 0 5 5");
    d.Click(BinarySetRadio(c.set));
    d.SetText(IDC_BP_DATA, c.data);
    d.Paint();  // clears the repaint requests
    d.ClearMessageBoxes();
    d.Click(IDC_BP_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(c.language == kLanguageEnglish) + "\n\n" + c.box);
    EXPECT_EQ(d.MessageBoxes()[0].caption,
              c.language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_FALSE(AskedPlotRepaint(d));
    EXPECT_EQ(d.Text(IDC_BP_DATA), c.data);
    d.Paint();
    EXPECT_EQ(g_BinaryPoints.Count[c.set], 0);
    EXPECT_EQ(g_BinaryPoints.Count[0], c.set == 0 ? 0 : 2);
  }
}

// What the plot writes, it reads back: a data set of values a float holds,
// however large or small, draws all its points, and the limits the paint
// writes into the four fields are read by the next Calculate without a
// box and give the same view.
TEST_F(BinaryNumbers, LimitsThePaintWritesReadBack) {
  const struct {
    const char* data;
    float x[2], y[2];
  } cases[] = {
      {"0 1E37\r\n1 9e37", {0, 1}, {1e37f, 9e37f}},
      {"0 1.23457E31\r\n1 -1E36", {0, 1}, {1.23457e31f, -1e36f}},
      {"0 3.4E38\r\n1 -3.4E38", {0, 1}, {3.4e38f, -3.4e38f}},
      {"1E37 0\r\n3.4E38 1", {1e37f, 3.4e38f}, {0, 1}},
      {"0 1E-40\r\n1 2E-40", {0, 1}, {1e-40f, 2e-40f}},
      {"0 1E-307\r\n1 1", {0, 1}, {0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    DialogDriver d("BINARY");
    d.ClearMessageBoxes();
    Plot(d, c.data);
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    ASSERT_EQ(g_BinaryPoints.Count[0], 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(g_BinaryPoints.X[0][i], c.x[i]);
      EXPECT_EQ(g_BinaryPoints.Y[0][i], c.y[i]);
      // Inside the view the paint drew.
      EXPECT_GE(c.x[i], g_BinaryViewBox[0]);
      EXPECT_LE(c.x[i], g_BinaryViewBox[2]);
      EXPECT_GE(c.y[i], g_BinaryViewBox[1]);
      EXPECT_LE(c.y[i], g_BinaryViewBox[3]);
    }
    const std::vector<std::string> written = Limits(d);
    for (const std::string& limit : written) EXPECT_FALSE(limit.empty());
    const std::vector<float> view = View();
    d.Click(IDC_BP_CALCULATE);
    d.Paint();
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(Limits(d), written);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(g_BinaryViewBox[i], view[i], std::fabs(view[i]) * 1e-5f) << i;
    EXPECT_EQ(g_BinaryPoints.Count[0], 2);
  }
}

// On a logarithmic axis the limits the paint writes are the values, up to
// the largest a float holds and a margin beyond: the next Calculate reads
// them as written.
TEST_F(BinaryNumbers, LogarithmicLimitsThePaintWritesReadBack) {
  GlobalGuard<int> logMode(g_BinaryLogMode, 0);
  for (const char* data : {"1 1E30\r\n2 3E38", "1 1E-40\r\n2 1E-30", "1E-44 1\r\n3.4E38 2"}) {
    SCOPED_TRACE(data);
    DialogDriver d("BINARY");
    d.Select(IDC_BP_LOG_MODE, 3);
    ASSERT_EQ(g_BinaryLogMode, 3);
    d.Click(IDC_BP_MARGIN_10);
    d.ClearMessageBoxes();
    Plot(d, data);
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    ASSERT_EQ(g_BinaryPoints.Count[0], 2);
    const std::vector<std::string> written = Limits(d);
    const std::vector<float> view = View();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(view[i])) << i;
    d.Click(IDC_BP_CALCULATE);
    d.Paint();
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(Limits(d), written);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(g_BinaryViewBox[i], view[i], 1e-3f) << i;
  }
}

// The generator's own table of 10^x on 0 to 37 and of exp(x) on 0 to 72
// reads whole, as it was written, and draws every point.
TEST_F(BinaryNumbers, TheGeneratorsOwnTableReadsBack) {
  const struct {
    const char* function;
    const char* xmax;
    const char* points;
    float lastY;
  } cases[] = {
      {"10^x", "37", "38", 1e37f},
      {"exp(x)", "72", "73", 1.85867e31f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    DialogDriver d("BINARY");
    d.SetText(IDC_BP_FUNCTION, c.function);
    d.SetText(IDC_BP_XMIN, "0");
    d.SetText(IDC_BP_XMAX, c.xmax);
    d.SetText(IDC_BP_POINTS, c.points);
    d.ClearMessageBoxes();
    d.Click(IDC_BP_GENERATE);
    d.Paint();
    d.Click(IDC_BP_CALCULATE);
    d.Paint();
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    const int n = std::stoi(c.points);
    ASSERT_EQ(g_BinaryPoints.Count[0], n);
    EXPECT_NEAR(g_BinaryPoints.Y[0][n - 1], c.lastY, c.lastY * 1e-5f);
    EXPECT_LE(g_BinaryPoints.Y[0][n - 1], g_BinaryViewBox[3]);
    // The Y-max it filled in reads at the next Calculate.
    d.Click(IDC_BP_CALCULATE);
    d.Paint();
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(g_BinaryPoints.Count[0], n);
  }
}

// One point at the largest float: the limits the paint writes stay within
// what the fields read back, so Calculate twice gives no box and the point
// stays in view.
TEST_F(BinaryNumbers, APointAtTheLargestFloatKeepsLimitsThatReadBack) {
  for (const char* data : {"3.4028235e38 1", "-3.4028235e38 1", "1 3.4028235e38"}) {
    SCOPED_TRACE(data);
    DialogDriver d("BINARY");
    d.ClearMessageBoxes();
    Plot(d, data);
    for (int round = 0; round < 2; ++round) {
      d.Click(IDC_BP_CALCULATE);
      d.Paint();
      ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    }
    ASSERT_EQ(g_BinaryPoints.Count[0], 1);
    for (const std::string& limit : Limits(d)) {
      double value = 0.0;
      EXPECT_TRUE(ReadTypedNumber(limit, value, NUMBER_SCAN_FLOAT_VALUE)) << limit;
    }
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(g_BinaryViewBox[i])) << i;
    EXPECT_LT(g_BinaryViewBox[0], g_BinaryViewBox[2]);
    EXPECT_LT(g_BinaryViewBox[1], g_BinaryViewBox[3]);
  }
}

// Where f(x) has no value (the square root of -10 on the default range
// -10 to 10), the generator says so, and what to change, rather than
// quoting the table's own mark as a number typed; the data set and the
// fields stay. On 0 to 10 the table is written: sqrt(10) is 3.16228.
TEST_F(BinaryNumbers, GenerateSaysWhereFxHasNoValue) {
  const struct {
    std::int32_t language;
    const char* box;
  } cases[] = {
      {kLanguageEnglish,
       "f(x) has no value at x = -10.\nGive X-min and X-max a range where f(x) has a value at every x, or "
       "change f(x)."},
      {kLanguageNorwegian,
       "f(x) har ingen verdi for x = -10.\nGi X-min og X-max et omr\xE5"
       "de der f(x) har en verdi for hver x, eller endre f(x)."},
  };
  for (const auto& c : cases) {
    g_LanguageCode = c.language;
    WriteSettings({});
    DialogDriver d("BINARY");
    Plot(d, "1 1");
    d.SetText(IDC_BP_FUNCTION, "sqrt(x)");
    d.SetText(IDC_BP_XMIN, "");  // blank: the range -10 to 10
    d.SetText(IDC_BP_XMAX, "");
    d.SetText(IDC_BP_POINTS, "11");
    const std::vector<std::string> typed = Limits(d);
    d.ClearMessageBoxes();
    d.Click(IDC_BP_GENERATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(c.language == kLanguageEnglish) + "\n\n" + c.box);
    EXPECT_EQ(d.Text(IDC_BP_DATA), "1 1");
    EXPECT_EQ(Limits(d), typed);
    d.SetText(IDC_BP_XMIN, "0");
    d.SetText(IDC_BP_XMAX, "10");
    d.ClearMessageBoxes();
    d.Click(IDC_BP_GENERATE);
    EXPECT_TRUE(d.MessageBoxes().empty());
    d.Paint();
    ASSERT_EQ(g_BinaryPoints.Count[0], 11);
    EXPECT_NEAR(g_BinaryPoints.Y[0][10], 3.16228f, 1e-5f);
  }
}

// A table the generator would write with a value the data set refuses
// (e^89 is past the largest float, about e^88.72) is refused by the
// generator, naming the row, and the data set and the fields stay.
TEST_F(BinaryNumbers, GenerateRefusesAValuePastAFloat) {
  DialogDriver d("BINARY");
  Plot(d, "1 1");
  d.SetText(IDC_BP_FUNCTION, "exp(x)");
  d.SetText(IDC_BP_XMIN, "80");
  d.SetText(IDC_BP_XMAX, "89");
  d.SetText(IDC_BP_POINTS, "10");
  const std::vector<std::string> typed = Limits(d);
  d.ClearMessageBoxes();
  d.Click(IDC_BP_GENERATE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(true) +
                                          "\n\nf(x), x = 89: 4.48961E38\nOut of range: a number from "
                                          "-3.40282E+38 to 3.40282E+38.");
  EXPECT_EQ(d.Text(IDC_BP_DATA), "1 1");
  EXPECT_EQ(Limits(d), typed);
  d.Paint();
  EXPECT_EQ(g_BinaryPoints.Count[0], 1);
  // Up to 88 the table is written, and it reads back whole.
  d.SetText(IDC_BP_XMIN, "79");
  d.SetText(IDC_BP_XMAX, "88");
  d.Click(IDC_BP_GENERATE);
  d.Paint();
  d.Click(IDC_BP_CALCULATE);
  d.Paint();
  ASSERT_EQ(d.MessageBoxes().size(), 1u) << d.MessageBoxes()[1].text;
  ASSERT_EQ(g_BinaryPoints.Count[0], 10);
  EXPECT_NEAR(g_BinaryPoints.Y[0][9], 1.65163625e38f, 1e33f);  // e^88
}

// Every shipped experiment holds its pairs line by line: each calculates
// without a box, and every set that holds numbers draws its points.
TEST_F(BinaryNumbers, EveryShippedExperimentCalculatesWithoutABox) {
  data_.CopyShippedAtomdata({"enbiplot.dat", "nobiplot.dat"});
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    WriteSettings({{118, 0}});
    DialogDriver d("BINARY");
    const int experiments = d.Count(IDC_BP_EXPERIMENTS);
    EXPECT_GT(experiments, 0);
    for (int e = 0; e < experiments; ++e) {
      SCOPED_TRACE(std::to_string(language) + " " + std::to_string(e));
      d.DoubleClick(IDC_BP_EXPERIMENTS, e);
      d.ClearMessageBoxes();
      d.Click(IDC_BP_CALCULATE);
      d.Paint();
      EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
      for (int s = 0; s < PLOT_SET_COUNT; ++s) {
        if (g_PlotDataText[s].find_first_of("0123456789") != std::string::npos) {
          EXPECT_GT(g_BinaryPoints.Count[s], 0) << s;
        }
      }
    }
  }
}
