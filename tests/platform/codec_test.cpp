#include "platform/codec.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Codec, EveryByteRoundTrips) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Codec, HighControlRangeMapsToTheWindowsCharacters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  } cases[] = {
      {0x80, "\xE2\x82\xAC"},  // euro sign
      {0x85, "\xE2\x80\xA6"},  // ellipsis
      {0x8A, "\xC5\xA0"},      // S caron
      {0x96, "\xE2\x80\x93"},  // en dash
      {0x99, "\xE2\x84\xA2"},  // trade mark
      {0x9F, "\xC5\xB8"},      // Y diaeresis
      {0x81, "\xC2\x81"},      // unassigned: kept as the C1 control
  };
  for (const Case& c : cases) {
    std::string one(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(one), c.utf8) << std::hex << int(c.byte);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), one) << std::hex << int(c.byte);
  }
}

TEST(Codec, NorwegianLettersRoundTrip) {
  const std::string bytes = "\xE6\xF8\xE5\xC6\xD8\xC5";  // æøåÆØÅ
  EXPECT_EQ(Cp1252ToUtf8(bytes), "æøåÆØÅ");
  EXPECT_EQ(Utf8ToCp1252("Løselighetsprodukt"), "L\xF8selighetsprodukt");
}

// The bullet and dot operators look like the middle dot and are typed for it
// (a hydrate's separator); they become its byte.
TEST(Codec, DotOperatorsBecomeTheMiddleDot) {
  for (const char* dot : {"\xC2\xB7", "\xE2\x88\x99", "\xE2\x8B\x85"})  // U+00B7, U+2219, U+22C5
    EXPECT_EQ(Utf8ToCp1252(std::string("CuSO4") + dot + "5H2O"),
              "CuSO4\xB7"
              "5H2O")
        << dot;
  EXPECT_EQ(Cp1252ToUtf8("\xB7"), "\xC2\xB7");
}

TEST(Codec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp1252("a\xE2\x88\x9A"
                         "b"),
            "a?b");                                      // square root sign
  EXPECT_EQ(Utf8ToCp1252("x\xF0\x9F\x98\x80y"), "x?y");  // outside the BMP
  EXPECT_EQ(Utf8ToCp1252(std::string("\xC3", 1)), "?");  // truncated sequence
}

// What did not convert is named, each character once, in the order of its
// first appearance; characters that convert, the middle-dot operators and a
// typed "?" are no loss.
TEST(Codec, NamesTheCharactersItCouldNotConvert) {
  const struct {
    const char* utf8;
    const char* bytes;
    std::vector<char32_t> lost;
  } cases[] = {
      {"Greek \xCE\xB1\xCE\xB2 \xE2\x86\x92 test", "Greek ?? ? test", {0x3B1, 0x3B2, 0x2192}},
      {"\xCE\xB1\xCE\xB1x\xCE\xB1", "??x?", {0x3B1}},
      {"\xC3\xA6\xC3\xB8\xC3\xA5 \xE2\x82\xAC \xE2\x8B\x85 ?", "\xE6\xF8\xE5 \x80 \xB7 ?", {}},
      {"x\xF0\x9F\x98\x80y", "x?y", {0x1F600}},
  };
  for (const auto& c : cases) {
    std::vector<char32_t> lost;
    EXPECT_EQ(Utf8ToCp1252(c.utf8, &lost), c.bytes) << c.utf8;
    EXPECT_EQ(lost, c.lost) << c.utf8;
  }
}
