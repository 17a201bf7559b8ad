// Speed of the expression evaluator: single evaluations of a prepared text,
// a whole value table, a typical integral and one function-plot sampling.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/expr.h"

namespace {

const char* const kTypical = "3x^2-2sin(x)+sqrt(x+1)/(1+e^(0-x))";

// Values at many points: every point re-parses the prepared text.
void BM_ExprEvaluationsPerSecond(benchmark::State& state) {
  const int n = 1000;
  std::vector<float> points(2 * EXPR_POINT_STRIDE, 0.0f);
  for (int i = 0; i < n; ++i) points[i] = 0.01f * i;
  for (auto _ : state) {
    const int code = ExprValuesAtPoints(0, 1, n, kTypical, points.data());
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExprEvaluationsPerSecond);

// One value including the preparation of the text.
void BM_ExprValueAt(benchmark::State& state) {
  double r = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExprValueAt(0, 1, kTypical, r, 1.5, 0.0));
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExprValueAt);

// The calculator's table: 1001 rows.
void BM_ExprTable1001Rows(benchmark::State& state) {
  std::string out;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExprTable(out, kTypical, TableXs::Between(0.0, 10.0, 1001), 30006));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_ExprTable1001Rows);

// A typical integral (settles in the first pass) and a peaked one that
// needs the break-point sub-intervals.
void BM_ExprIntegrateTypical(benchmark::State& state) {
  std::string message;
  double r = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExprIntegrate("4/(1+x^2)", message, r, 1, 0.0, 1.0));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ExprIntegrateTypical);

void BM_ExprIntegratePeaked(benchmark::State& state) {
  std::string message;
  double r = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ExprIntegrate("1/(0.0001+x^2)", message, r, 1, -1.0, 1.0));
    benchmark::DoNotOptimize(r);
  }
}
BENCHMARK(BM_ExprIntegratePeaked);

// One sampling of the function plot (750 pixel columns, first derivative).
void BM_SampleExpressionCurve(benchmark::State& state) {
  static float rows[4][CURVE_SAMPLE_ROW];
  const float window[4] = {-5.0f, 5.0f, -10.0f, 10.0f};
  const int geometry[4] = {130, 610, 750, 540};
  float range[2];
  double integral = 0.0, absIntegral = 0.0, value = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(SampleExpressionCurve(1, 1, 1, 1, kTypical, integral, absIntegral, -1.0f, 1.0f,
                                                   value, window, range, geometry, rows));
    benchmark::DoNotOptimize(integral);
  }
  state.SetItemsProcessed(state.iterations() * 2 * 751);
}
BENCHMARK(BM_SampleExpressionCurve);

}  // namespace
