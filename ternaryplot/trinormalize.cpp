/*
 * Checks typed A B C values and turns them into lines of A and B percentages. A first scan rejects
 * any byte that is neither a number character nor a separator. A second scan splits the text into
 * runs of number characters and reads each run; every third value closes a triple, which is scaled
 * to a total of 100 and written as one line. AbcValueAround widens a reported offset to the whole
 * value around it.
 */
#include "ternaryplot/trinormalize.h"

#include <cstdio>

#include "plots/plotdata.h"
#include "core/numscan.h"

namespace ternary {

namespace {

bool IsNumberChar(unsigned char c) {
  return (c >= '0' && c <= '9') || c == '.' || c == 'E' || c == 'e' || c == '-' || c == '+';
}

// Blanks, control characters and bytes from 127 up only separate values.
bool PartsValues(unsigned char c) { return c <= 32 || c >= 127; }

constexpr std::size_t kTokenMax = 37;

}  // namespace

NormalizeResult NormalizeAbcText(const std::string& text, std::string& out, std::size_t* illegalAt) {
  out.clear();
  std::size_t unused = 0;
  // Without a caller's pointer the offset goes to a local, so the steps below can always write it.
  std::size_t& at = illegalAt ? *illegalAt : unused;
  at = std::string::npos;
  // Characters other than those of numbers and those that part values make
  // the text illegal.
  for (std::size_t k = 0; k < text.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (!PartsValues(c) && !IsNumberChar(c)) {
      at = k;
      return NormalizeResult::Illegal;
    }
  }
  std::string result;
  float triple[3] = {0, 0, 0};
  int tokens = 0, triples = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (!IsNumberChar(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && IsNumberChar(static_cast<unsigned char>(text[end]))) ++end;
    std::string token = text.substr(i, end - i);
    at = i;
    i = end;
    // A run longer than 37 characters is Illegal, with the offset left at the run's start.
    if (token.size() > kTokenMax) return NormalizeResult::Illegal;
    double value = 0.0;
    if (!ReadTypedNumber(token, value)) return NormalizeResult::Illegal;
    // Only a token that reads clears the offset, so a later zero or non-finite sum reports npos.
    at = std::string::npos;
    triple[tokens % 3] = static_cast<float>(value);
    ++tokens;
    if (tokens % 3 == 0) {
      const float sum = triple[0] + triple[1] + triple[2];
      // A triple without a total has no composition.
      if (sum == 0.0f || !(sum == sum) || sum - sum != 0.0f) return NormalizeResult::Illegal;
      // Example: 1 2 1 sums to 4, so f is 25, giving 25.00 and 50.00; C is left implied.
      const float f = 100.0f / sum;
      const float a = triple[0] * f, b = triple[1] * f;
      ++triples;
      // The room check comes before the line is appended and keeps 80 bytes below PLOT_TEXT_READ.
      if (result.size() + 80 >= static_cast<std::size_t>(PLOT_TEXT_READ)) {
        if (triples > NORMALIZE_MAX_TRIPLES) return NormalizeResult::TooMany;
        return NormalizeResult::TooLong;
      }
      char line[128];
      std::snprintf(line, sizeof line, "%-5.2f %-5.2f\r\n", a, b);
      result += line;
    }
    if (triples > NORMALIZE_MAX_TRIPLES) return NormalizeResult::TooMany;
  }
  if (tokens % 3 != 0) return NormalizeResult::NotTriples;
  out = result;
  return NormalizeResult::Done;
}

// Walks left and right from at over bytes that are not separators; at must not exceed text.size().
AbcValueSpan AbcValueAround(const std::string& text, std::size_t at) {
  AbcValueSpan span{at, at};
  while (span.begin > 0 && !PartsValues(static_cast<unsigned char>(text[span.begin - 1]))) --span.begin;
  while (span.end < text.size() && !PartsValues(static_cast<unsigned char>(text[span.end]))) ++span.end;
  return span;
}

}  // namespace ternary
