// The bilingual error catalogue: every code's message in both languages.
#include <gtest/gtest.h>

#include <cmath>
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

struct CatalogueCase {
  int code;
  const char* argument;
  const char* english;
  const char* norwegian;
};

// Whole messages as the user sees them, trailing blanks of the texts included.
const CatalogueCase kCatalogue[] = {
    {1, "", "Error 1 :Misplaced or illegal symbol(s)/token(s) in formula  !",
     "Feil 1 :Feilplasserte eller ulovlige symboler/tegn i formel  !"},
    {2, "", "Error 2 :Unknown or unstable isotope in formula !",
     "Feil 2 :Isotopfeil: Ukjent el. ustabil isotop i formel !"},
    {3, "", "Error 3 :Bracketerror:Misplaced or uneven number in formula  !",
     "Feil 3 :Parantesfeil: Feilplassert eller ulikt antall i formel  !"},
    {4, "", "Error 4 :Remove first lefthanded '*' in formula !",
     "Feil 4 :Plasseringsfeil: Fjern '*' fra venstre side i formel  !"},
    {5, "", "Error 5 :Character '*' must not be placed between brackets !",
     "Feil 5 :Tegnet '*' kan ikke plasseres innenfor paranteser i formel !"},
    {6, " (dcalk.func.)", "Error 6 :Too many characters in formula (dcalk.func.) !",
     "Feil 6 :Kapasitetsfeil: For mange tegn i formel (dcalk.func.) !"},
    {7, "", "Error 7 :Missing formula/element !", "Feil 7 :Manglende formel/grunnstoff !"},
    {8, "", "Error 8 :Illegal use of '*' in formula !", "Feil 8 :Feilaktig bruk av '*' i formel !"},
    {9, "", "Error 9 :Erroneous use of character comb. in formula !",
     "Feil 9 :Ulovlig tegnkombinasjon i formel !"},
    {10, "", "Error 10 :Too many pos.charges in atom/molecule !",
     "Feil 10 :Overdreven stripping av elektroner i formel !"},
    {11, "", "Error 11 :Missing balance expr. !", "Feil 11 :Manglende balanseuttrykk !"},
    {14, "", "Error 14 :Error in balance expr. !", "Feil 14 :Feil i balanseuttrykk !"},
    {15, "NaX", "Error 15 :Error in formula: NaX !", "Feil 15 :Feil i formelen: NaX !"},
    {16, "C6H6", "Error 16 :Too many characters in formula: C6H6 !",
     "Feil 16 :Tegngrenseoverskridelse i formelen: C6H6 !"},
    {17, "77", "Error 17 :Max number of characters in formula = 77 !",
     "Feil 17 :Maksimalt antall formelkarakterer = 77 !"},
    {18, "2047 (csplit func.)", "Error 18 :Number of characters must not exeed 2047 (csplit func.) !",
     "Feil 18 :Antall tegn kan ikke overskride 2047 (csplit func.) !"},
    {20, "", "Error 20 :Missing argument! Type 'help comm' for more info. !",
     "Feil 20 :Manglende argument! Skriv 'help comm' for mer informasjon !"},
    {26, "O", "Error 26 :Missing 'O' in one side of expr. !",
     "Feil 26 :Mangler 'O' paa en av sidene i ligning !"},
    {27, "", "Error 27 :Problem caused by:Iterative limit, real numbers or unsolvable problem !",
     "Feil 27 :Problem skyldes:Iterativ grense, flyttall el. uloselig ligning !"},
    {31, "", "Error 31 :Number of species exeed solvable limit !",
     "Feil 31 :Ant. forbindelser overskrider pre-definert grense !"},
    {32, "", "Error 32 :Number of groups exeed solvable limit !",
     "Feil 32 :Ant. grupper overskrider pre-definert grense !"},
    {40, "30", "Error 40 :No. of characters in arg. must not exeed 30 !",
     "Feil 40 :Ant. tegn i argumentet maa ikke overskride 30 !"},
    {41, "5", "Error 41 :Number of arguments must not exeed 5 !",
     "Feil 41 :Antall argumenter maa ikke overskride 5 !"},
    {42, "", "Error 42 :Missing argument between argument separators !",
     "Feil 42 :Manglende argument mellom argument-separatorer !"},
    {43, "", "Error 43 :Erroneous argument input !", "Feil 43 :Feilaktig argument-innskrivning !"},
    {45, "", "Error 45 :Topicpointer used more than once in the same argument !",
     "Feil 45 :Emnepeker er benyttet mer enn en gang i samme soek !"},
    {46, "", "Error 46 :Unknown topicpointer !", "Feil 46 :Ukjent emnepeker !"},
    {47, "", "Error 47 :Too many topicpointers in argument !",
     "Feil 47 :Ant. emnepekere i et sok overskrider lovlig grense !"},
    {48, "", "Error 48 :For this purpose use a singel argumented topicline !",
     "Feil 48 :For dette formaalet, benytt et enkeltargumentert sok !"},
    {50, "", "Error 50 :Bracket error:Uneven number of left/right brackets  !",
     "Feil 50 :Parentesfeil:Ulikt antall venste/h\xF8yre parenteser  !"},
    {51, "", "Error 51 :Missing compund data or phase description (g),(l).. !",
     "Feil 51 :Stoffdatamangel eller fasespesifikasjonsmangel (g),(l)..  !"},
    {52, "", "Error 52 :Illegal character(s) placed after phase (g),(l)..  !",
     "Feil 52 :Ugyldig tegn(sekvens) etter fasespesifikasjon (g).,(l).  !"},
    {53, "", "Error 53 :Species may have been removed i.e. H2O = H2O -->  ? = ?  !",
     "Feil 53 :Forbindelser kan ha blitt fjernet: H2O = H2O -->  ? = ?  !"},
    {54, "  Missing '>'   e.g.    H2 + O2 > H2O",
     "Error 54 :Error in balance expr.  Missing '>'   e.g.    H2 + O2 > H2O",
     "Feil 54 :Feil i balanseuttrykk"},
    {99, "", "Error 99 :ERROR !", "Feil 99 :USPESIFISERT FEIL !"},
};

TEST_F(ErrorCatalogueTest, EveryCodeInBothLanguages) {
  for (const CatalogueCase& c : kCatalogue) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(MessageIn(kLanguageEnglish, c.code, c.argument), c.english);
    EXPECT_EQ(MessageIn(kLanguageNorwegian, c.code, c.argument), c.norwegian);
  }
}

TEST_F(ErrorCatalogueTest, TextsWithoutArgumentIgnoreIt) {
  EXPECT_EQ(MessageIn(kLanguageEnglish, 7, "ignored"), "Error 7 :Missing formula/element !");
  EXPECT_EQ(MessageIn(kLanguageNorwegian, 99, "x"), "Feil 99 :USPESIFISERT FEIL !");
}

TEST_F(ErrorCatalogueTest, CodeFiftyFourHasNoClosingMarkEvenWithoutArgument) {
  EXPECT_EQ(MessageIn(kLanguageEnglish, 54), "Error 54 :Error in balance expr.");
  EXPECT_EQ(MessageIn(kLanguageNorwegian, 54), "Feil 54 :Feil i balanseuttrykk");
}

TEST_F(ErrorCatalogueTest, CodesWithoutTextLeaveTheMessageEmpty) {
  for (int code : {0, -1, -128, 12, 13, 19, 28, 49, 55, 98, 100, 127}) {
    SCOPED_TRACE(code);
    g_LanguageCode = kLanguageEnglish;
    FormatErrorMessage(7, "");
    ASSERT_FALSE(g_ErrorMessage.empty());
    FormatErrorMessage(code, "arg");
    EXPECT_EQ(g_ErrorMessage, "");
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

TEST_F(ErrorCatalogueTest, AnyLanguageOtherThanNorwegianIsEnglish) {
  EXPECT_EQ(MessageIn(0, 11), "Error 11 :Missing balance expr. !");
  EXPECT_EQ(MessageIn(46, 11), "Error 11 :Missing balance expr. !");
}

}  // namespace
