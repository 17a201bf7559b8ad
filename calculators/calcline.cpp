/*
 * Holds the calculator logic that does not touch the window. ApplyCalculatorKey edits the line and
 * its selection for one key. EvaluateCalculatorLine cleans the line, substitutes MCALC and
 * evaluates it at the start x. When x appears and the step is nonzero, it also builds a value
 * table and an integral over the range. Those results depend on the shared angle mode, range mode
 * and point count. HasVisibleCharacter and ClampPointCount check the inputs the window passes in.
 */
#include "calculators/calcline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/elements.h"
#include "core/errors.h"
#include "core/expr.h"
#include "core/formula.h"
#include "core/settings.h"
#include "core/textutil.h"

CalcLineState ApplyCalculatorKey(const CalcLineState& before, CalcKeyKind kind, const std::string& token) {
  const int length = static_cast<int>(before.line.size());
  // Start and end may arrive in either order and beyond the line, so they are ordered and clamped;
  // for example, start 9 and end 2 on a 5-character line give s 2 and e 5.
  int s = std::clamp(std::min(before.start, before.end), 0, length);
  int e = std::clamp(std::max(before.start, before.end), 0, length);
  std::string line = before.line;
  bool selectionDeleted = false;
  // A selection is erased first for every key kind, so Delete with a selection removes only the
  // selection.
  if (s != e && !line.empty()) {
    line.erase(s, e - s);
    e = s;
    selectionDeleted = true;
  }
  int advance = 0;
  switch (kind) {
    case CalcKeyKind::Insert:
      line.insert(s, token);
      advance = static_cast<int>(token.size());
      break;
    case CalcKeyKind::Clear:
      line.clear();
      s = e = 0;
      break;
    case CalcKeyKind::Delete:
      // With the caret at 0 or an empty line, Delete changes nothing.
      if (!line.empty() && s > 0 && !selectionDeleted) {
        line.erase(s - 1, 1);
        --s;
        --e;
      }
      break;
  }
  // The result must stay below kCalcLineLimit: 199 characters is accepted, 200 is refused, and the
  // old line returns with the caret at s.
  if (static_cast<int>(line.size()) < kCalcLineLimit) return {line, s + advance, e + advance};
  return {before.line, s, s};
}

bool HasVisibleCharacter(const std::string& text) {
  // Only the first 253 bytes are checked; codes 33..127 count, so blanks, control bytes and bytes
  // from 128 up do not.
  const size_t n = std::min<size_t>(text.size(), 253);
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 33 && c <= 127) return true;
  }
  return false;
}

int ClampPointCount(long count) {
  // For example, 0 becomes 2 and 5000 becomes 1001; clamping in long avoids truncating a huge
  // count before the check.
  return static_cast<int>(std::clamp(count, long{kCalcMinPoints}, long{kCalcMaxPoints}));
}

CalcOutcome EvaluateCalculatorLine(const std::string& line, double x0, double v) {
  CalcOutcome out;
  std::string text = line.substr(0, kCalcLineReadChars);
  // A middle dot multiplies, in a hydrate formula as between two numbers;
  // then blanks, control characters and every other non-ASCII byte go.
  HydrateStars(text);
  text.erase(std::remove_if(text.begin(), text.end(),
                            [](char ch) {
                              unsigned char c = static_cast<unsigned char>(ch);
                              return c < 33 || c > 127;
                            }),
             text.end());

  std::string words;
  int substitution = SubstituteMcalc(text);
  // Codes 2 and 3 have their own messages; any other nonzero code is shown as the too-long error.
  if (substitution != 0) {
    if (substitution == 2)
      out.result = "MCALC Error";
    else if (substitution == 3)
      out.result = "',' MCALC Error";
    else
      ExprErrorText(out.result, EXPR_ERROR_TOO_LONG, g_LanguageCode);
    return out;
  }

  // The rows, and with them the end of the range, stand where the typed
  // start and step or stop put them in decimal (core/tablexs.h).
  const int n = g_CalcPointCount;
  const bool stopMode = g_CalcXRangeMode == 1;
  // In stop mode the step is derived; for example, x0 0, stop 1 and n 11 give 0.1. n - 1 must not
  // be zero, and the window clamps n to at least 2.
  const double step = stopMode ? (v - x0) / (n - 1) : v;
  const TableXs xs = stopMode ? TableXs::Between(x0, v, n) : TableXs::ByStep(x0, v, n);
  // end is the last table x, which lies below x0 when the step is negative.
  const double end = xs.At(n - 1);

  double value = 0.0;
  // The single result is evaluated at x0 converted to float.
  int code = ExprValueAt(0, g_CalcAngleMode, text, value, static_cast<float>(x0), 0.0);
  if (code != 0) {
    ExprErrorText(out.result, code, g_LanguageCode);
    return out;
  }
  out.result = FiniteResultText("%G", value);
  if (std::isfinite(value)) CompactExponent(out.result);

  out.setLimits = true;
  // Limits are flagged even when no table follows; a line without x, or a zero step, returns with
  // table and integral left empty.
  if (text.find_first_of("xX") == std::string::npos || step == 0.0) return out;

  out.startShownAsZero = (x0 == 0.0);
  ExprTable(out.table, text, xs, kCalcTableBufferSize);
  // The bounds are ordered, so a negative step still integrates from the smaller x to the larger.
  const double lower = std::min(x0, end);
  const double upper = std::max(x0, end);
  out.lower = FormatNumber("%G", lower);
  out.upper = FormatNumber("%G", upper);
  double integral = 0.0;
  std::string message;
  // When integration fails, the integrator's message text replaces the value.
  if (ExprIntegrate(text, message, integral, g_CalcAngleMode, lower, upper) == 0)
    out.integral = FiniteResultText("%g", integral);
  else
    out.integral = message;
  return out;
}
