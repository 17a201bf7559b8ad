// The function plot's best fit: all eight models, two of them refined by
// search, on noisy positive data so that every model fits; and the whole
// data pipeline of one paint (which keeps the fit from the paint before).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "core/settings.h"
#include "funcplot/fitcurve.h"
#include "funcplot/datapipeline.h"

static PointList NoisyGrowth(int n) {
  PointList points{};
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 0.03);
  for (int k = 0; k < n; ++k) {
    double x = 0.1 + 10.0 * k / n;
    points[k] = static_cast<float>(x);
    points[SPLINE_STRIDE + k] = static_cast<float>(3.0 * std::exp(0.2 * x) * (1.0 + noise(rng)));
  }
  return points;
}

static void BM_BestFit(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const PointList points = NoisyGrowth(n);
  for (auto _ : state) {
    FitCoefficients coef{};
    FitQuality quality;
    benchmark::DoNotOptimize(FitBestModel(points, n, coef, quality));
  }
}
BENCHMARK(BM_BestFit)->Arg(100)->Arg(1003)->Unit(benchmark::kMillisecond);

// The choice of the function text, which runs each candidate text through
// the expression evaluator over the points: the cubic by calendar year,
// whose powers of X need many digits.
static void BM_FitTextForm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PointList points = NoisyGrowth(n);
  for (int k = 0; k < n; ++k) points[k] += 2000.0f;
  FitCoefficients coef{};
  FitQuality quality;
  FitFunction function;
  FitCurveModel(points, n, FIT_CUBIC, coef, quality, &function);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ChooseFitTextForm(function, n, points.data(), points.data() + SPLINE_STRIDE));
  }
}
BENCHMARK(BM_FitTextForm)->Arg(100)->Arg(1003)->Unit(benchmark::kMillisecond);

// One paint's data work: 1003 noisy points as text through the whole
// pipeline (scan, sort, best fit, limits, ticks, curve samples).
static void BM_PlotPipelineBestFit1003(benchmark::State& state) {
  const PointList points = NoisyGrowth(1003);
  std::string text;
  char line[64];
  for (int k = 0; k < 1003; ++k) {
    std::snprintf(line, sizeof line, "%g %g\r\n", points[k], points[SPLINE_STRIDE + k]);
    text += line;
  }
  const int savedModel = g_FitModelCode;
  g_FitModelCode = FIT_BEST;
  for (auto _ : state) {
    std::string work = text;
    funcplot::ResetPlotStores();
    funcplot::g_PlotScaleState = funcplot::SCALE_AUTO;
    funcplot::FunctionRange fx;
    funcplot::PlotDataResult result;
    benchmark::DoNotOptimize(funcplot::FuncPlotDataEngine(work, "", fx, result));
  }
  g_FitModelCode = savedModel;
}
BENCHMARK(BM_PlotPipelineBestFit1003)->Unit(benchmark::kMillisecond);
