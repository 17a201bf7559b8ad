// One paint of the FT-NMR window with a transformed spectrum: every pointer
// move of a drag repaints it whole (statistics and every visible point), so
// it must stay well under 30 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/app.h"
#include "platform/dc.h"
#include "spectroscopy/ftnmrdlg.h"
#include "spectroscopy/nmrengine.h"

namespace {

void BM_FtNmrPaint(benchmark::State& state) {
  EnsureApplication();
  Cwm_FTNMRDLGDlg dialog("FTNMRDLG", nullptr);
  if (!dialog.CreateForTest()) {
    state.SkipWithError("no FTNMRDLG template");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  NmrBuffer& b = g_NmrWorkspace.Current();
  b.size[0] = b.size[1] = n;
  for (int c = 0; c < 2; ++c) {
    b.data[c].resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      b.data[c][static_cast<size_t>(i)] = 1000 / (1 + std::pow((i - n / 3.0) / 4, 2)) + (i % 7);
    b.owned[c] = 1;
  }
  b.sw = 5000;
  b.spectrometerFrequency = 300;
  b.zoomTo = n;
  g_FtNmrWindow.loadRequest = 0;
  g_FtNmrWindow.axisUnit = 1;
  const VRect client = dialog.GetClientRect();
  VBitmap image(client.Width(), client.Height(), 0xFFFFFF);
  for (auto _ : state) {
    VImageDC dc(image);
    dialog.PaintInto(dc);
    benchmark::DoNotOptimize(image.GetPixel(300, 300));
  }
  dialog.DestroyWindow();
}
BENCHMARK(BM_FtNmrPaint)->Arg(4096)->Arg(131072)->Unit(benchmark::kMillisecond);

}  // namespace
