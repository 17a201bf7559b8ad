// One whole paint of the binary plot. With the coordinate readout on, every
// mouse move over the plot repaints it, so a usual plot (six sets of 200
// labelled points, 10 curves, 10 fills) must stay well under 50 ms on one
// core; the worst case (1001 points a set, 30 curves, 60 fills) is reported
// beside it.
#include <benchmark/benchmark.h>

#include "bench/binaryplot_scene.h"
#include "binaryplot/binary.h"
#include "core/settings.h"
#include "platform/app.h"
#include "platform/dc.h"

namespace {

using namespace binaryplot;

void BM_BinaryPlotPaint(benchmark::State& state) {
  EnsureApplication();
  Cwm_binaryDlg dlg("BINARY", nullptr);
  if (!OpenBinaryPlotScene(state, dlg)) return;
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
BENCHMARK(BM_BinaryPlotPaint)
    ->Args({200, 10, 10})
    ->Args({200, 10, 0})
    ->Args({200, 0, 0})
    ->Args({1001, 30, 60})
    ->Unit(benchmark::kMillisecond);

}  // namespace
