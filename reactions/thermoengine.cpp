#include "reactions/thermoengine.h"

#include <cstdio>
#include <cstdlib>

#include "core/textutil.h"

namespace {

bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

bool AddSatpToBareSpecies(std::string& equation) {
  std::string text = equation;
  // A '+' that is not followed (before the next separator) by an element
  // symbol's capital is a charge sign: mark it '#' so that it is not taken
  // for a separator below.
  bool afterCapital = false;
  for (size_t i = text.size(); i-- > 1;) {
    char c = text[i];
    if (IsUpper(c))
      afterCapital = true;
    else if (afterCapital && (c == '+' || c == '>'))
      afterCapital = false;
    else if (!afterCapital && c == '+')
      text[i] = '#';
  }
  text += '+';
  // Behind every species that does not end in ')' and is followed by a
  // separator (and not by a further sign), insert the state.
  static const std::string kSatp = kSatpSymbol;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == ')') continue;
    if (text[i + 1] != '+' && text[i + 1] != '>') continue;
    if (i + 2 < text.size() && (text[i + 2] == '+' || text[i + 2] == '-')) continue;
    // The appended '+' goes again, so the result is one shorter than this.
    if (text.size() + kSatp.size() - 1 > static_cast<size_t>(kThermoEquationLimit)) return false;
    InsertStringAt(text, kSatp, static_cast<int>(i + 1));
  }
  text.pop_back();
  // Both replacements cover the whole text, so no mark is left behind.
  ReplaceAll(text, "#", "+", kThermoEquationLimit, 0);
  ReplaceAll(text, "(satp)+(satp)", "+(satp)", kThermoEquationLimit, 0);
  equation = text;
  return true;
}

std::string ConvertCaloriesText(const std::string& input) {
  std::string text = input;
  RemoveBlanks(text);
  if (text.empty()) return text;
  const double joules = std::atof(text.c_str()) * 4.1868;
  // Decimals: as many as the input shows behind its first '.', among its
  // first 28 characters.
  const std::string head = text.substr(0, 28);
  const size_t dot = head.find('.');
  // Never more than the six that a fixed-point product shows.
  int decimals = dot == std::string::npos ? 0 : static_cast<int>(head.size() - dot - 1);
  if (decimals > 6) decimals = 6;
  const size_t limit = dot == std::string::npos ? 11 : 28;
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, joules);
  std::string result = buffer;
  // A value too wide for the field is shown in exponent form rather than
  // losing its leading digits.
  if (result.size() > limit) {
    std::snprintf(buffer, sizeof buffer, "%G", joules);
    result = buffer;
  }
  return result;
}
