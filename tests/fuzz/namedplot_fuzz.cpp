// Named-plot files as the list and the loader read them, whatever their
// content: every record's lines give values without overflow, the option
// string comes back as 50 characters, and the list has one key per record.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "funcplot/namedplot.h"
#include "fuzz/fuzzcheck.h"
#include "shell/recordfile.h"

// fuzz-seeds: dats/datfiles/atomdata/enplot.dat dats/datfiles/atomdata/noplot.dat

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace funcplot;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      std::string line = text.substr(start, i - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      start = i + 1;
    }
  }
  RecordFile file;
  file.SetLines(lines);
  FuzzCheck(file.Keys(1).size() == file.RecordCount(), "one list entry per record");
  for (std::size_t k = 0; k < file.RecordCount(); ++k) {
    const NamedPlotLoad load = ReadNamedPlotRecord(file.Fields(k));
    FuzzCheck(!load.hasInterval || load.intervalMs % 1000 == 0, "interval in whole seconds");
    const std::string expanded = ExpandLineBreaks(load.data);
    FuzzCheck(expanded.size() <= 2 * load.data.size(), "expanded data at most twice the line");
    if (load.hasOptions)
      FuzzCheck(BuildPlotOptionString(load.options).size() == PLOT_OPTION_STRING_LENGTH,
                "option string of 50");
  }
  return 0;
}
