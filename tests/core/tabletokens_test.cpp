// The one pass over a typed number table: which characters part tokens
// under each rule, where each token stands, its kind and what the number
// scanner reads of it; and the one check of lines of pairs.
#include "core/tabletokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Expected {
  const char* text;
  int line, column;
  TableTokenKind kind;
  double value;
};

constexpr auto N = TableTokenKind::Number;
constexpr auto L = TableTokenKind::Label;

std::vector<TableToken> Tokens(std::string_view text, const TableTokenRule& rule) {
  std::vector<TableToken> tokens;
  TableTokenReader reader(text, rule);
  for (TableToken token; reader.Next(token);) tokens.push_back(token);
  return tokens;
}

void ExpectTokens(const std::string& text, const TableTokenRule& rule,
                  const std::vector<Expected>& expected) {
  SCOPED_TRACE(text);
  const std::vector<TableToken> tokens = Tokens(text, rule);
  ASSERT_EQ(tokens.size(), expected.size());
  for (std::size_t k = 0; k < tokens.size(); ++k) {
    const TableToken& t = tokens[k];
    EXPECT_EQ(t.text, expected[k].text) << k;
    EXPECT_EQ(t.text.data(), text.data() + t.offset) << k;  // a view of the text where it stands
    EXPECT_EQ(t.line, expected[k].line) << k;
    EXPECT_EQ(t.column, expected[k].column) << k;
    EXPECT_EQ(t.kind, expected[k].kind) << k;
    EXPECT_EQ(t.value, expected[k].value) << k;
    EXPECT_EQ(t.code == 0, t.kind != L) << k;
  }
}

TEST(TableTokens, EachRulePartsItsOwnSeparators) {
  // The data editors' rule: blanks and tabs; a CR only before a line feed
  // or at the end of the text.
  const TableTokenRule blanks{TableSeparators::Blanks, NUMBER_SCAN_SINGLE};
  ExpectTokens("1 2.5\r\n\t-3  4e2\r", blanks,
               {{"1", 1, 1, N, 1}, {"2.5", 1, 3, N, 2.5}, {"-3", 2, 2, N, -3}, {"4e2", 2, 6, N, 400}});
  ExpectTokens("1\r2 x\x01 [7]\n\n5,5", blanks,
               {{"1\r2", 1, 1, L, 0}, {"x\x01", 1, 5, L, 0}, {"[7]", 1, 8, L, 0}, {"5,5", 3, 1, L, 0}});
  // The plots' rule: blanks and every control character; a NUL ends the
  // text. A number in brackets is a word: the plots' sets read it as
  // label text themselves, wherever it stands.
  TableTokenRule words{TableSeparators::Whitespace, NUMBER_SCAN_FLOAT_VALUE};
  words.nulEnds = true;
  ExpectTokens(std::string("Tallet er[123]\x01[5]\r\n  1E37 a_b\0 9", 33), words,
               {{"Tallet", 1, 1, L, 0},
                {"er[123]", 1, 8, L, 0},
                {"[5]", 1, 16, L, 0},
                {"1E37", 2, 3, N, 1e37},
                {"a_b", 2, 8, L, 0}});
  words.alsoSeparates = '_';
  ExpectTokens("a_b", words, {{"a", 1, 1, L, 0}, {"b", 1, 3, L, 0}});
  // Without the scanner the same places, and nothing read as a number.
  words.scan = false;
  ExpectTokens("1 [5]\n-2.5", words, {{"1", 1, 1, L, 0}, {"[5]", 1, 3, L, 0}, {"-2.5", 2, 1, L, 0}});
  // The lists' rule: whatever is no number character parts, a '+' after
  // an exponent mark stays ("3.6E+1" is 36), and so does a NUL.
  const TableTokenRule numbers{TableSeparators::NonNumber, NUMBER_SCAN_DOUBLE};
  ExpectTokens(std::string("3.6E+1;x-2\0+5 Temperature", 25), numbers,
               {{"3.6E+1", 1, 1, N, 36},
                {"-2", 1, 9, N, -2},
                {"5", 1, 13, N, 5},
                {"e", 1, 16, L, 0},
                {"e", 1, 19, L, 0},
                {"e", 1, 25, L, 0}});
}

TEST(TableTokens, TheLimitEndsTheReadingAndSaysWhereItCut) {
  const TableTokenRule rule{TableSeparators::Blanks, NUMBER_SCAN_DOUBLE, 6};
  std::vector<TableToken> tokens = Tokens("12 3456 7", rule);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_FALSE(tokens[0].atLimit);
  EXPECT_EQ(tokens[1].text, "345");
  EXPECT_TRUE(tokens[1].atLimit);
  tokens = Tokens("12 3", rule);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_FALSE(tokens[1].atLimit);
}

// The scanner's own reading, fast or not: the values of the decimal
// conversion, and its refusals at the precision asked for.
TEST(TableTokens, ATokenReadsAsTheScannerReadsIt) {
  const struct {
    const char* token;
    int precision;
    bool reads;
    double value;
  } cases[] = {
      {"0.1", NUMBER_SCAN_DOUBLE, true, 0.1},      {"-12.5", NUMBER_SCAN_SINGLE, true, -12.5},
      {".25", NUMBER_SCAN_SINGLE, true, 0.25},     {"5.", NUMBER_SCAN_SINGLE, true, 5.0},
      {"+.25E+2", NUMBER_SCAN_DOUBLE, true, 25.0}, {"1E37", NUMBER_SCAN_FLOAT_VALUE, true, 1e37},
      {"1e39", NUMBER_SCAN_FLOAT_VALUE, false, 0}, {"1,5", NUMBER_SCAN_DOUBLE, false, 0},
      {"1E-4.75", NUMBER_SCAN_DOUBLE, false, 0},   {"1.2.3", NUMBER_SCAN_DOUBLE, false, 0},
      {"e5", NUMBER_SCAN_DOUBLE, false, 0},        {"-", NUMBER_SCAN_DOUBLE, false, 0},
      {"NaN", NUMBER_SCAN_DOUBLE, false, 0},
  };
  for (const auto& c : cases) {
    double value = -1.0;
    EXPECT_EQ(ScanTableToken(c.token, c.precision, value) == 0, c.reads) << c.token;
    EXPECT_EQ(value, c.value) << c.token;
  }
}

TEST(TableTokens, TheFirstLineLeftWithAnXWaiting) {
  const struct {
    std::vector<int> lines;  // the line of each number, in order
    int line, count;
    std::size_t last;
  } cases[] = {
      {{}, 0, 0, 0},
      {{1, 1, 1}, 0, 0, 0},        // one line is read as a list
      {{1, 1, 2, 2}, 0, 0, 0},     // whole pairs line by line
      {{1, 1, 2, 3, 3}, 2, 1, 2},  // "3 NaN": the 3 waits
      {{1, 1, 1, 2}, 1, 3, 2},
      {{1, 1, 3, 3, 4}, 4, 1, 4},  // the last line's X waits for nothing
  };
  for (const auto& c : cases) {
    OddLineCheck check;
    for (std::size_t k = 0; k < c.lines.size(); ++k) check.Add({c.lines[k], k * 2});
    const OddLine odd = check.Result();
    EXPECT_EQ(odd.line, c.line) << c.lines.size();
    EXPECT_EQ(odd.count, c.count) << c.lines.size();
    if (c.line != 0) {
      EXPECT_EQ(odd.last, c.last) << c.lines.size();
      EXPECT_EQ(odd.offset, c.last * 2) << c.lines.size();
    }
  }
}

TEST(TableTokens, AReadingEndsAtANulOrItsLimitLookingNoFurther) {
  const std::string text("12 3\0 4", 7);
  EXPECT_EQ(TextReadEnd(text, 100), 4u);
  EXPECT_EQ(TextReadEnd(text, 3), 3u);
  EXPECT_EQ(TextReadEnd("12 3", 100), 4u);
}

}  // namespace
