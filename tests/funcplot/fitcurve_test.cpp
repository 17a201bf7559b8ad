// Curve fits: the result texts, exact recovery of every model, the domain
// failures, the best-fit rule, the refinement and the NIST reference sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/expr.h"
#include "funcplot/fitcurve.h"
#include "offsetreadings.h"

namespace {

using Pairs = std::vector<std::pair<double, double>>;

PointList MakePoints(const Pairs& pairs) {
  PointList points{};
  for (size_t k = 0; k < pairs.size(); ++k) {
    points[k] = static_cast<float>(pairs[k].first);
    points[SPLINE_STRIDE + k] = static_cast<float>(pairs[k].second);
  }
  return points;
}

const float* Xs(const PointList& p) { return p.data(); }
const float* Ys(const PointList& p) { return p.data() + SPLINE_STRIDE; }

struct Fit {
  int status = 1;
  FitCoefficients coef{};
  FitQuality quality;
  FitFunction function;
  FitTexts texts;
};

// A fit and its texts, as the plot makes them.
Fit RunFit(const Pairs& pairs, int code) {
  PointList points = MakePoints(pairs);
  const int n = static_cast<int>(pairs.size());
  Fit fit;
  fit.status = FitCurveModel(points, n, code, fit.coef, fit.quality, &fit.function);
  fit.texts = FormatFitTexts(fit.status == 0, fit.function, fit.quality,
                             ChooseFitTextForm(fit.function, n, Xs(points), Ys(points)));
  return fit;
}

// A function of the model's own coefficients.
FitFunction Own(int code, const FitCoefficients& k) { return {code, {k[0], k[1], k[2], k[3]}}; }

// The residual sum of a written function over the points as the plot holds
// them, evaluated by the expression evaluator.
double WrittenSse(const std::string& function, const Pairs& pairs) {
  long double sum = 0;
  for (const auto& [x, y] : pairs) {
    double value = 0;
    EXPECT_EQ(ExprValueAt(0, 1, function, value, static_cast<float>(x), 0), 0) << function;
    const long double r = static_cast<float>(y) - static_cast<long double>(value);
    sum += r * r;
  }
  return static_cast<double>(sum);
}

double SquaresAboutMean(const Pairs& pairs) {
  long double mean = 0, sum = 0;
  for (const auto& p : pairs) mean += static_cast<float>(p.second);
  mean /= pairs.size();
  for (const auto& p : pairs)
    sum += (static_cast<float>(p.second) - mean) * (static_cast<float>(p.second) - mean);
  return static_cast<double>(sum);
}

// The written function is the fit: its residual sum shows as the fit's, to
// five figures where the fit leaves residuals and well within the R^2
// figure where it leaves next to none.
void ExpectWrittenFunctionHolds(const Fit& fit, const Pairs& pairs, double sse) {
  EXPECT_NEAR(WrittenSse(fit.texts.function, pairs), sse,
              std::max(1e-5 * sse, 1e-6 * SquaresAboutMean(pairs)))
      << fit.texts.function;
}

// ---- FormatFitTexts ----

TEST(FormatFitTexts, TheModelsWriteTheirFunctions) {
  struct Case {
    int code;
    FitCoefficients coef;
    const char* text;
  };
  const Case cases[] = {
      {FIT_LINE, {1.5f, 2, 0, 0}, "1.5 + 2 * X"},
      {FIT_LINE, {1, -2, 0, 0}, "1 - 2 * X"},
      {FIT_EXPONENTIAL, {2, -0.5f, 0, 0}, "2 * exp(-0.5*X)"},
      {FIT_POWER, {3, 1.5f, 0, 0}, "3 * X^1.5"},
      {FIT_LOGARITHM, {1, 2, 0, 0}, "1 + 2*ln(X)"},
      {FIT_LOGARITHM, {1, -2, 0, 0}, "1 - 2*ln(X)"},
      {FIT_RECIPROCAL, {1, 4, 0, 0}, "4/X + 1"},
      {FIT_RECIPROCAL, {-1, 4, 0, 0}, "4/X - 1"},
      {FIT_RATIONAL, {1, 2, -0.5f, 0}, "(1+2*X)/(1-0.5*X)"},
      {FIT_RATIONAL, {1, -2, 0.5f, 0}, "(1-2*X)/(1+0.5*X)"},
      {FIT_QUADRATIC, {1, 2, -3, 0}, "1+2*X-3*X^2"},
      {FIT_CUBIC, {1, -2, 3, 4}, "1-2*X+3*X^2+4*X^3"},
      {FIT_LINE, {1.5e5f, 2e-10f, 0, 0}, "150000 + 2E-10 * X"},
  };
  for (const Case& c : cases) {
    FitTexts t = FormatFitTexts(true, Own(c.code, c.coef), FitQuality{0.25f, 0.5f});
    EXPECT_EQ(t.function, c.text) << c.code;
    EXPECT_EQ(t.rSquared, "0.5");
    EXPECT_EQ(t.sse, "0.25");
  }
}

TEST(FormatFitTexts, RSquaredNearZeroOrNegative) {
  const FitCoefficients coef{1, 2, 0, 0};
  EXPECT_EQ(FormatFitTexts(true, Own(FIT_LINE, coef), {1, 1e-7f}).rSquared, "0");
  EXPECT_EQ(FormatFitTexts(true, Own(FIT_LINE, coef), {1, -1e-7f}).rSquared, "0");
  EXPECT_EQ(FormatFitTexts(true, Own(FIT_LINE, coef), {1, -0.5f}).rSquared, "");
  EXPECT_EQ(FormatFitTexts(true, Own(FIT_LINE, coef), {1, 1}).rSquared, "1");
}

TEST(FormatFitTexts, NoTextsWithoutASuccessfulFittedModel) {
  const FitCoefficients coef{1, 2, 3, 4};
  for (int code : {0, FIT_BEST, FIT_NONE, 3, 12, FIT_POLYLINE, FIT_NATURAL_SPLINE}) {
    FitTexts t = FormatFitTexts(true, Own(code, coef), {1, 1});
    EXPECT_TRUE(t.function.empty() && t.rSquared.empty() && t.sse.empty()) << code;
  }
  FitTexts failed = FormatFitTexts(false, Own(FIT_LINE, coef), {1, 1});
  EXPECT_TRUE(failed.function.empty() && failed.rSquared.empty() && failed.sse.empty());
  // A value that is not finite never reaches the window.
  FitTexts nan = FormatFitTexts(true, Own(FIT_LINE, {NAN, 1, 0, 0}), {1, 1});
  EXPECT_TRUE(nan.function.empty() && nan.sse.empty());
  FitTexts inf = FormatFitTexts(true, Own(FIT_LINE, coef), {INFINITY, 1});
  EXPECT_TRUE(inf.function.empty() && inf.sse.empty());
}

// ---- Exact data ----

TEST(FitCurveModel, ExactDataGiveBackTheirCoefficients) {
  struct Case {
    int code;
    std::function<double(double)> f;
    double x0, x1;
    std::vector<double> expected;
  };
  const Case cases[] = {
      {FIT_LINE, [](double x) { return 1.5 + 2 * x; }, -3, 6, {1.5, 2}},
      {FIT_EXPONENTIAL, [](double x) { return 2 * std::exp(-0.5 * x); }, 0, 6, {2, -0.5}},
      {FIT_POWER, [](double x) { return 3 * std::pow(x, 1.5); }, 0.5, 6, {3, 1.5}},
      {FIT_LOGARITHM, [](double x) { return 1 + 2 * std::log(x); }, 0.5, 6, {1, 2}},
      {FIT_RECIPROCAL, [](double x) { return 1 + 4 / x; }, 0.5, 6, {1, 4}},
      {FIT_RATIONAL, [](double x) { return (1 + 2 * x) / (1 - 0.5 * x); }, 0, 1.5, {1, 2, -0.5}},
      {FIT_QUADRATIC, [](double x) { return 1 + 2 * x - 3 * x * x; }, -2, 3, {1, 2, -3}},
      {FIT_CUBIC, [](double x) { return 1 - 2 * x + 3 * x * x + 4 * x * x * x; }, -2, 3, {1, -2, 3, 4}},
  };
  for (const Case& c : cases) {
    Pairs pairs;
    for (int k = 0; k <= 12; ++k) {
      double x = c.x0 + (c.x1 - c.x0) * k / 12;
      pairs.emplace_back(x, c.f(x));
    }
    Fit fit = RunFit(pairs, c.code);
    ASSERT_EQ(fit.status, 0) << c.code;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_NEAR(fit.coef[i], c.expected[i], 1e-4 * std::fabs(c.expected[i]))
          << "model " << c.code << " coefficient " << i;
    }
    EXPECT_GT(fit.quality.rSquared, 0.9999f) << c.code;
    EXPECT_FALSE(fit.texts.function.empty()) << c.code;
  }
}

TEST(FitCurveModel, ExactLineThroughThreePoints) {
  Fit fit = RunFit({{1, 2}, {2, 4}, {3, 6}}, FIT_LINE);
  ASSERT_EQ(fit.status, 0);
  EXPECT_EQ(fit.texts.function, "0 + 2 * X");
  EXPECT_EQ(fit.texts.rSquared, "1");
  EXPECT_EQ(fit.texts.sse, "0");
}

TEST(FitCurveModel, TheCallersPointsStayAsTheyWere) {
  const Pairs pairs{{1, 2.5}, {2, 3.1}, {4, 9.7}, {5, 12.2}};
  PointList points = MakePoints(pairs);
  const PointList before = points;
  for (int code = FIT_LINE; code <= FIT_CUBIC; ++code) {
    FitCoefficients coef{};
    FitQuality quality;
    FitCurveModel(points, 4, code, coef, quality);
  }
  EXPECT_EQ(points, before);
}

// ---- Domain failures ----

TEST(FitCurveModel, DomainFailuresGiveEmptyTexts) {
  struct Case {
    Pairs pairs;
    std::vector<int> codes;
  };
  std::vector<int> all;
  for (int code = FIT_LINE; code <= FIT_CUBIC; ++code) all.push_back(code);
  const Case cases[] = {
      {{{1, 2}, {2, 0}, {3, 5}}, {FIT_EXPONENTIAL, FIT_POWER}},
      {{{1, 2}, {2, -1}, {3, 5}}, {FIT_EXPONENTIAL, FIT_POWER}},
      {{{0, 2}, {2, 3}, {3, 5}}, {FIT_POWER, FIT_LOGARITHM, FIT_RECIPROCAL}},
      {{{-1, 2}, {2, 3}, {3, 5}}, {FIT_POWER, FIT_LOGARITHM}},
      {{{2, 1}, {2, 3}, {2, 5}}, all},
      {{{2, 1}}, all},
      {{}, all},
      // Fewer distinct X values than the polynomial has coefficients.
      {{{1, 1}, {2, 3}, {4, 2}}, {FIT_CUBIC}},
      {{{1, 1}, {2, 3}, {2, 2}}, {FIT_QUADRATIC, FIT_CUBIC}},
      // Unknown codes give no fit.
      {{{1, 2}, {2, 4}, {3, 7}}, {0, FIT_BEST, FIT_NONE, 3, 12, FIT_POLYLINE}},
  };
  for (const Case& c : cases) {
    for (int code : c.codes) {
      Fit fit = RunFit(c.pairs, code);
      EXPECT_EQ(fit.status, 1) << "model " << code << ", " << c.pairs.size() << " points";
      EXPECT_TRUE(fit.texts.function.empty() && fit.texts.sse.empty());
    }
  }
  FitCoefficients coef{};
  FitQuality quality;
  EXPECT_EQ(FitBestModel(MakePoints({{2, 1}, {2, 3}, {2, 5}}), 3, coef, quality), 0);
  EXPECT_EQ(FitBestModel(MakePoints({{2, 1}}), 1, coef, quality), 0);
}

// ---- Best fit ----

TEST(FitBestModel, ExactLineStaysWithTheLowestCode) {
  // Models 4, 9, 10 and 11 all reach SSE 0; the first one keeps it.
  FitCoefficients coef{};
  FitQuality quality;
  FitFunction function;
  EXPECT_EQ(FitBestModel(MakePoints({{1, 2}, {2, 4}, {3, 6}}), 3, coef, quality, &function), FIT_LINE);
  FitTexts texts = FormatFitTexts(true, function, quality);
  EXPECT_EQ(texts.function, "0 + 2 * X");
  EXPECT_EQ(texts.sse, "0");
}

TEST(FitBestModel, NoisyLinePicksTheCubic) {
  // y = 3 + 0.5x with fixed noise of a few percent, x = 1 .. 20.
  const double noise[20] = {0.12,  -0.08, 0.05, -0.15, 0.09, 0.02,  -0.11, 0.14,  -0.04, 0.07,
                            -0.13, 0.10,  0.01, -0.06, 0.15, -0.09, 0.03,  -0.02, 0.11,  -0.10};
  Pairs pairs;
  for (int k = 0; k < 20; ++k) pairs.emplace_back(k + 1, 3 + 0.5 * (k + 1) + noise[k]);
  PointList points = MakePoints(pairs);
  FitCoefficients coef{};
  FitQuality quality;
  ASSERT_EQ(FitBestModel(points, 20, coef, quality), FIT_CUBIC);
  // The winner's outputs are those of fitting it alone.
  Fit alone = RunFit(pairs, FIT_CUBIC);
  EXPECT_EQ(coef, alone.coef);
  EXPECT_EQ(quality.sse, alone.quality.sse);
  for (int code = FIT_LINE; code < FIT_CUBIC; ++code) {
    Fit other = RunFit(pairs, code);
    if (other.status == 0) {
      EXPECT_GE(other.quality.sse, quality.sse) << code;
    }
  }
}

// ---- Refinement ----

TEST(RefineFitBySearch, ImprovesOrRestores) {
  // Noisy decay: the refinement starts from a poor guess and must improve.
  Pairs pairs;
  const double noise[8] = {0.03, -0.02, 0.04, -0.01, 0.02, -0.03, 0.01, -0.02};
  for (int k = 0; k < 8; ++k) pairs.emplace_back(k, 5 * std::exp(-0.3 * k) + noise[k]);
  PointList points = MakePoints(pairs);
  const FitCoefficients start{4.0f, -0.25f, 0, 0};
  FitCoefficients coef = start;
  FitQuality quality{SumSquaredResiduals(FIT_EXPONENTIAL, 8, Xs(points), Ys(points), coef), 0};
  const float startSse = quality.sse;
  ASSERT_EQ(RefineFitBySearch(8, FIT_EXPONENTIAL, Xs(points), Ys(points), coef, quality), 1);
  EXPECT_LT(quality.sse, startSse);
  EXPECT_EQ(SumSquaredResiduals(FIT_EXPONENTIAL, 8, Xs(points), Ys(points), coef), quality.sse);
  EXPECT_NEAR(coef[0], 5, 0.1);
  EXPECT_NEAR(coef[1], -0.3, 0.01);

  // Asked to beat a sum it cannot reach, it restores A and B.
  coef = start;
  quality = {1e-12f, 0};
  EXPECT_EQ(RefineFitBySearch(8, FIT_EXPONENTIAL, Xs(points), Ys(points), coef, quality), 0);
  EXPECT_EQ(coef, start);
  EXPECT_GT(quality.sse, 1e-12f);
}

TEST(RefineFitBySearch, ExactFitAndEqualYValues) {
  // y = 2x is the power model with A 2, B 1: the sum is exactly 0 at once.
  PointList points = MakePoints({{1, 2}, {2, 4}, {3, 6}, {4, 8}});
  FitCoefficients coef{2, 1, 0, 0};
  FitQuality quality{0, 0};
  EXPECT_EQ(RefineFitBySearch(4, FIT_POWER, Xs(points), Ys(points), coef, quality), 0);
  EXPECT_EQ(coef, (FitCoefficients{2, 1, 0, 0}));
  EXPECT_EQ(quality.sse, 0.0f);
  EXPECT_EQ(quality.rSquared, 1.0f);

  PointList flat = MakePoints({{1, 3}, {2, 3}, {3, 3}});
  coef = {3, 0.1f, 0, 0};
  quality = {1, 0.25f};
  EXPECT_EQ(RefineFitBySearch(3, FIT_POWER, Xs(flat), Ys(flat), coef, quality), -1);
  EXPECT_EQ(coef, (FitCoefficients{3, 0.1f, 0, 0}));
  EXPECT_EQ(quality.rSquared, 0.25f);
}

// ---- NIST Statistical Reference Datasets ----
// Public domain data and certified values from the NIST StRD (Information
// Technology Laboratory, Statistical Engineering Division): Norris and
// Pontius (linear regression), DanWood and Misra1d (nonlinear regression).

const Pairs kNorris = {  // x, y
    {0.2, 0.1},     {337.4, 338.8}, {118.2, 118.1}, {884.6, 888.0}, {10.1, 9.2},    {226.5, 228.1},
    {666.3, 668.5}, {996.3, 998.5}, {448.6, 449.1}, {777.0, 778.9}, {558.2, 559.2}, {0.4, 0.3},
    {0.6, 0.1},     {775.5, 778.1}, {666.9, 668.8}, {338.0, 339.3}, {447.5, 448.9}, {11.6, 10.8},
    {556.0, 557.7}, {228.1, 228.3}, {995.8, 998.0}, {887.6, 888.8}, {120.2, 119.6}, {0.3, 0.3},
    {0.3, 0.6},     {556.8, 557.6}, {339.1, 339.3}, {887.2, 888.0}, {999.0, 998.5}, {779.0, 778.9},
    {11.1, 10.2},   {118.3, 117.6}, {229.2, 228.9}, {669.1, 668.4}, {448.9, 449.2}, {0.5, 0.2}};

TEST(NistReference, NorrisLine) {
  ASSERT_EQ(kNorris.size(), 36u);
  Fit fit = RunFit(kNorris, FIT_LINE);
  ASSERT_EQ(fit.status, 0);
  EXPECT_NEAR(fit.coef[1], 1.00211681802045, 5e-5 * 1.00211681802045);
  // The points themselves are single precision, which moves the intercept
  // by a few millionths.
  EXPECT_NEAR(fit.coef[0], -0.262323073774029, 1e-5);
  EXPECT_NEAR(fit.quality.rSquared, 0.999993745883712, 1e-5);
}

TEST(NistReference, PontiusQuadratic) {
  Pairs pairs;
  const double y[40] = {.11019,  .21956,  .32949,  .43899,  .54803,  .65694,  .76562,  .87487,
                        .98292,  1.09146, 1.20001, 1.30822, 1.41599, 1.52399, 1.63194, 1.73947,
                        1.84646, 1.95392, 2.06128, 2.16844, .11052,  .22018,  .32939,  .43886,
                        .54798,  .65739,  .76596,  .87474,  .98300,  1.09150, 1.20004, 1.30818,
                        1.41613, 1.52408, 1.63159, 1.73965, 1.84696, 1.95445, 2.06177, 2.16829};
  for (int k = 0; k < 40; ++k) pairs.emplace_back(150000.0 * (k % 20 + 1), y[k]);
  Fit fit = RunFit(pairs, FIT_QUADRATIC);
  ASSERT_EQ(fit.status, 0);
  const double certified[3] = {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(fit.coef[i], certified[i], 5e-5 * std::fabs(certified[i])) << i;
  }
}

// DanWood, y = b1*x^b2: the power model itself. Its linearised fit (a line
// through (ln X, ln Y)) is not the least-squares fit; the refinement (the
// search and the descent after it) must take it there: to the certified
// residual sum and coefficients, as near as single-precision points allow
// (a few millionths).
TEST(NistReference, DanWoodPowerRefinementReachesTheCertifiedFit) {
  const Pairs pairs = {{1.309, 2.138}, {1.471, 3.421}, {1.490, 3.597},
                       {1.565, 4.340}, {1.611, 4.882}, {1.680, 5.660}};
  const double certifiedB1 = 7.6886142279E-01;
  const double certifiedB2 = 3.8604055871;
  const double certifiedSse = 4.3173084083E-03;
  // The linearised fit alone: a line through (ln X, ln Y).
  Pairs logs;
  for (auto [x, y] : pairs)
    logs.emplace_back(std::log(static_cast<float>(x)), std::log(static_cast<float>(y)));
  Fit line = RunFit(logs, FIT_LINE);
  ASSERT_EQ(line.status, 0);
  PointList points = MakePoints(pairs);
  FitCoefficients linearised{std::exp(line.coef[0]), line.coef[1], 0, 0};
  const float linearisedSse = SumSquaredResiduals(FIT_POWER, 6, Xs(points), Ys(points), linearised);
  ASSERT_GT(linearisedSse, 1.3 * certifiedSse);  // so there is something to refine

  Fit fit = RunFit(pairs, FIT_POWER);
  ASSERT_EQ(fit.status, 0);
  EXPECT_NEAR(fit.quality.sse, certifiedSse, 1e-5 * certifiedSse);
  EXPECT_NEAR(fit.coef[0], certifiedB1, 1e-5 * certifiedB1);
  EXPECT_NEAR(fit.coef[1], certifiedB2, 1e-5 * certifiedB2);
  // The sum shown is the shown coefficients' own.
  EXPECT_EQ(SumSquaredResiduals(FIT_POWER, 6, Xs(points), Ys(points), fit.coef), fit.quality.sse);
}

TEST(NistReference, Misra1dWithinTheRationalModel) {
  // y = b1*b2*x/(1 + b2*x) is the rational model with A = 0.
  const double x[14] = {77.6,  114.9, 141.1, 190.8, 239.9, 289.0, 332.8,
                        378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
  const double y[14] = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02,
                        44.82, 50.76, 55.05, 61.01, 66.40, 75.47, 81.78};
  Pairs pairs;
  for (int k = 0; k < 14; ++k) pairs.emplace_back(x[k], y[k]);
  Fit fit = RunFit(pairs, FIT_RATIONAL);
  ASSERT_EQ(fit.status, 0);
  EXPECT_LE(fit.quality.sse, 5.6419295283E-02);
}

// ---- Readings with a large offset ----
// Times in seconds, pressures in pascal: X lies far from 0 against its
// spread. The expected values are the least-squares solutions over the
// points as the plot holds them (single precision), worked out in exact
// rational arithmetic; the exponential and power fits are refined by a
// search and are held to the curves their points lie on.

// 50 readings at X = 100000 .. 100049 scattered about -700.109 + 0.507 X.
const double kOffsetLineY[50] = {
    50001.043, 49999.395, 49999.527, 50002.496, 50002.852, 50001.176, 50002.133, 50004.820, 50005.051,
    50003.523, 50003.676, 50006.508, 50007.207, 50005.383, 50006.008, 50008.676, 50008.906, 50007.176,
    50007.969, 50010.801, 50011.188, 50009.578, 50009.809, 50012.562, 50013.410, 50011.691, 50011.922,
    50014.676, 50015.055, 50013.398, 50013.789, 50016.637, 50017.242, 50015.586, 50016.223, 50018.934,
    50019.406, 50017.520, 50018.184, 50020.578, 50021.234, 50019.332, 50020.129, 50022.934, 50023.391,
    50021.766, 50021.996, 50024.719, 50024.234, 50024.746};

TEST(FitCurveModel, ReadingsWithALargeOffsetKeepTheirDigits) {
  Pairs line, reciprocal, exponential, power, logarithm, rational, quadratic, cubic;
  for (int i = 0; i < 50; ++i) {
    const double x = 100000 + i, u = i;
    line.emplace_back(x, kOffsetLineY[i]);
    exponential.emplace_back(x, 2 * std::exp(1e-5 * x));
    power.emplace_back(x, 3 * std::pow(x, 1.5));
    logarithm.emplace_back(x, 3 + 2 * std::log(x));
    rational.emplace_back(1e6 + u, (1 + 2 * u) / (1 + 0.05 * u));
    quadratic.emplace_back(x, 5 + 0.5 * u + 0.01 * u * u);
    cubic.emplace_back(x, 2 - 0.3 * u + 0.02 * u * u + 0.0004 * (u * u * u));
  }
  // A logged reading each second from 4920 s on, Y = X/2.
  for (int x = 4920; x <= 5019; ++x) reciprocal.emplace_back(x, x / 2.0);
  struct Case {
    const char* what;
    int code;
    const Pairs& pairs;
    std::vector<double> coef;
    double tolerance;  // relative, for each coefficient
    double rSquared;
    double sse;  // < 0: not checked
  };
  const Case cases[] = {
      {"line", FIT_LINE, line, {-700.108929134, 0.507000112545}, 1e-6, 0.977874077232, 60.5605185},
      {"A/X+B",
       FIT_RECIPROCAL,
       reciprocal,
       {4969.36589865, -12346882.0946},
       1e-6,
       0.999973014419,
       0.562143374},
      {"logarithm", FIT_LOGARITHM, logarithm, {2.9957252495, 2.000371297}, 1e-6, 0.999996570375, -1},
      {"rational",
       FIT_RATIONAL,
       rational,
       {40.0007804485, -4.00008004489e-05, -1.0000200004e-06},
       1e-6,
       1.0,
       -1},
      {"quadratic",
       FIT_QUADRATIC,
       quadratic,
       {99950002.8943, -1999.49995789, 0.00999999978952},
       1e-6,
       1.0,
       -1},
      {"cubic",
       FIT_CUBIC,
       cubic,
       {-399799989099, 11996000.2729, -119.980005728, 0.00040000001909},
       1e-6,
       1.0,
       -1},
      {"exponential", FIT_EXPONENTIAL, exponential, {2, 1e-5}, 1e-3, 1.0, -1},
      {"power", FIT_POWER, power, {3, 1.5}, 1e-3, 1.0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fit fit = RunFit(c.pairs, c.code);
    ASSERT_EQ(fit.status, 0);
    for (size_t i = 0; i < c.coef.size(); ++i)
      EXPECT_NEAR(fit.coef[i], c.coef[i], c.tolerance * std::fabs(c.coef[i])) << "coefficient " << i;
    EXPECT_NEAR(fit.quality.rSquared, c.rSquared, 1e-5);
    EXPECT_LE(fit.quality.rSquared, 1.0f);
    if (c.sse >= 0) {
      EXPECT_NEAR(fit.quality.sse, c.sse, 1e-6 * c.sse);
    }
    ExpectWrittenFunctionHolds(fit, c.pairs, fit.quality.sse);
  }
}

// Every kind over the same readings at X offsets 1, 2000 and 100000: the
// function the plot draws is the least-squares fit of its model (the
// exponential and power fits too, which a search alone leaves short of it),
// and the SSE, R^2 and text shown are that function's.
TEST(FitCurveModel, OffsetReadingsShowTheFiguresOfTheFunctionDrawn) {
  using namespace offsetreadings;
  for (const Reference& r : kReferences) {
    SCOPED_TRACE(std::to_string(r.code) + " from X = " + std::to_string(r.firstX));
    Pairs pairs;
    for (int i = 0; i < kCount; ++i) pairs.emplace_back(X(r.firstX, i), kY[i]);
    const Fit fit = RunFit(pairs, r.code);
    ASSERT_EQ(fit.status, 0);
    for (int i = 0; i < kCount; ++i) {
      const double x = X(r.firstX, i);
      ASSERT_NEAR(FitFunctionValue(fit.function, x), static_cast<double>(Value(r, x)), 1e-6) << x;
    }
    EXPECT_NEAR(fit.quality.sse, r.sse, 1e-6 * r.sse);
    EXPECT_NEAR(fit.quality.rSquared, r.rSquared, 2e-7);
    ExpectWrittenFunctionHolds(fit, pairs, r.sse);
  }
  // Best fit: the cubic's residual sum is the smallest of all.
  for (double firstX : kFirstXs) {
    Pairs pairs;
    for (int i = 0; i < kCount; ++i) pairs.emplace_back(X(firstX, i), kY[i]);
    PointList points = MakePoints(pairs);
    FitCoefficients coef{};
    FitQuality quality;
    FitFunction function;
    EXPECT_EQ(FitBestModel(points, kCount, coef, quality, &function), FIT_CUBIC);
    EXPECT_NEAR(quality.sse, 0.0843118438191, 1e-6 * 0.0843118438191);
  }
}

// ---- Growth far from X = 0 ----

// The unit of the last digit a "%G" text shows ("88153.2": 0.1).
double LastDigit(const std::string& text) {
  const size_t e = text.find('E');
  const std::string mantissa = text.substr(0, e);
  const size_t dot = mantissa.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
  const int exponent = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
  return std::pow(10.0, exponent - decimals);
}

// By calendar year (A*exp(B*X) has A = 1E-119 there, beyond single
// precision) and by a logger's seconds: the exponential and power fits are
// the exact fits of their models, shown and written as such, and Best fit
// picks the exponential the readings grow by.
TEST(FitCurveModel, GrowthFarFromZeroFitsItsModelExactly) {
  using namespace offsetreadings;
  for (const GrowthFit& g : kGrowthFits) {
    SCOPED_TRACE(std::to_string(g.code) + " from X = " + std::to_string(g.firstX) +
                 (g.falling ? " falling" : ""));
    Pairs pairs;
    for (int i = 0; i < kGrowthCount; ++i) pairs.emplace_back(g.firstX + i, GrowthY(g, i));
    const Fit fit = RunFit(pairs, g.code);
    ASSERT_EQ(fit.status, 0);
    for (int i = 0; i < kGrowthCount; ++i) {
      const double x = g.firstX + i;
      EXPECT_NEAR(FitFunctionValue(fit.function, x), GrowthValue(g, x), 1e-8 * GrowthValue(g, x)) << x;
    }
    EXPECT_NEAR(std::atof(fit.texts.sse.c_str()), g.sse, LastDigit(fit.texts.sse)) << fit.texts.sse;
    EXPECT_NEAR(std::atof(fit.texts.rSquared.c_str()), 1 - g.sse / SquaresAboutMean(pairs),
                LastDigit(fit.texts.rSquared));
    ExpectWrittenFunctionHolds(fit, pairs, g.sse);

    PointList points = MakePoints(pairs);
    FitCoefficients coef{};
    FitQuality quality;
    if (g.code == FIT_EXPONENTIAL) {
      EXPECT_EQ(FitBestModel(points, kGrowthCount, coef, quality), FIT_EXPONENTIAL);
      EXPECT_EQ(quality.sse, fit.quality.sse);
    }
  }
  // Two readings a factor 1E+05 apart: A at X = 0 is 1E+50.
  const Pairs twoPoints{{10, 1}, {11, 0.00001}};
  const Fit decay = RunFit(twoPoints, FIT_EXPONENTIAL);
  ASSERT_EQ(decay.status, 0);
  EXPECT_NEAR(FitFunctionValue(decay.function, 10), 1, 1e-6);
  EXPECT_NEAR(FitFunctionValue(decay.function, 11), 0.00001, 1e-11);
  EXPECT_NEAR(WrittenSse(decay.texts.function, twoPoints), 0, 1e-12) << decay.texts.function;
}

// The text of every kind, run through the expression evaluator, gives the
// residual sum shown beside it, also where powers of X cannot hold the
// fit and it is written about the readings' centre.
TEST(FormatFitTexts, EveryKindIsWrittenAsTheFunctionShown) {
  using namespace offsetreadings;
  struct Case {
    double firstX, yOffset;
  };
  const Case cases[] = {{1, 0}, {2000, 0}, {100000, 0}, {1000000, 0}, {1, 1000000}, {100000, 1000000}};
  for (const Case& c : cases) {
    Pairs pairs;
    for (int i = 0; i < kCount; ++i) pairs.emplace_back(X(c.firstX, i), kY[i] + c.yOffset);
    for (int code = FIT_LINE; code <= FIT_CUBIC; ++code) {
      SCOPED_TRACE(std::to_string(code) + " from X = " + std::to_string(c.firstX) + ", Y + " +
                   std::to_string(c.yOffset));
      const Fit fit = RunFit(pairs, code);
      ASSERT_EQ(fit.status, 0);
      const double shown = std::atof(fit.texts.sse.c_str());
      EXPECT_NEAR(WrittenSse(fit.texts.function, pairs), shown,
                  std::max(1e-5 * shown, LastDigit(fit.texts.sse)))
          << fit.texts.function;
    }
  }
}

// ---- Random input ----

TEST(FitCurveModel, RandomPointSetsGiveFiniteTextsOrNone) {
  std::mt19937 rng(20261214);
  std::uniform_int_distribution<int> count(0, 40);
  std::uniform_int_distribution<int> kind(0, 5);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  auto value = [&]() -> double {
    switch (kind(rng)) {
      case 0: return unit(rng) * 3e38;
      case 1: return unit(rng) * 1e-38;
      case 2: return 0.0;
      case 3: return std::round(unit(rng) * 5);
      default: return unit(rng) * std::pow(10.0, unit(rng) * 30);
    }
  };
  for (int round = 0; round < 300; ++round) {
    Pairs pairs(count(rng));
    for (auto& p : pairs) p = {value(), value()};
    PointList points = MakePoints(pairs);
    const int n = static_cast<int>(pairs.size());
    for (int code = FIT_BEST; code <= FIT_CUBIC; ++code) {
      FitCoefficients coef{};
      FitQuality quality;
      FitFunction function;
      int status = 1;
      if (code == FIT_BEST) {
        status = FitBestModel(points, n, coef, quality, &function) ? 0 : 1;
      } else {
        status = FitCurveModel(points, n, code, coef, quality, &function);
      }
      FitTexts t = FormatFitTexts(status == 0, function, quality,
                                  ChooseFitTextForm(function, n, Xs(points), Ys(points)));
      for (const std::string* s : {&t.function, &t.rSquared, &t.sse}) {
        EXPECT_EQ(s->find("NAN"), std::string::npos) << *s;
        EXPECT_EQ(s->find("INF"), std::string::npos) << *s;
      }
      if (status == 0) {
        EXPECT_TRUE(std::isfinite(quality.sse) && std::isfinite(quality.rSquared));
      }
    }
  }
}

}  // namespace
