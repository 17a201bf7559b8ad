// The FT-NMR transform side by side with FFTW (planned with FFTW_MEASURE on
// the same split real and imaginary arrays; a yardstick only, never linked
// into the program) at 4096, 16384 and 131072 points. Both run in alternate
// rounds on the same decay, so a busy machine slows both alike; the counters
// are the minimum times of one transform and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "spectroscopy/nmrengine.h"

#ifdef VALDRO_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A decay of three lines, as an FID looks.
void FillDecay(double* re, double* im, int n) {
  for (int i = 0; i < n; ++i) {
    const double t = i / 5000.0, decay = std::exp(-t / 0.3);
    re[i] = im[i] = 0.0;
    for (double f : {350.0, 1100.0, 1830.0}) {
      re[i] += decay * std::cos(2 * M_PI * f * t);
      im[i] += decay * std::sin(2 * M_PI * f * t);
    }
  }
}

void BM_FftAgainstFftw(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // Rounds enough for a steady minimum, yet brief.
  const int rounds = std::max(20, 2000000 / n);
  std::vector<double> fid[2] = {std::vector<double>(n), std::vector<double>(n)};
  FillDecay(fid[0].data(), fid[1].data(), n);
  std::vector<double> re(n), im(n);
#ifdef VALDRO_HAVE_FFTW
  double* yre = fftw_alloc_real(n);
  double* yim = fftw_alloc_real(n);
  fftw_iodim dim = {n, 1, 1};
  fftw_plan plan = fftw_plan_guru_split_dft(1, &dim, 0, nullptr, yre, yim, yre, yim, FFTW_MEASURE);
#endif
  double ours = std::numeric_limits<double>::infinity();
  double yardstick = std::numeric_limits<double>::infinity();
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      std::copy(fid[0].begin(), fid[0].end(), re.begin());
      std::copy(fid[1].begin(), fid[1].end(), im.begin());
      auto start = std::chrono::steady_clock::now();
      Fft(re.data(), im.data(), n, 0);
      ours = std::min(ours, Seconds(start));
      benchmark::DoNotOptimize(re.data());
#ifdef VALDRO_HAVE_FFTW
      std::copy(fid[0].begin(), fid[0].end(), yre);
      std::copy(fid[1].begin(), fid[1].end(), yim);
      start = std::chrono::steady_clock::now();
      fftw_execute(plan);
      yardstick = std::min(yardstick, Seconds(start));
      benchmark::DoNotOptimize(yre);
#endif
    }
  }
#ifdef VALDRO_HAVE_FFTW
  fftw_destroy_plan(plan);
  fftw_free(yre);
  fftw_free(yim);
#endif
  state.counters["valdro_us"] = ours * 1e6;
  if (yardstick < std::numeric_limits<double>::infinity()) {
    state.counters["fftw_us"] = yardstick * 1e6;
    state.counters["ratio"] = ours / yardstick;
  }
}
BENCHMARK(BM_FftAgainstFftw)
    ->Arg(4096)
    ->Arg(16384)
    ->Arg(131072)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
