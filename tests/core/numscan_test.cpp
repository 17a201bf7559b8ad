// The number scanner: result codes, limits, range classes and the two
// companions.
#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "core/numscan.h"
#include "core/textutil.h"

namespace {

constexpr int kPreset = 99;  // a class value the scanner never writes

struct Scan {
  int code;
  double value;
  int rangeClass;
  std::string numberText;
  std::string text;
  int position;
  char following;
};

Scan ScanText(const std::string& input, int mode, int precision, int start = 0) {
  Scan s;
  s.text = input;
  s.rangeClass = kPreset;
  s.position = start;
  s.value = -12345.0;
  s.following = '?';
  s.code = ParseNumber(s.text, s.numberText, mode, precision, s.following, s.rangeClass, s.position, s.value);
  return s;
}

struct WholeTextCase {
  const char* text;
  int precision;
  int code;
  double value;
  int rangeClass;
};

TEST(ParseNumber, WholeTextCodesValuesAndClasses) {
  const int D = NUMBER_SCAN_DOUBLE;
  const int S = NUMBER_SCAN_SINGLE;
  const WholeTextCase cases[] = {
      // Accepted forms.
      {"12.5", D, 0, 12.5, kPreset},
      {"250", D, 0, 250, 10},
      {"0", D, 0, 0, 10},
      {"255", D, 0, 255, 10},
      {"256", D, 0, 256, 8},
      {"-5", D, 0, -5, 9},
      {"-128", D, 0, -128, 9},
      {"-129", D, 0, -129, 7},
      {"40000", D, 0, 40000, 8},
      {"65536", D, 0, 65536, 6},
      {"-32769", D, 0, -32769, 5},
      {"-40000", D, 0, -40000, 5},
      {"4294967295", D, 0, 4294967295.0, 6},
      {"-2147483648", D, 0, -2147483648.0, 5},
      {"5000000000", D, 0, 5e9, 2},
      {"-3000000000", D, 0, -3e9, kPreset},  // negative beyond 32 bits matches no row
      {"1e300", D, 0, 1e300, 1},
      {"1.5E3", D, 0, 1500, 8},
      {"5.", D, 0, 5, 10},
      {".5", D, 0, 0.5, kPreset},
      {"+.5", D, 0, 0.5, kPreset},
      {"-.25", D, 0, -0.25, kPreset},
      {"1e5", D, 0, 1e5, 6},
      {"1.e5", D, 0, 1e5, 6},
      {"1e-5", D, 0, 1e-5, kPreset},
      {"1E+05", D, 0, 1e5, 6},
      {"0.000", D, 0, 0, 10},
      {"0E1", D, 0, 0, 10},  // a zero with an exponent is zero
      {"0.0e-5", S, 0, 0, 10},
      {"1e30", S, 0, 1e30, 2},
      {"9e36", S, 0, 9e36, 2},
      // Too long or too large.
      {"1e400", D, 6, 0, kPreset},
      {"1.5e36", S, 6, 0, kPreset},
      {"1e37", S, 6, 0, kPreset},
      {"1e12345", D, 6, 0, kPreset},
      {"1e0001", D, 0, 10, 10},  // four exponent digits are allowed
      // Points, underflow, malformed.
      {"1.2.3", D, 10, 0, kPreset},
      {"1e-400", D, 11, 0, kPreset},
      {"1e", D, 12, 0, kPreset},
      {"1e+", D, 12, 0, kPreset},
      // A point inside the exponent: the conversion would stop at it and
      // give 1E-4, 1E5, 2E3 (a constant written from its pK is so typed).
      {"1E-4.75", D, 12, 0, kPreset},
      {"1e5.5", D, 12, 0, kPreset},
      {"2E3.5", S, 12, 0, kPreset},
      {"2E3.5", NUMBER_SCAN_FLOAT_VALUE, 12, 0, kPreset},
      {"1e5.", D, 12, 0, kPreset},
      {"", D, 12, 0, kPreset},
      {"   ", D, 12, 0, kPreset},
      {"5x", D, 12, 0, kPreset},
      {"abc", D, 13, 0, kPreset},
      {"+", D, 13, 0, kPreset},
      {"--5", D, 13, 0, kPreset},
      {"12-3", D, 13, 0, kPreset},
      {"1-2", D, 13, 0, kPreset},
      {"e5", D, 13, 0, kPreset},
  };
  for (const WholeTextCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const Scan s = ScanText(c.text, NUMBER_SCAN_WHOLE_TEXT, c.precision);
    EXPECT_EQ(s.code, c.code);
    EXPECT_DOUBLE_EQ(s.value, c.value);
    EXPECT_EQ(s.rangeClass, c.rangeClass);
  }
}

TEST(ParseNumber, LengthLimitIsThirtyFourCharacters) {
  const std::string n34 = "1." + std::string(32, '5');
  const std::string n35 = "1." + std::string(33, '5');
  ASSERT_EQ(n34.size(), 34u);
  Scan s = ScanText(n34, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_DOUBLE);
  EXPECT_EQ(s.code, 0);
  EXPECT_NEAR(s.value, 1.5555555555555555, 1e-15);
  s = ScanText(n35, NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_DOUBLE);
  EXPECT_EQ(s.code, 6);
  EXPECT_EQ(s.value, 0.0);
}

TEST(ParseNumber, WholeTextModeRemovesBlanksFromTheText) {
  const Scan s = ScanText(" 1 000 ", NUMBER_SCAN_WHOLE_TEXT, NUMBER_SCAN_DOUBLE);
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.value, 1000.0);
  EXPECT_EQ(s.text, "1000");
  EXPECT_EQ(s.numberText, "1000");
  EXPECT_EQ(s.rangeClass, 8);
  EXPECT_EQ(s.following, '\0');
}

TEST(ParseNumber, ContinueModeReadsOneNumberAfterAnother) {
  std::string text = "2.5 3.5";
  std::string numberText;
  char following = 0;
  int rangeClass = kPreset;
  int position = 0;
  double value = 0;
  ASSERT_EQ(ParseNumber(text, numberText, NUMBER_SCAN_CONTINUE, NUMBER_SCAN_DOUBLE, following, rangeClass,
                        position, value),
            0);
  EXPECT_EQ(value, 2.5);
  EXPECT_EQ(position, 4);
  EXPECT_EQ(following, ' ');
  ASSERT_EQ(ParseNumber(text, numberText, NUMBER_SCAN_CONTINUE, NUMBER_SCAN_DOUBLE, following, rangeClass,
                        position, value),
            0);
  EXPECT_EQ(value, 3.5);
  EXPECT_EQ(position, 7);
  EXPECT_EQ(following, '\0');
  EXPECT_EQ(text, "2.5 3.5");  // continue mode leaves the text alone
}

TEST(ParseNumber, ContinueModeInsideFormulas) {
  struct Case {
    const char* text;
    int start;
    int code;
    double value;
    const char* numberText;
    char following;
    int position;
  } cases[] = {
      {"H2O", 1, 0, 2, "2", 'O', 3},
      {"C6H12O6", 3, 0, 12, "12", 'O', 6},
      {"H2O", 0, 12, 0, "", 'H', 1},  // no number at the start
      {"CuSO4*5H2O", 6, 0, 5, "5", 'H', 8},
      {"x1e5y", 1, 0, 1e5, "1e5", 'y', 5},
      {"2.5-3", 0, 12, 0, "", '2', 3},  // a number directly followed by a sign
      {"1.5e36", 0, 6, 0, "1.5e36", '\0', 6},
      {"1e5.5 2", 0, 12, 0, "1e5.5", ' ', 6},  // "1e5.5": no 1e5 and then 0.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @" + std::to_string(c.start));
    const Scan s = ScanText(c.text, NUMBER_SCAN_CONTINUE, NUMBER_SCAN_SINGLE, c.start);
    EXPECT_EQ(s.code, c.code);
    EXPECT_DOUBLE_EQ(s.value, c.value);
    EXPECT_EQ(s.numberText, c.numberText);
    EXPECT_EQ(s.following, c.following);
    EXPECT_EQ(s.position, c.position);
  }
}

TEST(ParseNumber, StartPositionOutsideTheTextIsSafe) {
  Scan s = ScanText("12", NUMBER_SCAN_CONTINUE, NUMBER_SCAN_DOUBLE, 10);
  EXPECT_EQ(s.code, 12);
  EXPECT_EQ(s.value, 0.0);
  s = ScanText("12", NUMBER_SCAN_CONTINUE, NUMBER_SCAN_DOUBLE, -3);
  EXPECT_EQ(s.code, 0);
  EXPECT_EQ(s.value, 12.0);
}

TEST(ClassifyNumberText, Classes) {
  struct Case {
    const char* text;
    float low;
    float high;
    int expected;
  } cases[] = {
      {"3", 1, 5, 0},  {"3.5", 1, 5, 1},   {"7", 1, 5, 3},     {"0.5", 1, 5, 3}, {"-2", -5, 5, 0},
      {"-2", 1, 5, 3}, {"7", 0, 0, 0},     {"7.25", 0, 0, 1},  {"-", 1, 5, 2},   {"-", 0, 0, 2},
      {"3a", 1, 5, 2}, {"1e3", 0, 0, 2},   {"?", 1, 5, 4},     {"x1", 1, 5, 5},  {"Na", 0, 0, 5},
      {"", 1, 5, 6},   {"1.2.3", 1, 5, 7}, {"1.2.3", 0, 0, 7}, {"5", 1, 5, 0},   {"1", 1, 5, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyNumberText(c.text, c.low, c.high), c.expected)
        << "\"" << c.text << "\" in " << c.low << ".." << c.high;
  }
}

TEST(RoundToInt, HalvesRoundAwayFromZero) {
  struct Case {
    double x;
    int expected;
  } cases[] = {
      {0.5, 1},
      {-0.5, -1},
      {1.49, 1},
      {-1.5, -2},
      {2.5, 3},
      {-2.5, -3},
      {0.0, 0},
      {0.49, 0},
      {-0.49, 0},
      {2147483646.6, 2147483647},
      {-2147483647.6, INT_MIN},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
  EXPECT_EQ(RoundToInt(1e12), INT_MIN);  // outside the 32-bit range
}

TEST(ParseLeadingInt, LeadingBlanksSignAndDigitsSaturating) {
  const struct {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},
      {" \t-17", -17},
      {"+8", 8},
      {"12abc", 12},
      {"3.9", 3},
      {"1,5", 1},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"\n5", 0},  // only blanks and tabs lead
      {"2147483647", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLeadingInt(c.text), c.expected) << c.text;
}

// The field's text of value reads back through the field's own reading as
// the very float, with the digits of the shortest decimal that the standard
// library's float conversion gives for it.
void ExpectShortestFloatText(float value) {
  const auto digitsOf = [](const std::string& text) {
    std::string digits;
    for (char c : text.substr(0, text.find_first_of("eE")))
      if (c >= '0' && c <= '9') digits += c;
    digits.erase(0, digits.find_first_not_of('0'));
    digits.erase(digits.find_last_not_of('0') + 1);
    return digits;
  };
  const std::string text = SingleFieldNumberText(value);
  char shortest[64];
  const std::to_chars_result r =
      std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
  const std::string expected(shortest, r.ptr);
  double read = 0.0;
  EXPECT_TRUE(ReadTypedNumber(text, read, NUMBER_SCAN_SINGLE) && static_cast<float>(read) == value)
      << text << " for " << expected;
  EXPECT_EQ(digitsOf(text), digitsOf(expected)) << text << " for " << expected;
}

}  // namespace

// Tables of number pairs as the data editors store them: each line two
// numbers or nothing; the first line that is not is named with its text and
// why, a decimal comma with the number as it must be written.
TEST(NumberPairLineFault, NamesTheFirstLineThatIsNotTwoNumbersAndWhy) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"0 35.7\r\n20 35.9", ""},
      {"20 35.9\r\n", ""},
      {"  \r\n0\t0.9982\n\t\n1E-3  -5 ", ""},
      {"45,5 40", "Line 1, column 1: 45,5 40\nA decimal comma: write 45.5, not 45,5."},
      {"10 1,0707\r\n20 abc", "Line 1, column 4: 10 1,0707\nA decimal comma: write 1.0707, not 1,0707."},
      {"0 -1,5e3", "Line 1, column 3: 0 -1,5e3\nA decimal comma: write -1.5e3, not -1,5e3."},
      {"10 1.0707\r\n20 abc", "Line 2, column 4: 20 abc\nNot a number: \"abc\"."},
      {"0 35.7\r\n20", "Line 2: 20\nOnly one number; each line holds two."},
      {"0 35.7 20 35.9", "Line 1: 0 35.7 20 35.9\nMore than two numbers; each line holds two."},
      {"0;35.7", "Line 1, column 1: 0;35.7\nNot a number: \"0;35.7\"."},
      {"20, 36", "Line 1, column 1: 20, 36\nNot a number: \"20,\"."},  // a comma between numbers
      {"1,2,5 3", "Line 1, column 1: 1,2,5 3\nNot a number: \"1,2,5\"."},
      {"20C 35", "Line 1, column 1: 20C 35\nNot a number: \"20C\"."},
      {"nan 5", "Line 1, column 1: nan 5\nNot a number: \"nan\"."},
      {"1e39 5",
       "Line 1, column 1: 1e39 5\nBeyond what this field reads: the exponent plus the characters before the E must be at most 37 (here 40)."},  // beyond single
      {"1,5e39 5", "Line 1, column 1: 1,5e39 5\nNot a number: \"1,5e39\"."},
      {"1e-400 5", "Line 1, column 1: 1e-400 5\nA number too close to 0."},
      {"20 3.5.1", "Line 1, column 4: 20 3.5.1\nNot a number: \"3.5.1\"."},
      {"1 2\r\n3 4\r\n5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20",
       "Line 3: 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 \nMore than two numbers; each line holds two."},
  };
  for (const auto& [table, fault] : cases) EXPECT_EQ(NumberPairLineFault(table, true), fault) << table;
  EXPECT_EQ(NumberPairLineFault("1 2\n3", false), "Linje 2: 3\nBare ett tall; hver linje skal ha to.");
  EXPECT_EQ(NumberPairLineFault("0 35,7", false),
            "Linje 1, kolonne 3: 0 35,7\nDesimalkomma: skriv 35.7, ikke 35,7.");
  EXPECT_EQ(NumberPairLineFault("0 3.5.7", false), "Linje 1, kolonne 3: 0 3.5.7\nIkke et tall: \"3.5.7\".");
}

TEST(ReadTypedNumber, TheWholeTextWithItsBlanksReadAway) {
  struct Case {
    const char* text;
    int precision;
    bool read;
    double value;
  };
  const std::string n34(34, '9'), n35(35, '9');
  const int D = NUMBER_SCAN_DOUBLE;
  const int S = NUMBER_SCAN_SINGLE;
  const Case cases[] = {
      {"2.16", D, true, 2.16},   {" 1 000 ", D, true, 1000},   {"- 2 . 5", D, true, -2.5},
      {"1 E 3", D, true, 1000},  {"+.5", D, true, 0.5},        {"5.", D, true, 5},
      {"2,16", D, false, 0},     {"5a", D, false, 0},          {"a5", D, false, 0},
      {"1.2.3", D, false, 0},    {"12-3", D, false, 0},        {"1e", D, false, 0},
      {"", D, false, 0},         {"   ", D, false, 0},         {"\t5", D, false, 0},
      {"1e300", D, true, 1e300}, {"1e300", S, false, 0},       {"1e30", S, true, 1e30},
      {"1e-400", D, false, 0},   {n34.c_str(), D, true, 1e34}, {n35.c_str(), D, false, 0},
  };
  for (const Case& c : cases) {
    double value = -1.0;
    EXPECT_EQ(ReadTypedNumber(c.text, value, c.precision), c.read) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

// A table of single-precision values, and a field the program writes such
// values into, reads every value a float holds however it is written (no
// rule on the exponent plus the characters before the E); a value too
// small for a float reads as the nearest it holds, one beyond the largest
// is refused.
TEST(ReadTypedNumber, FloatValueReadsEveryValueAFloatHolds) {
  const struct {
    const char* text;
    bool read;
    float value;
  } cases[] = {
      {"1E37", true, 1e37f},
      {"9e37", true, 9e37f},
      {"1.23457E31", true, 1.23457e31f},
      {"-1E36", true, -1e36f},
      {"3.4E38", true, 3.4e38f},
      {"8.9999501E+37", true, 8.9999501e37f},
      // Up to half a unit above the largest float rounds to it.
      {"3.40282356E38", true, FLT_MAX},
      {"-3.40282356E+38", true, -FLT_MAX},
      {"3.4028236E38", false, 0},
      {"3.5E38", false, 0},
      {"-1e39", false, 0},
      {"1E-307", true, 0},
      {"1e-40", true, 1e-40f},
      {"1.4E-45", true, 1.4e-45f},
      {"1e-320", true, 0},
      {"1e-9999", true, 0},
      {"1e10000", false, 0},
      {"1,5", false, 0},
      {"", false, 0},
      {"99999999999999999999999999999999999", false, 0},  // 35 characters
  };
  for (const auto& c : cases) {
    double value = -1.0;
    EXPECT_EQ(ReadTypedNumber(c.text, value, NUMBER_SCAN_FLOAT_VALUE), c.read) << c.text;
    if (c.read) {
      EXPECT_EQ(static_cast<float>(value), c.value) << c.text;
    }
  }
}

// What the program writes of a float in any of its formats, this reader
// takes back: the same float for nine digits, within the digits written
// for fewer.
TEST(ReadTypedNumber, FloatValueReadsBackEveryFormatOfAFloat) {
  const float values[] = {FLT_MAX,  -FLT_MAX, FLT_MIN, -FLT_MIN,    std::numeric_limits<float>::denorm_min(),
                          9e37f,    1e37f,    -1e36f,  1.23457e31f, 8.9999501e37f,
                          0.0f,     -0.0f,    1.0f,    0.1f,        -123456.7f,
                          3.0e-39f, 1e-38f,   65535.0f};
  const struct {
    const char* format;
    float relative;
  } formats[] = {{"%G", 5e-6f}, {"%g", 5e-6f}, {"%.8G", 5e-8f}, {"%.9G", 0}, {"%E", 5e-7f}, {"%.9e", 0}};
  for (float v : values) {
    for (const auto& f : formats) {
      const std::string text = FormatNumber(f.format, v);
      SCOPED_TRACE(text);
      double read = 0.0;
      ASSERT_TRUE(ReadTypedNumber(text, read, NUMBER_SCAN_FLOAT_VALUE));
      const float back = static_cast<float>(read);
      if (std::fpclassify(v) == FP_SUBNORMAL) {
        EXPECT_NEAR(back, v, std::fabs(v) * 0.2f + std::numeric_limits<float>::denorm_min());
      } else {
        EXPECT_LE(std::fabs(back - v), std::fabs(v) * f.relative);
      }
    }
  }
}

// Why a text does not read as a float value: the true reason, with the
// range a float holds.
TEST(RefusedNumberText, FloatValueSaysTheRange) {
  const struct {
    const char* token;
    bool english;
    const char* why;
  } cases[] = {
      {"1e39", true, "Out of range: a number from -3.40282E+38 to 3.40282E+38."},
      {"-3.5E38", false,
       "Utenfor omr\xE5"
       "det: et tall fra -3.40282E+38 til 3.40282E+38."},
      {"1e10000", true, "An exponent of more than 4 digits."},
      {"1,5", true, "A decimal comma: write 1.5, not 1,5."},
      {"1,5e38", false, "Desimalkomma: skriv 1.5e38, ikke 1,5e38."},
      {"NaN", true, "Not a number: \"NaN\"."},
      {"2E3.5", true, "Not a number: \"2E3.5\"."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RefusedNumberText(c.token, c.english, NUMBER_SCAN_FLOAT_VALUE), c.why) << c.token;
}

TEST(ReadStrictNumber, OneNumberAndNothingElse) {
  struct Case {
    const char* text;
    int precision;
    bool read;
    double value;
  };
  const int D = NUMBER_SCAN_DOUBLE;
  const int S = NUMBER_SCAN_SINGLE;
  const Case cases[] = {
      {"2.16", D, true, 2.16},   {"  -0.5\t", D, true, -0.5}, {"1E3", D, true, 1000}, {"5.", D, true, 5},
      {"2,16", D, false, 0},     {"1 5", D, false, 0},        {"abc", D, false, 0},   {"", D, false, 0},
      {"   ", D, false, 0},      {"1.2.3", D, false, 0},      {">50", D, false, 0},   {"50 dec", D, false, 0},
      {"1e300", D, true, 1e300}, {"1e300", S, false, 0},
  };
  for (const Case& c : cases) {
    double value = -1.0;
    EXPECT_EQ(ReadStrictNumber(c.text, value, c.precision), c.read) << '"' << c.text << '"';
    EXPECT_DOUBLE_EQ(value, c.value) << '"' << c.text << '"';
  }
}

// What the program writes into a single-precision field (a formula mass, a
// tolerance) is the shortest text the field reads back as the same value:
// the fewest digits, with no exponent where that is no longer than with
// one; where the reach refuses the point before the exponent, the digits
// without it, so the value holds up to 1E37; past the reach as many digits
// as it takes, and nothing where none do.
TEST(SingleFieldNumberText, TheShortestTextTheFieldReadsBackAsTheValue) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {123.456f, "123.456"},  // typed so, reopens so (not "123.456001")
      {1.1f, "1.1"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {0.5f, "0.5"},
      {-2.75f, "-2.75"},
      {1000.0f, "1000"},
      {0.001f, "0.001"},  // as long as "1E-03": the plain form
      {100000.0f, "1E+05"},
      {1e-4f, "1E-04"},
      {1e-7f, "1E-07"},
      {1.00794e25f, "1.00794E+25"},  // H1E25, not 35 characters
      {1e28f, "1E+28"},
      {1.5014e36f, "15014E+32"},
      {1.5e36f, "15E+35"},
      {-1.5e35f, "-15E+34"},
      {9.9999999e36f, "99999999E+29"},  // "1E+37" is beyond the reach
      {1.23456789e-31f, "1.2346E-31"},  // past the reach: the digits it takes
      {1e-36f, "1E-36"},
      {1e-37f, ""},
      {1.1e37f, ""},
      {2.3802891e37f, ""},
      // Nine digits where no eight read back.
      {114.218185f, "114.218185"},
      {1031012.56f, "1031012.56"},
      {1.05279504e33f, "105279504E+25"},
      // A power of two: the nearest eight digits read as the float below,
      // the next eight up read back.
      {0x1p87f, "1.5474251E+26"},
      {0x1p90f, "1.2379401E+27"},
      {0x1p27f, "134217730"},  // 1.3421773E+08 is longer
      // Near the limits of a float: nothing within the reach holds them.
      {FLT_MAX, ""},
      {-FLT_MAX, ""},
      {FLT_MIN, ""},
      {FLT_TRUE_MIN, ""},
      {std::nextafter(1e37f, 0.0f), "9999999E+30"},
      {-9.9e35f, "-99E+34"},
      {-1.5e36f, ""},  // the sign counts among the characters before the E
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SingleFieldNumberText(c.value), c.text);
  }
  EXPECT_EQ(SingleFieldNumberText(1e39), "");  // no single-precision value at all

  // Across the reach, at both ends of each decade: the text reads back as
  // the very value, with the digits of the shortest decimal that the
  // standard library's float conversion gives for it.
  for (int exponent = -28; exponent <= 36; ++exponent) {
    for (double mantissa : {1.0, 1.5014, 2.3802891, 9.87654, 9.999994, 3.1415927}) {
      ExpectShortestFloatText(static_cast<float>(mantissa * std::pow(10.0, exponent)));
    }
  }
}

// Shortest means shortest: for every power of two in the reach and for
// floats drawn across it, the text has as many digits as the standard
// library's shortest float conversion gives (the digits of the decimal
// nearest the value among the shortest that round to it), and reads back
// through the field's own reading as the very float.
TEST(SingleFieldNumberText, AsFewDigitsAsTheShortestFloatConversion) {
  const auto check = ExpectShortestFloatText;
  // Nine digits with a point before the exponent reach down to 1E-27; at
  // the top the digits stand without it up to 1E37.
  // A negative value's sign counts among those characters: it reaches to
  // 1E36.
  for (int k = -89; k <= 122; ++k) {
    SCOPED_TRACE(k);
    check(std::ldexp(1.0f, k));
    check(std::nextafter(std::ldexp(1.0f, k), 0.0f));
    check(std::nextafter(std::ldexp(1.0f, k), 1e38f));
    if (k < 119) check(-std::ldexp(1.0f, k));
  }
  std::uint32_t state = 12345;
  const float low = std::ldexp(1.0f, -89);
  for (int n = 0; n < 20000;) {
    state = state * 1664525u + 1013904223u;
    float value = 0.0f;
    std::memcpy(&value, &state, sizeof value);
    if (!(std::fabs(value) >= low && value < 1e37f && value > -1e36f)) continue;
    ++n;
    check(value);
  }
}
