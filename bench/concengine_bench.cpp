// Speed of the concentration engine's density inversion, which runs on every
// keystroke in the density field: two coarse passes of 0.1 w/w% over the
// whole table and up to two fine scans of 0.0001 w/w%.
#include <benchmark/benchmark.h>

#include <string>

#include "calculators/concengine.h"

namespace {

// 25 pairs from 0 to 100 % of a curve with an interior maximum near 78 %
// (the shape of acetic acid), so that both fine scans run.
void LoadTable() {
  ResetConcentrationState(1);
  ConcentrationState& s = g_ConcState;
  for (int k = 0; k < 25; ++k) {
    const float w = 100.0f * k / 24.0f;
    s.tables.ww[k] = w;
    s.tables.ww[SPLINE_STRIDE + k] = 0.9982f + 0.00184f * w - 0.0000118f * w * w;
  }
  s.pairCount = 25;
  s.formulaMass = 60.052f;
  BuildConcentrationTables();
}

void BM_ConcTypedDensityInversion(benchmark::State& state) {
  LoadTable();
  for (auto _ : state) {
    std::string text = "1.0661";
    ChooseDrivingFields(CQ_DENSITY);
    const int code = ConcConvert(text, 1, CQ_DENSITY);
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(g_ConcState.values[CQ_WW]);
  }
}
BENCHMARK(BM_ConcTypedDensityInversion)->Unit(benchmark::kMicrosecond);

}  // namespace
