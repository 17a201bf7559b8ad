// One whole paint of the binary plot. With the coordinate readout on, every
// mouse move over the plot repaints it, so a usual plot (six sets of 200
// labelled points, 10 curves, 10 fills) must stay well under 50 ms on one
// core; the worst case (1001 points a set, 30 curves, 60 fills) is reported
// beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "binaryplot/binary.h"
#include "core/settings.h"
#include "platform/app.h"
#include "platform/dc.h"

namespace {

using namespace binaryplot;

void BM_BinaryPlotPaint(benchmark::State& state) {
  EnsureApplication();
  const int points = static_cast<int>(state.range(0));
  const int curves = static_cast<int>(state.range(1));
  const int fills = static_cast<int>(state.range(2));
  Cwm_binaryDlg dlg("BINARY", nullptr);
  if (!dlg.CreateForTest()) {
    state.SkipWithError("no BINARY template");
    return;
  }
  g_BinarySymbolSize = 1;
  g_BinaryLabelSize = 1;
  g_BinaryShowFills = 1;
  g_BinaryShowCurves = 1;
  g_BinaryViewCoordinates = 1;
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    std::string text;
    for (int i = 0; i < points; ++i)
      text += std::to_string(i) + " " + std::to_string((i * (s + 3)) % 97) + " P" + std::to_string(i) + "\r\n";
    g_PlotDataText[s] = text;
    g_BinaryInterpolationModes[s] = s % 4 + 1;
  }
  dlg.SetDlgItemText(IDC_BP_DATA, g_PlotDataText[0]);
  // Vertical curves across the plot, each seed between two of them.
  for (int c = 0; c < curves; ++c) {
    PlotCurve& curve = g_BinaryCurves[c];
    curve.count = 5;
    for (int i = 0; i < 5; ++i) {
      curve.x[i] = (c + 0.5f) * points / curves + (i % 2);
      curve.y[i] = -10.0f + 30.0f * i;
    }
    curve.width = 1;
    curve.colour = c % 23;
  }
  for (int f = 0; f < fills; ++f) {
    int between = f % curves;
    g_BinaryFillSeeds[f] = {(between + 1.0f) * points / curves, 10.0f + f % 70, f % 23, 1};
  }
  g_BinaryAutoScale = 1;
  g_BinaryMouseX = 400;
  g_BinaryMouseY = 300;
  VRect r = dlg.GetClientRect();
  VBitmap image(r.Width(), r.Height(), 0xFFFFFF);
  {
    VImageDC warm(image);
    dlg.PaintInto(warm);
  }
  for (auto _ : state) {
    VImageDC dc(image);
    dlg.PaintInto(dc);
    benchmark::DoNotOptimize(image.GetPixel(500, 300));
  }
  dlg.DestroyWindow();
}
BENCHMARK(BM_BinaryPlotPaint)->Args({200, 10, 10})->Args({200, 10, 0})->Args({200, 0, 0})->Args({1001, 30, 60})->Unit(benchmark::kMillisecond);

}  // namespace
