// Text helpers: searching, editing in place, case, exponents, extraction.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/elements.h"
#include "core/errors.h"
#include "core/textutil.h"

namespace {

// CharInSet gives 0 for '\0', so the string's terminator never counts as a member of the set.
TEST(TextSearch, CharInSetAndContentTests) {
  EXPECT_EQ(CharInSet("+-*/", '*'), 1);
  EXPECT_EQ(CharInSet("+-*/", 'x'), 0);
  EXPECT_EQ(CharInSet("+-*/", '\0'), 0);
  EXPECT_EQ(HasDigit("H2O"), 1);
  EXPECT_EQ(HasDigit("NaCl"), 0);
  EXPECT_EQ(HasVisibleChar(" \t\r\n"), 0);
  // Visible here means printable ASCII. '~' counts, while blanks, tabs, line ends, DEL and bytes
  // above 127 do not.
  EXPECT_EQ(HasVisibleChar("\x7F\xE6\xA0 "), 0);  // DEL, æ and a no-break space do not count
  EXPECT_EQ(HasVisibleChar("  ~"), 1);
  // FindSubstring gives the 0-based index of the first match, or -1, and compares case exactly.
  EXPECT_EQ(FindSubstring("H2SO4", "SO"), 2);
  EXPECT_EQ(FindSubstring("H2SO4", "so"), -1);
}

// MatchAt gives 1 only when the whole pattern fits inside the text at that position. A negative
// position, one at the length or an empty pattern gives 0. With fold set, letters compare without
// case both ways, while other characters must still match exactly.
TEST(TextSearch, MatchAt) {
  struct Case {
    const char* text;
    const char* pattern;
    int position;
    int fold;
    int expected;
  } cases[] = {
      {"2*EXP(x)", "EXP(", 2, 0, 1},
      {"2*exp(x)", "EXP(", 2, 0, 0},
      {"2*exp(x)", "EXP(", 2, 1, 1},
      {"2*EXP(x)", "EXP(", 3, 0, 0},
      {"2*EXP(x)", "EXP(", -1, 0, 0},
      {"2*EXP(x)", "EXP(", 8, 0, 0},  // at the length
      {"2*EX", "EXP(", 2, 0, 0},      // runs past the end of the text
      {"ab", "abc", 0, 0, 0},         // text shorter than pattern
      {"", "a", 0, 0, 0},
      {"abc", "", 0, 0, 0},
      {"a[1]", "A[", 0, 1, 1},  // only letters fold
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.pattern);
    EXPECT_EQ(MatchAt(c.text, c.pattern, c.position, c.fold), c.expected);
  }
}

TEST(TextSearch, ScanNumberEndAndMatchParen) {
  // ScanNumberEnd gives the index just past the number that starts at the given index. For
  // "12.5e-3x" from 0 that is 7, the 'x'.
  EXPECT_EQ(ScanNumberEnd("12.5e-3x", 0), 7);
  // An 'e' and a sign with no digit after them are not taken, so the number "1" ends at 2.
  EXPECT_EQ(ScanNumberEnd("1e+x", 0), 2);
  EXPECT_EQ(ScanNumberEnd("2*31+1", 2), 4);
  EXPECT_EQ(ScanNumberEnd("2E5", 0), 1);  // only a lower-case e marks the exponent
  // A start on a non-digit, or at the length, comes back unchanged.
  EXPECT_EQ(ScanNumberEnd("x+1", 0), 0);
  EXPECT_EQ(ScanNumberEnd("12", 2), 2);

  // MatchParen takes the index just after an opening parenthesis and counts nesting to find the
  // index of the one that closes it. The inner pair here spans 3 to 7, so the outer closes at 8. A
  // 0 means nothing closes it.
  EXPECT_EQ(MatchParen("(a*(b+c))+1", 1), 8);
  EXPECT_EQ(MatchParen("sin(x)", 4), 5);
  EXPECT_EQ(MatchParen("(a*(b+c)", 1), 0);
}

TEST(TextSearch, CopyRange) {
  std::string dest = "old";
  // CopyRange replaces dest with the characters from the first index up to, but not including, the
  // second. It gives 1 only when the whole range lay inside the source.
  EXPECT_EQ(CopyRange(dest, "abcdef", 1, 4), 1);
  EXPECT_EQ(dest, "bcd");
  EXPECT_EQ(CopyRange(dest, "abcdef", 4, 10), 0);  // stopped at the source's end
  EXPECT_EQ(dest, "ef");
  // An empty range, or one starting at the source's end, leaves dest empty and gives 0.
  EXPECT_EQ(CopyRange(dest, "abc", 3, 5), 0);
  EXPECT_EQ(dest, "");
  EXPECT_EQ(CopyRange(dest, "abc", 2, 2), 0);
  EXPECT_EQ(dest, "");
}

// Single-character edits ignore a position outside the text: deletion needs 0 to length-1 and
// insertion 0 to length. DeleteRange and InsertStringAt clamp instead.
TEST(TextEdit, CharAndRangeEditsStayInsideTheText) {
  struct Case {
    const char* name;
    std::string (*apply)();
    const char* expected;
  } cases[] = {
      {"delete middle",
       [] {
         std::string t = "abc";
         DeleteCharAt(t, 1);
         return t;
       },
       "ac"},
      {"delete at length",
       [] {
         std::string t = "abc";
         DeleteCharAt(t, 3);
         return t;
       },
       "abc"},
      {"delete negative",
       [] {
         std::string t = "abc";
         DeleteCharAt(t, -1);
         return t;
       },
       "abc"},
      {"delete in empty",
       [] {
         std::string t;
         DeleteCharAt(t, 0);
         return t;
       },
       ""},
      {"insert front",
       [] {
         std::string t = "bc";
         InsertCharAt(t, 'a', 0);
         return t;
       },
       "abc"},
      {"insert append",
       [] {
         std::string t = "ab";
         InsertCharAt(t, 'c', 2);
         return t;
       },
       "abc"},
      {"insert beyond",
       [] {
         std::string t = "ab";
         InsertCharAt(t, 'c', 3);
         return t;
       },
       "ab"},
      {"insert negative",
       [] {
         std::string t = "ab";
         InsertCharAt(t, 'c', -1);
         return t;
       },
       "ab"},
      {"range swapped",
       [] {
         std::string t = "abcdefg";
         // Reversed bounds are swapped, and the range excludes its upper end, so 5 and 2 remove
         // indices 2, 3 and 4.
         DeleteRange(t, 5, 2);
         return t;
       },
       "abfg"},
      {"range neg start",
       [] {
         std::string t = "abcdefg";
         DeleteRange(t, -3, 2);
         return t;
       },
       "cdefg"},
      {"range long end",
       [] {
         std::string t = "abcdefg";
         DeleteRange(t, 4, 99);
         return t;
       },
       "abcd"},
      {"range past text",
       [] {
         std::string t = "abc";
         DeleteRange(t, 3, 9);
         return t;
       },
       "abc"},
      {"range both neg",
       [] {
         std::string t = "abc";
         DeleteRange(t, -5, -2);
         return t;
       },
       "abc"},
      {"string middle",
       [] {
         std::string t = "ad";
         InsertStringAt(t, "bc", 1);
         return t;
       },
       "abcd"},
      {"string negative",
       [] {
         std::string t = "cd";
         // InsertStringAt clamps its position, so a negative one prepends and one past the length
         // appends.
         InsertStringAt(t, "ab", -4);
         return t;
       },
       "abcd"},
      {"string beyond",
       [] {
         std::string t = "ab";
         InsertStringAt(t, "cd", 40);
         return t;
       },
       "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.apply(), c.expected);
  }
}

TEST(TextEdit, RemovingCharacters) {
  std::string t = "H2 O . 5 H2O";
  // RemoveBlanks drops only the space character and gives the number it removed. Here that is the
  // four spaces around "O", "." and "5".
  EXPECT_EQ(RemoveBlanks(t), 4);
  EXPECT_EQ(t, "H2O.5H2O");

  t = "a\tb c";
  EXPECT_EQ(RemoveBlanks(t), 1);
  EXPECT_EQ(t, "a\tbc");  // tabs stay

  t = "(Na)2[SO4]";
  // Every character found in the set goes, wherever it stands.
  RemoveChars(t, "()[]");
  EXPECT_EQ(t, "Na2SO4");

  t = "2 \xE6 x";  // "2 æ x"
  // Bytes are compared as signed chars, so with a limit of 33 every byte above 127 is negative and
  // goes with the blanks and control characters.
  RemoveCharsBelow(t, 33);
  EXPECT_EQ(t, "2x");
  t = "a\r\n\tb\x80\xFF"
      "c";
  RemoveCharsBelow(t, 33);
  EXPECT_EQ(t, "abc");
  t = "a\x80\xE6 b";
  RemoveCharsBelow(t, -100);  // bytes 128..155 are -128..-101, æ (230) is -26: it stays
  EXPECT_EQ(t, "a\xE6 b");
}

TEST(TextEdit, ReplaceAll) {
  std::string t = "ab";
  // ReplaceAll searches on after each inserted text. It gives 1 when every match was replaced and
  // 0 when one would take the length past the limit.
  EXPECT_EQ(ReplaceAll(t, "ab", "abab", 100, 0), 1);
  EXPECT_EQ(t, "abab");  // the replacement is not searched again

  t = "x+x";
  EXPECT_EQ(ReplaceAll(t, "x", "(2)", 100, 0), 1);
  EXPECT_EQ(t, "(2)+(2)");

  t = "x+x";  // the second replacement would give 7 characters
  // The earlier replacement is kept when a later one stops at the limit.
  EXPECT_EQ(ReplaceAll(t, "x", "(2)", 6, 0), 0);
  EXPECT_EQ(t, "(2)+x");

  t = "x+x";  // a result exactly at the limit is allowed
  EXPECT_EQ(ReplaceAll(t, "x", "(2)", 7, 0), 1);
  EXPECT_EQ(t, "(2)+(2)");

  t = "PI*pi";
  // With fold set to 1, "PI" and "pi" both match.
  EXPECT_EQ(ReplaceAll(t, "pi", "3", 100, 1), 1);
  EXPECT_EQ(t, "3*3");

  t = "aaab";  // an empty replacement lets the moved-in character be examined
  EXPECT_EQ(ReplaceAll(t, "a", "", 100, 0), 1);
  EXPECT_EQ(t, "b");
}

TEST(TextEdit, ReplaceSubstrings) {
  std::string t = "a";
  // Unlike ReplaceAll, one "a" replaced by "ab" ends as "abb".
  EXPECT_EQ(ReplaceSubstrings(t, "a", "ab", 0), 1);
  EXPECT_EQ(t, "abb");

  t = "H2O + H2O";
  EXPECT_EQ(ReplaceSubstrings(t, "H2O", "W", 0), 1);
  EXPECT_EQ(t, "W + W");

  t = "xyz";
  // With nothing to replace, the result is 0 and the text stays as it was.
  EXPECT_EQ(ReplaceSubstrings(t, "q", "r", 0), 0);
  EXPECT_EQ(t, "xyz");

  t = "a\nb\nc";
  // With the last argument 1, the line feeds are removed as well.
  EXPECT_EQ(ReplaceSubstrings(t, "b", "B", 1), 1);
  EXPECT_EQ(t, "aBc");

  // Every result stays below 250 characters.
  t = std::string(241, 'a');  // 241 - 1 + 10 would reach 250
  // A replacement that would bring the text to 250 characters or more is not made. The result is 0
  // only when no replacement was made at all.
  EXPECT_EQ(ReplaceSubstrings(t, "a", "bbbbbbbbbb", 0), 0);
  EXPECT_EQ(t, std::string(241, 'a'));
  t = std::string(240, 'a');  // 249 characters are allowed, once
  EXPECT_EQ(ReplaceSubstrings(t, "a", "bbbbbbbbbb", 0), 1);
  EXPECT_EQ(t, std::string(10, 'b') + std::string(239, 'a'));
  t = std::string(200, 'c') + "a";
  // Each replacement here contains the pattern again, so only the length bound ends the growth.
  EXPECT_EQ(ReplaceSubstrings(t, "a", "aaaa", 0), 1);
  EXPECT_LT(t.size(), 250u);
}

// A run of '+' and '-' collapses to one sign: '-' for an odd count of minuses, '+' otherwise.
// "exp(" in any case becomes "e^(". A '+' after an upper-case E goes when a digit follows, while
// "2e+3" and a trailing "2E+" keep theirs.
TEST(TextEdit, NormaliseSigns) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"2+-3", "2-3"},         {"2--3", "2+3"},
      {"2-+-3", "2+3"},        {"2---3", "2-3"},
      {"exp(x)", "e^(x)"},     {"EXP(x)", "e^(x)"},
      {"2*Exp(1)", "2*e^(1)"}, {"1.5E+3", "1.5E3"},
      {"2e+3", "2e+3"},        {"2E+", "2E+"},
      {"x+1", "x+1"},          {"1E--3", "1E3"},  // the run collapses to '+' first, then that '+' goes
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    NormaliseSigns(t);
    EXPECT_EQ(t, c.out) << c.in;
  }
}

// Mode 0 raises case, mode 1 lowers it and mode 2 capitalises the first letter and lowers the
// rest. Any other mode changes nothing. A line feed stops the work, leaves the rest untouched and
// gives 1.
TEST(TextEdit, ConvertCaseMapsTheNorwegianLettersOfWindows1252) {
  struct Case {
    const char* in;
    int mode;
    const char* out;
    int result;
  } cases[] = {
      {"br\xF8nn", 0, "BR\xD8NN", 0},                  // brønn -> BRØNN
      {"\xE6\xF8\xE5 abc", 0, "\xC6\xD8\xC5 ABC", 0},  // æøå -> ÆØÅ
      {"\xC6\xD8\xC5 ABC", 1, "\xC6\xD8\xC5 abc", 0},  // ÆØÅ stay in lower case
      {"\xE6rE XY", 2, "\xC6re xy", 0},                // capitalised
      {"nACL", 2, "Nacl", 0},
      {"ab\ncd", 0, "AB\ncd", 1},        // stops at a line feed
      {"\xE9t\xE9", 0, "\xE9T\xE9", 0},  // other accented letters stay
      {"abc", 3, "abc", 0},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    EXPECT_EQ(ConvertCase(t, c.mode), c.result) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
  }
}

// CompactExponent drops the '+' of the exponent and its leading zeros, always keeping one digit,
// whichever case the mark has.
TEST(TextEdit, CompactExponent) {
  struct Case {
    const char* in;
    const char* out;
    int result;
  } cases[] = {
      {"1.5E+003", "1.5E3", 0},
      {"1.5E-003", "1.5E-3", 0},
      {"2E+010", "2E10", 0},
      {"1E+100", "1E100", 0},
      {"1E+000", "1E0", 0},
      {"3.2e-5", "3.2e-5", 0},
      {"6.02214E+023", "6.02214E23", 0},
      {"6.02214e+23", "6.02214e23", 0},
      {"-1.2E-010", "-1.2E-10", 0},
      {"12.5", "12.5", 0},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    EXPECT_EQ(CompactExponent(t), c.result) << c.in;
    EXPECT_EQ(t, c.out) << c.in;
  }
  // Text of 39 characters is refused with 1 and left as it was.
  std::string longText = "1." + std::string(32, '1') + "E+003";  // 39 characters
  const std::string before = longText;
  EXPECT_EQ(CompactExponent(longText), 1);
  EXPECT_EQ(longText, before);
}

// ExtractNumber takes the first number out of a label and gives EXTRACT_NUMBER_NONE when there is
// no digit or more than one upper-case E. The same holds for an E with no digit before it or none
// after its sign. One minus is allowed without a mark and two with one.
TEST(TextExtract, ExtractNumber) {
  struct Case {
    const char* in;
    float expected;
  } cases[] = {
      {"mp 1.5E-3 K", 0.0015f},
      {"bp -56.6 C", -56.6f},
      {"2.5E3", 2500.0f},
      {"M = 58.44 g/mol", 58.44f},
      {"5E", 5.0f},        // a trailing mark is cut off
      {"2.5e3", 2.5f},     // a lower-case e ends the number
      {"x=1E-2-", 0.01f},  // what follows the exponent digits is cut
      {"no digits", EXTRACT_NUMBER_NONE},
      {"1E2E3", EXTRACT_NUMBER_NONE},
      {"E5", EXTRACT_NUMBER_NONE},   // mark not behind a digit
      {"1E-", EXTRACT_NUMBER_NONE},  // a signed mark without digits
      {"w 7E- K", EXTRACT_NUMBER_NONE},
      {"1-2-3", EXTRACT_NUMBER_NONE},   // two minus signs without a mark
      {"-1E-2-", EXTRACT_NUMBER_NONE},  // three minus signs with a mark
      {"", EXTRACT_NUMBER_NONE},
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ExtractNumber(c.in), c.expected) << c.in;
  }
  // Text over 100 characters is refused.
  EXPECT_EQ(ExtractNumber(std::string(101, '1')), EXTRACT_NUMBER_NONE);
  EXPECT_FLOAT_EQ(ExtractNumber(std::string(99, '0') + "7"), 7.0f);  // 100 characters still convert
}

// SplitWord takes the next blank-separated word from the cursor, stores it in word and also
// returns it. Once the words run out, every later call gives "".
TEST(TextExtract, SplitWordWalksTheWords) {
  std::string text = "  H2O  NaCl";
  std::string word;
  int cursor = 0;
  int start = -1;
  EXPECT_EQ(SplitWord(text, word, cursor, start), "H2O");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(SplitWord(text, word, cursor, start), "NaCl");
  EXPECT_EQ(word, "NaCl");
  EXPECT_EQ(SplitWord(text, word, cursor, start), "");
  EXPECT_EQ(SplitWord(text, word, cursor, start), "");  // used up stays used up
}

// The language code is saved and put back at the end, so later tests see it unchanged. The error
// text depends on it.
TEST(TextExtract, SplitWordRejectsOverlongText) {
  const std::int32_t saved = g_LanguageCode;
  g_LanguageCode = kLanguageEnglish;
  std::string word = "stale";
  int cursor = 0;
  int start = 0;

  std::string text(2048, 'a');
  // Text of 2048 characters is refused: it is emptied, the cursor is set to 1 and the error
  // message is set.
  EXPECT_EQ(SplitWord(text, word, cursor, start), "");
  EXPECT_EQ(text, "");
  EXPECT_EQ(cursor, 1);
  EXPECT_EQ(g_ErrorMessage, "Error 18 :Number of characters must not exeed 2047 (csplit func.) !");

  // 2047 characters are accepted; the appended blank does not trip later calls.
  text = std::string(2000, 'a') + " " + std::string(46, 'b');
  cursor = 0;
  g_ErrorMessage.clear();
  EXPECT_EQ(SplitWord(text, word, cursor, start), std::string(2000, 'a'));
  EXPECT_EQ(SplitWord(text, word, cursor, start), std::string(46, 'b'));
  EXPECT_EQ(SplitWord(text, word, cursor, start), "");
  // Accepted text leaves the error message empty.
  EXPECT_EQ(g_ErrorMessage, "");
  g_LanguageCode = saved;
}

// A trailing lower-case state of (aq), (l), (g), (s) or (satp) is cut off into suffix, with any
// blank before it, and the result is 0. Otherwise the result is 1, the formula stays whole and
// suffix is cleared. A state with nothing before it stays.
TEST(TextExtract, SplitPhaseSuffix) {
  struct Case {
    const char* formula;
    const char* rest;
    const char* suffix;
    int result;
  } cases[] = {
      {"NaCl(aq)", "NaCl", "(aq)", 0},
      {"H2O (l)", "H2O", "(l)", 0},
      {"CO2(g)", "CO2", "(g)", 0},
      {"Fe(s)", "Fe", "(s)", 0},
      // The standard ambient state, which the data file and the tool use.
      {"H2O(satp)", "H2O", "(satp)", 0},
      {"Na+ (satp)", "Na+", "(satp)", 0},
      {"O2(SATP)", "O2(SATP)", "", 1},
      // No state: the engine knows no "(stp)", so no key ends in it.
      {"N2(stp)", "N2(stp)", "", 1},
      {"H2O", "H2O", "", 1},
      {"NaCl(AQ)", "NaCl(AQ)", "", 1},
      {"(g)", "(g)", "", 1},
      {"Fe(OH)3", "Fe(OH)3", "", 1},
  };
  for (const Case& c : cases) {
    std::string formula = c.formula;
    std::string suffix = "stale";
    EXPECT_EQ(SplitPhaseSuffix(formula, suffix), c.result) << c.formula;
    EXPECT_EQ(formula, c.rest) << c.formula;
    EXPECT_EQ(suffix, c.suffix) << c.formula;
  }
}

TEST(TextExtract, ReadInputLine) {
  const std::int32_t saved = g_LanguageCode;
  g_LanguageCode = kLanguageNorwegian;
  char data[] = "abc\nabcdefgh\nlast";
  // fmemopen serves the buffer as a FILE, so the reads need no file on disk.
  std::FILE* in = fmemopen(data, std::strlen(data), "r");
  ASSERT_NE(in, nullptr);
  std::string line;

  // A line ended by a line feed gives 2 and comes back without the line feed.
  EXPECT_EQ(ReadInputLine(line, 5, in), 2);
  EXPECT_EQ(line, "abc");

  g_ErrorMessage.clear();
  EXPECT_EQ(ReadInputLine(line, 5, in), -3);  // 8 characters read, the line comes back empty
  EXPECT_EQ(line, "");
  // The message follows the Norwegian language code set above and names the limit passed in.
  EXPECT_EQ(g_ErrorMessage, "Feil 18 :Antall tegn kan ikke overskride 5 (igetstr func.) !");

  EXPECT_EQ(ReadInputLine(line, 4, in), 0);  // end of input ends the last line
  EXPECT_EQ(line, "last");
  // Reading again at the end of input still gives 0.
  EXPECT_EQ(ReadInputLine(line, 0, in), 0);
  std::fclose(in);
  g_LanguageCode = saved;
}

}  // namespace
