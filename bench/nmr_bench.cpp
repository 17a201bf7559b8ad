// The FT-NMR engine on the largest buffer it transforms: "ft" of 131072
// points and the automatic phasing of the spectrum. Aim below 20 ms each.
#include <benchmark/benchmark.h>

#include <cmath>

#include "spectroscopy/nmrengine.h"

namespace {

// A decay of three lines over the largest buffer.
void FillDecay() {
  InitNmrWorkspace();
  NmrBuffer& b = g_NmrWorkspace.Current();
  b.size[0] = b.size[1] = NMR_FFT_MAX_POINTS;
  AllocateBufferArrays();
  for (int i = 0; i < NMR_FFT_MAX_POINTS; ++i) {
    double t = i / 5000.0, decay = std::exp(-t / 0.3);
    for (double f : {350.0, 1100.0, 1830.0}) {
      b.data[0][i] += decay * std::cos(2 * M_PI * f * t);
      b.data[1][i] += decay * std::sin(2 * M_PI * f * t);
    }
  }
}

void BM_NmrFt131072(benchmark::State& state) {
  FillDecay();
  NmrBuffer& b = g_NmrWorkspace.Current();
  for (auto _ : state) {
    Fft(b.data[0].data(), b.data[1].data(), NMR_FFT_MAX_POINTS, 0);
    benchmark::DoNotOptimize(b.data[0].data());
  }
  FreeNmrWorkspace();
}
BENCHMARK(BM_NmrFt131072)->Unit(benchmark::kMillisecond);

void BM_NmrAutoPhase131072(benchmark::State& state) {
  FillDecay();
  NmrBuffer& b = g_NmrWorkspace.Current();
  Fft(b.data[0].data(), b.data[1].data(), NMR_FFT_MAX_POINTS, 0);
  for (auto _ : state) {
    AutoPhase();
    benchmark::DoNotOptimize(b.data[0].data());
  }
  FreeNmrWorkspace();
}
BENCHMARK(BM_NmrAutoPhase131072)->Unit(benchmark::kMillisecond);

}  // namespace
