// The scientific calculator's evaluation on any expression line and any x
// fields, in both angle and x-range modes; and the key editing on any line
// and selection. The first byte picks the options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calculators/calcline.h"
#include "core/settings.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Line, start field and second field separated by newlines.
  std::string line = text, start = "0", second = "1";
  size_t a = text.find('\n');
  if (a != std::string::npos) {
    line = text.substr(0, a);
    size_t b = text.find('\n', a + 1);
    start = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
    if (b != std::string::npos) second = text.substr(b + 1);
  }
  g_CalcAngleMode = control & 1;
  g_CalcXRangeMode = (control >> 1) & 3;
  g_CalcPointCount = ClampPointCount(2 + (control >> 3) * 8);
  // Any number the fields could hand over, infinities and NaN too.
  const double x0 = std::strtod(start.c_str(), nullptr),
               v = std::strtod(second.substr(0, 40).c_str(), nullptr);
  CalcOutcome out = EvaluateCalculatorLine(line, x0, v);
  FuzzCheck(out.table.size() < static_cast<size_t>(kCalcTableBufferSize), "table within its buffer");

  CalcLineState before{line, static_cast<int>(control % 40), static_cast<int>(size % 50)};
  CalcLineState after = ApplyCalculatorKey(before, static_cast<CalcKeyKind>(control % 3), start);
  FuzzCheck(after.line.size() < static_cast<size_t>(kCalcLineLimit) || after.line == line,
            "a key never makes the line reach the limit");
  FuzzCheck(after.start >= 0 && after.start <= static_cast<int>(after.line.size()) + 0 &&
                after.end >= after.start && after.end <= static_cast<int>(after.line.size()),
            "the caret stays inside the line");
  return 0;
}
