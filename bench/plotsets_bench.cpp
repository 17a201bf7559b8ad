// The plots reparse all six data sets on every repaint (with the readout on,
// at every mouse move): six full sets of 1003 labelled points.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "plots/plotdata.h"

namespace {

void BM_ParsePlotTableSixFullSets(benchmark::State& state) {
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    std::string text;
    for (int i = 0; i < PLOT_MAX_POINTS; ++i)
      text += std::to_string(i * 0.25) + " " + std::to_string(s * 100.0 + i * 1.5) + " P" +
              std::to_string(i) + "[Rs] ";
    g_PlotDataText[s] = text.substr(0, PLOT_TEXT_READ);
  }
  auto table = std::make_unique<PlotPointTable>();
  for (auto _ : state) benchmark::DoNotOptimize(ParsePlotTable(1, 0, *table));
  state.counters["points"] = table->Count[0] + table->Count[5];
  for (std::string& s : g_PlotDataText) s.clear();
}
BENCHMARK(BM_ParsePlotTableSixFullSets)->Unit(benchmark::kMillisecond);

}  // namespace
