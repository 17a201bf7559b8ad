// The gas equations and the unit conversions on any field texts: the first
// byte picks the group, the temperature unit, SI units and the unit field;
// the rest, split at '|', are the field texts. A solved group writes exactly
// its one open field (the Maxwell group its three speeds), and a conversion
// writes every other unit of the group, never an infinite or undefined
// number.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calculators/gaslaws.h"
#include "calculators/unitconv.h"
#include "core/numscan.h"
#include "fuzz/fuzzcheck.h"

namespace {

bool Finite(const std::string& text) {
  return text.find("INF") == std::string::npos && text.find("NAN") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> texts;
  size_t start = 0;
  while (texts.size() < 6) {
    const size_t bar = input.find('|', start);
    texts.push_back(
        input.substr(start, bar == std::string::npos ? std::string::npos : bar - start).substr(0, 39));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }

  const int group = 1 + control % 5;
  texts.resize(GasFieldCount(group));
  const GasResult r = SolveGasEquation(group, texts, (control >> 3) % 3, (control >> 5) & 1);
  if (r.outcome == GasOutcome::Solved) {
    FuzzCheck(r.writes.size() == (group == GAS_MAXWELL ? 3u : 1u), "one write per open field");
    for (const auto& w : r.writes)
      FuzzCheck(w.first >= 0 && w.first < GasFieldCount(group) && !w.second.empty(),
                "a write into the group");
  } else {
    FuzzCheck(r.writes.empty(), "no write without a result");
  }

  double value = 0.0;
  if (!ReadTypedNumber(texts[0].substr(0, 35), value)) return 0;
  const UnitField& unit = kUnitFields[control % 42];
  std::vector<std::pair<ControlId, std::string>> shown;
  if (ConvertUnitValue(unit.id, value, shown) == UnitOutcome::Converted) {
    FuzzCheck(shown.size() + 1 == UnitGroupFields(unit.group).size(), "every other unit of the group");
    for (const auto& s : shown) FuzzCheck(Finite(s.second), "a finite number in every unit");
  } else {
    FuzzCheck(shown.empty(), "nothing shown after a number error");
  }
  return 0;
}
