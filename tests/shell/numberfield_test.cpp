// The one number box and the field readers every window reads its typed
// numbers with: a number is read whole or refused, and a refusal names the
// field, quotes its text, says why truly and leaves the text alone.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/controlid.h"
#include "core/elements.h"
#include "dialogdriver.h"
#include "platform/codec.h"
#include "shell/recordeditor.h"
#include "shell/service.h"

namespace {

inline constexpr ControlId IDC_NF_A{101};
inline constexpr ControlId IDC_NF_B{102};
inline constexpr ControlId IDC_NF_C{103};

class NumberFieldDlg : public CSimModalDlg {
 public:
  NumberFieldDlg() : CSimModalDlg("FWNUMBERS", nullptr) {}
};

void RegisterTemplate() {
  EnsureApplication();
  std::string err;
  ASSERT_TRUE(
      RegisterDialogTemplateText("dialog FWNUMBERS\nrect 0 0 200 80\nstyle popup caption sysmenu\n"
                                 "caption \"Tall\"\ncontrol 2 button 150 1 36 12 \"Lukk\"\n"
                                 "control 101 edit 10 10 60 12 \"\"\ncontrol 102 edit 10 30 60 12 \"\"\n"
                                 "control 103 edit 10 50 60 12 \"\"\n",
                                 &err))
      << err;
}

struct LanguageScope {
  explicit LanguageScope(int code) : saved(g_LanguageCode) { g_LanguageCode = code; }
  ~LanguageScope() { g_LanguageCode = saved; }
  int saved;
};

std::string Box(const std::string& detail, bool english) {
  return IllegalNumberText(english) + "\n\n" + detail;
}

TEST(NumberField, ReadsTheWholeTextOrRefusesItAndKeepsEveryFieldAsTyped) {
  RegisterTemplate();
  LanguageScope english(kLanguageEnglish);
  DialogDriver d(new NumberFieldDlg());
  d.SetText(IDC_NF_A, "2.5");
  d.SetText(IDC_NF_B, "1,5");
  d.SetText(IDC_NF_C, "7");
  double a = -1, b = -1, c = -1;
  EXPECT_TRUE(ReadNumberField(&d.Dialog(), IDC_NF_A, "A", a, "VALDRO Studio"));
  EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_B, "Interval", b, "VALDRO Studio"));
  EXPECT_EQ(a, 2.5);
  EXPECT_EQ(b, -1);  // untouched, never 1
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("Interval: 1,5\nA decimal comma: write 1.5, not 1,5.", true));
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
  EXPECT_EQ(d.Text(IDC_NF_A), "2.5");
  EXPECT_EQ(d.Text(IDC_NF_B), "1,5");
  EXPECT_EQ(d.Text(IDC_NF_C), "7");
  EXPECT_EQ(c, -1);

  // Blank: refused unless the caller takes it; then value is untouched.
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_C, "  ");
  bool blank = false;
  EXPECT_TRUE(ReadNumberField(&d.Dialog(), IDC_NF_C, "C", c, "VALDRO", NUMBER_SCAN_DOUBLE, &blank));
  EXPECT_TRUE(blank);
  EXPECT_EQ(c, -1);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_C, "C", c, "VALDRO"));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("C:   \nNo number.", true));

  // "1 000" reads whole with its blanks read away, as the scanner reads it.
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_C, "1 000");
  blank = true;
  EXPECT_TRUE(ReadNumberField(&d.Dialog(), IDC_NF_C, "C", c, "VALDRO", NUMBER_SCAN_DOUBLE, &blank));
  EXPECT_FALSE(blank);
  EXPECT_EQ(c, 1000);
}

TEST(NumberField, TheReasonFitsThePrecisionTheFieldIsReadIn) {
  RegisterTemplate();
  LanguageScope english(kLanguageEnglish);
  DialogDriver d(new NumberFieldDlg());
  // 9e37 and 1e38 lie below the largest single-precision value; the scanner
  // refuses them at single precision for how they are written.
  for (const auto& [typed, sum] : {std::pair<const char*, const char*>{"9e37", "38"}, {"1e38", "39"}}) {
    d.ClearMessageBoxes();
    d.SetText(IDC_NF_A, typed);
    float single = 3;
    EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_A, "X-min", single, "VALDRO"));
    EXPECT_EQ(single, 3);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              Box(std::string("X-min: ") + typed +
                      "\nBeyond what this field reads: the exponent plus the characters before the E must be "
                      "at most 37 (here " +
                      sum + ").",
                  true));
    double wide = 0;
    EXPECT_TRUE(ReadNumberField(&d.Dialog(), IDC_NF_A, "X-min", wide, "VALDRO"));
    EXPECT_EQ(wide, std::stod(typed));
  }
  LanguageScope norwegian(kLanguageNorwegian);
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_B, "1e400");
  double wide = 0;
  EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_B, "X-maks", wide, "VALDRO"));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("X-maks: 1e400\nUtenfor det feltet leser: eksponenten pluss "
                                          "tegnene foran E m\xE5 v\xE6re h\xF8yst 307 (her 401).",
                                          false));
  // A negative exponent passes the limit by a value too small, never by
  // one too large: the reason says so.
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_B, "1e-320");
  EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_B, "X-maks", wide, "VALDRO"));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("X-maks: 1e-320\nFor lite for dette feltet: eksponenten uten minus "
                                          "pluss tegnene foran E m\xE5 v\xE6re h\xF8yst 307 (her 321).",
                                          false));
  LanguageScope englishAgain(kLanguageEnglish);
  for (const auto& [typed, most, sum] :
       {std::tuple<const char*, const char*, const char*>{"1e-320", "37", "321"}, {"2.5E-36", "37", "39"}}) {
    d.ClearMessageBoxes();
    d.SetText(IDC_NF_A, typed);
    float single = 3;
    EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_A, "X-min", single, "VALDRO"));
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              Box(std::string("X-min: ") + typed +
                      "\nToo small for this field: the exponent without its minus plus the characters before "
                      "the E must be at most " +
                      most + " (here " + sum + ").",
                  true));
  }
}

TEST(NumberField, ACountRefusesWhatALeadingDigitReadWouldCut) {
  RegisterTemplate();
  LanguageScope english(kLanguageEnglish);
  DialogDriver d(new NumberFieldDlg());
  struct Case {
    const char* typed;
    bool read;
    long value;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"250", true, 250, ""},
      {" 1 000 ", true, 1000, ""},
      {"+7", true, 7, ""},
      {"1e3", false, 0, "Write the whole number in digits: 1000, not 1e3."},
      {"5.0", false, 0, "Write the whole number in digits: 5, not 5.0."},
      {"2.5", false, 0, "Not a whole number: \"2.5\"."},
      {"2,5", false, 0, "Not a whole number: \"2,5\"."},
      {"12x", false, 0, "Not a whole number: \"12x\"."},
      {"", false, 0, "No number."},
      {"2", false, 0, "Too small: a whole number from 3 to 2000."},
      {"2001", false, 0, "Too large: a whole number from 3 to 2000."},
      {"99999999999999999999999", false, 0, "Too large: a whole number from 3 to 2000."},
      {"-99999999999999999999999", false, 0, "Too small: a whole number from 3 to 2000."},
      // Whole, only too large: the range, never a demand for digits that
      // would be refused in turn.
      {"9e37", false, 0, "Too large: a whole number from 3 to 2000."},
      {"1e4", false, 0, "Too large: a whole number from 3 to 2000."},
      {"-1e3", false, 0, "Too small: a whole number from 3 to 2000."},
  };
  for (const Case& k : cases) {
    d.ClearMessageBoxes();
    d.SetText(IDC_NF_B, k.typed);
    long value = -1;
    EXPECT_EQ(ReadWholeNumberField(&d.Dialog(), IDC_NF_B, "Points", value, 3, 2000, "VALDRO"), k.read)
        << k.typed;
    EXPECT_EQ(d.Text(IDC_NF_B), k.typed);
    if (k.read) {
      EXPECT_EQ(value, k.value) << k.typed;
      EXPECT_TRUE(d.MessageBoxes().empty()) << k.typed;
      continue;
    }
    EXPECT_EQ(value, -1) << k.typed;
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << k.typed;
    EXPECT_EQ(d.MessageBoxes()[0].text, Box(std::string("Points: ") + k.typed + "\n" + k.reason, true))
        << k.typed;
  }
  LanguageScope norwegian(kLanguageNorwegian);
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_B, "1e3");
  int count = 5;
  EXPECT_FALSE(ReadWholeNumberField(&d.Dialog(), IDC_NF_B, "Punkter", count, 3, 2000, "VALDRO"));
  EXPECT_EQ(count, 5);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("Punkter: 1e3\nSkriv heltallet med sifre: 1000, ikke 1e3.", false));
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_B, "9e37");
  EXPECT_FALSE(ReadWholeNumberField(&d.Dialog(), IDC_NF_B, "Punkter", count, 3, 2000, "VALDRO"));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("Punkter: 9e37\nFor stort: et heltall fra 3 til 2000.", false));
}

// A field's text is quoted in the box as the user typed it, also with
// characters Windows-1252 has no byte for (read as '?'), in the quote of the
// whole text, of the text without blanks and of its first 20 characters.
TEST(NumberField, TheBoxQuotesTheTextAsTyped) {
  RegisterTemplate();
  LanguageScope english(kLanguageEnglish);
  DialogDriver d(new NumberFieldDlg());
  const std::string greek =  // alpha ... omega, then "!": 25 characters
      "\xCE\xB1\xCE\xB2\xCE\xB3\xCE\xB4\xCE\xB5\xCE\xB6\xCE\xB7\xCE\xB8\xCE\xB9\xCE\xBA\xCE\xBB\xCE\xBC"
      "\xCE\xBD\xCE\xBE\xCE\xBF\xCF\x80\xCF\x81\xCF\x83\xCF\x84\xCF\x85\xCF\x86\xCF\x87\xCF\x88\xCF\x89!";
  const std::string greek20 = greek.substr(0, 40);  // two bytes each
  struct Case {
    std::string typed, quote, reasonQuote;
  };
  const std::vector<Case> cases = {
      {"\xCE\xB1-Fe2O3", "\xCE\xB1-Fe2O3", "\xCE\xB1-Fe2O3"},
      {"\xCE\xB1 1", "\xCE\xB1 1",
       "\xCE\xB1"
       "1"},
      {"?\xCE\xB1", "?\xCE\xB1", "?\xCE\xB1"},  // a typed '?' stays one
      {greek, greek, greek20},
  };
  const std::string heading = Cp1252ToUtf8(IllegalNumberText(true)) + "\n\n";
  for (const Case& k : cases) {
    d.ClearMessageBoxes();
    d.SetText(IDC_NF_A, "");
    d.Control(IDC_NF_A)->UserTypeUtf8Keys(k.typed);
    double a = -1;
    EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_A, "A", a, "VALDRO"));
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << k.typed;
    EXPECT_EQ(d.MessageBoxes()[0].shown,
              heading + "A: " + k.quote + "\nNot a number: \"" + k.reasonQuote + "\".")
        << k.typed;
    EXPECT_EQ(a, -1);
  }
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_B, "");
  d.Control(IDC_NF_B)->UserTypeUtf8Keys("2\xCE\xB1");
  long count = 0;
  EXPECT_FALSE(ReadWholeNumberField(&d.Dialog(), IDC_NF_B, "Points", count, 3, 2000, "VALDRO"));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("Points: 2?\nNot a whole number: \"2?\".", true));
  EXPECT_EQ(d.MessageBoxes()[0].shown, heading + "Points: 2\xCE\xB1\nNot a whole number: \"2\xCE\xB1\".");
  // Text the code page holds is shown as it stands.
  d.ClearMessageBoxes();
  d.SetText(IDC_NF_C, "1\xE6?");
  double c = 0;
  EXPECT_FALSE(ReadNumberField(&d.Dialog(), IDC_NF_C, "C", c, "VALDRO"));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].shown, Cp1252ToUtf8(d.MessageBoxes()[0].text));
}

// A number of a table typed into a field is named by its place and quoted
// as typed: a word of the field that holds a letter outside Windows-1252
// is shown with it wherever the box quotes that word whole, and a "?" of
// the box's own words is left alone.
TEST(NumberField, ATableNumberIsNamedByItsPlaceAndQuotedAsTyped) {
  RegisterTemplate();
  LanguageScope english(kLanguageEnglish);
  DialogDriver d(new NumberFieldDlg());
  d.Control(IDC_NF_A)->UserTypeUtf8Keys(
      "1 2 \xCE\xB1"
      "2 3 \xCE\xB2");
  RefuseTableNumber(&d.Dialog(), IDC_NF_A, "Data set 1, line 1, column 5", "?2", "VALDRO");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, Box("Data set 1, line 1, column 5: ?2\nNot a number: \"?2\".", true));
  EXPECT_EQ(d.MessageBoxes()[0].shown, Cp1252ToUtf8(IllegalNumberText(true)) +
                                           "\n\nData set 1, line 1, column 5: \xCE\xB1"
                                           "2\nNot a number: \"\xCE\xB1"
                                           "2\".");
  // The one-letter word "\xCE\xB2" is "?" too: it quotes only a "?" standing apart.
  d.ClearMessageBoxes();
  RefuseTableNumber(&d.Dialog(), IDC_NF_A, "Hva? Data set 1, line 1, column 9", "?", "VALDRO");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].shown, Cp1252ToUtf8(IllegalNumberText(true)) +
                                           "\n\nHva? Data set 1, line 1, column 9: \xCE\xB2"
                                           "\nNot a number: \"\xCE\xB2\".");
}

}  // namespace
