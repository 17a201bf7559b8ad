#include "core/numscan.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "core/tabletokens.h"
#include "core/textutil.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSign(char c) { return c == '+' || c == '-'; }
bool IsExponentMark(char c) { return c == 'e' || c == 'E'; }

char At(const std::string& text, int i) {
  return (i >= 0 && i < static_cast<int>(text.size())) ? text[i] : '\0';
}

// Exponent digits beyond this many make a number too large.
constexpr int kMaxExponentDigits = 4;
// Largest (exponent value + characters before the exponent mark).
constexpr int kMaxMagnitudeSingle = 37;
constexpr int kMaxMagnitudeDouble = 307;

struct RangeRow {
  int rangeClass;
  double low;
  double high;
};

// The smallest integer type, or the positive floating range, that holds an
// integral value; the first matching row wins.
const RangeRow kRangeClasses[] = {
    {10, 0.0, 255.0},
    {9, -128.0, 127.0},
    {8, 0.0, 65535.0},
    {7, -32768.0, 32767.0},
    {6, 0.0, 4294967295.0},
    {5, -2147483648.0, 2147483647.0},
    {2, 1.175494351e-38, 3.4028234659999998e38},
    {1, 2.225073858507202e-308, 1.797693134862315e308},
};

// Half a unit in the last place above the largest single-precision value:
// a value below it rounds to that largest value, one at it or above to
// infinity.
constexpr double kSingleOverflow = 0x1.ffffffp127;

int MaxMagnitude(int precision) {
  return precision == NUMBER_SCAN_SINGLE ? kMaxMagnitudeSingle : kMaxMagnitudeDouble;
}

// How far an accepted number text reaches by the scanner's rule: how many
// digits its exponent has, and their value plus the characters before the
// exponent mark (0 for a text without one). The scanner refuses by it and
// the number box says why by it.
struct Magnitude {
  int exponentDigits = 0;
  double sum = 0.0;
  bool negativeExponent = false;  // the limit counts the digits whatever the sign
};

Magnitude MagnitudeOf(const std::string& numberText) {
  const std::string::size_type mark = numberText.find_first_of("eE");
  std::string::size_type digitsAt = mark == std::string::npos ? numberText.size() : mark + 1;
  Magnitude m;
  if (digitsAt < numberText.size() && IsSign(numberText[digitsAt])) {
    m.negativeExponent = numberText[digitsAt] == '-';
    ++digitsAt;
  }
  for (std::string::size_type k = digitsAt; k < numberText.size() && IsDigit(numberText[k]); ++k) {
    ++m.exponentDigits;
    m.sum = m.sum * 10.0 + (numberText[k] - '0');
  }
  if (mark != std::string::npos) m.sum += static_cast<double>(mark);
  return m;
}

}  // namespace

int ParseNumber(std::string& text, std::string& numberText, int mode, int precision, char& followingChar,
                int& rangeClass, int& position, double& value) {
  const bool wholeText = mode == NUMBER_SCAN_WHOLE_TEXT;
  int i = 0;
  if (wholeText) {
    RemoveBlanks(text);
  } else {
    i = position;
    if (i < 0) i = 0;
    if (i > static_cast<int>(text.size())) i = static_cast<int>(text.size());
  }
  const int start = i;
  const int textLength = static_cast<int>(text.size());

  numberText.clear();
  bool handled = true;
  bool exponentTaken = false;
  bool nonZeroDigit = false;
  bool failed = false;
  int points = 0;
  int code = 0;

  while (i < textLength && text[i] != '\0' && handled && !failed && points < 2 && mode < 2) {
    const char c = text[i];
    const char prev = At(text, i - 1);
    const char next = At(text, i + 1);
    const char next2 = next == '\0' ? '\0' : At(text, i + 2);
    handled = false;

    auto accept = [&]() {
      numberText += c;
      handled = true;
    };
    auto stop = [&]() {
      numberText.clear();
      handled = true;
      failed = true;
    };

    // The number ends at a delimiter when scanning inside a longer text.
    if (mode == 1 && !numberText.empty() && IsSign(c) && !IsExponentMark(prev)) {
      handled = true;
      mode = 2;
    }
    if (!handled && mode == 1 && IsExponentMark(c) && exponentTaken) {
      handled = true;
      mode = 2;
    }
    if (!handled && mode == 1 && !IsExponentMark(c) && !IsSign(c) && !IsDigit(c) && c != '.') {
      handled = true;
      mode = 2;
    }
    // Only the digits before the exponent make a value that is not 0: "0E1"
    // is 0, not a number too close to 0.
    if (IsDigit(c) && c != '0' && !exponentTaken) nonZeroDigit = true;
    if (c == '.') ++points;

    if (!handled && IsExponentMark(prev) && (IsDigit(c) || c == '.') && !exponentTaken) stop();
    if (!handled && IsSign(c) && IsSign(next)) stop();
    if (!handled && (IsDigit(c) || c == '.') && IsSign(next)) stop();
    if (!handled && numberText.empty() && IsSign(c) && !IsDigit(next) && next != '.') stop();
    if (!handled && IsSign(c) && next == '.' && IsDigit(next2)) accept();
    if (!handled && IsSign(c) && IsDigit(next)) accept();
    if (!handled && IsDigit(c)) accept();
    if (!handled && i > 0 && c == '.' && IsDigit(prev)) accept();
    if (!handled && c == '.' && IsDigit(next)) accept();
    if (!handled && !exponentTaken && IsExponentMark(c)) {
      const bool exponentFollows = IsDigit(next) || (IsSign(next) && IsDigit(next2));
      const bool afterPoint = i > 1 && IsDigit(At(text, i - 2)) && prev == '.';
      const bool afterDigit = i > 0 && IsDigit(prev);
      if (exponentFollows && (afterPoint || afterDigit)) {
        accept();
        exponentTaken = true;
      }
    }
    ++i;
  }

  const int numberLength = static_cast<int>(numberText.size());
  followingChar = At(text, start + numberLength);
  if (numberText.empty()) code = 12;
  if (wholeText && textLength != numberLength) code = 12;
  if (points == 2) code = 10;
  // A value too small for a single-precision store reads as the nearest it
  // holds, 0 included.
  if (nonZeroDigit && !numberText.empty() && precision != NUMBER_SCAN_FLOAT_VALUE &&
      std::strtod(numberText.c_str(), nullptr) == 0.0) {
    code = 11;
  }
  if (!numberText.empty()) {
    const char last = numberText.back();
    if (!IsDigit(last) && last != '.') code = 12;
    // The accepted text must be the number the conversion reads: a point
    // inside the exponent ("1E-4.75", as a constant is written from its pK)
    // passes the character rules, but the conversion stops at it and would
    // give 1E-4 without a word.
    char* end = nullptr;
    std::strtod(numberText.c_str(), &end);
    if (code == 0 && end != numberText.c_str() + numberText.size()) code = 12;
  }
  position = i;

  if (code == 0) {
    const Magnitude m = MagnitudeOf(numberText);
    const bool beyond = precision == NUMBER_SCAN_FLOAT_VALUE
                            ? !(std::fabs(std::strtod(numberText.c_str(), nullptr)) < kSingleOverflow)
                            : m.sum > MaxMagnitude(precision);
    if (m.exponentDigits > kMaxExponentDigits || beyond || numberLength > NUMBER_SCAN_MAX_CHARS) code = 6;
  }

  if (code == 0) {
    value = std::strtod(numberText.c_str(), nullptr);
    if (std::floor(value) == value) {
      for (const RangeRow& row : kRangeClasses) {
        if (value >= row.low && value <= row.high) {
          rangeClass = row.rangeClass;
          break;
        }
      }
    }
  }

  if (wholeText && textLength > 0 && numberText.empty()) code = 13;
  if (code != 0) value = 0.0;
  return code;
}

namespace {

// A decimal of a few significant digits: the first digit, a point, the
// others, times ten to the exponent; no zeros at the end of the digits (one
// digit stays).
struct SignificantDigits {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// The decimal `whole` times ten to `scale`, as SignificantDigits.
SignificantDigits DigitsOf(bool negative, long long whole, int scale) {
  SignificantDigits out;
  out.negative = negative;
  out.digits = std::to_string(whole);
  out.exponent = scale + static_cast<int>(out.digits.size()) - 1;
  while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
  return out;
}

// The decimals of `count` significant digits that may be the shortest
// text of a value: the nearest, as "%.*E" rounds it, and the one a unit of
// its last digit above and below. Where the nearest does not read back as
// the value, one of the other two may: at a power of two the values that
// read back as it reach twice as far above it as below, so the nearest
// can fall just below that span while the next one up lies inside it
// (2^87 = 1.54742505E+26: "1.547425E+26" reads as the float below, and
// "1.5474251E+26" reads back). False for no number (infinite, not a
// number).
bool CandidatesOf(double value, int count, SignificantDigits (&out)[3]) {
  const std::string scientific = FormatNumber(("%." + std::to_string(count - 1) + "E").c_str(), value);
  const std::size_t mark = scientific.find('E');
  if (mark == std::string::npos) return false;
  const bool negative = scientific[0] == '-';
  long long whole = 0;
  for (std::size_t k = 0; k < mark; ++k)
    if (IsDigit(scientific[k])) whole = whole * 10 + (scientific[k] - '0');
  const int scale = std::atoi(scientific.c_str() + mark + 1) - (count - 1);
  out[0] = DigitsOf(negative, whole, scale);
  out[1] = DigitsOf(negative, whole + 1, scale);
  // Below 10^(count-1) the unit is a tenth as large: 1000 - 1 is 999,
  // a digit fewer; 9999 of the unit below is the neighbour.
  long long lowest = 1;
  for (int k = 1; k < count; ++k) lowest *= 10;
  out[2] =
      whole == lowest ? DigitsOf(negative, whole * 10 - 1, scale - 1) : DigitsOf(negative, whole - 1, scale);
  return true;
}

std::string ExponentText(int exponent) {
  char text[16];
  std::snprintf(text, sizeof text, "E%+03d", exponent);
  return text;
}

// As "%G" writes an exponent form: "1.00794E+25", "1E-07".
std::string PointBeforeDigits(const SignificantDigits& d) {
  std::string text = d.negative ? "-" : "";
  text += d.digits[0];
  if (d.digits.size() > 1) text += '.' + d.digits.substr(1);
  return text + ExponentText(d.exponent);
}

// The digits with no point before the exponent: "15014E+32" for 1.5014E36.
// The scanner's reach counts the characters before the E, so each digit
// written there lowers the exponent by one and the form reaches 1E37, where
// the one with a point stops short.
std::string DigitsBeforeExponent(const SignificantDigits& d) {
  return (d.negative ? "-" : "") + d.digits +
         ExponentText(d.exponent - static_cast<int>(d.digits.size()) + 1);
}

// With no exponent: "123.456", "100000", "0.001".
std::string PlainDecimal(const SignificantDigits& d) {
  std::string text = d.negative ? "-" : "";
  const int whole = d.exponent + 1;  // digits before the point
  const int count = static_cast<int>(d.digits.size());
  if (whole <= 0) return text + "0." + std::string(-whole, '0') + d.digits;
  if (whole >= count) return text + d.digits + std::string(whole - count, '0');
  return text + d.digits.substr(0, whole) + '.' + d.digits.substr(whole);
}

}  // namespace

std::string SingleFieldNumberText(double value) {
  if (!(std::fabs(value) <= FLT_MAX)) return std::string();
  const float held = static_cast<float>(value);
  if (held == 0.0f) return "0";
  const auto reads = [](const std::string& text, double& read) {
    return ReadTypedNumber(text, read, NUMBER_SCAN_SINGLE);
  };
  const auto holds = [&](const std::string& text) {
    double read = 0.0;
    return reads(text, read) && static_cast<float>(read) == held;
  };
  // The fewest digits that read back as the value; more only where the
  // reach refuses every form of fewer (just below 1E37, "99999999E+29"
  // where "1E+37" would be too large). Each candidate is judged by the
  // field's own reading, the text it would write.
  SignificantDigits candidates[3];
  for (int count = 1; count <= FLT_DECIMAL_DIG; ++count) {
    if (!CandidatesOf(held, count, candidates)) return std::string();
    for (const SignificantDigits& d : candidates) {
      const std::string pointed = PointBeforeDigits(d);
      // Every form of the decimal reads as its value: one that is not the
      // value's needs no form tried.
      if (static_cast<float>(std::strtod(pointed.c_str(), nullptr)) != held) continue;
      const std::string plain = PlainDecimal(d);
      const std::string exponent = holds(pointed) ? pointed : DigitsBeforeExponent(d);
      const bool plainHolds = holds(plain), exponentHolds = holds(exponent);
      if (plainHolds && (!exponentHolds || plain.size() <= exponent.size())) return plain;
      if (exponentHolds) return exponent;
    }
  }
  // Past the reach (about 1E-30 and less): as many digits as it takes,
  // which is as near the value as the field comes.
  for (int count = FLT_DECIMAL_DIG - 1; count >= 1; --count) {
    CandidatesOf(held, count, candidates);
    const std::string pointed = PointBeforeDigits(candidates[0]);
    double read = 0.0;
    if (reads(pointed, read)) return pointed;
  }
  return std::string();
}

int ClassifyNumberText(const std::string& text, float low, float high) {
  int result = 0;
  int points = 0;
  const std::string::size_type first = (text.size() >= 2 && text[0] == '-') ? 1 : 0;
  for (std::string::size_type k = first; k < text.size(); ++k) {
    if (text[k] == '.') {
      ++points;
    } else if (!IsDigit(text[k])) {
      result = 2;
      break;
    }
  }
  if (result != 2) {
    const double v = std::strtod(text.c_str(), nullptr);
    result = std::floor(v) != v ? 1 : 0;
    if (low != high && (v < low || v > high)) result = 3;
  }
  if (text == "?") result = 4;
  if (!text.empty()) {
    const char c = text[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) result = 5;
  }
  if (text.empty()) result = 6;
  if (points > 1) result = 7;
  return result;
}

int ParseLeadingInt(const std::string& text) {
  size_t k = 0;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) {
    negative = text[k] == '-';
    ++k;
  }
  long long value = 0;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
    value = value * 10 + (text[k] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

int RoundToInt(double x) {
  const double shifted = x >= 0.0 ? x + 0.5 : x - 0.5;
  // Outside the 32-bit range the truncating conversion of the hardware gives
  // the "integer indefinite" value; say so explicitly rather than rely on an
  // undefined conversion.
  if (!(shifted > -2147483649.0 && shifted < 2147483648.0)) return INT_MIN;
  return static_cast<int>(shifted);
}

bool ReadTypedNumber(std::string text, double& value, int precision) {
  std::string accepted;
  char following = 0;
  int rangeClass = 0, position = 0;
  return ParseNumber(text, accepted, NUMBER_SCAN_WHOLE_TEXT, precision, following, rangeClass, position,
                     value) == 0;
}

bool ReadStrictNumber(const std::string& text, double& value, int precision) {
  value = 0.0;
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const std::string number = text.substr(first, text.find_last_not_of(" \t") + 1 - first);
  if (number.find_first_of(" \t") != std::string::npos) return false;
  return ReadTypedNumber(number, value, precision);
}

std::string RefusedNumberText(const std::string& token, bool english, int precision) {
  if (token.empty()) return english ? "No number." : "Ikke noe tall.";
  // "35,7": a decimal comma, which would otherwise be read as a separator.
  const std::size_t comma = token.find(',');
  if (comma != std::string::npos && comma > 0 && comma + 1 < token.size() &&
      token.find(',', comma + 1) == std::string::npos && IsDigit(token[comma - 1]) &&
      IsDigit(token[comma + 1])) {
    std::string point = token;
    point[comma] = '.';
    double value = 0.0;
    if (ReadStrictNumber(point, value, precision))
      return english ? "A decimal comma: write " + point + ", not " + token + "."
                     : "Desimalkomma: skriv " + point + ", ikke " + token + ".";
  }
  // Say the scanner's own reason: its limits are on how a number is
  // written, so 9e37 is refused in a single-precision field although it
  // is below the largest single-precision value.
  std::string text = token;
  std::string accepted;
  char following = 0;
  int rangeClass = 0, position = 0;
  double value = 0.0;
  const int code =
      ParseNumber(text, accepted, NUMBER_SCAN_WHOLE_TEXT, precision, following, rangeClass, position, value);
  if (code == 11) return english ? "A number too close to 0." : "Et tall for n\xE6r 0.";
  if (code == 6) {
    if (static_cast<int>(accepted.size()) > NUMBER_SCAN_MAX_CHARS)
      return english ? "A number too long: at most 34 characters." : "For langt tall: h\xF8yst 34 tegn.";
    const Magnitude m = MagnitudeOf(accepted);
    if (m.exponentDigits > kMaxExponentDigits)
      return english ? "An exponent of more than 4 digits." : "En eksponent med mer enn 4 sifre.";
    if (precision == NUMBER_SCAN_FLOAT_VALUE) {
      const std::string most = FormatNumber("%G", FLT_MAX);
      return english ? "Out of range: a number from -" + most + " to " + most + "."
                     : "Utenfor omr\xE5"
                       "det: et tall fra -" +
                           most + " til " + most + ".";
    }
    const std::string most = std::to_string(MaxMagnitude(precision));
    const std::string here = std::to_string(static_cast<int>(m.sum));
    // The limit counts the exponent's digits whatever its sign: with a
    // minus the number is too small for the field, not too large.
    if (m.negativeExponent)
      return english ? "Too small for this field: the exponent without its minus plus the characters before "
                       "the E must be at most " +
                           most + " (here " + here + ")."
                     : "For lite for dette feltet: eksponenten uten minus pluss tegnene foran E m\xE5 "
                       "v\xE6re h\xF8yst " +
                           most + " (her " + here + ").";
    return english ? "Beyond what this field reads: the exponent plus the characters before the E must be "
                     "at most " +
                         most + " (here " + here + ")."
                   : "Utenfor det feltet leser: eksponenten pluss tegnene foran E m\xE5 v\xE6re h\xF8yst " +
                         most + " (her " + here + ").";
  }
  const std::string shown = token.substr(0, 20);
  return english ? "Not a number: \"" + shown + "\"." : "Ikke et tall: \"" + shown + "\".";
}

bool ReadWholeNumber(std::string text, long& value) {
  value = 0;
  RemoveBlanks(text);
  std::size_t k = 0;
  if (k < text.size() && IsSign(text[k])) ++k;
  if (k == text.size() || text.find_first_not_of("0123456789", k) != std::string::npos) return false;
  // Beyond 18 digits the count is held at the end of the range: out of
  // any range a field asks for, and said so.
  if (text.size() - k > 18) {
    value = text[0] == '-' ? LONG_MIN : LONG_MAX;
    return true;
  }
  value = std::strtol(text.c_str(), nullptr, 10);
  return true;
}

bool ReadWholeValue(const std::string& text, double& value) {
  long digits = 0;
  if (ReadWholeNumber(text, digits)) {
    value = static_cast<double>(digits);
    return true;
  }
  return ReadTypedNumber(text, value) && std::floor(value) == value;
}

std::string RefusedWholeNumberText(const std::string& text, bool english, long min, long max) {
  std::string token = text;
  RemoveBlanks(token);
  if (token.empty()) return english ? "No number." : "Ikke noe tall.";
  // A whole value outside the range, however written ("10000", "9e37"),
  // is said to be too large or too small with the range; one inside it
  // written otherwise is asked for in digits, since read by its leading
  // digits a count would take "1e3" as 1.
  long digits = 0;
  double value = 0.0;
  const bool digitsOnly = ReadWholeNumber(token, digits);
  if (ReadWholeValue(token, value)) {
    const std::string range = std::to_string(min) + (english ? " to " : " til ") + std::to_string(max) + ".";
    if (value > static_cast<double>(max))
      return english ? "Too large: a whole number from " + range : "For stort: et heltall fra " + range;
    if (value < static_cast<double>(min))
      return english ? "Too small: a whole number from " + range : "For lite: et heltall fra " + range;
    if (!digitsOnly) {
      const std::string written = FormatNumber("%.0f", value);
      return english ? "Write the whole number in digits: " + written + ", not " + token + "."
                     : "Skriv heltallet med sifre: " + written + ", ikke " + token + ".";
    }
  }
  const std::string shown = token.substr(0, 20);
  return english ? "Not a whole number: \"" + shown + "\"." : "Ikke et heltall: \"" + shown + "\".";
}

namespace {

// The table's line that starts at start, without its line end.
std::string TableLine(const std::string& table, std::size_t start) {
  std::size_t end = table.find('\n', start);
  if (end == std::string::npos) end = table.size();
  std::string line = table.substr(start, end - start);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string LineName(int number, const std::string& line, bool english, std::size_t column = 0) {
  const std::string at = column == 0 ? "" : (english ? ", column " : ", kolonne ") + std::to_string(column);
  return (english ? "Line " : "Linje ") + std::to_string(number) + at + ": " + line.substr(0, 40);
}

}  // namespace

std::string NumberPairLineFault(const std::string& table, bool english, std::vector<NumberPairLine>* pairs) {
  // A line at a time as the tokens come: its first token, its second
  // number, its first token that does not read, and its count.
  TableTokenReader reader(table, {TableSeparators::Blanks, NUMBER_SCAN_SINGLE});
  TableToken token;
  for (bool more = reader.Next(token); more;) {
    const TableToken first = token;
    TableToken unread;
    double y = 0.0;
    std::size_t count = 0;
    for (; more && token.line == first.line; more = reader.Next(token)) {
      if (count == 1) y = token.value;
      if (!token.IsNumber() && unread.text.empty()) unread = token;
      ++count;
    }
    const std::size_t start = first.offset - static_cast<std::size_t>(first.column - 1);
    // A token that does not read, named with its column and why, then a
    // count of numbers other than two.
    std::string why;
    if (!unread.text.empty())
      why = RefusedNumberText(std::string(unread.text), english);
    else if (count == 1)
      why = english ? "Only one number; each line holds two." : "Bare ett tall; hver linje skal ha to.";
    else if (count > 2)
      why =
          english ? "More than two numbers; each line holds two." : "Mer enn to tall; hver linje skal ha to.";
    if (!why.empty()) {
      const std::size_t column = unread.text.empty() ? 0 : static_cast<std::size_t>(unread.column);
      return LineName(first.line, TableLine(table, start), english, column) + "\n" + why;
    }
    if (pairs) pairs->push_back({first.value, y, start});
  }
  return "";
}

namespace {

// The line (from 1) that holds the character at offset, and where it starts.
std::pair<int, std::size_t> LineOf(const std::string& table, std::size_t& offset) {
  offset = std::min(offset, table.size());
  const std::size_t newline = offset == 0 ? std::string::npos : table.rfind('\n', offset - 1);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return {1 + static_cast<int>(std::count(table.begin(), table.begin() + start, '\n')), start};
}

}  // namespace

std::string TableLineAt(const std::string& table, std::size_t offset, bool english) {
  const auto [number, start] = LineOf(table, offset);
  return LineName(number, TableLine(table, start), english);
}

std::string TablePlaceAt(const std::string& table, std::size_t offset, bool english) {
  const auto [number, start] = LineOf(table, offset);
  return (english ? "line " : "linje ") + std::to_string(number) + (english ? ", column " : ", kolonne ") +
         std::to_string(offset - start + 1);
}
