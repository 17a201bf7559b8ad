// The validating decimal-number scanner behind every numeric field, and two
// small companions.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Longest accepted number text.
constexpr int NUMBER_SCAN_MAX_CHARS = 34;

// ParseNumber modes and precisions.
constexpr int NUMBER_SCAN_WHOLE_TEXT = 0;  // the number must be the whole text
constexpr int NUMBER_SCAN_CONTINUE = 1;    // scan from position inside a longer text
constexpr int NUMBER_SCAN_SINGLE = 0;      // single-precision limits
constexpr int NUMBER_SCAN_DOUBLE = 1;      // double-precision limits
// Every value a single-precision store holds, however written: the limits
// on how a number is written (34 characters, 4 exponent digits) without the
// exponent-plus-characters rule, a value beyond the largest single-precision
// value refused (code 6), and one too small for it read as the nearest it
// holds (0 or a denormal; never code 11). A table of values reads so, and so
// does a field the program writes such values into.
constexpr int NUMBER_SCAN_FLOAT_VALUE = 2;

// Result codes of ParseNumber (callers usually test only code > 0).
//   0 success
//   6 too long (more than 34 characters, more than 4 exponent digits) or too large
//     (by the exponent-plus-characters rule of the precision, or beyond the
//     largest single-precision value for NUMBER_SCAN_FLOAT_VALUE)
//  10 more than one decimal point
//  11 underflow: non-zero digits whose value converts to 0
//  12 no number, the number does not fill the text, it ends in a sign or
//     exponent mark, or the conversion does not read it to its end (a point
//     inside the exponent: "1E-4.75", "1e5.5")
//  13 (whole-text mode) a non-empty text that does not begin with a number
//
// Range class, written into rangeClass only for a value with no fractional
// part (first match wins): 10 unsigned 8-bit, 9 signed 8-bit, 8 unsigned
// 16-bit, 7 signed 16-bit, 6 unsigned 32-bit, 5 signed 32-bit, 2 positive
// single-precision range, 1 positive double-precision range. Otherwise the
// caller's preset value stays.
//
//   text        the characters to scan; in whole-text mode its blanks are
//               removed in place first.
//   numberText  receives the accepted number text.
//   mode        NUMBER_SCAN_WHOLE_TEXT or NUMBER_SCAN_CONTINUE.
//   precision   NUMBER_SCAN_SINGLE, NUMBER_SCAN_DOUBLE or NUMBER_SCAN_FLOAT_VALUE.
//   followingChar  the character just after the accepted number text ('\0'
//               at the end of the text).
//   rangeClass  see above.
//   position    in continue mode the index to start at; on return one past
//               the character at which the scan stopped (so a caller can call
//               again for the next number), or the text's length.
//   value       the converted number, 0.0 after any error.
int ParseNumber(std::string& text, std::string& numberText, int mode, int precision, char& followingChar,
                int& rangeClass, int& position, double& value);

// Reads a typed text as one number, as a number field is read: its blanks
// are read away first ("1 000" is 1000), and what is left must pass
// ParseNumber in whole-text mode at the given precision, so a second point,
// a letter, a decimal comma or a value out of range is no number. False,
// with value 0, for an empty text too. Where a blank inside parts two
// numbers, read with ReadStrictNumber instead.
bool ReadTypedNumber(std::string text, double& value, int precision = NUMBER_SCAN_DOUBLE);

// Reads text as one number and nothing else: blanks and tabs may stand
// before and after it but not inside it ("1 5" is no number), and the rest
// must pass ParseNumber in whole-text mode at the given precision, so a
// decimal comma, a second point, letters or a value out of range are
// refused. False, with value 0, for an empty text too.
bool ReadStrictNumber(const std::string& text, double& value, int precision = NUMBER_SCAN_DOUBLE);

// A value as a single-precision field holds it, written for a field or a
// line the program writes such a value into: the shortest text that the
// field (ReadTypedNumber at NUMBER_SCAN_SINGLE) reads back as the same
// single-precision value. The fewest digits that do, written without an
// exponent where that is no longer ("123.456", not "123.456001"; "0.001";
// "1.1"; "0"), else as "%G" writes an exponent ("1.00794E+25", "1E-07",
// "1E+05"); where the reach refuses the point before the exponent (the
// exponent plus the characters before the E at most 37), the digits without
// it ("15014E+32" for 1.5014E36), which holds the value up to 1E37. The
// fewest digits are those of the shortest decimal that rounds to the value,
// which need not be the value rounded to that many digits ("1.5474251E+26"
// for 2^87, where "1.547425E+26" reads as the float below). Past the reach
// at the small end as many digits as it takes ("1.2346E-31"). Empty for a
// value that no form within the reach holds: 1E37 and more (-1E36 and less,
// the sign being one of the characters before the E), or about 1E-37 and
// less but not 0.
std::string SingleFieldNumberText(double value);

// Sorts a number text into a class against the range [low, high] (no range
// test when low == high):
//  0 integral value inside the range, 1 value with a fractional part inside
//  the range, 2 a character other than digits and '.' (after an optional
//  leading '-'), 3 outside the range, 4 the text is "?", 5 the text begins
//  with a letter, 6 empty text, 7 more than one '.'.
int ClassifyNumberText(const std::string& text, float low, float high);

// The whole number at the start of a text, as the settings file and the
// record files are read (a count the user types is read with
// ReadWholeNumber, which refuses what this would cut):
// leading blanks and tabs, an optional sign, then the leading digits; what
// follows is ignored and no digits gives 0. Saturates at the int range
// instead of overflowing.
int ParseLeadingInt(const std::string& text);

// Rounds halves away from zero: 2.5 -> 3, -2.5 -> -3.
int RoundToInt(double x);

// Why a number text (no blanks inside) that ReadStrictNumber refuses at
// the given precision is no number, in the face's language, as the number
// boxes say it: an empty text ("No number."); a decimal comma with the
// number as it must be written ("A decimal comma: write 1.5, not 1,5.");
// the scanner's own limit that the text passes (34 characters, 4 exponent
// digits, the exponent plus the characters before the E at most 37 in
// single precision or 307 in double, with the sum the text makes: beyond
// what the field reads, or with a negative exponent too small for it; for
// NUMBER_SCAN_FLOAT_VALUE a value beyond the largest single-precision one,
// with the range: "Out of range: a number from -3.40282E+38 to
// 3.40282E+38."), a number too close to 0; or "Not a number: "1.5x"." with
// the text cut to 20 characters.
std::string RefusedNumberText(const std::string& token, bool english, int precision = NUMBER_SCAN_SINGLE);

// Reads a typed count whole: its blanks are read away, and what is left
// must be an optional sign and digits only, so "2.5", "1e3", "2,5" and an
// empty text are no count (false, value 0). More than 18 digits read as the
// end of the long range.
bool ReadWholeNumber(std::string text, long& value);

// A typed count's value when it is whole, however written: digits, as
// ReadWholeNumber reads them, or a number without a fraction ("1e4",
// "9e37", "2.0"). False for any other text.
bool ReadWholeValue(const std::string& text, double& value);

// Why a typed count is refused, in the face's language: "No number." for
// an empty text, "Too large: a whole number from 1 to 2000." (or "Too
// small: ...") for a whole value outside [min, max], however written
// ("9e37" too), "Write the whole number in digits: 1000, not 1e3." for a
// whole value inside it written otherwise, else "Not a whole number:
// "2.5"." (cut to 20 characters).
std::string RefusedWholeNumberText(const std::string& text, bool english, long min, long max);

// The check of a table typed as lines of number pairs (x then y), which the
// data editors run before they store one: empty when every line holds
// exactly two numbers the scanner reads whole within single precision
// (blanks and tabs part them; a line of blanks only passes), else the first
// line that does not, named for the editor's box: "Line 3: 20 36 40" ("Linje"
// in Norwegian), or with the column of a number that does not read "Line
// 3, column 1: 45,5 40" ("kolonne"), its text cut to 40 characters, and on
// a line of its own why, in the face's language: a decimal comma (with the number as it must
// be written), a text that is not a number, a number out of range, one
// number, or more than two. Lines end at a line feed, and a CR before it is
// no part of the line. With pairs given, the pairs of the lines read before
// the first at fault (all of them when none is), in the order of the lines.
struct NumberPairLine {
  double x = 0.0;
  double y = 0.0;
  std::size_t offset = 0;  // where the line begins in the table
};
std::string NumberPairLineFault(const std::string& table, bool english,
                                std::vector<NumberPairLine>* pairs = nullptr);

// The line of the table that holds the character at offset, named as
// NumberPairLineFault names a line ("Line 3: 45,5 40").
std::string TableLineAt(const std::string& table, std::size_t offset, bool english);

// Where the character at offset stands in a table typed as lines, as a
// number box names the place of a number: "line 3, column 7" ("linje 3,
// kolonne 7"), lines counted from 1 at each line feed, columns from 1 in
// characters.
std::string TablePlaceAt(const std::string& table, std::size_t offset, bool english);
