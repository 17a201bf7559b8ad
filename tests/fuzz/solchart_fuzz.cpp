// The solubility chart's reader on any file contents, in either language,
// then clicks over the whole picture and beyond it. The first byte picks the
// language.
// fuzz-seeds: dats/datfiles/atomdata/uanalys1.dat
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "equilibria/solgrid.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool english = data[0] & 1;
  std::vector<std::string> lines(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else
      lines.back() += static_cast<char>(data[i]);
  }
  static SolubilityChartData chart;
  ReadSolubilityChart(lines, english, chart);
  for (const auto& row : chart.grid)
    for (const std::string& cell : row)
      FuzzCheck(cell.size() <= static_cast<size_t>(kSolTokenChars), "a cell keeps at most 7 characters");
  for (const std::string& note : chart.notes)
    FuzzCheck(note.size() <= static_cast<size_t>(kSolNoteChars), "a note fits its store");
  for (int y = -40; y < 1000; y += 31)
    for (int x = -40; x < 1700; x += 31) {
      const std::string text = SolubilityChartCellText(chart, x, y);
      FuzzCheck(text.size() <= 3 * (kSolNoteChars + 2), "at most three notes");
    }
  return 0;
}
