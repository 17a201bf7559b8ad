// The function plot's X Y data and limit fields as numbers: what the plot
// writes into a field it reads back, and a table of lines never pairs a
// number of one line with one of the next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/elements.h"
#include "dialogdriver.h"
#include "funcplot/funcplot.h"
#include "funcplot/plotstate.h"
#include "funcplotfixture.h"
#include "shell/recordeditor.h"

using namespace funcplot;

namespace {

class FuncPlotNumbersTest : public FuncPlotFixture {
 protected:
  static std::vector<std::string> Limits(DialogDriver& d) {
    std::vector<std::string> limits;
    for (int i = 0; i < 4; ++i) limits.push_back(d.Text(PlotLimitField(i)));
    return limits;
  }
  // The points the paint drew, as X Y.
  static std::vector<std::pair<float, float>> DrawnPoints() {
    std::vector<std::pair<float, float>> points;
    for (int j = 2; j <= static_cast<int>(g_PlotPoints[0][1]); ++j)
      points.emplace_back(g_PlotPoints[2][j], g_PlotPoints[3][j]);
    return points;
  }
};

}  // namespace

// Data of values a float holds, however large or small, draw their points,
// and the limits the paint writes ("8.9999501E+37") are read by every
// later Calculate without a box, giving the same limits again.
TEST_F(FuncPlotNumbersTest, LimitsThePaintWritesReadBack) {
  const struct {
    const char* data;
    std::vector<std::pair<float, float>> points;
  } cases[] = {
      {"9e37 30", {{9e37f, 30}}},
      {"1 2\r\n3 9e37", {{1, 2}, {3, 9e37f}}},
      {"-1E38 1\r\n1E38 2", {{-1e38f, 1}, {1e38f, 2}}},
      {"1 -3.4E38\r\n2 -3.3E38", {{1, -3.4e38f}, {2, -3.3e38f}}},
      {"0 1.23457E31\r\n1 -1E36", {{0, 1.23457e31f}, {1, -1e36f}}},
      {"1E-40 1\r\n2E-40 2", {{1e-40f, 1}, {2e-40f, 2}}},
      {"1E37 5", {{1e37f, 5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, c.data);
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(DrawnPoints(), c.points);
    const std::vector<std::string> written = Limits(d);
    float limits[4];
    for (int i = 0; i < 4; ++i) {
      EXPECT_FALSE(written[i].empty()) << i;
      limits[i] = g_PlotLimits[i];
    }
    for (const auto& [x, y] : c.points) {
      EXPECT_TRUE(x >= limits[0] && x <= limits[1]) << x;
      EXPECT_TRUE(y >= limits[2] && y <= limits[3]) << y;
    }
    for (int again = 0; again < 2; ++again) {
      d.Click(IDC_FP_CALCULATE);
      d.Paint();
      ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
      EXPECT_EQ(Limits(d), written);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(g_PlotLimits[i], limits[i]) << i;
      EXPECT_EQ(DrawnPoints(), c.points);
    }
  }
}

// A table of more than one line holds whole pairs on each line: a line left
// with an odd count of numbers (a word such as NaN, N/A, inf or ? is dropped
// as a separator, a decimal comma parts a number) is refused naming the
// line and what it holds, and no point is drawn; so are values further
// apart than an axis spans. A text of one line is read as one list.
TEST_F(FuncPlotNumbersTest, DataThePlotCannotDrawAreRefusedNamingWhy) {
  const struct {
    std::int32_t language;
    const char* data;
    const char* box;  // after the heading; "" for none
    std::vector<std::pair<float, float>> points;
  } cases[] = {
      {kLanguageEnglish,
       "1 2\r\n3 NaN\r\n5 6\r\n7 8",
       "Data(X Y), line 2: 3 NaN\nAn odd count of numbers (1): each line holds whole X Y pairs, and a pair "
       "never takes its Y from the next line.",
       {}},
      {kLanguageNorwegian,
       "1 2\r\n3 N/A\r\n5 6",
       "Data(X Y), linje 2: 3 N/A\nEt odde antall tall (1): hver linje har hele X Y-par, og et par tar aldri "
       "Y fra neste linje.",
       {}},
      {kLanguageEnglish,
       "1 2\r\ninf 4\r\n5 6",
       "Data(X Y), line 2: inf 4\nAn odd count of numbers (1): each line holds whole X Y pairs, and a pair "
       "never takes its Y from the next line.",
       {}},
      {kLanguageEnglish,
       "1 ?\r\n3 4",
       "Data(X Y), line 1: 1 ?\nAn odd count of numbers (1): each line holds whole X Y pairs, and a pair "
       "never takes its Y from the next line.",
       {}},
      {kLanguageEnglish,
       "20 36,0\r\n60 37,1",
       "Data(X Y), line 1: 20 36,0\nAn odd count of numbers (3): each line holds whole X Y pairs, and a pair "
       "never takes its Y from the next line.",
       {}},
      {kLanguageEnglish,
       "1\r\n2\r\n3\r\n4",
       "Data(X Y), line 1: 1\nAn odd count of numbers (1): each line holds whole X Y pairs, and a pair "
       "never takes its Y from the next line.",
       {}},
      // The last line holds whole pairs too, with or without a line end.
      {kLanguageEnglish,
       "1 2\r\n3 4 5",
       "Data(X Y), line 2: 3 4 5\nAn odd count of numbers (3): each line holds whole X Y pairs, and a pair "
       "never takes its Y from the next line.",
       {}},
      {kLanguageEnglish,
       "1 2\r\n3 4\r\n5",
       "Data(X Y), line 3: 5\nAn odd count of numbers (1): each line holds whole X Y pairs, and a pair "
       "never takes its Y from the next line.",
       {}},
      // Every axis is single precision: values further apart than the
      // largest float (3.40282E+38) are named by their axis and range.
      {kLanguageEnglish,
       "-2e38 1\r\n0 2\r\n2e38 3",
       "Data(X Y): the X values run from -2E+38 to 2E+38, further apart than the plot can span: the "
       "largest less the smallest is at most 3.40282E+38.",
       {}},
      {kLanguageEnglish,
       "1 -3E38 2 1E38",
       "Data(X Y): the Y values run from -3E+38 to 1E+38, further apart than the plot can span: the "
       "largest less the smallest is at most 3.40282E+38.",
       {}},
      {kLanguageNorwegian,
       "-2e38 1\r\n2e38 3",
       "Data(X Y): X-verdiene g\xE5r fra -2E+38 til 2E+38, lenger fra hverandre enn plottet kan spenne over: "
       "den st\xF8rste minus den minste er h\xF8yst 3.40282E+38.",
       {}},
      // Whole pairs on every line, blank lines and words among them.
      {kLanguageEnglish, "X Y\r\n1 2 3 4\r\n\r\n5 6\r\n", "", {{1, 2}, {3, 4}, {5, 6}}},
      {kLanguageEnglish, "1 2\r\n3 4", "", {{1, 2}, {3, 4}}},
      // One line: a list, as it always was.
      {kLanguageEnglish, "1 2 x 3 4", "", {{1, 2}, {3, 4}}},
      {kLanguageEnglish, "1;2;3", "", {{1, 2}}},
      {kLanguageEnglish, "1 2 3\r\n\r\n", "", {{1, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    g_LanguageCode = c.language;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, c.data);
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
    EXPECT_EQ(d.Text(IDC_FP_DATA), c.data);
    EXPECT_EQ(DrawnPoints(), c.points);
    if (!*c.box) {
      EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
      continue;
    }
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const bool english = c.language == kLanguageEnglish;
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(english) + "\n\n" + c.box);
    EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_EQ(d.Text(IDC_FP_POINT_COUNT), "Points: 0");
  }
}

// Values as far apart as a float spans are drawn apart, with ticks.
TEST_F(FuncPlotNumbersTest, ValuesAsFarApartAsAFloatSpansAreDrawnApart) {
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_DATA, "-1.7e38 1\r\n0 2\r\n1.7e38 3");
  d.Click(IDC_FP_CALCULATE);
  d.Paint();
  ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  ASSERT_EQ(DrawnPoints().size(), 3u);
  EXPECT_LT(g_PlotPoints[0][2], g_PlotPoints[0][3]);
  EXPECT_LT(g_PlotPoints[0][3], g_PlotPoints[0][4]);
  EXPECT_GE(g_PlotTicks[0][1], 3);  // ticks placed on the X axis
}
