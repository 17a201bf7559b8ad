// The four readers of typed number tables, each called as its window calls
// it on a table of a given size: the benchmark (tablereaders_bench.cpp)
// and the process that times one first call (call/tablereader_call.cpp)
// share the tables and the calls.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/numeric.h"
#include "core/numscan.h"
#include "funcplot/datapipeline.h"
#include "plots/plotdata.h"

namespace bench {

enum class TableReader { PairCheck, NumberList, FunctionPlot, PlotSets };

inline const char* TableReaderName(TableReader reader) {
  switch (reader) {
    case TableReader::PairCheck: return "NumberPairLineFault";
    case TableReader::NumberList: return "ParseNumberList";
    case TableReader::FunctionPlot: return "ScanPlotNumbers";
    case TableReader::PlotSets: return "ParsePlotTable";
  }
  return "";
}

// A table of pairs, a line each, as a pupil types one: of `pairs` lines, or
// (pairs 0) of lines up to `bytes` characters. The plots' sets give each
// point a label with a tag.
inline std::string PairTable(int pairs, std::size_t bytes, bool labels) {
  std::string text;
  text.reserve(pairs > 0 ? static_cast<std::size_t>(pairs) * 40 : bytes);
  char line[64];
  for (int i = 0; pairs > 0 ? i < pairs : text.size() + 40 < bytes; ++i) {
    const int n = labels
                      ? std::snprintf(line, sizeof line, "%.2f %.4f P%d[Rs]\n", i * 0.25, 10.0 + i * 1.5, i)
                      : std::snprintf(line, sizeof line, "%.2f %.4f\n", i * 0.25, 10.0 + i * 1.5);
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}

// What a reader's calls keep between them: the typed text (the number list
// and the function plot blank its separators, as their windows' copies)
// and what they read into.
struct TableReaderCall {
  TableReader reader;
  std::string text;
  PointList points{};
  std::unique_ptr<PlotPointTable> table;

  TableReaderCall(TableReader r, int pairs, std::size_t bytes) : reader(r) {
    if (reader != TableReader::PlotSets) {
      text = PairTable(pairs, bytes, false);
      return;
    }
    table = std::make_unique<PlotPointTable>();
    for (int s = 0; s < PLOT_SET_COUNT; ++s) g_PlotDataText[s] = PairTable(pairs, bytes, true);
  }
  ~TableReaderCall() {
    if (reader == TableReader::PlotSets)
      for (int s = 0; s < PLOT_SET_COUNT; ++s) g_PlotDataText[s].clear();
  }

  // One call, as the window makes it; what it read, for the caller to keep.
  int Call() {
    switch (reader) {
      case TableReader::PairCheck: {
        std::vector<NumberPairLine> pairs;
        return static_cast<int>(NumberPairLineFault(text, true, &pairs).size() + pairs.size());
      }
      case TableReader::NumberList: return ParseNumberList(0, text, points);
      case TableReader::FunctionPlot: return funcplot::ScanPlotNumbers(text, points).pairs;
      case TableReader::PlotSets: ParsePlotTable(1, 0, *table); return table->Count[0] + table->Count[5];
    }
    return 0;
  }
};

}  // namespace bench
