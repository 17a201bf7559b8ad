// A prepared expression run as a program against the same text walked, on
// any text: the same code and the same value (a NaN for a NaN) at a handful
// of points, in both angle modes, with and without y.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/expr.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 600) return 0;
  const uint8_t control = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (text.find("rnd") != std::string::npos || text.find("RND") != std::string::npos) return 0;
  const int radians = control & 1;
  const int yAllowed = (control >> 1) & 1;
  const bool withY = yAllowed && ((control >> 2) & 1);
  const double xs[] = {0.0, 1.0, -2.5, 1e-300, 1e300, 3.0};

  std::string work;
  if (ExprPrepare(text, radians, yAllowed, work) != 0) return 0;
  int codes[6];
  double values[6];
  for (int i = 0; i < 6; ++i) codes[i] = ExprEvaluateTextAt(work, xs[i], withY, -xs[i], values[i]);

  std::string again;
  FuzzCheck(ExprPrepare(text, radians, yAllowed, again) == 0 && again == work,
            "preparing the same text twice gives the same work text");
  ExprProgram program(again, withY);
  for (int i = 0; i < 6; ++i) {
    double value = 0.0;
    FuzzCheck(program.Evaluate(xs[i], -xs[i], value) == codes[i], "program code = walk code");
    FuzzCheck(std::isnan(values[i]) ? std::isnan(value) : std::memcmp(&value, &values[i], sizeof value) == 0,
              "program value = walk value, bit for bit");
  }
  return 0;
}
