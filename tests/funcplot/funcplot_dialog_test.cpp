// The function-plot window, headless: opening, the option state, the named
// plot list, the paint on the recording drawing context, the warnings and
// Initialize.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/elements.h"
#include "core/settings.h"
#include "decimalrows.h"
#include "dialogdriver.h"
#include "funcplot/fitcurve.h"
#include "funcplot/funcplot.h"
#include "funcplot/plotstate.h"
#include "funcplotfixture.h"
#include "shell/recordeditor.h"

using namespace funcplot;

namespace {

// What lies beyond the 16th decimal place of x's double, times 1E16.
double Beyond16thPlace(double x) { return 1e16 * x - std::floor(1e16 * x); }

class FuncPlotWindowTest : public FuncPlotFixture {
 protected:
  void WriteNamedPlots(const std::string& content) {
    std::ofstream(data_.Atomdata() / "enplot.dat", std::ios::binary) << content;
  }

  // g's table over X-min … X-max, as the data field shows it after
  // Calculate (the field emptied first, so that g alone fills it).
  static std::string GxyTable(DialogDriver& d, const char* gxy, const std::string& xmin,
                              const std::string& xmax) {
    d.SetText(IDC_FP_DATA, "");
    d.SetText(IDC_FP_GXY, gxy);
    d.SetText(IDC_FP_XMIN, xmin);
    d.SetText(IDC_FP_XMAX, xmax);
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
    return d.Text(IDC_FP_DATA);
  }

  static std::vector<DrawCall> LinesWithPen(const VRecordingDC& rec, ColorRef color, int width) {
    std::vector<DrawCall> lines;
    bool match = false;
    for (const DrawCall& c : rec.Calls()) {
      if (c.op == "SelectPen") match = c.args.size() >= 3 && c.args[1] == width && c.args[2] == color;
      if (c.op == "LineTo" && match) lines.push_back(c);
    }
    return lines;
  }
};

TEST_F(FuncPlotWindowTest, OpensInEnglishWithItsLists) {
  DialogDriver d("FUNCPLOT");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio  -  CURVE FIT    FUNCTION PLOT    DATA LOGGER");
  EXPECT_EQ(d.Text(IDC_FP_CALCULATE), "Calculate");
  EXPECT_EQ(d.Text(IDC_FP_FIT_GROUP), "Interpolation && Curve Fit");
  EXPECT_EQ(d.Text(IDC_FP_POINTS), "Points");
  EXPECT_EQ(d.Text(IDC_FP_CLOSE), "Close");
  EXPECT_EQ(d.Count(IDC_FP_MODEL), 13);
  EXPECT_EQ(d.Selection(IDC_FP_MODEL), 0);  // model 2, "De-activated"
  EXPECT_EQ(d.Items(IDC_FP_DATA_TOOLS)[d.Selection(IDC_FP_DATA_TOOLS)], "Sort & Swap");
  EXPECT_EQ(d.Count(IDC_FP_CONDITION), 7);
  EXPECT_EQ(d.Selection(IDC_FP_CONDITION), 0);
  EXPECT_EQ(d.Items(IDC_FP_BAUD)[d.Selection(IDC_FP_BAUD)], "9600");
  EXPECT_EQ(d.Checked(IDC_FP_POINTS), 1);
  EXPECT_EQ(d.Checked(IDC_FP_MARGIN_2), 1);  // margin index 1: "2%"
  EXPECT_FLOAT_EQ(g_AutoscaleMargin, 0.01f);
}

TEST_F(FuncPlotWindowTest, NorwegianKeepsTheTemplateTexts) {
  GlobalGuard<std::int32_t> norwegian(g_LanguageCode, kLanguageNorwegian);
  DialogDriver d("FUNCPLOT");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO - KURVETILPASNING & FUNKSJONSPLOTT");
  EXPECT_EQ(d.Text(IDC_FP_POINTS), "Skjul punkter");
  EXPECT_EQ(d.Checked(IDC_FP_POINTS), 1);
  EXPECT_EQ(d.Text(IDC_FP_CALCULATE), "Beregn");
}

TEST_F(FuncPlotWindowTest, ShowPlotOptionsNormalisesTheState) {
  GlobalGuard<int> a(g_PlotShowMode, 7), b(g_UseRadians, 5), c(g_IntegralOff, 9), e(g_GridLineSolid, 4),
      f(g_FitModelCode, 3);
  DialogDriver d("FUNCPLOT");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(g_PlotShowMode, 3);
  EXPECT_EQ(g_UseRadians, 0);
  EXPECT_EQ(g_IntegralOff, 1);
  EXPECT_EQ(g_GridLineSolid, 1);
  EXPECT_EQ(d.Checked(IDC_FP_SHOW_DATA) + d.Checked(IDC_FP_SHOW_FUNCTION) + d.Checked(IDC_FP_RADIANS) +
                d.Checked(IDC_FP_INTEGRAL_ON) + d.Checked(IDC_FP_DOTTED),
            0);
  EXPECT_EQ(d.Items(IDC_FP_MODEL)[d.Selection(IDC_FP_MODEL)], "Best fit");
  EXPECT_EQ(g_FitModelCode, 3);
  g_FitModelCode = 12;
  d.As<Cwm_FUNCPLOTDlg>().ShowPlotOptions();
  EXPECT_EQ(d.Selection(IDC_FP_MODEL), -1);
  EXPECT_EQ(ModelCodeOfRow(5), 4);
  EXPECT_EQ(ModelCodeOfRow(12), 11);
  EXPECT_EQ(ModelCodeOfRow(1), 1001);
}

TEST_F(FuncPlotWindowTest, NamedPlotListFromTheFile) {
  WriteNamedPlots("\\\r\nFirst\r\na\r\n\\\r\nSecond\r\nb\r\n\\\r\nThird\r\nc\r\n\\\r\n");
  {
    DialogDriver d("FUNCPLOT");
    EXPECT_EQ(d.Items(IDC_FP_PLOT_LIST), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(d.Selection(IDC_FP_PLOT_LIST), 0);
  }
  WriteNamedPlots("\\\r\n");
  DialogDriver d("FUNCPLOT");
  EXPECT_EQ(d.Count(IDC_FP_PLOT_LIST), 0);
  EXPECT_EQ(d.Selection(IDC_FP_PLOT_LIST), -1);
}

TEST_F(FuncPlotWindowTest, FunctionAloneSetsItsRangeAndDrawsRed) {
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_FUNCTION, "x^2");
  const VRecordingDC& rec = d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_XMIN), "-10");
  EXPECT_EQ(d.Text(IDC_FP_XMAX), "10");
  // Sampled 0 .. 100 (one column short of x = 0 at most), widened by 1/40.
  EXPECT_NEAR(g_PlotLimits[2], -2.5, 0.1);
  EXPECT_NEAR(g_PlotLimits[3], 102.5, 0.1);
  EXPECT_GT(LinesWithPen(rec, 0x0000FF, 2).size(), 700u);
  // The frame at 130..880 x 70..610.
  const std::vector<DrawCall> frame = LinesWithPen(rec, 0x000000, 2);
  ASSERT_GE(frame.size(), 4u);
  EXPECT_EQ(frame[0].ToString(), "LineTo(880,70)");
  EXPECT_EQ(frame[1].ToString(), "LineTo(880,610)");
}

TEST_F(FuncPlotWindowTest, AFunctionLongerThanThePlotTakesIsRefusedWithABoxNeverPlottedCut) {
  // x+x+...+x: n terms, 2n - 1 characters; its integral over 0..2 is 2n.
  auto terms = [](int n) {
    std::string f = "x";
    for (int k = 1; k < n; ++k) f += "+x";
    return f;
  };
  struct Case {
    std::int32_t language;
    std::string function;
    const char* box;  // the box's first line; "" for none
  };
  const Case cases[] = {
      {kLanguageEnglish, terms(126), ""},  // 251 characters: plotted whole
      {kLanguageEnglish, terms(126) + "+", "f(x) HAS TOO MANY CHARACTERS"},
      {kLanguageEnglish, "10" + terms(149).substr(1), "f(x) HAS TOO MANY CHARACTERS"},  // 300, as 10+x+...
      {kLanguageNorwegian, "10" + terms(149).substr(1), "f(x) HAR FOR MANGE TEGN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function.size());
    g_LanguageCode = c.language;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, c.function);
    d.SetText(IDC_FP_XMIN, "0");
    d.SetText(IDC_FP_XMAX, "2");
    d.Click(IDC_FP_CALCULATE);
    const VRecordingDC& rec = d.Paint();
    EXPECT_EQ(d.Text(IDC_FP_FUNCTION), c.function);
    if (!*c.box) {
      EXPECT_TRUE(d.MessageBoxes().empty());
      EXPECT_GT(LinesWithPen(rec, 0x0000FF, 2).size(), 700u);
      EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_VALUE), "252");
      continue;
    }
    // One box naming the limit and the length; nothing of f is plotted or
    // integrated.
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string& text = d.MessageBoxes()[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.box);
    EXPECT_NE(text.find(" 251 "), std::string::npos) << text;
    EXPECT_NE(text.find(" " + std::to_string(c.function.size()) + "."), std::string::npos) << text;
    EXPECT_EQ(d.MessageBoxes()[0].caption,
              c.language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_TRUE(LinesWithPen(rec, 0x0000FF, 2).empty());
    EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_VALUE), "");
    // Painted again, it says so once.
    d.Paint();
    EXPECT_EQ(d.MessageBoxes().size(), 1u);
  }
}

TEST_F(FuncPlotWindowTest, AGxyLongerThanThePlotTakesIsRefusedWithABoxNeverAppliedCut) {
  // y+x+...+x with n terms x: g = y + n*x. The refused ones are read whole
  // as y + 124x + 22 and y + 148x + 22; cut to 251 characters they would be
  // y + 124x + 2 and y + 125x, which the data would take without a word.
  auto terms = [](int n) {
    std::string g = "y";
    for (int k = 0; k < n; ++k) g += "+x";
    return g;
  };
  const std::string data = "-2 0.5\r\n1 2\r\n3 4";
  struct Case {
    std::int32_t language;
    std::string gxy;
    ControlId button;
    const char* box;  // the box's first line; "" for none
  };
  const Case cases[] = {
      {kLanguageEnglish, terms(125), IDC_FP_GXY_TEST, ""},  // 251 characters: applied whole
      {kLanguageNorwegian, terms(125), IDC_FP_GXY_CREATE, ""},
      {kLanguageEnglish, terms(124) + "+22", IDC_FP_GXY_TEST, "g(x,y) HAS TOO MANY CHARACTERS"},  // 252
      {kLanguageEnglish, terms(124) + "+22", IDC_FP_GXY_CREATE, "g(x,y) HAS TOO MANY CHARACTERS"},
      {kLanguageEnglish, terms(148) + "+22", IDC_FP_GXY_TEST, "g(x,y) HAS TOO MANY CHARACTERS"},  // 300
      {kLanguageEnglish, terms(148) + "+22", IDC_FP_GXY_CREATE, "g(x,y) HAS TOO MANY CHARACTERS"},
      {kLanguageNorwegian, terms(124) + "+22", IDC_FP_GXY_TEST, "g(x,y) HAR FOR MANGE TEGN"},
      {kLanguageNorwegian, terms(148) + "+22", IDC_FP_GXY_CREATE, "g(x,y) HAR FOR MANGE TEGN"},
  };
  auto shownY = [] {
    std::vector<float> y;
    for (int j = 2; j <= static_cast<int>(g_PlotPoints[0][1]); ++j) y.push_back(g_PlotPoints[3][j]);
    return y;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gxy.size()) + (c.button == IDC_FP_GXY_TEST ? " Test" : " Create"));
    g_LanguageCode = c.language;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, data);
    d.SetText(IDC_FP_GXY, c.gxy);
    d.Click(c.button);
    d.Paint();
    EXPECT_EQ(d.Text(IDC_FP_GXY), c.gxy);
    if (!*c.box) {
      // y + 125x at x = -2, 1, 3.
      EXPECT_TRUE(d.MessageBoxes().empty());
      EXPECT_EQ(d.Text(IDC_FP_DATA),
                c.button == IDC_FP_GXY_CREATE ? "-2  -249.5\r\n1  127\r\n3  379\r\n" : data);
      // After Create the drawing applies g once more to the written data.
      if (c.button == IDC_FP_GXY_TEST) {
        EXPECT_EQ(shownY(), (std::vector<float>{-249.5f, 127.0f, 379.0f}));
      }
      continue;
    }
    // One box naming the limit and the length at each click; the data are
    // neither rewritten nor shown transformed.
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string& text = d.MessageBoxes()[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), c.box);
    EXPECT_NE(text.find(" 251 "), std::string::npos) << text;
    EXPECT_NE(text.find(" " + std::to_string(c.gxy.size()) + "."), std::string::npos) << text;
    EXPECT_EQ(d.MessageBoxes()[0].caption,
              c.language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_EQ(d.Text(IDC_FP_DATA), data);
    EXPECT_EQ(shownY(), (std::vector<float>{0.5f, 2.0f, 4.0f}));
    d.Click(c.button);
    d.Paint();
    EXPECT_EQ(d.MessageBoxes().size(), 2u);
    EXPECT_EQ(d.Text(IDC_FP_DATA), data);
  }
  // With no data, Create fills no table from a refused g.
  g_LanguageCode = kLanguageEnglish;
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_GXY, terms(148) + "+22");
  d.Click(IDC_FP_GXY_CREATE);
  d.Paint();
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.Text(IDC_FP_DATA), "");
}

TEST_F(FuncPlotWindowTest, LimitsTheWrongWayRoundAreExchanged) {
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_DATA, "1 1 2 2 3 3");
  d.SetText(IDC_FP_XMIN, "5");
  d.SetText(IDC_FP_XMAX, "1");
  d.SetText(IDC_FP_YMIN, "0");
  d.SetText(IDC_FP_YMAX, "4");
  d.Click(IDC_FP_CALCULATE);
  d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_XMIN), "1");
  EXPECT_EQ(d.Text(IDC_FP_XMAX), "5");
}

// A limit field that already says the limit drawn keeps its text, however
// many digits it was typed with; one the plot changed, or left empty for
// the plot to choose, shows the range drawn, to a thousandth of its span.
TEST_F(FuncPlotWindowTest, LimitsDrawnAsTypedKeepTheirDigits) {
  const struct {
    const char* xmin;
    const char* xmax;
    const char* shownMin;
    const char* shownMax;
  } cases[] = {
      {"0", "6.283185", "0", "6.283185"},  // 2 pi to seven digits
      {"-3.1415927", "3.1415927", "-3.1415927", "3.1415927"},
      {"0", "1e3", "0", "1e3"},
      {"0.000", "2.50", "0.000", "2.50"},
      {"5", "1", "1", "5"},  // exchanged: the plot's order
      {"0", "6.2831853071795864769", "0", "6.2831853071795864769"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.xmin) + " " + c.xmax);
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, "sin(x)");
    d.SetText(IDC_FP_XMIN, c.xmin);
    d.SetText(IDC_FP_XMAX, c.xmax);
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
    EXPECT_EQ(d.Text(IDC_FP_XMIN), c.shownMin);
    EXPECT_EQ(d.Text(IDC_FP_XMAX), c.shownMax);
    EXPECT_EQ(g_PlotLimits[1], static_cast<float>(std::atof(c.shownMax)));
    // The Y range was left to the plot: sin's -1 to 1 with a margin.
    const double ymax = std::atof(d.Text(IDC_FP_YMAX).c_str());
    EXPECT_GT(ymax, 1.0);
    EXPECT_LT(ymax, 1.2);
    // Drawn again, nothing changes.
    d.Paint();
    EXPECT_EQ(d.Text(IDC_FP_XMAX), c.shownMax);
  }
}

TEST_F(FuncPlotWindowTest, IntegralOfAConstant) {
  g_PlotShowMode = 1;
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_FUNCTION, "1");
  d.SetText(IDC_FP_XMIN, "0");
  d.SetText(IDC_FP_XMAX, "2");
  d.Click(IDC_FP_CALCULATE);
  d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_LABEL), "    f(x)dx  =");
  EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_VALUE), "2");
}

TEST_F(FuncPlotWindowTest, DataWithABadRowLeaveNoEarlierFitBehindAndOnlyTheFunctionIsPlotted) {
  g_FitModelCode = FIT_EXPONENTIAL;
  const char* const badData[] = {"1 2\r\n2 4\r\nabc def\r\n3 6\r\n", "1 2\r\n2 4\r\n3 6\r\nend\r\n"};
  for (const char* function : {"", "x"}) {
    for (const char* data : badData) {
      SCOPED_TRACE(std::string(function) + " | " + data);
      DialogDriver d("FUNCPLOT");
      d.SetText(IDC_FP_FUNCTION, function);
      d.SetText(IDC_FP_DATA, "0 8\r\n1 4\r\n2 2\r\n3 1\r\n");
      d.Click(IDC_FP_CALCULATE);
      d.Paint();
      ASSERT_EQ(d.Text(IDC_FP_FIT_TEXT), "8 * exp(-0.693147*X)");
      d.SetText(IDC_FP_DATA, data);
      d.Click(IDC_FP_CALCULATE);
      const VRecordingDC& rec = d.Paint();
      EXPECT_EQ(d.Text(IDC_FP_FIT_TEXT), "");
      EXPECT_EQ(d.Text(IDC_FP_R2), "");
      EXPECT_EQ(d.Text(IDC_FP_SSE), "");
      EXPECT_EQ(d.Text(IDC_FP_POINT_COUNT), "Points: 0");
      if (*function) {
        // The function alone, over the X range shown the right way round,
        // and its integral over that range: (hi^2 - lo^2)/2.
        EXPECT_GT(LinesWithPen(rec, 0x0000FF, 2).size(), 100u);
        const double lo = std::atof(d.Text(IDC_FP_XMIN).c_str());
        const double hi = std::atof(d.Text(IDC_FP_XMAX).c_str());
        EXPECT_LT(lo, hi);
        EXPECT_EQ(d.Text(IDC_FP_LOWER), d.Text(IDC_FP_XMIN));
        EXPECT_EQ(d.Text(IDC_FP_UPPER), d.Text(IDC_FP_XMAX));
        EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_LABEL), "    f(x)dx  =");
        EXPECT_NEAR(std::atof(d.Text(IDC_FP_INTEGRAL_VALUE).c_str()), (hi * hi - lo * lo) / 2, 1e-3);
      } else {
        EXPECT_TRUE(rec.CallsNamed("LineTo").empty());
        EXPECT_EQ(d.Text(IDC_FP_LOWER), "");
        EXPECT_EQ(d.Text(IDC_FP_UPPER), "");
        EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_VALUE), "");
      }
    }
  }
}

// A word of the X Y data that is no number is refused at Calculate in the
// number box, named by line and column as typed, and nothing is asked to
// be drawn; separators stay separators (a CSV "1,2" is the pair 1 2).
TEST_F(FuncPlotWindowTest, CalculateNamesADataWordThatIsNoNumber) {
  const struct {
    std::int32_t language;
    const char* data;
    const char* box;  // "" for none
  } cases[] = {
      {kLanguageEnglish, "Temperature Value\r\n1 2\r\n3 4",
       "Data(X Y), line 1, column 1: Temperature\nNot a number: \"Temperature\"."},
      {kLanguageEnglish, "1 2\r\n3 1.2.3", "Data(X Y), line 2, column 3: 1.2.3\nNot a number: \"1.2.3\"."},
      {kLanguageNorwegian, "1 2\r\n3,4\r\n5 6e", "Data(X Y), linje 3, kolonne 3: 6e\nIkke et tall: \"6e\"."},
      // The points are single precision: a value beyond the largest float
      // is refused, not drawn as infinite; a token longer than a number is
      // written is refused, not cut off with the rest of the table.
      {kLanguageEnglish, "1 1\r\n2 2\r\n3 3\r\n1e300 4",
       "Data(X Y), line 4, column 1: 1e300\nOut of range: a number from -3.40282E+38 to 3.40282E+38."},
      {kLanguageNorwegian, "1 1\r\n2 -3.4028236E38",
       "Data(X Y), linje 2, kolonne 3: -3.4028236E38\nUtenfor omr\xE5"
       "det: et tall fra -3.40282E+38 til "
       "3.40282E+38."},
      {kLanguageEnglish, "1 2\r\n3 4\r\n1234567890123456789012345678901234567 6\r\n7 8",
       "Data(X Y), line 3, column 1: 1234567890123456789012345678901234567\nA number too long: at most 34 "
       "characters."},
      {kLanguageEnglish, "1,2\r\n3,4\r\nx=5 y=6", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    g_LanguageCode = c.language;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, c.data);
    d.Paint();
    d.ClearMessageBoxes();
    d.Click(IDC_FP_CALCULATE);
    EXPECT_EQ(d.Text(IDC_FP_DATA), c.data);
    if (!*c.box) {
      EXPECT_TRUE(d.MessageBoxes().empty());
      EXPECT_FALSE(d.Invalidated().empty());
      d.Paint();
      EXPECT_EQ(d.Text(IDC_FP_POINT_COUNT), "Points: 3");
      continue;
    }
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(c.language == kLanguageEnglish) + "\n\n" + c.box);
    EXPECT_EQ(d.MessageBoxes()[0].caption,
              c.language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
    EXPECT_TRUE(d.Invalidated().empty());
  }
}

// g(x,y) alone fills the data with its table over the X range, 1001 rows
// in the plot's angle unit: from -1 to 1 the middle row is 0 and every x a
// plain multiple of the step, never a sum of steps' rounding such as
// -1.38778E-16.
TEST_F(FuncPlotWindowTest, GxyAloneFillsTheTableInThePlotsAngleUnit) {
  g_UseRadians = 0;
  const auto table = [](const char* gxy, const char* xmin, const char* xmax) {
    DialogDriver d("FUNCPLOT");
    return GxyTable(d, gxy, xmin, xmax);
  };
  const std::string sine = table("sin(x)", "0", "180");
  int rows = 0;
  for (char c : sine) rows += c == '\n';
  EXPECT_EQ(rows, 1001);
  // In degrees: sin(90) = 1 at row 500.
  EXPECT_NE(sine.find("90         1\r\n"), std::string::npos);

  const std::string line = table("x", "-1", "1");
  ASSERT_GE(line.size(), 14u);
  EXPECT_NE(line.find("\r\n0          0\r\n"), std::string::npos);
  EXPECT_NE(line.find("\r\n-0.5       -0.5\r\n"), std::string::npos);
  EXPECT_EQ(line.find('E'), std::string::npos);
  EXPECT_EQ(line.substr(line.size() - 14), "1          1\r\n");
}

// g's table shows each x as the decimal the typed limits make, although the
// limits are kept in single precision: from -0.01 to 1.99 the sixth row is
// 0, not the 2.70084E-10 of the two floats widened, and each value is taken
// at that x. Every X-min from -3.0 to 3.0 by 0.1, over spans of 1, 2, 2.5
// and 0.5 (steps of 0.001, 0.002, 0.0025, 0.0005), compared with the rows
// written out from the digits.
TEST_F(FuncPlotWindowTest, GxyTableRowsShowTheDecimalsOfTheLimits) {
  DialogDriver d("FUNCPLOT");
  const auto table = [&](const char* gxy, const std::string& xmin, const std::string& xmax) {
    return GxyTable(d, gxy, xmin, xmax);
  };
  const std::string pupils = table("x", "-0.01", "1.99");
  EXPECT_EQ(pupils, DecimalRows(-100, 20, 4, 1001));
  EXPECT_NE(pupils.find("\r\n0          0\r\n"), std::string::npos);
  EXPECT_EQ(table("1E16*x-floor(1E16*x)", "-0.01", "1.99"), DecimalRows(-100, 20, 4, 1001, Beyond16thPlace));
  const long long spans[] = {10, 20, 25, 5};  // tenths
  for (long long span : spans)
    for (long long tenths = -30; tenths <= 30; ++tenths) {
      const std::string xmin = DecimalText(tenths, 1), xmax = DecimalText(tenths + span, 1);
      const bool valueToo = tenths % 5 == 0;
      EXPECT_EQ(table(valueToo ? "1E16*x-floor(1E16*x)" : "x", xmin, xmax),
                DecimalRows(tenths * 1000, span, 4, 1001, valueToo ? Beyond16thPlace : nullptr))
          << xmin << " to " << xmax;
    }
}

TEST_F(FuncPlotWindowTest, LargeExponentsStillPlotAllPoints) {
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_GXY, "x^7");
  d.Paint();
  d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_POINT_COUNT), "Points: 1001");
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(FuncPlotWindowTest, ShowModeThreeDrawsOnlyTheTexts) {
  g_PlotShowMode = 3;
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_DATA, "1 2 3 4");
  d.SetText(IDC_FP_TITLE, "Title");
  const VRecordingDC& rec = d.Paint();
  EXPECT_TRUE(rec.CallsNamed("LineTo").empty());
  EXPECT_EQ(rec.CallsNamed("TextOut").size(), 3u);
}

TEST_F(FuncPlotWindowTest, PointSymbolsSitOnThePoints) {
  g_MarginIndex = 0;
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_DATA, "0 0 1 1");
  const VRecordingDC& rec = d.Paint();
  const std::vector<DrawCall> blits = rec.CallsNamed("BitBlt");
  ASSERT_EQ(blits.size(), 2u);
  // (0,0) maps 1e-6 of the span inside (130, 610): trunc(130.0005 - 2.5) and
  // trunc(609.9995 - 3).
  EXPECT_EQ(blits[0].args[0], 127);
  EXPECT_EQ(blits[0].args[1], 606);
  EXPECT_EQ(blits[0].args[2], 7);
  EXPECT_EQ(blits[1].args[0], 877);
  EXPECT_EQ(blits[1].args[1], 67);
}

std::string Points(int n) {
  std::string text;
  for (int k = 0; k < n; ++k) text += std::to_string(k) + " " + std::to_string(k % 7) + "\r\n";
  return text;
}

TEST_F(FuncPlotWindowTest, TooManyPointsWarnsOnce) {
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_DATA, Points(1001));
  d.Paint();
  EXPECT_TRUE(d.MessageBoxes().empty());
  d.SetText(IDC_FP_DATA, Points(1002));
  d.Paint();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_NE(d.MessageBoxes()[0].text.find("TOO MANY X,Y-points"), std::string::npos);
  EXPECT_NE(d.MessageBoxes()[0].text.find("Max 1000 X,Y-points!"), std::string::npos);
  d.Paint();
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
}

TEST_F(FuncPlotWindowTest, RedAlertAndDottedGrid) {
  g_ShowGrid = 1;
  g_GridLineSolid = 1;
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_DATA, "0 0 10 10");
  d.Paint();
  // A vertical grid line at the X tick 2 (pixel 130 + 2*75 = 280 or so).
  const int gx = g_PlotTicks[0][3];
  int solidDark = 0;
  for (int y = 100; y < 200; ++y) solidDark += d.PaintedImage().GetPixel(gx, y) == 0;
  EXPECT_EQ(solidDark, 100);
  g_GridLineSolid = 0;
  d.Paint();
  int dottedDark = 0;
  for (int y = 100; y < 200; ++y) dottedDark += d.PaintedImage().GetPixel(gx, y) == 0;
  EXPECT_GT(dottedDark, 20);
  EXPECT_LT(dottedDark, 80);

  g_LoggerAlertOn = 1;
  d.Paint();
  EXPECT_EQ(d.PaintedImage().GetPixel(500, 300), 0x0000FFu);
  g_LoggerAlertOn = 0;
  d.Paint();
  EXPECT_EQ(d.PaintedImage().GetPixel(500, 300), 0xFFFFFFu);
}

TEST_F(FuncPlotWindowTest, InitializeEmptiesTheFieldsAndReloadsTheOptions) {
  data_.CopyShippedData();
  LoadSettings();  // as at start-up
  g_ShowGrid = 0;
  ASSERT_TRUE(SaveSettings());  // the file holds grid off
  DialogDriver d("FUNCPLOT");
  for (ControlId id : {IDC_FP_DATA, IDC_FP_FUNCTION, IDC_FP_GXY, IDC_FP_TITLE, IDC_FP_XMIN, IDC_FP_PLOT_NAME})
    d.SetText(id, "12");
  g_ShowGrid = 1;
  g_LoggerOn = 1;
  d.Click(IDC_FP_INITIALIZE);
  for (ControlId id :
       {IDC_FP_DATA, IDC_FP_FUNCTION, IDC_FP_GXY, IDC_FP_TITLE, IDC_FP_XTEXT, IDC_FP_YTEXT, IDC_FP_XMIN,
        IDC_FP_XMAX, IDC_FP_YMIN, IDC_FP_YMAX, IDC_FP_PLOT_NAME, IDC_FP_CONDITION_VALUE}) {
    EXPECT_EQ(d.Text(id), "") << id;
  }
  EXPECT_EQ(g_ShowGrid, 0);
  EXPECT_EQ(d.Checked(IDC_FP_GRID), 0);
  EXPECT_EQ(g_LoggerOn, 0);
}

}  // namespace

TEST_F(FuncPlotWindowTest, MistypedFunctionOrGShowsTheEvaluatorsTextAndKeepsTheData) {
  const std::string data = "1 2\r\n2 3\r\n3 5\r\n";
  struct Case {
    std::int32_t language;
    const char* function;
    const char* gxy;
    const char* data;
    bool create;  // g(x,y) with Create
    std::vector<std::string> shown;
  } cases[] = {
      {kLanguageEnglish, "x^^2+abc", "", "", false, {"f(x): SYNTAX-ERROR"}},
      {kLanguageNorwegian, "x^^2+abc", "", "", false, {"f(x): TEGNFEIL"}},
      {kLanguageEnglish, "", "y**2+", data.c_str(), true, {"g(x,y): SYNTAX-ERROR"}},
      {kLanguageNorwegian, "", "y**2+", data.c_str(), true, {"g(x,y): TEGNFEIL"}},
      {kLanguageEnglish, "", "y**2+", "", false, {"g(x,y): SYNTAX-ERROR"}},               // g alone: no table
      {kLanguageEnglish, "", "log(3-y)", data.c_str(), true, {"g(x,y): LOG <=0 ERROR"}},  // fails part-way
      {kLanguageEnglish, "x^^2", "y**", data.c_str(), false, {"f(x): SYNTAX-ERROR", "g(x,y): SYNTAX-ERROR"}},
      {kLanguageEnglish, "x^2", "2*y", data.c_str(), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + " | " + c.gxy);
    g_LanguageCode = c.language;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, c.data);
    d.SetText(IDC_FP_FUNCTION, c.function);
    d.SetText(IDC_FP_GXY, c.gxy);
    if (c.create)
      d.Click(IDC_FP_GXY_CREATE);
    else
      d.Click(IDC_FP_CALCULATE);
    std::vector<std::string> red;
    bool redText = false;
    for (const DrawCall& call : d.Paint().Calls()) {
      if (call.op == "SetTextColor") redText = call.args.size() == 1 && call.args[0] == 0x0000FF;
      if (call.op == "TextOut" && redText) red.push_back(call.text);
    }
    EXPECT_EQ(red, c.shown);
    EXPECT_EQ(d.Text(IDC_FP_DATA), c.data);  // neither rewritten nor filled
    EXPECT_TRUE(d.MessageBoxes().empty());
  }
}

TEST_F(FuncPlotWindowTest, EscWithTypedWorkAsksAndANamedPlotSavedOrLoadedCountsAsSaved) {
  {
    DialogDriver d("FUNCPLOT");
    d.Escape();  // nothing typed: closes at once
    EXPECT_TRUE(d.Ended());
    EXPECT_TRUE(d.MessageBoxes().empty());
  }
  {
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, "x^2");
    d.SetText(IDC_FP_DATA, "1 1\r\n2 4\r\n");
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, UnsavedWorkQuestion(true));
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Text(IDC_FP_FUNCTION), "x^2");
    // Stored as a named plot: the work is saved, Esc closes.
    d.SetText(IDC_FP_PLOT_NAME, "Parabola");
    d.Click(IDC_FP_AFTER);
    d.ClearMessageBoxes();
    d.Escape();
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_TRUE(d.Ended());
  }
  DialogDriver d("FUNCPLOT");
  ASSERT_TRUE(d.SelectText(IDC_FP_PLOT_LIST, "Parabola"));
  d.DoubleClick(IDC_FP_PLOT_LIST, d.Selection(IDC_FP_PLOT_LIST));
  EXPECT_EQ(d.Text(IDC_FP_FUNCTION), "x^2");
  d.Paint();
  d.Escape();  // just loaded: nothing to lose
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_TRUE(d.Ended());
}
// The largest float, written in its eight digits, is a point like any
// other: drawn at the right edge of limits that stay finite, the margin
// that would pass the largest float left out, and the polyline's area,
// 1.5 + 2.5 + 3.5 (3.40282347E+38 - 3) = 1.19099E+39, shown though no
// float holds it.
TEST_F(FuncPlotWindowTest, TheLargestFloatIsDrawnWithinFiniteLimits) {
  DialogDriver d("FUNCPLOT");
  d.Select(IDC_FP_MODEL, RowOfModelCode(FIT_POLYLINE));
  d.SetText(IDC_FP_DATA, "1 1\r\n2 2\r\n3 3\r\n3.4028235E38 4");
  d.Click(IDC_FP_CALCULATE);
  const VRecordingDC& rec = d.Paint();
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Text(IDC_FP_POINT_COUNT), "Points: 4");
  EXPECT_EQ(d.Text(IDC_FP_XMIN), "1");
  EXPECT_EQ(d.Text(IDC_FP_XMAX), "3.40282E+38");
  EXPECT_EQ(d.Text(IDC_FP_LOWER), "1");
  EXPECT_EQ(d.Text(IDC_FP_UPPER), "3.40282E+38");
  EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_LABEL), "    g(x)dx  =");
  EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_VALUE), "1.191E+39");
  // Symbols 5 pixels wide on a frame from x 130 to 880: 1, 2 and 3 at its
  // left edge, the largest float at its right.
  const std::vector<DrawCall> blits = rec.CallsNamed("BitBlt");
  ASSERT_EQ(blits.size(), 4u);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(blits[k].args[0], 127) << k;
  EXPECT_EQ(blits[3].args[0], 877);
  bool tick = false;
  for (const DrawCall& c : rec.CallsNamed("TextOut")) tick = tick || c.text == "3E+38";
  EXPECT_TRUE(tick);
}
