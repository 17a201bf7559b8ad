// The compound search on any catalogue and term: the first bytes pick the key
// field, the options and the tolerance, the next line is the term and the
// rest the data file's lines. The result must start with the separator line
// and count no more viewed entries than matches. The tolerance reading and the
// editor's value check run on the same texts.
// fuzz-seeds: dats/datfiles/atomdata/eninordb.dat
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/compoundsearch.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const int keyField = data[0] % 15;
  CompoundSearchOptions options;
  options.caseSensitive = data[1] & 1;
  options.numeric = data[1] & 2;
  options.compressed = data[1] & 4;
  options.toleranceThousandths = static_cast<int8_t>(data[2]) * 37;
  std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  std::string term = lines.front();
  lines.erase(lines.begin());
  CompoundSearchResult r = SearchCompounds(lines, keyField, term, options);
  FuzzCheck(r.viewed <= r.total, "more viewed than matched");
  FuzzCheck(r.text.empty() || r.text.compare(0, 20, std::string(20, '*')) == 0,
            "result without its separator line");
  FuzzCheck(!r.unreadableNumber || r.text.empty(), "a refused number searched all the same");
  int thousandths = 0;
  ReadToleranceThousandths(term, thousandths);
  for (const std::string& line : lines) IsSearchableCompoundValue(line);
  return 0;
}
