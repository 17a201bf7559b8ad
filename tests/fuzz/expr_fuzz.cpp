// The expression front-ends on any typed expression: one value, a table, a
// list of points, an integral, a sampled curve and the calculator's molar-mass
// terms. The evaluator's state is process-wide, so the variables are cleared
// for every input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/expr.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 400) return 0;
  const uint8_t control = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  ClearExprVariables();
  g_ExprError = 0;
  const int radians = control & 1;
  double result = 0.0;
  switch ((control >> 1) % 6) {
    case 0: ExprValueAt((control >> 4) & 1, radians, text, result, 1.5, -2.0); break;
    case 1: {
      std::string out;
      ExprTable(out, text, TableXs::ByStep(-2.0, 0.5, 11), 2000);
      FuzzCheck(out.size() <= 2000, "the table stays within its limit");
      break;
    }
    case 2: {
      std::vector<float> points(2 * EXPR_POINT_STRIDE);
      for (int i = 0; i < 20; ++i) {
        points[i] = static_cast<float>(i) - 10.0f;
        points[EXPR_POINT_STRIDE + i] = 0.5f * static_cast<float>(i);
      }
      ExprValuesAtPoints((control >> 4) & 1, radians, 20, text, points.data());
      break;
    }
    case 3: {
      std::string message;
      ExprIntegrate(text, message, result, radians, -1.0, 2.0);
      break;
    }
    case 4: {
      static float rows[4][CURVE_SAMPLE_ROW];
      const float window[4] = {-3.0f, 3.0f, -2.0f, 2.0f};
      const int geometry[4] = {10, 200, 120, 150};
      float yRange[2] = {0.0f, 0.0f};
      double integral = 0.0, absIntegral = 0.0, value = 0.0;
      SampleExpressionCurve(1, radians, (control >> 4) % 3, 0, text, integral, absIntegral, -1.0f, 1.0f,
                            value, window, yRange, geometry, rows);
      break;
    }
    case 5: {
      std::string work = text;
      SubstituteMcalc(work);
      break;
    }
  }
  return 0;
}
