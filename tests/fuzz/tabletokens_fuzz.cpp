// The token pass of typed number tables under each rule: every token is
// a view of its text as typed where it stands, tokens follow each other
// apart, each line and column is where the token stands, and a number's
// value is the scanner's reading of its text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/numscan.h"
#include "core/tabletokens.h"
#include "fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t control = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  static const TableSeparators kRules[] = {TableSeparators::Blanks, TableSeparators::Whitespace,
                                           TableSeparators::NonNumber};
  static const int kPrecisions[] = {NUMBER_SCAN_SINGLE, NUMBER_SCAN_DOUBLE, NUMBER_SCAN_FLOAT_VALUE};
  TableTokenRule rule{kRules[control % 3], kPrecisions[(control / 3) % 3]};
  if (control & 0x10) rule.limit = text.size() / 2;
  if (control & 0x20) rule.alsoSeparates = '_';
  rule.nulEnds = (control & 0x40) != 0;
  std::vector<TableToken> tokens;
  TableTokenReader reader(text, rule);
  for (TableToken token; reader.Next(token);) tokens.push_back(token);
  std::size_t after = 0;
  for (const TableToken& t : tokens) {
    FuzzCheck(!t.text.empty() && t.offset >= after, "tokens follow each other apart");
    FuzzCheck(t.text.data() == text.data() + t.offset, "a token is a view of its text as typed");
    FuzzCheck(t.End() <= rule.limit && t.atLimit == (t.End() == rule.limit), "the limit ends the reading");
    FuzzCheck(!rule.nulEnds || t.text.find('\0') == std::string::npos, "a NUL ends the text");
    const std::size_t lineStart = t.offset == 0 ? 0 : text.rfind('\n', t.offset - 1) + 1;
    std::size_t lines = 1;
    for (std::size_t i = 0; i < t.offset; ++i) lines += text[i] == '\n';
    FuzzCheck(t.line == static_cast<int>(lines) && t.column == static_cast<int>(t.offset - lineStart) + 1,
              "line and column are where the token stands");
    double value = 0.0;
    const bool reads = ReadTypedNumber(std::string(t.text), value, rule.precision);
    FuzzCheck(t.IsNumber() == reads && (!reads || value == t.value), "a number is the scanner's reading");
    after = t.End();
  }
  return 0;
}
