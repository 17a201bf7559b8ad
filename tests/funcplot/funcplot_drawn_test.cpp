// What the function-plot window draws, read back as a user reads it: the
// axes from the drawn tick marks and their labels, the curves and points
// against them. A fit is drawn, written and integrated as reported; a plot
// whose span is tiny against its size draws everything against the range
// its axes show; a derivative is drawn whole, with a gap at a pole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "dialogdriver.h"
#include "funcplot/fitcurve.h"
#include "funcplot/funcplot.h"
#include "funcplot/plotstate.h"
#include "funcplotfixture.h"
#include "offsetreadings.h"

using namespace funcplot;

namespace {

constexpr int kLeft = 130, kRight = 880, kTop = 70, kBottom = 610;

// One axis as its drawn ticks label it: value = v0 + (pixel - p0) * slope.
struct Axis {
  double p0 = 0, v0 = 0, slope = 0;
  double Value(double pixel) const { return v0 + (pixel - p0) * slope; }
  double Pixel(double value) const { return p0 + (value - v0) / slope; }
};

struct DrawnAxes {
  Axis x, y;
  int xTicks = 0, yTicks = 0;
};

// The ticks are a 5-pixel mark below the frame (X) or left of it (Y), each
// followed by its label; the first and the last of an axis fix its scale.
DrawnAxes ReadAxes(const VRecordingDC& rec) {
  std::vector<std::pair<int, double>> xs, ys;
  const std::vector<DrawCall>& calls = rec.Calls();
  for (size_t k = 1; k + 1 < calls.size(); ++k) {
    const DrawCall& move = calls[k - 1];
    const DrawCall& line = calls[k];
    const DrawCall& label = calls[k + 1];
    if (move.op != "MoveTo" || line.op != "LineTo" || label.op != "TextOut") continue;
    const double value = std::atof(label.text.c_str());
    if (move.args[1] == kBottom && line.args[1] == kBottom + 5 && move.args[0] == line.args[0]) {
      xs.emplace_back(static_cast<int>(line.args[0]), value);
    } else if (move.args[0] == kLeft && line.args[0] == kLeft - 5 && move.args[1] == line.args[1]) {
      ys.emplace_back(static_cast<int>(line.args[1]), value);
    }
  }
  DrawnAxes axes;
  axes.xTicks = static_cast<int>(xs.size());
  axes.yTicks = static_cast<int>(ys.size());
  auto scale = [](const std::vector<std::pair<int, double>>& ticks) {
    Axis a;
    if (ticks.size() < 2) return a;
    a.p0 = ticks.front().first;
    a.v0 = ticks.front().second;
    a.slope = (ticks.back().second - a.v0) / (ticks.back().first - a.p0);
    return a;
  };
  axes.x = scale(xs);
  axes.y = scale(ys);
  return axes;
}

// The end points of the lines drawn with a 2-pixel pen of the colour.
std::vector<std::pair<int, int>> CurvePoints(const VRecordingDC& rec, ColorRef color) {
  std::vector<std::pair<int, int>> points;
  bool match = false;
  for (const DrawCall& c : rec.Calls()) {
    if (c.op == "SelectPen") match = c.args.size() >= 3 && c.args[1] == 2 && c.args[2] == color;
    if (match && (c.op == "MoveTo" || c.op == "LineTo")) points.emplace_back(c.args[0], c.args[1]);
  }
  return points;
}

class FuncPlotDrawnTest : public FuncPlotFixture {
 protected:
  FuncPlotDrawnTest() { g_ShowFrame = 0; }  // the black 2-pixel pen draws only the fit

  // Every point of the curve lies on f as the drawn axes read, within the
  // pixel the drawing rounds to (and one more for the sampling's column);
  // returns the points checked.
  static int ExpectCurveOn(const std::vector<std::pair<int, int>>& points, const DrawnAxes& axes,
                           const std::function<double(double)>& f) {
    int checked = 0;
    for (const auto& [px, py] : points) {
      const double expected = std::clamp(axes.y.Pixel(f(axes.x.Value(px))), double(kTop), double(kBottom));
      // The curve may rise steeply: also the neighbouring column counts.
      const double left = std::clamp(axes.y.Pixel(f(axes.x.Value(px - 1))), double(kTop), double(kBottom));
      const double right = std::clamp(axes.y.Pixel(f(axes.x.Value(px + 1))), double(kTop), double(kBottom));
      const double lo = std::min({expected, left, right}) - 1.5, hi = std::max({expected, left, right}) + 1.5;
      EXPECT_TRUE(py >= lo && py <= hi) << "(" << px << ", " << py << ") expected y " << expected;
      ++checked;
    }
    return checked;
  }
};

std::string Readings(double firstX, int count, const std::function<double(int)>& y) {
  std::string text;
  char line[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(line, sizeof line, "%.0f %.3f\r\n", firstX + i, y(i));
    text += line;
  }
  return text;
}

// A polynomial in (x - centre), its coefficients worked out apart from the
// code (exact least squares over the readings in single precision).
std::function<double(double)> Centred(double centre, std::array<long double, 4> c) {
  return [centre, c](double x) {
    const long double u = x - static_cast<long double>(centre);
    return static_cast<double>(c[0] + u * (c[1] + u * (c[2] + u * c[3])));
  };
}

// ---- Fits far from X = 0 ----

TEST_F(FuncPlotDrawnTest, PolynomialFitsFarFromZeroAreDrawnAsReported) {
  struct Case {
    const char* what;
    std::string data;
    const char* model;
    std::function<double(double)> fit;
    double sse;
    const char* rSquared;
  };
  const Case cases[] = {
      // A logger's seconds: readings on 20 + 0.3u - 0.004u^2 to three decimals.
      {"quadratic at 100000", Readings(100000, 50, [](int u) { return 20 + 0.3 * u - 0.004 * u * u; }),
       "Y=A+B*X+C*X^2",
       Centred(100024.5, {24.949000020210559552L, 0.10400000582508393983L, -0.0040000001703210017481L}),
       1.09213e-11, "1"},
      // Readings by year, 2001 .. 2040.
      {"cubic by year", Readings(2001, 40, [](int i) { return offsetreadings::kY[i]; }),
       "Y=A+B*X+C*X^2+D*X^3",
       Centred(2020.5, {24.702624696986119550L, 0.20052346848741355765L, -0.0011112552683396709309L,
                        0.000052637646965141704315L}),
       0.0672617, "0.999723"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_DATA, c.data);
    ASSERT_TRUE(d.SelectText(IDC_FP_MODEL, c.model));
    d.Click(IDC_FP_CALCULATE);
    const VRecordingDC& rec = d.Paint();
    EXPECT_NEAR(std::atof(d.Text(IDC_FP_SSE).c_str()), c.sse, std::max(2e-11, 1e-5 * c.sse));
    EXPECT_EQ(d.Text(IDC_FP_R2), c.rSquared);
    const DrawnAxes axes = ReadAxes(rec);
    ASSERT_GE(axes.xTicks, 2);
    ASSERT_GE(axes.yTicks, 2);
    EXPECT_GT(ExpectCurveOn(CurvePoints(rec, 0x000000), axes, c.fit), 700);
  }
}

TEST_F(FuncPlotDrawnTest, BestFitAtLoggerSecondsIsTheCubicAndIntegratesAsDrawn) {
  DialogDriver d("FUNCPLOT");
  d.Click(IDC_FP_MARGIN_0);
  d.SetText(IDC_FP_DATA, offsetreadings::DataText(100000));
  ASSERT_TRUE(d.SelectText(IDC_FP_MODEL, "Best fit"));
  d.Click(IDC_FP_CALCULATE);
  const VRecordingDC& rec = d.Paint();
  // The cubic has the smallest residual sum of the eight models.
  EXPECT_EQ(d.Text(IDC_FP_SSE), "0.0843118");
  EXPECT_EQ(d.Text(IDC_FP_R2), "0.999822");
  EXPECT_GT(
      ExpectCurveOn(CurvePoints(rec, 0x000000), ReadAxes(rec), Centred(100024.5, offsetreadings::kCubic)),
      700);
  // Its integral from 100000 to 100049 is 1255.30911116 (to five figures).
  EXPECT_EQ(d.Text(IDC_FP_LOWER), "100000");
  EXPECT_EQ(d.Text(IDC_FP_UPPER), "100049");
  EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_LABEL), "    g(x)dx  =");
  EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_VALUE), "1255.3");
}

// ---- Growth far from X = 0 ----

// Growth by calendar year and by a logger's seconds, in both languages: the
// exponential and power fits (and Best fit, which picks the exponential)
// show the exact fit's SSE, draw and integrate its curve, and their text
// typed into f(x) draws that curve again, nothing between the two.
TEST_F(FuncPlotDrawnTest, GrowthFarFromZeroIsShownDrawnAndWrittenAsItsExactFit) {
  using namespace offsetreadings;
  struct Case {
    const GrowthFit& fit;
    const char* model;
  };
  const GrowthFit& byYear = kGrowthFits[0];
  const GrowthFit& bySecond = kGrowthFits[2];
  const Case cases[] = {{byYear, "Y=A*exp(B*X)"}, {byYear, "Best fit"},        {bySecond, "Y=A*exp(B*X)"},
                        {bySecond, "Best fit"},   {kGrowthFits[3], "Y=A*X^B"}, {kGrowthFits[4], "Y=A*X^B"}};
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    for (const Case& c : cases) {
      const GrowthFit& g = c.fit;
      SCOPED_TRACE(std::string(c.model) + " from X = " + std::to_string(g.firstX) + ", language " +
                   std::to_string(language));
      const auto exact = [&g](double x) { return GrowthValue(g, x); };
      const double first = g.firstX, last = g.firstX + kGrowthCount - 1, mean = GrowthMean(g);
      const double integral =
          g.code == FIT_EXPONENTIAL
              ? g.a / g.b * (std::exp(g.b * (last - mean)) - std::exp(g.b * (first - mean)))
              : g.a * mean / (g.b + 1) * (std::pow(last / mean, g.b + 1) - std::pow(first / mean, g.b + 1));
      DialogDriver d("FUNCPLOT");
      d.Click(IDC_FP_MARGIN_0);
      d.SetText(IDC_FP_DATA, GrowthText(g));
      ASSERT_TRUE(d.SelectText(IDC_FP_MODEL, c.model));
      d.Click(IDC_FP_CALCULATE);
      const VRecordingDC& fitted = d.Paint();
      const std::string sse = d.Text(IDC_FP_SSE);
      EXPECT_NEAR(std::atof(sse.c_str()), g.sse, 1e-5 * g.sse) << sse;
      const DrawnAxes axes = ReadAxes(fitted);
      ASSERT_GE(axes.xTicks, 2);
      ASSERT_GE(axes.yTicks, 2);
      EXPECT_GT(ExpectCurveOn(CurvePoints(fitted, 0x000000), axes, exact), 700);
      EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_LABEL), "    g(x)dx  =");
      EXPECT_NEAR(std::atof(d.Text(IDC_FP_INTEGRAL_VALUE).c_str()), integral, 1e-4 * integral);

      // The text as the user would copy it into f(x).
      const std::string text = d.Text(IDC_FP_FIT_TEXT);
      if (std::string(c.model) == "Best fit") {
        EXPECT_NE(text.find("exp("), std::string::npos) << text;
      }
      d.SetText(IDC_FP_FUNCTION, text);
      d.Click(IDC_FP_CALCULATE);
      const VRecordingDC& typed = d.Paint();
      EXPECT_GT(ExpectCurveOn(CurvePoints(typed, 0x0000FF), ReadAxes(typed), exact), 700) << text;
      EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_LABEL), "(f(x)-g(x))dx=") << text;
      EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_VALUE), "0") << text;
    }
  }
}

// ---- Tiny spans ----

TEST_F(FuncPlotDrawnTest, TinySpansDrawEverythingAgainstTheRangeTheAxesShow) {
  struct Case {
    const char* what;
    const char* function;
    const char* data;
    const char* limits[4];  // as typed; "" is left free
    std::function<double(double)> f;
  };
  const auto rising = [](double x) { return 1000 + 0.01 * x; };
  const Case cases[] = {
      {"1000+0.01x, Y free", "1000+0.01x", "", {"0", "1", "", ""}, rising},
      {"x^2 over 100000..100001", "x^2", "", {"100000", "100001", "", ""}, [](double x) { return x * x; }},
      {"1000+0.01x, narrow Y typed", "1000+0.01x", "", {"0", "1", "1000", "1000.01"}, rising},
      {"a fitted line through narrow readings",
       "",
       "0 1000\r\n0.5 1000.005\r\n1 1000.01\r\n",
       {"0", "1", "1000", "1000.01"},
       rising},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_FitModelCode = *c.data ? FIT_LINE : FIT_NONE;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, c.function);
    d.SetText(IDC_FP_DATA, c.data);
    for (int i = 0; i < 4; ++i) d.SetText(PlotLimitField(i), c.limits[i]);
    d.Click(IDC_FP_CALCULATE);
    const VRecordingDC& rec = d.Paint();
    const DrawnAxes axes = ReadAxes(rec);
    ASSERT_GE(axes.xTicks, 2);
    ASSERT_GE(axes.yTicks, 2);
    // The limit fields say what the axes show: their values sit on the
    // frame's edges.
    EXPECT_NEAR(axes.x.Pixel(std::atof(d.Text(IDC_FP_XMIN).c_str())), kLeft, 1.5);
    EXPECT_NEAR(axes.x.Pixel(std::atof(d.Text(IDC_FP_XMAX).c_str())), kRight, 1.5);
    EXPECT_NEAR(axes.y.Pixel(std::atof(d.Text(IDC_FP_YMIN).c_str())), kBottom, 1.5);
    EXPECT_NEAR(axes.y.Pixel(std::atof(d.Text(IDC_FP_YMAX).c_str())), kTop, 1.5);
    // The curve runs from the X limits, and lies on f all the way, read off
    // the drawn axes.
    const std::vector<std::pair<int, int>> curve = CurvePoints(rec, *c.data ? 0x000000 : 0x0000FF);
    ASSERT_FALSE(curve.empty());
    EXPECT_NEAR(curve.front().first, kLeft, 2);
    EXPECT_NEAR(curve.back().first, kRight, 2);
    EXPECT_GT(ExpectCurveOn(curve, axes, c.f), 700);
    // The points' symbols (7 x 7, placed by their centres) sit on them too.
    const std::vector<DrawCall> blits = rec.CallsNamed("BitBlt");
    const double xs[] = {0, 0.5, 1};
    ASSERT_EQ(blits.size(), *c.data ? 3u : 0u);
    for (size_t k = 0; k < blits.size(); ++k) {
      EXPECT_NEAR(blits[k].args[0] + 3, axes.x.Pixel(xs[k]), 1.5);
      EXPECT_NEAR(blits[k].args[1] + 3, axes.y.Pixel(rising(xs[k])), 1.5);
    }
  }
}

// ---- Functions defined on part of the view ----

// The red texts the paint writes across the frame.
std::vector<std::string> RedTexts(const VRecordingDC& rec) {
  std::vector<std::string> red;
  bool redText = false;
  for (const DrawCall& call : rec.Calls()) {
    if (call.op == "SetTextColor") redText = call.args.size() == 1 && call.args[0] == 0x0000FF;
    if (call.op == "TextOut" && redText) red.push_back(call.text);
  }
  return red;
}

TEST_F(FuncPlotDrawnTest, FunctionsFromTheEndOfTheirDomainAreDrawnWhereTheyHaveValues) {
  struct Case {
    const char* function;
    const char* xmin;
    const char* xmax;
    std::function<double(double)> f;  // at the domain's end where the axis reads a hair below 0
    bool fromOrigin;                  // the curve starts at (0, f(0)) on the frame's left edge
    double integral;                  // over the X range, where the integrator has one
  };
  const auto root = [](double x) { return std::sqrt(std::max(x, 0.0)); };
  const double none = std::nan("");
  const Case cases[] = {
      {"sqrt(x)", "0", "4", root, true, 16.0 / 3.0},
      {"x^0.5", "0", "4", root, true, 16.0 / 3.0},
      // ln and 1/sqrt run off the frame at 0 and enter it a little right of it.
      {"ln(x)", "0", "5", [](double x) { return std::log(std::max(x, 1e-300)); }, false, none},
      {"1/sqrt(x)", "0", "1", [](double x) { return 1.0 / std::sqrt(std::max(x, 1e-300)); }, false, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, c.function);
    d.SetText(IDC_FP_XMIN, c.xmin);
    d.SetText(IDC_FP_XMAX, c.xmax);
    d.Click(IDC_FP_CALCULATE);
    const VRecordingDC& rec = d.Paint();
    EXPECT_TRUE(RedTexts(rec).empty());
    const DrawnAxes axes = ReadAxes(rec);
    ASSERT_GE(axes.xTicks, 2);
    ASSERT_GE(axes.yTicks, 2);
    const std::vector<std::pair<int, int>> curve = CurvePoints(rec, 0x0000FF);
    ASSERT_FALSE(curve.empty());
    EXPECT_GT(ExpectCurveOn(curve, axes, c.f), 650);
    EXPECT_NEAR(curve.back().first, kRight, 2);
    if (c.fromOrigin) {
      EXPECT_NEAR(curve.front().first, kLeft, 1);
      EXPECT_NEAR(curve.front().second, axes.y.Pixel(0.0), 1.5);
    } else {
      EXPECT_LT(curve.front().first, kLeft + 30);
    }
    if (!std::isnan(c.integral)) {
      EXPECT_EQ(d.Text(IDC_FP_INTEGRAL_LABEL), "    f(x)dx  =");
      EXPECT_NEAR(std::atof(d.Text(IDC_FP_INTEGRAL_VALUE).c_str()), c.integral, 1e-4);
    }
  }
}

TEST_F(FuncPlotDrawnTest, AViewWithoutAnyValueOfTheFunctionIsSaidInTheFacesLanguage) {
  for (const auto& [language, text] :
       {std::pair<std::int32_t, const char*>{kLanguageEnglish, "f(x): GEN.PLOT-ERROR"},
        {kLanguageNorwegian, "f(x): GEN.PLT-FEIL"}}) {
    g_LanguageCode = language;
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, "sqrt(x)");
    d.SetText(IDC_FP_XMIN, "-5");
    d.SetText(IDC_FP_XMAX, "-1");
    d.Click(IDC_FP_CALCULATE);
    const VRecordingDC& rec = d.Paint();
    EXPECT_EQ(RedTexts(rec), std::vector<std::string>{text});
    EXPECT_TRUE(CurvePoints(rec, 0x0000FF).empty());
  }
}

}  // namespace

// ---- Derivatives ----

// The drawn lines of a pen colour as (from, to) pixel pairs.
std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> Segments(const VRecordingDC& rec,
                                                                          ColorRef color) {
  std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> segments;
  bool match = false;
  std::pair<int, int> from{0, 0};
  for (const DrawCall& c : rec.Calls()) {
    if (c.op == "SelectPen") match = c.args.size() >= 3 && c.args[1] == 2 && c.args[2] == color;
    if (!match) continue;
    if (c.op == "MoveTo") from = {c.args[0], c.args[1]};
    if (c.op == "LineTo") {
      segments.push_back({from, {c.args[0], c.args[1]}});
      from = {c.args[0], c.args[1]};
    }
  }
  return segments;
}

TEST_F(FuncPlotDrawnTest, ADerivativesPoleIsAGapAndAnOrdinaryDerivativeDrawsWhole) {
  struct Case {
    const char* function;
    int mode;  // 1 Y', 2 Y''
    const char* xmin;
    const char* xmax;
    bool pole;                        // at x = 0
    std::function<double(double)> f;  // the derivative drawn, where it is whole
  };
  const Case cases[] = {
      {"1/x", 1, "-10", "10", true, nullptr},
      {"1/x", 1, "-3", "7", true, nullptr},
      {"1/x^2", 1, "-10", "10", true, nullptr},
      {"1/x^2", 1, "-2", "9", true, nullptr},
      {"1/x", 2, "-10", "10", true, nullptr},
      {"1/x^2", 2, "-2", "3", true, nullptr},
      {"1/x^2", 2, "-1", "4", true, nullptr},
      {"x^2", 1, "-10", "10", false, [](double x) { return 2 * x; }},
      {"x^2", 2, "-10", "10", false, [](double) { return 2.0; }},
      {"sin(x)", 1, "-10", "10", false, [](double x) { return std::cos(x); }},
      {"sin(x)", 2, "-10", "10", false, [](double x) { return -std::sin(x); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.function) + (c.mode == 1 ? " Y'" : " Y''") + " over " + c.xmin + ".." +
                 c.xmax);
    g_PlotShowMode = 1;
    DialogDriver d("FUNCPLOT");
    d.Click(c.mode == 1 ? IDC_FP_DERIV_Y1 : IDC_FP_DERIV_Y2);
    d.SetText(IDC_FP_FUNCTION, c.function);
    d.SetText(IDC_FP_XMIN, c.xmin);
    d.SetText(IDC_FP_XMAX, c.xmax);
    d.Click(IDC_FP_CALCULATE);
    const VRecordingDC& rec = d.Paint();
    const DrawnAxes axes = ReadAxes(rec);
    ASSERT_GE(axes.xTicks, 2);
    ASSERT_GE(axes.yTicks, 2);
    const auto segments = Segments(rec, 0x0000FF);
    if (c.pole) {
      // Drawn on both sides of the pole, and never across it.
      const double zero = axes.x.Pixel(0.0);
      int left = 0, right = 0;
      for (const auto& [from, to] : segments) {
        EXPECT_FALSE(std::min(from.first, to.first) < zero && std::max(from.first, to.first) > zero)
            << "(" << from.first << ", " << from.second << ") to (" << to.first << ", " << to.second << ")";
        left += to.first < zero;
        right += to.first > zero;
      }
      EXPECT_GT(left, 20);
      EXPECT_GT(right, 20);
    } else {
      // One line from edge to edge of the frame, on the derivative.
      EXPECT_GT(segments.size(), 740u);
      for (std::size_t k = 1; k < segments.size(); ++k)
        EXPECT_EQ(segments[k].first, segments[k - 1].second) << "a break at " << segments[k].first.first;
      const std::vector<std::pair<int, int>> curve = CurvePoints(rec, 0x0000FF);
      EXPECT_GT(ExpectCurveOn(curve, axes, c.f), 740);
    }
  }
}
