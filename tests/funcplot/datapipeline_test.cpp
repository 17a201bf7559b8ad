// The plot-data pipeline and the curve sampling, headless on the window's
// frame (left 130, bottom 610, width 750, height 540).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/settings.h"
#include "funcplot/curvesample.h"
#include "funcplot/datapipeline.h"
#include "offsetreadings.h"

namespace funcplot {
namespace {

constexpr int kLeft = 130;
constexpr int kBottom = 610;
constexpr int kTop = 70;

class PlotDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = {g_FitModelCode, g_DerivativeMode, g_UseRadians};
    g_FitModelCode = FIT_NONE;
    g_DerivativeMode = 0;
    g_UseRadians = 1;
    g_PlotScaleState = SCALE_AUTO;
    g_AutoscaleMargin = 0.0f;
    for (int i = 0; i < 4; ++i) {
      g_PlotLimits[i] = 0.0f;
      g_LoggerFixedLimits[i] = PLOT_NOT_SET;
    }
    ResetPlotStores();
  }
  void TearDown() override {
    g_FitModelCode = saved_[0];
    g_DerivativeMode = saved_[1];
    g_UseRadians = saved_[2];
    g_AutoscaleMargin = 0.01f;
  }

  PlotDataResult Run(std::string text, const std::string& gxy = "") {
    ResetPlotStores();
    FunctionRange fx;
    PlotDataResult result;
    FuncPlotDataEngine(text, gxy, fx, result);
    return result;
  }

  // The processed points as the store holds them.
  std::vector<std::pair<float, float>> StoredPoints() const {
    std::vector<std::pair<float, float>> points;
    for (int k = 2; k <= static_cast<int>(g_PlotPoints[0][1]); ++k) {
      points.emplace_back(g_PlotPoints[2][k], g_PlotPoints[3][k]);
    }
    return points;
  }

  std::vector<std::string> Labels(int axis) const {
    std::vector<std::string> labels;
    for (int k = 2; k <= g_PlotTicks[axis * 2][1]; ++k) labels.push_back(g_PlotTickLabels[axis][k]);
    return labels;
  }

 private:
  std::vector<int> saved_;
};

// ---- The data scan ----

TEST_F(PlotDataTest, ScanReadsPairsAndStopsAsTheListReaderDoes) {
  struct Case {
    std::string text;
    int pairs;
    bool rejected;
  };
  const Case cases[] = {
      {"1 2 3 4 5 6", 3, false},
      {"1 2 3", 1, false},
      {"1,2;3,4", 2, false},
      // Lines of whole pairs; a line of one number among lines would pair
      // it with the next line's.
      {"1\t2\r\n3 4\r\n\r\n5 6 7 8\n", 4, false},
      {"1\t2\r\n3\r\n4", 2, true},
      {"1 2\r\n3 NaN\r\n5 6\r\n7 8", 3, true},
      {"1 2 x 3 4", 2, false},
      {"1;2;3", 1, false},
      {"1 2 3\r\n\r\n", 1, false},
      // A token longer than a number is written, or beyond the float
      // range, rejects the data rather than end them or read as infinite.
      {"1 2 3 4 " + std::string(40, '7') + " 8 9 10", 2, true},
      {"1 2\r\n3 4\r\n" + std::string(37, '1') + " 6\r\n7 8", 2, true},
      {"1 1\r\n2 2\r\n3 3\r\n1e300 4", 3, true},
      {"1 -3.4028236E38", 0, true},
      {"1 1\r\n2 2\r\n3 3\r\n3.4028235E38 4", 4, false},
      {"1E+06 2", 1, false},
      {"1E 5 2", 0, true},
      {"1 2 3 4 1E 5", 2, true},
      {"", 0, false},
      {"abc", 0, false},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    PointList points{};
    PlotNumberScan scan = ScanPlotNumbers(text, points);
    EXPECT_EQ(scan.pairs, c.pairs) << c.text;
    EXPECT_EQ(scan.rejected, c.rejected) << c.text;
  }
  std::string text = "1E+06 2";
  PointList points{};
  ScanPlotNumbers(text, points);
  EXPECT_EQ(points[0], 1e6f);
  EXPECT_EQ(points[SPLINE_STRIDE], 2.0f);
  // Every value a float holds reads as that float, however written: the
  // largest in its eight digits and just below where rounding overflows,
  // one too small for a float as the nearest it holds.
  std::string extremes = "3.4028235E38 -3.40282356E+38 1.17549435E-38 1E-50";
  ScanPlotNumbers(extremes, points);
  EXPECT_EQ(points[0], FLT_MAX);
  EXPECT_EQ(points[SPLINE_STRIDE], -FLT_MAX);
  EXPECT_EQ(points[1], FLT_MIN);
  EXPECT_EQ(points[SPLINE_STRIDE + 1], 0.0f);
  // Where the reading stops after its last pair, a line before holds
  // whole pairs all the same: (3, 4) would take its Y from the next line.
  // The line it stops in is not judged by the numbers it leaves unread.
  for (const auto& [typed, rejected] : {std::pair<std::string, bool>{"1 2 3\n4 5 6", true},
                                        {"1 2\n3 4 5 6", false},
                                        {"1 2\n3 4\n5", false}}) {
    std::string capped = typed;
    const PlotNumberScan scan = ScanPlotNumbers(capped, points, 2);
    EXPECT_EQ(scan.pairs, 2) << typed;
    EXPECT_EQ(scan.rejected, rejected) << typed;
  }
  // Only a '+' behind an exponent letter stays.
  std::string signs = "+1 2e+3";
  ScanPlotNumbers(signs, points);
  EXPECT_EQ(signs, " 1 2e+3");
}

TEST_F(PlotDataTest, HasMoreDataPairsThan) {
  struct Case {
    const char* text;
    int m;
    int more;
  };
  const Case cases[] = {
      {"1 2 3 4", 1, 1},
      {"1 2 3 4", 2, 0},
      {"1 2 3 4 5 6 7 8 9 10", 2, 1},
      {"1E+06 2", 0, 1},
      // A token that is not a number, wherever it stands, makes the data
      // absent: the pipeline would read no point of them.
      {"1 2\r\n2 4\r\nabc def\r\n3 6\r\n", 0, 0},
      {"1 2\r\n2 4\r\n3 6\r\n4 8\r\nend\r\n", 0, 0},
      {"1 2 3 4 5 6 7 8 1E 5", 2, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(HasMoreDataPairsThan(text, c.m), c.more) << c.text << " m " << c.m;
  }
}

// A point beside the largest float maps to its pixel: at the right edge
// of a view that reaches it, infinitely far right of a view from 0 to 1.
TEST_F(PlotDataTest, APointBesideTheLargestFloatMapsToItsPixel) {
  Run("0 0\r\n3.4028235E38 1");
  ASSERT_EQ(g_PlotPoints[0][1], 3.0f);
  EXPECT_NEAR(g_PlotPoints[0][3], kLeft + 750, 0.01);
  EXPECT_NEAR(g_PlotPoints[1][3], kTop, 0.01);
  g_PlotScaleState = SCALE_KEEP;
  g_PlotLimits[LIMIT_XMIN] = g_PlotLimits[LIMIT_YMIN] = 0.0f;
  g_PlotLimits[LIMIT_XMAX] = g_PlotLimits[LIMIT_YMAX] = 1.0f;
  Run("0.5 0.5\r\n3.4028235E38 0.5");
  EXPECT_NEAR(g_PlotPoints[0][2], kLeft + 375, 0.01);
  EXPECT_EQ(g_PlotPoints[0][3], HUGE_VALF);
}

TEST_F(PlotDataTest, RejectedDataLeaveTheStoresEmpty) {
  PlotDataResult r = Run("1 2 3 4 1E 5");
  EXPECT_EQ(g_PlotPoints[0][1], 0.0f);
  EXPECT_EQ(g_PlotTicks[0][1], 0);
  EXPECT_EQ(r.firstX, 0.0f);
}

// ---- Derivative, sort, g(x,y) ----

TEST_F(PlotDataTest, DerivativesOfThePoints) {
  using P = std::vector<std::pair<float, float>>;
  g_DerivativeMode = 1;
  Run("2 4 0 0 1 1");  // unsorted on purpose
  EXPECT_EQ(StoredPoints(), (P{{0.5f, 1.0f}, {1.5f, 3.0f}}));
  g_DerivativeMode = 2;
  Run("0 0 1 1 2 4");
  EXPECT_EQ(StoredPoints(), (P{{1.0f, 2.0f}}));
  // A step between equal X values gives no point instead of inf or NaN.
  g_DerivativeMode = 1;
  Run("1 1 1 1 2 3");
  EXPECT_EQ(StoredPoints(), (P{{1.5f, 2.0f}}));
  g_DerivativeMode = 2;
  Run("1 1 1 1 2 3");
  EXPECT_TRUE(StoredPoints().empty());
}

TEST_F(PlotDataTest, GxyTransformsYBeforeTheFit) {
  g_FitModelCode = FIT_LINE;
  PlotDataResult r = Run("1 1 2 2 3 3", "2*y+x");  // y = 3x
  EXPECT_EQ(r.gxyStatus, 0);
  EXPECT_EQ(r.fitTexts.function, "0 + 3 * X");
  r = Run("1 1 2 2", "y+");
  EXPECT_NE(r.gxyStatus, 0);
}

// ---- Limits ----

TEST_F(PlotDataTest, AutoscaleWidensTinyAndEmptySpans) {
  Run("1000000 1 1000001 2");
  EXPECT_NEAR(g_PlotLimits[LIMIT_XMIN], 1e6 - 50, 0.07);
  EXPECT_NEAR(g_PlotLimits[LIMIT_XMAX], 1e6 + 1 + 50, 0.07);
  Run("1 5 2 5 3 5");
  EXPECT_EQ(g_PlotLimits[LIMIT_YMIN], 4.0f);
  EXPECT_EQ(g_PlotLimits[LIMIT_YMAX], 6.0f);
  g_AutoscaleMargin = 0.05f;
  Run("1 5 2 5 3 5");
  EXPECT_FLOAT_EQ(g_PlotLimits[LIMIT_YMIN], 3.9f);
  EXPECT_FLOAT_EQ(g_PlotLimits[LIMIT_YMAX], 6.1f);
  EXPECT_FLOAT_EQ(g_PlotLimits[LIMIT_XMIN], 0.9f);
  EXPECT_FLOAT_EQ(g_PlotLimits[LIMIT_XMAX], 3.1f);
}

TEST_F(PlotDataTest, KeptAndFixedLimits) {
  g_PlotScaleState = SCALE_KEEP;
  g_PlotLimits[0] = -5;
  g_PlotLimits[1] = 5;
  g_PlotLimits[2] = 0;
  g_PlotLimits[3] = 100;
  Run("1 2 3 4");
  EXPECT_EQ(g_PlotLimits[0], -5.0f);
  EXPECT_EQ(g_PlotLimits[3], 100.0f);
  // A fixed limit wins over the autoscale.
  g_PlotScaleState = SCALE_AUTO;
  g_LoggerFixedLimits[LIMIT_YMAX] = 50.0f;
  Run("1 2 3 4");
  EXPECT_EQ(g_PlotLimits[LIMIT_YMAX], 50.0f);
  EXPECT_EQ(g_PlotLimits[LIMIT_YMIN], 2.0f);
  // No number at all: the limits stay.
  g_LoggerFixedLimits[LIMIT_YMAX] = PLOT_NOT_SET;
  g_PlotLimits[0] = -7;
  g_PlotLimits[1] = 7;
  g_PlotLimits[2] = -3;
  g_PlotLimits[3] = 3;
  Run("no numbers here");
  EXPECT_EQ(g_PlotLimits[0], -7.0f);
  EXPECT_EQ(g_PlotLimits[3], 3.0f);
}

TEST_F(PlotDataTest, FunctionRangeWidensTheDataRange) {
  std::string text = "0 1 2 3";
  FunctionRange fx{-10.0f, 20.0f, 1.0f};
  PlotDataResult r;
  FuncPlotDataEngine(text, "", fx, r);
  EXPECT_EQ(g_PlotLimits[LIMIT_YMIN], -10.0f);
  EXPECT_EQ(g_PlotLimits[LIMIT_YMAX], 20.0f);
  EXPECT_EQ(fx.state, 1.0f);
  // Without data the function's range alone gives Y; X stays.
  g_PlotLimits[0] = -10;
  g_PlotLimits[1] = 10;
  g_PlotScaleState = SCALE_KEEP;
  text.clear();
  fx = {0.0f, 4.0f, 1.0f};
  FuncPlotDataEngine(text, "", fx, r);
  EXPECT_EQ(fx.state, 2.0f);
  EXPECT_EQ(g_PlotLimits[LIMIT_YMIN], 0.0f);
  EXPECT_EQ(g_PlotLimits[LIMIT_YMAX], 4.0f);
  EXPECT_EQ(g_PlotLimits[LIMIT_XMIN], -10.0f);
}

// ---- Ticks ----

TEST_F(PlotDataTest, TickSteps) {
  const float spans[] = {0.5f, 8, 10, 30, 250, 0.03f};
  const float steps[] = {0.05f, 1, 2, 5, 25, 0.02f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(TickStep(spans[i]), steps[i]) << spans[i];
  EXPECT_EQ(TickStep(0.0f), 0.0f);
  EXPECT_EQ(TickStep(INFINITY), 0.0f);
}

TEST_F(PlotDataTest, TicksAndLabels) {
  Run("3 0 7 10");
  EXPECT_EQ(Labels(0), (std::vector<std::string>{"3", "3.5", "4", "4.5", "5", "5.5", "6", "6.5", "7"}));
  // Tick pixels: 3 on the left edge, 7 on the right edge, all on the bottom.
  EXPECT_EQ(g_PlotTicks[0][2], kLeft);
  EXPECT_EQ(g_PlotTicks[0][10], kLeft + 749);  // 7 lies 1e-6 of the span inside
  EXPECT_EQ(g_PlotTicks[1][2], kBottom);
  EXPECT_EQ(g_PlotTicks[2][2], kLeft);
  Run("0 0 10 1");
  EXPECT_EQ(Labels(0).front(), "0");
  EXPECT_EQ(Labels(0).size(), 6u);
  Run("0 0 0.25 1");
  EXPECT_EQ(Labels(0), (std::vector<std::string>{"0", "0.2"}));
}

TEST_F(PlotDataTest, LabelExponentsLoseTheirLeadingZeros) {
  auto label = [](double value, double step) { return AxisTickLabels({value}, step)[0]; };
  EXPECT_EQ(label(1.5e6, 1e5), "1.5E+6");
  EXPECT_EQ(label(2e-10, 1e-11), "2E-10");
  EXPECT_EQ(label(1e-5, 1e-6), "1E-5");
  EXPECT_EQ(label(1e30, 1e29), "1E+30");
  EXPECT_EQ(label(1e-9, 1.0), "0");
  EXPECT_EQ(label(-2.5, 0.5), "-2.5");
  // Where six digits cannot tell a tick from its neighbours, the label takes
  // the digits its value needs: 1.000125E+10 is not "1.00012E+10".
  EXPECT_EQ(label(1.000125e10, 2.5e5), "1.000125E+10");
  EXPECT_EQ(label(1000.02, 0.02), "1000.02");
}

TEST_F(PlotDataTest, AnAxisLabelsRoundStepsInOneNotation) {
  struct Case {
    const char* what;
    const char* data;
    int axis;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      // Widened to 999970..1000095 for the ticks, step 20: "%G" would write
      // 1E+6 beside 999980.
      {"Y about 1E+6",
       "0 1000020 1 1000045",
       1,
       {"999980", "1000000", "1000020", "1000040", "1000060", "1000080"}},
      // Step 1E+5 about 1E+10: round values, not single-precision sums that
      // drift off them (1.0000001E+10).
      {"Y about 1E+10",
       "0 9.9999E9 1 1.00005E10",
       1,
       {"9.9999E+9", "1E+10", "1.00001E+10", "1.00002E+10", "1.00003E+10", "1.00004E+10", "1.00005E+10"}},
      // 0.0001 is plain in "%G", 2E-5 is not: every label has an exponent.
      {"small steps", "0 0 1.5E-4 1", 0, {"0", "2E-5", "4E-5", "6E-5", "8E-5", "1E-4", "1.2E-4", "1.4E-4"}},
      {"X 0 to 1.2E+6",
       "0 0 1.2E6 1",
       0,
       {"0", "200000", "400000", "600000", "800000", "1000000", "1200000"}},
      // Beyond seven digits the exponent it is.
      {"X 0 to 1.2E+7", "0 0 1.2E7 1", 0, {"0", "2E+6", "4E+6", "6E+6", "8E+6", "1E+7", "1.2E+7"}},
      {"a plain axis stays plain", "3 0 7 10", 0, {"3", "3.5", "4", "4.5", "5", "5.5", "6", "6.5", "7"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(c.data);
    EXPECT_EQ(Labels(c.axis), c.labels);
  }
}

// ---- Curve sampling ----

struct Samples {
  std::vector<float> x, y;
};

Samples ReadCurve() {
  Samples s;
  for (int k = 2; k <= static_cast<int>(g_PlotCurves[0][1]) + 2; ++k) {
    s.x.push_back(g_PlotCurves[0][k]);
    s.y.push_back(g_PlotCurves[1][k]);
  }
  return s;
}

// Around a pole at pixel x about 506: the last drawn sample left of it lies
// on the edge where the branch leaves, the next drawn one on the edge where
// the next branch enters (the samples that ran along an edge are breaks),
// and at least two breaks lie between them.
void ExpectPole(const Samples& s, float leaveY, float enterY) {
  int left = -1;
  for (size_t k = 0; k < s.x.size(); ++k) {
    if (s.x[k] != PLOT_NOT_SET && s.x[k] <= 508.0f) left = static_cast<int>(k);
  }
  ASSERT_GE(left, 0);
  size_t right = left + 1;
  while (right < s.x.size() && s.x[right] == PLOT_NOT_SET) ++right;
  ASSERT_LT(right, s.x.size());
  EXPECT_GE(right - left - 1, 2u);
  EXPECT_EQ(s.y[left], leaveY);
  EXPECT_EQ(s.y[right], enterY);
  ASSERT_LT(right + 1, s.x.size());
  EXPECT_NE(s.x[right + 1], PLOT_NOT_SET);  // and the curve goes on from there
}

TEST_F(PlotDataTest, FittedLineSamplesEveryColumnAndIntegratesExactly) {
  ResetPlotStores();
  CurveSums sums;
  SampleFittedCurve({FIT_LINE, {1, 2, 0, 0}}, {0, 10, -100, 100}, g_PlotFrame, g_PlotCurves, sums);
  Samples s = ReadCurve();
  ASSERT_EQ(s.x.size(), 751u);
  EXPECT_EQ(s.x.front(), 131.0f);
  EXPECT_EQ(s.x.back(), 881.0f);
  EXPECT_NEAR(sums.sum, 110.0, 110.0 * 1e-5);  // integral of 1 + 2x over 0..10
  EXPECT_NEAR(sums.absSum, 110.0, 110.0 * 1e-5);
  // Pixel y of x = 5 (11): 610 - (11 + 100) * 540 / 200.
  EXPECT_NEAR(s.y[375], 610 - 111 * 2.7, 1e-3);
}

TEST_F(PlotDataTest, PolesOfTheReciprocalAndRationalModels) {
  // 1/x over -5..5: down to the bottom edge, breaks, on from the top.
  ResetPlotStores();
  CurveSums sums;
  SampleFittedCurve({FIT_RECIPROCAL, {0, 1, 0, 0}}, {-5, 5, -2, 2}, g_PlotFrame, g_PlotCurves, sums);
  ExpectPole(ReadCurve(), kBottom, kTop);

  // 1/(1 - x) over 0..2: the rising branch leaves through the top, the next
  // one comes in from the bottom.
  ResetPlotStores();
  SampleFittedCurve({FIT_RATIONAL, {1, 0, -1, 0}}, {0, 2, -5, 5}, g_PlotFrame, g_PlotCurves, sums);
  ExpectPole(ReadCurve(), kTop, kBottom);
}

TEST_F(PlotDataTest, EdgeRunsBecomeBreaks) {
  // ln x over -1..1: everything up to just after 0 lies on the bottom edge.
  ResetPlotStores();
  CurveSums sums;
  SampleFittedCurve({FIT_LOGARITHM, {0, 1, 0, 0}}, {-1, 1, -2, 2}, g_PlotFrame, g_PlotCurves, sums);
  Samples s = ReadCurve();
  size_t firstKept = 0;
  while (firstKept < s.x.size() && s.x[firstKept] == PLOT_NOT_SET) ++firstKept;
  ASSERT_GT(firstKept, 300u);
  EXPECT_EQ(s.y[firstKept], static_cast<float>(kBottom));
  EXPECT_LT(s.y[firstKept + 1], static_cast<float>(kBottom));
  for (size_t i = firstKept + 1; i < s.y.size(); ++i) EXPECT_NE(s.x[i], PLOT_NOT_SET);

  // A curve above the frame: all but the last sample become breaks.
  ResetPlotStores();
  SampleFittedCurve({FIT_LINE, {50, 0, 0, 0}}, {0, 1, 0, 1}, g_PlotFrame, g_PlotCurves, sums);
  s = ReadCurve();
  for (size_t i = 0; i + 1 < s.x.size(); ++i) ASSERT_EQ(s.x[i], PLOT_NOT_SET) << i;
  EXPECT_EQ(s.y.back(), static_cast<float>(kTop));
}

TEST_F(PlotDataTest, PowerModelSkipsColumnsWithoutAValue) {
  ResetPlotStores();
  CurveSums sums;
  SampleFittedCurve({FIT_POWER, {1, 0.5f, 0, 0}}, {-1, 1, 0, 1.2f}, g_PlotFrame, g_PlotCurves, sums);
  Samples s = ReadCurve();
  // Only x > 0 gives samples: about half the columns.
  EXPECT_NEAR(static_cast<double>(s.x.size()), 376.0, 2.0);
  EXPECT_GE(s.x.front(), kLeft + 374.0f);
}

PointList Points(const std::vector<std::pair<float, float>>& pairs) {
  PointList p{};
  for (size_t k = 0; k < pairs.size(); ++k) {
    p[k] = pairs[k].first;
    p[SPLINE_STRIDE + k] = pairs[k].second;
  }
  return p;
}

TEST_F(PlotDataTest, InterpolationIntegrals) {
  const PointList peak = Points({{0, 0}, {1, 1}, {2, 0}});
  const PlotView view{-1, 3, -0.5f, 1.5f};
  CurveSums sums;
  double integral = 0.0;
  ResetPlotStores();
  SampleInterpolation(FIT_NATURAL_SPLINE, peak, 3, -1, 3, view, g_PlotFrame, g_PlotCurves, sums, integral);
  EXPECT_NEAR(integral, 1.25, 1e-6);
  EXPECT_NEAR(sums.sum, 1.25, 1e-4);
  Samples s = ReadCurve();
  // The curve runs from X 0 to X 2 only: pixel 317.5 to 692.5, each sample
  // one step (2/797 of X, half a pixel) to the right like the fitted curve.
  const double shift = 2.0 / 797 * 187.5;
  EXPECT_NEAR(s.x.front(), 130 + 187.5 + shift, 1e-3);
  EXPECT_NEAR(s.x.back(), 130 + 562.5 + shift, 1e-3);
  ResetPlotStores();
  SampleInterpolation(FIT_POLYLINE, peak, 3, -1, 3, view, g_PlotFrame, g_PlotCurves, sums, integral);
  EXPECT_NEAR(integral, 1.0, 1e-6);
  EXPECT_NEAR(sums.sum, 1.0, 1e-5);
}

TEST_F(PlotDataTest, EqualXPointsGiveAVerticalPolylineAndNoSpline) {
  const PointList points = Points({{1, 1}, {2, 5}, {2, 3}, {3, 3}});
  const PlotView view{0, 4, 0, 6};
  CurveSums sums;
  double integral = 0.0;
  ResetPlotStores();
  SampleInterpolation(FIT_POLYLINE, points, 4, 0, 4, view, g_PlotFrame, g_PlotCurves, sums, integral);
  Samples s = ReadCurve();
  // Both points at X 2 are snapped in turn: one column, Y 5 and Y 3 (or the
  // other way round).
  const double x2 = 130 + 2 * 187.5 + 2.0 / 797 * 187.5;  // data from X 1 to 3
  bool vertical = false;
  for (size_t k = 0; k + 1 < s.x.size(); ++k) {
    if (s.x[k] == s.x[k + 1] && std::fabs(s.x[k] - x2) < 1e-3 &&
        std::fabs(std::fabs(s.y[k] - s.y[k + 1]) - 2 * 90.0f) < 1e-3f) {
      vertical = true;
    }
  }
  EXPECT_TRUE(vertical);
  ResetPlotStores();
  integral = 0.0;
  SampleInterpolation(FIT_NATURAL_SPLINE, points, 4, 0, 4, view, g_PlotFrame, g_PlotCurves, sums, integral);
  EXPECT_EQ(g_PlotCurves[0][1], 0.0f);
  EXPECT_EQ(integral, 0.0);
}

// Natural cubic spline in double: second derivatives from the tridiagonal
// system, then the value at x.
double NaturalSplineAt(const std::vector<double>& xs, const std::vector<double>& ys, double x) {
  const size_t n = xs.size();
  std::vector<double> m(n, 0.0), c(n, 0.0), d(n, 0.0);
  for (size_t i = 1; i + 1 < n; ++i) {
    const double h0 = xs[i] - xs[i - 1];
    const double h1 = xs[i + 1] - xs[i];
    const double a = h0, b = 2 * (h0 + h1), cc = h1;
    const double r = 6 * ((ys[i + 1] - ys[i]) / h1 - (ys[i] - ys[i - 1]) / h0);
    const double denom = b - a * c[i - 1];
    c[i] = cc / denom;
    d[i] = (r - a * d[i - 1]) / denom;
  }
  for (size_t i = n - 2; i >= 1; --i) m[i] = d[i] - c[i] * m[i + 1];
  size_t k = 0;
  while (k + 2 < n && xs[k + 1] <= x) ++k;
  const double h = xs[k + 1] - xs[k];
  const double t = x - xs[k];
  const double b = (ys[k + 1] - ys[k]) / h - h * (2 * m[k] + m[k + 1]) / 6;
  return ys[k] + b * t + m[k] / 2 * t * t + (m[k + 1] - m[k]) / (6 * h) * t * t * t;
}

TEST_F(PlotDataTest, SplineSamplesMatchASplineSolvedInDouble) {
  const std::vector<double> xs = {0, 0.7, 1.5, 2.2, 3.6, 4.1, 5};
  const std::vector<double> ys = {1, 2.5, 1.8, 3.9, 0.4, 1.1, 2};
  std::vector<std::pair<float, float>> pairs;
  for (size_t k = 0; k < xs.size(); ++k) pairs.emplace_back(xs[k], ys[k]);
  const PlotView view{0, 5, -2, 6};
  CurveSums sums;
  double integral = 0.0;
  ResetPlotStores();
  SampleInterpolation(FIT_NATURAL_SPLINE, Points(pairs), 7, 0, 5, view, g_PlotFrame, g_PlotCurves, sums,
                      integral);
  Samples s = ReadCurve();
  ASSERT_GT(s.x.size(), 700u);
  for (size_t k = 0; k < s.x.size(); ++k) {
    const double x = (s.x[k] - 130.0) * 5.0 / 750.0 - 5.0 / 797;
    const double y = NaturalSplineAt(xs, ys, x);
    const double pixel = 610.0 - (y + 2.0) * 540.0 / 8.0;
    ASSERT_NEAR(s.y[k], pixel, 540 * 1e-5) << "x " << x;
  }
}

TEST_F(PlotDataTest, WideFramesNeverWritePastTheStore) {
  const int wide[4] = {0, 610, 3000, 540};
  ResetPlotStores();
  g_PlotCurves[0][PLOT_CURVE_CAPACITY - 1] = 12345.0f;  // the row's last cell
  CurveSums sums;
  SampleFittedCurve({FIT_RECIPROCAL, {0, 1, 0, 0}}, {-5, 5, -2, 2}, wide, g_PlotCurves, sums);
  EXPECT_LE(g_PlotCurves[0][1], PLOT_CURVE_CAPACITY - 3);
  EXPECT_EQ(g_PlotCurves[2][0], static_cast<float>(PLOT_CURVE_CAPACITY));  // next row untouched
}

// ---- The whole pipeline ----

TEST_F(PlotDataTest, PipelineFitsAndSamplesTheCurve) {
  g_FitModelCode = FIT_BEST;
  PlotDataResult r = Run("1 2\r\n2 4\r\n3 6\r\n");
  EXPECT_EQ(r.fitCode, FIT_LINE);
  EXPECT_EQ(r.fitTexts.function, "0 + 2 * X");
  EXPECT_EQ(r.firstX, 1.0f);
  EXPECT_EQ(r.lastX, 3.0f);
  EXPECT_GT(g_PlotCurves[0][1], 700.0f);
  EXPECT_EQ(g_PlotPoints[0][1], 4.0f);
  // The points lie on the frame's corners (up to the 1e-6 widening).
  EXPECT_NEAR(g_PlotPoints[0][2], kLeft, 0.01);
  EXPECT_NEAR(g_PlotPoints[1][2], kBottom, 0.01);
  EXPECT_NEAR(g_PlotPoints[0][4], kLeft + 750, 0.01);
  EXPECT_NEAR(g_ZeroLineY, kBottom + 2 * 540 / 4.0, 0.01);

  g_FitModelCode = FIT_NATURAL_SPLINE;
  r = Run("0 0 1 1 2 0");
  EXPECT_NEAR(r.splineIntegral, 1.25, 1e-6);
}

// The curve drawn for each kind over readings at X offsets 1, 2000 and
// 100000 is the least-squares fit, whose SSE and R^2 are the ones shown;
// Best fit draws the cubic. Each sample is checked against the expected fit
// at the x its pixel column stands for.
TEST_F(PlotDataTest, FittedCurvesOverOffsetReadingsAreTheFitsShown) {
  using namespace offsetreadings;
  std::vector<std::pair<int, const Reference*>> runs;
  for (const Reference& r : kReferences) {
    runs.emplace_back(r.code, &r);
    if (r.code == FIT_CUBIC) runs.emplace_back(FIT_BEST, &r);
  }
  for (const auto& [model, reference] : runs) {
    const Reference& r = *reference;
    SCOPED_TRACE(std::to_string(model) + " from X = " + std::to_string(r.firstX));
    g_FitModelCode = model;
    const PlotDataResult result = Run(DataText(r.firstX));
    ASSERT_EQ(result.fitCode, r.code);
    EXPECT_NEAR(std::atof(result.fitTexts.sse.c_str()), r.sse, 1e-5 * r.sse);
    EXPECT_NEAR(std::atof(result.fitTexts.rSquared.c_str()), r.rSquared, 1e-6);
    const PlotView& v = result.view;
    const long double h = (static_cast<long double>(v.xmax) - v.xmin) / 750;
    const Samples s = ReadCurve();
    ASSERT_GT(s.x.size(), 700u);
    int checked = 0;
    for (size_t k = 0; k < s.x.size(); ++k) {
      if (s.x[k] == PLOT_NOT_SET) continue;
      const long double x = v.xmin + (s.x[k] - kLeft - 1) * h;
      const long double y =
          kBottom - (Value(r, x) - v.ymin) * 540 / (static_cast<long double>(v.ymax) - v.ymin);
      // The first column off the curve is enough: the rest would repeat it
      // hundreds of times.
      ASSERT_NEAR(s.y[k], std::clamp<long double>(y, kTop, kBottom), 1.0) << "column " << s.x[k];
      ++checked;
    }
    EXPECT_GT(checked, 700);
  }
}

TEST_F(PlotDataTest, RandomTextsStayInsideTheStores) {
  std::mt19937 rng(33);
  const std::string alphabet = "0123456789 -+.eE\r\n\t,;x";
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  std::uniform_int_distribution<int> length(0, 30000);
  const int models[] = {FIT_NONE,       FIT_BEST,     FIT_POLYLINE, FIT_NATURAL_SPLINE,
                        FIT_RECIPROCAL, FIT_RATIONAL, FIT_POWER,    FIT_VERTICAL_LINES};
  for (int round = 0; round < 40; ++round) {
    std::string text(length(rng), ' ');
    for (char& c : text) c = alphabet[pick(rng)];
    g_FitModelCode = models[round % 8];
    g_DerivativeMode = round % 3;
    g_PlotScaleState = SCALE_AUTO;
    PlotDataResult r = Run(text);
    EXPECT_LE(g_PlotPoints[0][1], PLOT_POINT_CAPACITY - 1.0f);
    EXPECT_LE(g_PlotCurves[0][1], PLOT_CURVE_CAPACITY - 3.0f);
    EXPECT_LE(g_PlotTicks[0][1], PLOT_TICK_CAPACITY - 1);
    EXPECT_LE(g_PlotTicks[2][1], PLOT_TICK_CAPACITY - 1);
    EXPECT_EQ(r.fitTexts.function.find("NAN"), std::string::npos);
  }
}

}  // namespace
}  // namespace funcplot
