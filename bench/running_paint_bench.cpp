// Paints of three windows as the running program does them, each against a
// plain QPainter replay of the same primitives (recorded from that paint)
// into an image of the same size, in alternate rounds:
// - the binary plot with the shipped settings (2-pixel interpolation pens):
//   six sets of 200 labelled points with 10 curves and 10 fills, and of
//   1001 points with 30 curves and 60 fills;
// - the ternary plot with a spline through each of six sets of 1001 points;
// - the periodic table.
#include <cmath>
#include <functional>
#include <string>

#include "bench/binaryplot_scene.h"
#include "bench/paint_replay.h"
#include "bench/running.h"
#include "binaryplot/binary.h"
#include "core/settings.h"
#include "periodic/egenskap.h"
#include "periodic/periodes.h"
#include "periodic/ptable.h"
#include "platform/dc.h"
#include "ternaryplot/triplot.h"
#include "ternaryplot/tristate.h"

namespace {

// Times paint (drawing into a dc on an image of size) against the replay of
// what it draws, and reports their ratio.
void PaintAgainstReplay(benchmark::State& state, VSize size, const std::function<void(VDC&)>& paint) {
  VBitmap image(size.cx, size.cy, 0xFFFFFF);
  {
    VImageDC dc(image);
    paint(dc);  // the fonts and pictures load before the clock runs
  }
  VRecordingDC recorder(nullptr, size);
  paint(recorder);
  const QPainterReplay replay(recorder.Calls());
  VBitmap plain(size.cx, size.cy);
  running::Times best{};
  for (auto _ : state) {
    best = running::AlternateMinSeconds(
        [&] {
          VImageDC dc(image);
          paint(dc);
        },
        [&] { replay.Run(plain); });
  }
  state.counters["calls"] = static_cast<double>(replay.Size());
  running::ReportRatio(state, "valdro", best.ours, "qpainter", best.yardstick);
}

void BM_RunningBinaryPlotPaint(benchmark::State& state) {
  running::StartProgram();
  using namespace binaryplot;
  Cwm_binaryDlg dlg("BINARY", nullptr);
  if (!OpenBinaryPlotScene(state, dlg)) return;
  running::ShowAndPaint(dlg);
  // The shipped settings' 2-pixel interpolation pens.
  for (int s = 0; s < PLOT_SET_COUNT; ++s) g_BinaryInterpolationWidths[s] = g_BinaryDefaultInterpolationWidth;
  const VRect r = dlg.GetClientRect();
  PaintAgainstReplay(state, {r.Width(), r.Height()}, [&](VDC& dc) { dlg.PaintInto(dc); });
  for (PlotCurve& c : g_BinaryCurves) c.count = 0;
  for (FillSeed& f : g_BinaryFillSeeds) f.placed = 0;
  dlg.DestroyWindow();
}
BENCHMARK(BM_RunningBinaryPlotPaint)
    ->Args({200, 10, 10})
    ->Args({1001, 30, 60})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_RunningTernaryPlotSplinePaint(benchmark::State& state) {
  running::StartProgram();
  using namespace ternary;
  Cwm_TRIPLOTDlg dlg("TRIPLOT", nullptr);
  if (!dlg.CreateForTest()) {
    state.SkipWithError("no TRIPLOT template");
    return;
  }
  running::ShowAndPaint(dlg);
  // Six smooth composition paths across the triangle, A and B in percent.
  char pair[32];
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    std::string text;
    for (int i = 0; i <= 1000; ++i) {
      const double t = i / 1000.0;
      std::snprintf(pair, sizeof pair, "%.3f %.3f\r\n", 5 + 6 * s + 30 * t,
                    5 + 12.5 * (1 + std::sin(3 * 3.14159265 * t + s)));
      text += pair;
    }
    g_PlotDataText[s] = text;
    g_TernarySetInterpolation[s] = 1;
  }
  dlg.SetDlgItemText(IDC_TP_DATA, g_PlotDataText[TernaryCurrentSetIndex()]);
  const VRect r = dlg.GetClientRect();
  PaintAgainstReplay(state, {r.Width(), r.Height()}, [&](VDC& dc) { dlg.PaintInto(dc); });
  for (int s = 0; s < PLOT_SET_COUNT; ++s) g_TernarySetInterpolation[s] = 0;
  dlg.DestroyWindow();
}
BENCHMARK(BM_RunningTernaryPlotSplinePaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RunningPeriodicTablePaint(benchmark::State& state) {
  running::StartProgram();
  g_PeriodicProperty = static_cast<int>(state.range(0));
  g_SelectedElement = 26;
  g_FramingChoice = 5;
  PaintAgainstReplay(state, {1269, 686}, [](VDC& dc) { PaintPeriodicTableView(dc); });
}
BENCHMARK(BM_RunningPeriodicTablePaint)
    ->Arg(kPropertyName)
    ->Arg(kPropertyMeltingPoint)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
