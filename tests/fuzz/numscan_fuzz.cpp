// The number scanner behind every numeric field, in both modes and
// precisions, and walking a text number by number as callers do; plus the
// number-text classifier; what a single-precision field reads, written
// back for it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/numscan.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 2000) return 0;
  const uint8_t control = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const int precision = control & 1 ? NUMBER_SCAN_DOUBLE : NUMBER_SCAN_SINGLE;

  std::string text = input, number;
  char following = 0;
  int rangeClass = -1, position = 0;
  double value = 0.0;
  int code =
      ParseNumber(text, number, NUMBER_SCAN_WHOLE_TEXT, precision, following, rangeClass, position, value);
  if (code > 0) FuzzCheck(value == 0.0, "an error gives the value 0");
  if (code == 0) FuzzCheck(number.size() <= NUMBER_SCAN_MAX_CHARS, "number text within 34");
  // What a single-precision field reads, the program writes back into it
  // as the same value (a tolerance, a formula mass).
  if (code == 0 && precision == NUMBER_SCAN_SINGLE) {
    double back = 0.0;
    FuzzCheck(ReadTypedNumber(SingleFieldNumberText(value), back, NUMBER_SCAN_SINGLE) &&
                  static_cast<float>(back) == static_cast<float>(value),
              "a field's value written reads back as the same value");
  }

  // Continue mode: every call moves on, so the walk ends.
  text = input;
  position = 0;
  for (int calls = 0; position < static_cast<int>(text.size()); ++calls) {
    FuzzCheck(calls <= static_cast<int>(text.size()), "the walk moves on");
    const int before = position;
    ParseNumber(text, number, NUMBER_SCAN_CONTINUE, precision, following, rangeClass, position, value);
    FuzzCheck(position >= 0 && position <= static_cast<int>(text.size()), "position in the text");
    if (position <= before) break;
  }
  const int cls = ClassifyNumberText(input, -1000.0f, (control & 2) ? 1000.0f : -1000.0f);
  FuzzCheck(cls >= 0 && cls <= 7, "a known class");
  RoundToInt(value);
  return 0;
}
