/*
 * Reads and writes the short quantity texts the calculators pass around: it cuts them to length,
 * reads their leading decimal number, formats numbers with %G, tests for blanks and weighs formula
 * texts through the formula engine.
 */
#include "equilibria/eqtext.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/formula.h"

namespace {
bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string CutQuantityText(const std::string& text) {
  return text.size() > kQuantityTextMax ? text.substr(0, kQuantityTextMax) : text;
}

double LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  const std::size_t start = i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  bool digits = false;
  while (i < n && IsDigitChar(text[i])) ++i, digits = true;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && IsDigitChar(text[i])) ++i, digits = true;
  }
  // strtod only ever sees text this scan accepted, so "inf", "nan" and "0x" forms are never read.
  // For example, "0x1A" stops at 'x' and gives 0, not 26. A lone sign or point gives 0.
  if (!digits) return 0.0;
  // The exponent is kept only when a digit follows the 'e' and its optional sign. "2e" and "2e+"
  // both read as 2.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < n && IsDigitChar(text[j])) {
      while (j < n && IsDigitChar(text[j])) ++j;
      i = j;
    }
  }
  // For "  -1.5e3kg", start is the '-', i is the 'k', and strtod gets "-1.5e3", giving -1500.
  return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

// A zero is shown as 0, never -0: -log10(1) and the like give -0.
std::string FormatG(double x) { return FiniteResultText("%G", x == 0.0 ? 0.0 : x); }

bool IsFilled(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

float WeighFormulaText(const std::string& text, std::int32_t* kind) {
  char buffer[kFormulaRewriteBufferSize] = {};
  // At most size-1 bytes are copied, so the zeroed buffer always keeps a terminating zero.
  std::memcpy(buffer, text.data(), std::min(text.size(), sizeof buffer - 1));
  static thread_local FormulaCounts counts;
  std::uint8_t isotopeFlags[kFormulaElements] = {};
  std::int32_t resultKind = 0;
  float charge = 0.0f, second = 0.0f;
  const float value = ParseFormulaMass(&counts, 0, buffer, isotopeFlags, 0, 3, &resultKind, &charge, &second);
  if (kind) *kind = resultKind;
  return value;
}
