// The equation parser and the matrix balancer on any typed equation; every
// buffer has exactly the size the callers give, so a write past one is
// caught. A balanced result must be a terminated text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/balance.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t length = size < kBalanceEquationSize - 1 ? size : kBalanceEquationSize - 1;
  std::vector<char> equation(kBalanceEquationSize);
  std::memcpy(equation.data(), data, length);
  std::vector<char> balanced(kBalancedTextSize), table(kBalanceTableSize), report(kBalanceReportSize);
  BalanceStatus status;
  int result = BalanceEquationReport(status, equation.data(), balanced.data(), table.data(), report.data());
  FuzzCheck(result >= kBalanceOk && result <= kBalanceArrowCount, "a known result");
  FuzzCheck(std::memchr(equation.data(), '\0', equation.size()), "equation terminated");
  if (result == kBalanceOk) {
    FuzzCheck(std::memchr(balanced.data(), '\0', balanced.size()), "balanced text terminated");
    FuzzCheck(std::memchr(table.data(), '\0', table.size()), "table terminated");
    FuzzCheck(std::memchr(report.data(), '\0', report.size()), "report terminated");
  }
  return 0;
}
