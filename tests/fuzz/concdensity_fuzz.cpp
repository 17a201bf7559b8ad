// The concentration engine on any density text: the pairs read from it, the
// tables and their density range, then every quantity typed with the rest of
// the input and a refresh of the texts in every stock unit. The first byte
// picks the formula mass and the language.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "calculators/concengine.h"
#include "core/elements.h"
#include "core/numeric.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string field = "1";
  const size_t bar = text.find('|');
  if (bar != std::string::npos) {
    field = text.substr(bar + 1, 40);
    text.resize(bar);
  }
  PointList points{};
  const int n = ParseNumberList(1, text, points);
  FuzzCheck(n >= 0 && n <= NUMBER_LIST_MAX_PAIRS, "pair count within the table");
  ResetConcentrationState(1);
  g_ConcState.tables.ww = points;
  g_ConcState.pairCount = n;
  g_ConcState.formulaMass = (control & 3) == 0 ? 0.0f : 18.0f * (control & 3);
  g_LanguageCode = (control & 4) ? kLanguageNorwegian : kLanguageEnglish;
  BuildConcentrationTables();
  std::string dilution, status, caption;
  for (int q = 1; q <= 10; ++q) {
    std::string typed = field;
    ChooseDrivingFields(q);
    g_ConcState.status[q] = q <= 6 ? ConcConvert(typed, 1, q) : ConcAmountConvert(typed, q);
    g_ConcState.stockUnit = q % 5;
    g_ConcState.stock = static_cast<float>(control) / 8.0f;
    FormatConcentrationResults("X", dilution, status, caption);
    FuzzCheck(dilution.size() <= 548, "dilution text within its room");
    for (int k = 1; k <= 10; ++k)
      FuzzCheck(g_ConcState.results[k].size() <= 99, "result text within its room");
  }
  return 0;
}
