// The bilingual error catalogue: every code's message in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "core/elements.h"
#include "core/errors.h"

namespace {

// Runs each test in a known language and restores the process-wide code.
class ErrorCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_LanguageCode; }
  void TearDown() override { g_LanguageCode = saved_; }
  std::string MessageIn(int language, int code, const std::string& argument = "") {
    g_LanguageCode = language;
    FormatErrorMessage(code, argument);
    return g_ErrorMessage;
  }

 private:
  std::int32_t saved_ = 47;
};

// The codes the engines raise; every one must read in both languages.
const int kCodesWithText[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 14, 15, 16, 17, 18, 20, 26,
                              27, 31, 32, 40, 41, 42, 43, 45, 46, 47, 48, 50, 51, 52, 53, 54, 99};

// Codes whose text carries the caller's argument (in both languages, except
// code 54, whose Norwegian text leaves out the English example it is given).
const int kCodesWithArgument[] = {6, 15, 16, 17, 18, 26, 40, 41, 54};

bool Contains(const int* begin, const int* end, int code) { return std::find(begin, end, code) != end; }

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Over every code an engine can pass (a signed byte): a code with a text has
// one in each language, framed as "Error <code> :... !" or "Feil <code> :... !"
// and different in the two languages; any other code leaves the message
// empty, also after a message was there.
TEST_F(ErrorCatalogueTest, EveryCodeHasATextInBothLanguagesAndNoOtherHasOne) {
  for (int code = -128; code <= 127; ++code) {
    SCOPED_TRACE(code);
    const bool hasText = Contains(std::begin(kCodesWithText), std::end(kCodesWithText), code);
    const std::string english = MessageIn(kLanguageEnglish, code);
    const std::string norwegian = MessageIn(kLanguageNorwegian, code);
    g_LanguageCode = kLanguageEnglish;
    FormatErrorMessage(7);
    FormatErrorMessage(code, "x");
    if (!hasText) {
      EXPECT_EQ(english, "");
      EXPECT_EQ(norwegian, "");
      EXPECT_EQ(g_ErrorMessage, "");
      continue;
    }
    const std::string number = std::to_string(code);
    const std::string close = code == 54 ? "" : " !";
    EXPECT_EQ(english.rfind("Error " + number + " :", 0), 0u) << english;
    EXPECT_EQ(norwegian.rfind("Feil " + number + " :", 0), 0u) << norwegian;
    // A text of its own after the frame, and the closing mark.
    EXPECT_GT(english.size(), ("Error " + number + " :" + close).size());
    EXPECT_GT(norwegian.size(), ("Feil " + number + " :" + close).size());
    EXPECT_EQ(EndsWith(english, " !"), code != 54);
    EXPECT_EQ(EndsWith(norwegian, " !"), code != 54);
    EXPECT_NE(english.substr(english.find(':')), norwegian.substr(norwegian.find(':')));
    // The shared text holds 123 characters: enough for every message with
    // an argument as long as the longest one a caller passes (the equation
    // parser's example, 38 characters).
    const std::string longArgument(38, 'W');
    EXPECT_LE(MessageIn(kLanguageEnglish, code, longArgument).size(), 123u);
    EXPECT_LE(MessageIn(kLanguageNorwegian, code, longArgument).size(), 123u);
  }
}

// The argument appears once, where the text takes it, and nowhere else.
TEST_F(ErrorCatalogueTest, ArgumentAppearsOnlyInTextsThatTakeIt) {
  const std::string mark = "<ARG>";
  for (int code : kCodesWithText) {
    SCOPED_TRACE(code);
    const bool takes = Contains(std::begin(kCodesWithArgument), std::end(kCodesWithArgument), code);
    for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
      const std::string message = MessageIn(language, code, mark);
      const bool expected = takes && !(code == 54 && language == kLanguageNorwegian);
      const std::size_t at = message.find(mark);
      EXPECT_EQ(at != std::string::npos, expected) << message;
      if (at != std::string::npos) {
        EXPECT_EQ(message.find(mark, at + 1), std::string::npos) << message;
      }
    }
  }
}

// Whole messages as users see them, in both languages; any language code
// other than Norwegian reads English.
TEST_F(ErrorCatalogueTest, WholeMessagesAsShown) {
  const struct {
    int code;
    const char* argument;
    const char* english;
    const char* norwegian;
  } cases[] = {
      {7, "", "Error 7 :Missing formula/element !", "Feil 7 :Manglende formel/grunnstoff !"},
      // The formula engine's argument follows the text without a further blank.
      {6, " (dcalk.func.)", "Error 6 :Too many characters in formula (dcalk.func.) !",
       "Feil 6 :Kapasitetsfeil: For mange tegn i formel (dcalk.func.) !"},
      {26, "O", "Error 26 :Missing 'O' in one side of expr. !",
       "Feil 26 :Mangler 'O' paa en av sidene i ligning !"},
      {54, "  Missing '>'   e.g.    H2 + O2 > H2O",
       "Error 54 :Error in balance expr.  Missing '>'   e.g.    H2 + O2 > H2O",
       "Feil 54 :Feil i balanseuttrykk"},
      // Trailing blanks of a text are kept before the closing mark.
      {1, "", "Error 1 :Misplaced or illegal symbol(s)/token(s) in formula  !",
       "Feil 1 :Feilplasserte eller ulovlige symboler/tegn i formel  !"},
      // The Norwegian letter is one Windows-1252 byte.
      {50, "", "Error 50 :Bracket error:Uneven number of left/right brackets  !",
       "Feil 50 :Parentesfeil:Ulikt antall venste/h\xF8yre parenteser  !"},
      {18, "2047", "Error 18 :Number of characters must not exeed 2047 !",
       "Feil 18 :Antall tegn kan ikke overskride 2047 !"},
      {99, "", "Error 99 :ERROR !", "Feil 99 :USPESIFISERT FEIL !"},
      {11, "", "Error 11 :Missing balance expr. !", "Feil 11 :Manglende balanseuttrykk !"},
      // A text that takes no argument ignores one.
      {7, "ignored", "Error 7 :Missing formula/element !", "Feil 7 :Manglende formel/grunnstoff !"},
      {99, "x", "Error 99 :ERROR !", "Feil 99 :USPESIFISERT FEIL !"},
      // Code 54 has no closing mark, with its argument or without.
      {54, "", "Error 54 :Error in balance expr.", "Feil 54 :Feil i balanseuttrykk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " '" + c.argument + "'");
    EXPECT_EQ(MessageIn(kLanguageEnglish, c.code, c.argument), c.english);
    EXPECT_EQ(MessageIn(kLanguageNorwegian, c.code, c.argument), c.norwegian);
    for (int other : {0, 46}) EXPECT_EQ(MessageIn(other, c.code, c.argument), c.english) << other;
  }
}

// A result that is not a finite number reads as one short word, in the
// current language, and the shared message holds the general error; a
// finite one keeps its format.
TEST_F(ErrorCatalogueTest, NonFiniteResultsShowAShortErrorWord) {
  const double inf = HUGE_VAL, nan = std::nan("");
  for (int language : {44, 47}) {
    g_LanguageCode = language;
    const std::string error = language == 44 ? "Error" : "Feil";
    g_ErrorMessage.clear();
    EXPECT_EQ(FiniteResultText("%G", inf), error);
    EXPECT_EQ(g_ErrorMessage, language == 44 ? "Error 99 :ERROR !" : "Feil 99 :USPESIFISERT FEIL !");
    for (double v : {inf, -inf, nan, -nan}) {
      EXPECT_EQ(FiniteResultText("%G", v), error);
      EXPECT_EQ(FiniteResultText("%g", v), error);
    }
    EXPECT_EQ(NonFiniteResultText(), error);
    EXPECT_EQ(FiniteResultText("%G", 1e308), "1E+308");
    EXPECT_EQ(FiniteResultText("%g", -0.5), "-0.5");
  }
}

}  // namespace
