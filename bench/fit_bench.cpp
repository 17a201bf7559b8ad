// The function plot's best fit, run once per paint: all eight models, two of
// them refined by search, on noisy positive data so that every model fits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "funcplot/fitcurve.h"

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
