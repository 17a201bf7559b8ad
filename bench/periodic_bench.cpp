// One full table-view paint of the periodic table into an image of the
// dialog's size. It follows every click in the table, so it must stay well
// under 30 ms on one core.
#include <benchmark/benchmark.h>

#include "core/settings.h"
#include "periodic/egenskap.h"
#include "periodic/periodes.h"
#include "periodic/ptable.h"
#include "platform/app.h"
#include "platform/dc.h"

namespace {

void BM_PeriodicTableViewPaint(benchmark::State& state) {
  EnsureApplication();
  g_PeriodicProperty = static_cast<int>(state.range(0));
  g_SelectedElement = 26;
  g_FramingChoice = 5;
  VBitmap image(1269, 686, 0xC0C0C0);
  {
    VImageDC warm(image);  // the fonts load once, before the clock runs
    PaintPeriodicTableView(warm);
  }
  for (auto _ : state) {
    VImageDC dc(image);
    PaintPeriodicTableView(dc);
    benchmark::DoNotOptimize(image.GetPixel(52, 98));
  }
}
BENCHMARK(BM_PeriodicTableViewPaint)
    ->Arg(kPropertyName)
    ->Arg(kPropertyMeltingPoint)
    ->Arg(kPropertyCovalentRadius)
    ->Unit(benchmark::kMillisecond);

}  // namespace
