// One repaint of the function plot with 1003 data points and the best fit,
// against the same repaint with straight segments through the points (no
// fit), in alternate rounds; minimum times and their ratio. The data do not
// change between the repaints, as when the window is uncovered or resized.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "bench/growthdata.h"
#include "core/settings.h"
#include "funcplot/fitcurve.h"
#include "funcplot/funcplot.h"
#include "platform/app.h"
#include "platform/dc.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_FuncPlotRepaintBestFitAgainstPolyline(benchmark::State& state) {
  EnsureApplication();
  Cwm_FUNCPLOTDlg dialog("FUNCPLOT", nullptr);
  if (!dialog.CreateForTest()) {
    state.SkipWithError("no FUNCPLOT template");
    return;
  }
  dialog.SetDlgItemText(IDC_FP_DATA, NoisyGrowthText(1003));
  const int savedModel = g_FitModelCode;
  const VRect client = dialog.GetClientRect();
  VBitmap image(client.Width(), client.Height(), 0xFFFFFF);
  auto paint = [&](int model) {
    g_FitModelCode = model;
    const auto start = std::chrono::steady_clock::now();
    {
      VImageDC dc(image);
      dialog.PaintInto(dc);
    }
    return Seconds(start);
  };
  double fit = std::numeric_limits<double>::infinity(), polyline = fit;
  for (auto _ : state) {
    for (int round = 0; round < 10; ++round) {
      fit = std::min(fit, paint(FIT_BEST));
      polyline = std::min(polyline, paint(FIT_POLYLINE));
    }
  }
  g_FitModelCode = savedModel;
  state.counters["bestfit_ms"] = fit * 1e3;
  state.counters["polyline_ms"] = polyline * 1e3;
  state.counters["ratio"] = fit / polyline;
}
BENCHMARK(BM_FuncPlotRepaintBestFitAgainstPolyline)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
