// The text helpers on any text, pattern and replacement (separated by byte
// 1 in the input), at positions taken from the input; the stated length
// limits are checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/textutil.h"
#include "fuzz/fuzzcheck.h"

namespace {

// Returns the index-th piece of the input split at byte 1, the last piece running to the end; with
// too few separators it gives an empty string, e.g. "ab\x01cd" gives "cd" for index 1 and "" for
// index 2.
std::string Part(const std::string& all, size_t index) {
  size_t start = 0;
  for (size_t k = 0; k < index; ++k) {
    start = all.find('\x01', start);
    if (start == std::string::npos) return "";
    ++start;
  }
  size_t end = all.find('\x01', start);
  return all.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Inputs below three bytes or over 5000 are skipped. Bytes 1 and 2 are read as signed, so
  // positions run from -128 to 127 and reach both before and past the text.
  if (size < 3 || size > 5000) return 0;
  const uint8_t control = data[0];
  const int position = static_cast<int8_t>(data[1]);
  const int end = static_cast<int8_t>(data[2]);
  const std::string all(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::string text = Part(all, 0);
  const std::string pattern = Part(all, 1), replacement = Part(all, 2);
  const int length = static_cast<int>(text.size());

  CharInSet(pattern, position);
  HasDigit(text);
  HasVisibleChar(text);
  const int found = FindSubstring(text, pattern);
  // FindSubstring may return -1 for no match, and otherwise an index up to the text's length.
  FuzzCheck(found >= -1 && found < length + 1, "a found index lies in the text");
  MatchAt(text, pattern, position, control & 1);
  // A negative position is clamped to 0 for the scans that take a start, so this check binds only
  // when the start lies inside the text.
  const int numberEnd = ScanNumberEnd(text, position < 0 ? 0 : position);
  FuzzCheck(numberEnd <= length || position > length, "a number ends inside the text");
  MatchParen(text, position < 0 ? 0 : position);
  ExtractNumber(text);
  std::string copy;
  CopyRange(copy, text, position, end);

  // Bits 1 to 4 of the control byte pick one of sixteen edits; bit 0 is the flag passed to MatchAt
  // and the replacers.
  switch (control >> 1 & 15) {
    case 0: DeleteCharAt(text, position); break;
    case 1: InsertCharAt(text, static_cast<char>(end), position); break;
    case 2: DeleteRange(text, position, end); break;
    case 3: InsertStringAt(text, pattern, position); break;
    case 4: RemoveChars(text, pattern); break;
    case 5: RemoveCharsBelow(text, end); break;
    case 6: RemoveBlanks(text); break;
    case 7: ConvertLineEndsToCrLf(text); break;
    case 8: {
      // Limit runs from 50 to 558 (127 * 4 + 50); the limit is checked only when the text already
      // fitted before replacing.
      const int limit = 50 + (end & 0x7F) * 4;
      const bool fits = length <= limit;
      ReplaceAll(text, pattern, replacement, limit, control & 1);
      if (fits) FuzzCheck(static_cast<int>(text.size()) <= limit, "ReplaceAll keeps its limit");
      break;
    }
    case 9: ReplaceSubstrings(text, pattern, replacement, control & 1); break;
    case 10: NormaliseSigns(text); break;
    case 11: ConvertCase(text, end & 3); break;
    case 12: CompactExponent(text); break;
    case 13: {
      std::string word;
      int cursor = 0, wordStart = 0;
      // At most length + 2 calls, so a SplitWord that never yields an empty word cannot loop
      // forever.
      for (int words = 0; words <= length + 1; ++words) {
        SplitWord(text, word, cursor, wordStart);
        if (word.empty()) break;
      }
      break;
    }
    case 14: {
      std::string suffix;
      SplitPhaseSuffix(text, suffix);
      break;
    }
    case 15: {
      // An empty input is opened with a size of 1; the line limit runs from 40 to 103.
      std::FILE* in = fmemopen(const_cast<char*>(all.data()), all.size() ? all.size() : 1, "r");
      if (in) {
        std::string line;
        ReadInputLine(line, 40 + (end & 0x3F), in);
        std::fclose(in);
      }
      break;
    }
  }
  return 0;
}
