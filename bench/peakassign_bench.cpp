// One full assignment report with the shipped reference tables: 99 peaks in
// every list, sucrose as the formula, in both MS modes. The window
// recomputes on every option click, so this has to stay well below 100 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/scratchdata.h"
#include "core/settings.h"
#include "spectroscopy/peakassign.h"

namespace {

std::string Peaks(double first, double step) {
  std::string text;
  for (int i = 0; i < 99; ++i) text += std::to_string(first + step * i).substr(0, 7) + " ";
  return text;
}

void BM_FullReport(benchmark::State& state) {
  const ScratchDataFolder data("report", ScratchDataFolder::ShippedDats);
  g_SpectroMsLookup = static_cast<int>(state.range(0));
  g_SpectroHitPercent = 1;
  SpectrumPeakLists lists{Peaks(12, 3.3), Peaks(450, 36), Peaks(0.1, 0.13), Peaks(5, 2.1)};
  std::string report;
  for (auto _ : state) {
    SpectroAssignPeaks("200", "C12H22O11", report, lists, {1, 1, 1});
    benchmark::DoNotOptimize(report.data());
  }
  state.SetLabel(state.range(0) ? "MS lookup" : "MS enumeration");
}
BENCHMARK(BM_FullReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
