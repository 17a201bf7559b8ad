// The catalogue of inorganic compounds: the search engine on small line
// lists, the search window and the editor driven headless on a small data
// file, and the shipped catalogue checked whole.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "database/compoundsearch.h"
#include "database/search1.h"
#include "database/searchin.h"
#include "dialogdriver.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

// One record: the twelve fields 2 to 13 and the empty fields around them.
std::vector<std::string> Record(const std::vector<std::string>& twelve) {
  // A record is the marker line, the empty field 1, the twelve given fields 2 to 13 and six empty
  // fields 14 to 19: 20 lines, which RecordFile reads as 19 fields, as the editor test checks.
  std::vector<std::string> lines = {"\\", ""};
  lines.insert(lines.end(), twelve.begin(), twelve.end());
  lines.resize(lines.size() + 6);
  return lines;
}

// Builds a catalogue file: a leading text line before the first marker, each record in order, and
// the closing marker that ends the last one. With no records it is just the text line and the
// marker.
std::vector<std::string> Catalogue(const std::vector<std::vector<std::string>>& records) {
  // Text before the first marker belongs to no record; the editor test checks that a save keeps it
  // as the first line.
  std::vector<std::string> lines = {"comment line"};
  for (const auto& r : records) {
    std::vector<std::string> rec = Record(r);
    lines.insert(lines.end(), rec.begin(), rec.end());
  }
  lines.push_back("\\");
  return lines;
}

// Four records for the search cases. The two named Test have formula weights 100.2 and 99.5, half
// a unit either side of 100, so the tolerance edge can be tried. The last has bytes outside A to Z
// in fields 5 and 12 for the folding cases. A literal is split before "C)" because a hex escape
// takes every hex digit that follows it, and C is one.
const std::vector<std::vector<std::string>> kFour = {
    {"Sodium", "Na", "7440-23-5", "silvery metal", "22.9898", "97.8", "883", "0.97", "", "reacts", "", ""},
    {"Sodium chloride", "NaCl", "7647-14-5", "colourless cubes", "58.4425", "801", "1465", "2.17",
     "35.9 (25 \xB0"
     "C)",
     "soluble", "Common salt.", ""},
    {"Test 100.2", "H2O", "", "", "100.2", "", "", "", "0.3", "", "", ""},
    {"Test 99.5", "H2O", "", "bl\xE5", "99.5", "", "", "", "50", "", "\xE6\xF8\xE5", ""},
};

// Search options for a case. The tolerance is in thousandths of a unit: 500 is plus or minus 0.5,
// 1 is 0.001.
CompoundSearchOptions Options(bool numeric, int tolerance, bool caseSensitive = false,
                              bool compressed = false) {
  CompoundSearchOptions o;
  o.numeric = numeric;
  o.toleranceThousandths = tolerance;
  o.caseSensitive = caseSensitive;
  o.compressed = compressed;
  return o;
}

// The names of the entries of a full result text.
std::vector<std::string> Names(const std::string& text) {
  // Each entry of a full result has a line "Name:" padded to 22 columns; compressed results have
  // none, so this finds no names in them.
  std::vector<std::string> names;
  size_t at = 0;
  while ((at = text.find("\r\nName:", at)) != std::string::npos) {
    // Skips the line break so `at` stands on "Name:"; the name then starts 22 characters on, after
    // the padded label.
    at += 2;
    size_t end = text.find("\r\n", at);
    names.push_back(text.substr(at + 22, end - at - 22));
  }
  return names;
}

// A numeric search finds the values strictly within the tolerance of the
// term's, and the value equal to it whatever the tolerance: with 0 the
// equal values, as the field stores them (2.17 typed is 2.17 stored).
TEST(CompoundSearch, NumericSearchFindsTheEqualValueAndThoseWithinTheTolerance) {
  const std::vector<std::string> lines = Catalogue(kFour);
  // Density is field 9: the eighth of the twelve fields, which start at field 2.
  constexpr int kDensity = 9;
  struct Case {
    const char* term;
    int field;
    int tolerance;
    std::vector<std::string> names;
    bool refused;
  };
  // Worked example for the first two cases: 100 within 0.5 takes 100.2 (off by 0.2) but not 99.5
  // (off by exactly 0.5, not strictly within); with tolerance 0 neither equals 100. The last
  // readable case finds 2.17 because it is 0.01 from 2.16, inside 0.02.
  const Case cases[] = {
      {"100", COMPOUND_FORMULA_WEIGHT, 500, {"Test 100.2"}, false},
      {"100", COMPOUND_FORMULA_WEIGHT, 0, {}, false},
      {"2.17", kDensity, 0, {"Sodium chloride"}, false},
      {"2.170", kDensity, 0, {"Sodium chloride"}, false},
      {"217e-2", kDensity, 0, {"Sodium chloride"}, false},
      {"2.1701", kDensity, 0, {}, false},
      {"100.2", COMPOUND_FORMULA_WEIGHT, 0, {"Test 100.2"}, false},
      {"0.97", kDensity, 1, {"Sodium"}, false},
      {"22.9898", COMPOUND_FORMULA_WEIGHT, 0, {"Sodium"}, false},
      {"100.5", COMPOUND_FORMULA_WEIGHT, 300, {}, false},   // 100.2 at the edge: strictly within
      {"100.2", COMPOUND_FORMULA_WEIGHT, -500, {}, false},  // a negative tolerance finds nothing
      {"99.5", COMPOUND_FORMULA_WEIGHT, 1, {"Test 99.5"}, false},
      {"801", 7, 1, {"Sodium chloride"}, false},
      {" 35.9 ", COMPOUND_SOLUBILITY, 10, {"Sodium chloride"}, false},
      {"100", COMPOUND_FORMULA_WEIGHT, -500, {}, false},
      {"2.16", kDensity, 20, {"Sodium chloride"}, false},
      // No number, or one the search would misread: nothing is searched.
      {"2,16", kDensity, 20, {}, true},  // not 2: Sodium at 0.97 stays out too
      {"1,0", kDensity, 100, {}, true},
      {"abc", COMPOUND_FORMULA_WEIGHT, 1000000, {}, true},
      {">50", COMPOUND_SOLUBILITY, 500, {}, true},
      {"99 5", COMPOUND_FORMULA_WEIGHT, 1000, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    // Every case searches with the numeric option on; only the term, the field and the tolerance
    // change.
    CompoundSearchResult r = SearchCompounds(lines, c.field, c.term, Options(true, c.tolerance));
    EXPECT_EQ(Names(r.text), c.names);
    EXPECT_EQ(r.total, static_cast<int>(c.names.size()));
    // A refused term sets the flag and gives no text at all, while a readable term that finds
    // nothing still gives a text, its summary saying Total = 0.
    EXPECT_EQ(r.unreadableNumber, c.refused);
    EXPECT_EQ(r.text.empty(), c.refused);
  }
  // The same terms in a text field, or without the numeric option, are text.
  EXPECT_FALSE(SearchCompounds(lines, COMPOUND_NAME, "2,16", Options(true, 20)).unreadableNumber);
  EXPECT_FALSE(SearchCompounds(lines, kDensity, "2,16", Options(false, 20)).unreadableNumber);
  // Without the numeric option a numeric field is searched as text.
  CompoundSearchResult r = SearchCompounds(lines, COMPOUND_FORMULA_WEIGHT, "99", Options(false, 0));
  EXPECT_EQ(Names(r.text), std::vector<std::string>{"Test 99.5"});
}

// Case folding only maps A to Z: bytes outside that range match only themselves, so in field 5
// "BL" finds "bl" while the last byte must be the same. A leading blank is kept as part of the
// term, and an all-blank term finds nothing.
TEST(CompoundSearch, TextSearchFoldsOnlyAToZ) {
  const std::vector<std::string> lines = Catalogue(kFour);
  struct Case {
    const char* term;
    int field;
    bool caseSensitive;
    size_t hits;
  };
  const Case cases[] = {
      {"nacl", COMPOUND_FORMULA, false, 1}, {"nacl", COMPOUND_FORMULA, true, 0},
      {"NaCl", COMPOUND_FORMULA, true, 1},  {"\xE6\xF8\xE5", 12, false, 1},
      {"\xC6\xD8\xC5", 12, false, 0},       {"BL\xE5", 5, false, 1},
      {" Na", COMPOUND_NAME, false, 0},     {"sodium", COMPOUND_NAME, false, 2},
      {"   ", COMPOUND_NAME, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    CompoundSearchResult r = SearchCompounds(lines, c.field, c.term, Options(true, 1000, c.caseSensitive));
    EXPECT_EQ(Names(r.text).size(), c.hits);
  }
  // Field 0 names no field, so no search is made and no text, not even a summary, is returned.
  EXPECT_TRUE(SearchCompounds(lines, 0, "Na", Options(false, 0)).text.empty());
  // Unlike the all-blank case above, which returns a text with no entries, this one returns no
  // text; the two differ in the options given.
  EXPECT_TRUE(SearchCompounds(lines, COMPOUND_NAME, "  ", Options(false, 0)).text.empty());
}

TEST(CompoundSearch, EntriesSummaryAndLimit) {
  const std::vector<std::string> lines = Catalogue(kFour);
  CompoundSearchResult r = SearchCompounds(lines, COMPOUND_NAME, "Sodium chloride", Options(false, 0));
  const std::string stars(94, '*');
  std::string expected = std::string(20, '*') + "  Search results match: Viewed = 1 / Total = 1  ";
  // The summary line is 20 stars, the counts, then stars filling it out to 94 columns.
  expected += stars.substr(expected.size()) + "\r\n";
  expected +=
      "Name:                 Sodium chloride\r\n"
      "Formula:              NaCl\r\n"
      "CAS:                  7647-14-5\r\n"
      "Appearance:           colourless cubes\r\n"
      "FW (g/mol):           58.4425\r\n"
      "MP (C):               801\r\n"
      "BP (C):               1465\r\n"
      "Density (g/mL):       2.17\r\n"
      "Solubility (g/100mL): 35.9 (25 \xB0"
      "C)\r\n"
      "Qual. solubility:     soluble\r\n"
      "Misc.(1):             Common salt.\r\n"
      "Misc.(2):             \r\n" +
      stars + "\r\n";
  EXPECT_EQ(r.text, expected);

  // Compressed: the key field's value padded to column 50, then the name; a
  // value of 50 characters or more is not padded.
  std::vector<std::vector<std::string>> records = kFour;
  records[0][3] = std::string(60, 'x');
  r = SearchCompounds(Catalogue(records), 5, "x", Options(false, 0, false, true));
  // A full summary line is 94 characters and its CRLF, so the compressed entries start at 96. The
  // 60-character value reaches past column 50 and the name follows it with no blank.
  EXPECT_EQ(r.text.substr(96), std::string(60, 'x') + "Sodium\r\n");
  r = SearchCompounds(lines, COMPOUND_NAME, "Sodium", Options(false, 0, false, true));
  // "Sodium" is 6 characters, so 44 blanks bring it to column 50; "Sodium chloride" is 15, so 35.
  // Compressed entries end without a closing line of stars.
  EXPECT_EQ(r.text.substr(96), "Sodium" + std::string(44, ' ') + "Sodium\r\nSodium chloride" +
                                   std::string(35, ' ') + "Sodium chloride\r\n");

  // Entries stop at the limit; Total counts on.
  std::vector<std::vector<std::string>> many(2000, kFour[1]);
  r = SearchCompounds(Catalogue(many), COMPOUND_NAME, "sodium", Options(false, 0));
  EXPECT_EQ(r.total, 2000);
  EXPECT_LT(r.viewed, 2000);
  // Entries are added until the text reaches the limit; the entry that crosses it is kept and then
  // adding stops, so the text ends fewer than 600 characters past it while Total still counts all
  // 2000 matches.
  EXPECT_GE(r.text.size(), kCompoundResultLimit);
  EXPECT_LT(r.text.size() - (kCompoundResultLimit - 1), 600u);  // one entry past it
  // The summary reports how many entries were written, not how many matched.
  EXPECT_NE(r.text.find("Viewed = " + std::to_string(r.viewed) + " / Total = 2000"), std::string::npos);
}

// A tolerance text is read as a number and scaled to thousandths: " 1.1e1" is 11, so 11000;
// "0.0004" is 0.4 thousandths and gives 0. Empty or blank text reads as 0, and values past the int
// range are clamped to its ends rather than refused.
TEST(CompoundSearch, ToleranceIsANumberHeldWithinTheIntRange) {
  struct Case {
    const char* text;
    bool read;
    int thousandths;  // -7 stays when the text is refused
  };
  const Case cases[] = {
      {"0.5", true, 500}, {" 1.1e1", true, 11000},  {"0.0004", true, 0},       {"", true, 0},
      {"  ", true, 0},    {"1e300", true, INT_MAX}, {"-1e300", true, INT_MIN}, {"3000000", true, INT_MAX},
      {"abc", false, -7}, {"0,02", false, -7},      {"0.5 g", false, -7},      {"1.2.3", false, -7},
  };
  for (const Case& c : cases) {
    // The -7 shows that a refused text leaves the previous value untouched.
    int thousandths = -7;
    EXPECT_EQ(ReadToleranceThousandths(c.text, thousandths), c.read) << c.text;
    EXPECT_EQ(thousandths, c.thousandths) << c.text;
  }
}

// What the editor lets into a numeric field: what the search finds again by
// the number it was typed with.
TEST(CompoundSearch, SearchableValuesOfNumericFields) {
  struct Case {
    const char* text;
    bool searchable;
  };
  const Case cases[] = {
      {"", true},
      {"   ", true},
      {"2.28", true},
      {"801", true},
      {"-10.5 C", true},
      {"500 dec", true},
      {"180 (sublimes)", true},
      {"35.9 (25 \xB0"
       "C)",
       true},
      {">50 dec", true},
      {"~50", true},
      {"< 0.01", true},
      {"1.5E-3", true},
      {"2,28", false},
      {"abc", false},
      {"dec.", false},
      {"subl.", false},
      {"2.28g", false},
      {"1.2.3", false},
      {"1e3", false},
      {">", false},
      {"100-200", false},
      {"1e39", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSearchableCompoundValue(c.text), c.searchable) << c.text;
    // What passes is found by a search for its own number.
    if (!c.searchable || std::string(c.text).find_first_not_of(' ') == std::string::npos) continue;
    // The value goes into field 7 and is searched with its own number printed to nine significant
    // digits, enough to read back the same float, so tolerance 1 must find it.
    CompoundSearchResult r =
        SearchCompounds(Catalogue({{"X", "H2O", "", "", "", c.text, "", "", "", "", "", ""}}), 7,
                        FormatNumber("%.9g", ExtractNumber(c.text)), Options(true, 1));
    EXPECT_EQ(r.total, 1) << c.text;
  }
}

// Each test gets a temporary copy of the shipped atomdata folder whose compound file is replaced
// by the four records. The globals the windows read are set to the values given here: no key
// field, nothing changed, text search, full results and a tolerance of 1000 thousandths.
class CompoundWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    data_.CopyShippedAtomdata();
    WriteLinesAtomically(Path(), Catalogue(kFour));
  }
  // The compound file the windows open; tests rewrite it to change what a window loads.
  std::string Path() const { return (data_.Atomdata() / "eninordb.dat").string(); }
  // Reads the file again on every call, so a check sees what the editor last wrote.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    ReadLines(Path(), lines);
    return lines;
  }
  // The file parsed into records, for checks by record and field number.
  RecordFile File() const {
    RecordFile f;
    f.SetLines(Lines());
    return f;
  }
  TempDataFolder data_{"valdro-compounds"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> key_{g_CompoundSearchKey, 0};
  GlobalGuard<int> changed_{g_EditorDataChanged, 0};
  GlobalGuard<int> caseSensitive_{g_CompoundSearchCaseSensitive, 0};
  GlobalGuard<int> numeric_{g_CompoundSearchNumeric, 0};
  GlobalGuard<int> tolerance_{g_CompoundSearchTolerance, 1000};
  GlobalGuard<int> compressed_{g_CompoundSearchCompressed, 0};
};

TEST_F(CompoundWindows, FocusChoosesTheKeyFieldAndEmptiesTheOthers) {
  DialogDriver d("SEARCHINORG1");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SEARCH INORGANIC COMPOUNDS");
  // One list entry per compound.
  EXPECT_EQ(d.Items(IDC_SIN_LIST).size(), 4u);
  EXPECT_EQ(d.Selection(IDC_SIN_LIST), 0);
  // The start tolerance of 1000 thousandths is shown as 1.
  EXPECT_EQ(d.Text(IDC_SIN_TOLERANCE), "1");
  d.Focus(IDC_SIN_APPEARANCE);
  d.SetText(IDC_SIN_APPEARANCE, "cubes");
  d.SetText(IDC_SIN_NAME, "x");
  d.Focus(IDC_SIN_FORMULA_WEIGHT);
  // Focusing a field makes its field number the search key and empties the other value fields.
  EXPECT_EQ(g_CompoundSearchKey, COMPOUND_FORMULA_WEIGHT);
  EXPECT_EQ(d.Text(IDC_SIN_APPEARANCE), "");
  EXPECT_EQ(d.Text(IDC_SIN_NAME), "");
  // Numeric search for 100 within 0.5.
  d.Click(IDC_SIN_NUMERIC);
  EXPECT_EQ(g_CompoundSearchNumeric, 1);
  d.Focus(IDC_SIN_TOLERANCE);
  d.SetText(IDC_SIN_TOLERANCE, "0.5");
  // The typed 0.5 is held as 500 thousandths.
  EXPECT_EQ(g_CompoundSearchTolerance, 500);
  d.Focus(IDC_SIN_FORMULA_WEIGHT);
  // Leaving the field keeps the text as typed rather than rewriting it from the held value.
  EXPECT_EQ(d.Text(IDC_SIN_TOLERANCE), "0.5");
  d.SetText(IDC_SIN_FORMULA_WEIGHT, "100");
  d.Click(IDC_SIN_SEARCH);
  // 100 within 0.5 takes 100.2 only; 99.5 sits exactly at the edge and stays out. The search
  // raises no box.
  EXPECT_EQ(Names(d.Text(IDC_SIN_RESULT)), std::vector<std::string>{"Test 100.2"});
  EXPECT_TRUE(d.MessageBoxes().empty());
  // An empty tolerance is 0.
  d.Focus(IDC_SIN_TOLERANCE);
  d.SetText(IDC_SIN_TOLERANCE, "");
  d.Focus(IDC_SIN_FORMULA_WEIGHT);
  // Leaving an empty tolerance rewrites its text as 0 and holds 0.
  EXPECT_EQ(d.Text(IDC_SIN_TOLERANCE), "0");
  EXPECT_EQ(g_CompoundSearchTolerance, 0);
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// Density "2,16" read as 2 found compounds near 2 without a word; a number
// the numeric search cannot read is refused with the number box.
TEST_F(CompoundWindows, UnreadableNumbersOfTheNumericSearchAreRefused) {
  // The heading every refused number shows; the field, the value and a hint follow it.
  const std::string box = "ILLEGAL NUMBER\n\nIllegal number or erroneous\nuse of number field!";
  DialogDriver d("SEARCHINORG1");
  ASSERT_TRUE(d.Ok());
  d.Click(IDC_SIN_NUMERIC);
  d.Focus(IDC_SIN_TOLERANCE);
  d.SetText(IDC_SIN_TOLERANCE, "0.02");
  d.Focus(IDC_SIN_DENSITY);
  d.SetText(IDC_SIN_DENSITY, "2,16");
  d.Click(IDC_SIN_SEARCH);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  // The box names the field by its label, repeats the value and gives the corrected form.
  EXPECT_EQ(d.MessageBoxes()[0].text, box + "\n\nDensity: 2,16\nA decimal comma: write 2.16, not 2,16.");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
  // A refused term shows no result, and both fields keep their text for the user to change.
  EXPECT_EQ(d.Text(IDC_SIN_RESULT), "");
  EXPECT_EQ(d.Text(IDC_SIN_DENSITY), "2,16");
  EXPECT_EQ(d.Text(IDC_SIN_TOLERANCE), "0.02");
  d.SetText(IDC_SIN_DENSITY, "2.16");
  d.Click(IDC_SIN_SEARCH);
  // 2.16 within 0.02 takes 2.17 only; Sodium at 0.97 is far outside.
  EXPECT_EQ(Names(d.Text(IDC_SIN_RESULT)), std::vector<std::string>{"Sodium chloride"});
  // Still the one earlier box: the mended search raises none.
  EXPECT_EQ(d.MessageBoxes().size(), 1u);

  // A tolerance with a decimal comma: the box, the tolerance it had, and
  // the text as typed for the user to mend.
  d.ClearMessageBoxes();
  d.Focus(IDC_SIN_TOLERANCE);
  d.SetText(IDC_SIN_TOLERANCE, "0,5");
  d.Focus(IDC_SIN_DENSITY);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, box + "\n\n+/-: 0,5\nA decimal comma: write 0.5, not 0,5.");
  EXPECT_EQ(d.Text(IDC_SIN_TOLERANCE), "0,5");
  EXPECT_EQ(d.Text(IDC_SIN_DENSITY), "2.16");
  // The held tolerance stays 20, the 0.02 taken before the refused text.
  EXPECT_EQ(g_CompoundSearchTolerance, 20);
  // Enter in the tolerance field takes it before it searches: a refused one
  // gives its box once and no search.
  d.ClearMessageBoxes();
  d.Focus(IDC_SIN_TOLERANCE);
  d.SetText(IDC_SIN_TOLERANCE, "abc");
  d.Enter();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  // Enter checks the tolerance first; when it is refused the text stays, the held value stays and
  // no search runs.
  EXPECT_EQ(d.Text(IDC_SIN_TOLERANCE), "abc");
  EXPECT_EQ(g_CompoundSearchTolerance, 20);
  EXPECT_EQ(d.Text(IDC_SIN_RESULT), "");
  d.SetText(IDC_SIN_TOLERANCE, "0.5");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_SIN_TOLERANCE), "0.5");
  // With 0.5 taken, density 2.16 still finds only 2.17 within it.
  EXPECT_EQ(Names(d.Text(IDC_SIN_RESULT)), std::vector<std::string>{"Sodium chloride"});
  EXPECT_EQ(d.MessageBoxes().size(), 1u);

  // Without the numeric option the field is searched as text.
  d.ClearMessageBoxes();
  // The numeric option toggles on each click, so this turns it off.
  d.Click(IDC_SIN_NUMERIC);
  d.Focus(IDC_SIN_DENSITY);
  d.SetText(IDC_SIN_DENSITY, "2,16");
  d.Click(IDC_SIN_SEARCH);
  EXPECT_TRUE(d.MessageBoxes().empty());
  // As text, "2,16" matches no density, so the summary reports Total = 0 and no box appears.
  EXPECT_NE(d.Text(IDC_SIN_RESULT).find("Total = 0"), std::string::npos);
}

// A tolerance refused when the user tabbed away from it holds nothing once
// it is mended: Enter in the field then takes it and searches.
TEST_F(CompoundWindows, AToleranceRefusedOnATabDoesNotStopTheNextEnter) {
  DialogDriver d("SEARCHINORG1");
  ASSERT_TRUE(d.Ok());
  d.Click(IDC_SIN_NUMERIC);
  d.Focus(IDC_SIN_DENSITY);
  d.SetText(IDC_SIN_DENSITY, "2.16");
  d.Focus(IDC_SIN_TOLERANCE);
  d.SetText(IDC_SIN_TOLERANCE, "0,5");
  // Moving focus away is the Tab: the tolerance is refused then, with its box, and nothing is
  // searched.
  d.Focus(IDC_SIN_DENSITY);  // the Tab: refused, with its box
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.Text(IDC_SIN_RESULT), "");
  d.Focus(IDC_SIN_TOLERANCE);
  d.SetText(IDC_SIN_TOLERANCE, "0.02");
  d.Enter();
  // The mended text is taken on Enter with no second box, and the search runs.
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(g_CompoundSearchTolerance, 20);
  EXPECT_EQ(Names(d.Text(IDC_SIN_RESULT)), std::vector<std::string>{"Sodium chloride"});
}

TEST_F(CompoundWindows, DoubleClickSearchesTheNameAndCompressedRedraws) {
  DialogDriver d("SEARCHINORG1");
  ASSERT_TRUE(d.Ok());
  // Double-clicking a list entry puts its name in the name field and searches it as text, which
  // finds both names holding "Sodium".
  d.DoubleClick(IDC_SIN_LIST, 0);
  EXPECT_EQ(d.Text(IDC_SIN_NAME), "Sodium");
  std::string result = d.Text(IDC_SIN_RESULT);
  EXPECT_EQ(Names(result), (std::vector<std::string>{"Sodium", "Sodium chloride"}));
  EXPECT_NE(result.find("Viewed = 2 / Total = 2"), std::string::npos);
  d.Click(IDC_SIN_COMPRESSED);
  EXPECT_EQ(g_CompoundSearchCompressed, 1);
  result = d.Text(IDC_SIN_RESULT);
  // Compressed applies at once to the result shown: the name padded to column 50, then the name
  // again.
  EXPECT_NE(result.find("Sodium" + std::string(44, ' ') + "Sodium\r\n"), std::string::npos);
  d.Click(IDC_SIN_ERASE);
  EXPECT_EQ(d.Text(IDC_SIN_NAME), "");
  EXPECT_EQ(d.Text(IDC_SIN_RESULT), "");
  d.Click(IDC_SIN_HELP);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "Compressed search result: View only specific searched constant/property + compound name\n");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "Help - VALDRO Studio search");
}

TEST_F(CompoundWindows, ReloadsOnActivationOnlyAfterAnEditorSave) {
  DialogDriver d("SEARCHINORG1");
  ASSERT_TRUE(d.Ok());
  d.DoubleClick(IDC_SIN_LIST, 1);
  const std::string shown = d.Text(IDC_SIN_RESULT);
  // The editor opened and closed without a save.
  g_EditorDataChanged = 1;
  d.Activate();
  EXPECT_EQ(d.Text(IDC_SIN_RESULT), shown);
  EXPECT_EQ(d.Text(IDC_SIN_NAME), "Sodium chloride");
  // After a save: the file is read again and the fields are emptied.
  std::vector<std::vector<std::string>> three(kFour.begin(), kFour.begin() + 3);
  WriteLinesAtomically(Path(), Catalogue(three));
  // 2 stands for an editor save: activation then reloads the file, clears the flag and the key,
  // and empties the fields.
  g_EditorDataChanged = 2;
  d.Activate();
  EXPECT_EQ(g_EditorDataChanged, 0);
  EXPECT_EQ(g_CompoundSearchKey, 0);
  EXPECT_EQ(d.Count(IDC_SIN_LIST), 3);
  EXPECT_EQ(d.Text(IDC_SIN_RESULT), "");
  EXPECT_EQ(d.Text(IDC_SIN_NAME), "");
}

// A catalogue of more compounds than any list holds lists the first
// kListRowLimit names, in the file's order, and says so, while the search
// still goes through every compound of the file.
TEST_F(CompoundWindows, ACatalogueOfMoreCompoundsThanAListHoldsListsItsFirst) {
  std::vector<std::vector<std::string>> many;
  // Two compounds past the list limit, each with a distinct name.
  for (std::size_t k = 0; k < kListRowLimit + 2; ++k)
    many.push_back({"Compound " + std::to_string(k), "H2O", "", "", "18", "", "", "", "", "", "", ""});
  ASSERT_TRUE(WriteLinesAtomically(Path(), Catalogue(many)));
  DialogDriver d("SEARCHINORG1");
  ASSERT_TRUE(d.Ok());
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  // The box text must begin with this; since the count is kListRowLimit plus 2, it also shows the
  // limit is 20000.
  EXPECT_EQ(
      d.MessageBoxes()[0].text.rfind("LIST CUT\n\nThe list shows only the first 20000\nof its 20002 ", 0),
      0u);
  const std::vector<std::string> items = d.Items(IDC_SIN_LIST);
  ASSERT_EQ(items.size(), kListRowLimit);
  EXPECT_EQ(items.front(), "Compound 0");
  EXPECT_EQ(items.back(), "Compound " + std::to_string(kListRowLimit - 1));
  d.Focus(IDC_SIN_NAME);
  // The last compound is not in the list but is still found by a search.
  d.SetText(IDC_SIN_NAME, "Compound " + std::to_string(kListRowLimit + 1));
  d.Click(IDC_SIN_SEARCH);
  EXPECT_EQ(Names(d.Text(IDC_SIN_RESULT)),
            std::vector<std::string>{"Compound " + std::to_string(kListRowLimit + 1)});
}

TEST_F(CompoundWindows, EditorStoresTheFormulaWithoutBlanksAndItsWeight) {
  DialogDriver d("SEARCHINO2");
  ASSERT_TRUE(d.Ok());
  // Opening the editor sets the changed flag to 1 before any save.
  EXPECT_EQ(g_EditorDataChanged, 1);
  EXPECT_EQ(d.Caption(), "VALDRO Studio - SEARCH INORGANIC COMPOUNDS - EDIT COMPOUNDS");
  // The new compound goes after the selected last entry, so it becomes record 4.
  d.Select(IDC_SI2_LIST, 3);
  d.SetText(IDC_SI2_NAME, "Salt");
  // The blank in the formula is removed before it is stored and shown, and the weight is computed
  // from it: NaCl gives about 58.44.
  d.SetText(IDC_SI2_FORMULA, "Na Cl");
  d.Click(IDC_SI2_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(g_EditorDataChanged, 2);
  EXPECT_EQ(d.Text(IDC_SI2_FORMULA), "NaCl");
  EXPECT_NEAR(std::atof(d.Text(IDC_SI2_FORMULA_WEIGHT).c_str()), 58.44, 0.01);
  RecordFile f = File();
  ASSERT_EQ(f.RecordCount(), 5u);
  // An inserted record has the same 19 fields as the stored ones.
  EXPECT_EQ(f.Fields(4).size(), 19u);
  EXPECT_EQ(f.Field(4, 2), "Salt");
  EXPECT_EQ(f.Field(4, 3), "NaCl");
  EXPECT_EQ(f.Field(4, 6), d.Text(IDC_SI2_FORMULA_WEIGHT));
  EXPECT_EQ(Lines().front(), "comment line");
  // The selection moves to the inserted entry.
  EXPECT_EQ(d.Selection(IDC_SI2_LIST), 4);

  // An amount prefix passes and leaves the weight empty.
  d.SetText(IDC_SI2_NAME, "Two grams");
  // An amount before the formula is accepted but gives no weight.
  d.SetText(IDC_SI2_FORMULA, "2gNaCl");
  // Inserted before the selected Salt, so the new record takes index 4 and Salt moves to 5.
  d.Click(IDC_SI2_BEFORE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Text(IDC_SI2_FORMULA_WEIGHT), "");
  EXPECT_EQ(File().Field(4, 6), "");

  // A double-click shows a stored compound.
  d.DoubleClick(IDC_SI2_LIST, 1);
  EXPECT_EQ(d.Text(IDC_SI2_NAME), "Sodium chloride");
  EXPECT_EQ(d.Text(IDC_SI2_FORMULA_WEIGHT), "58.4425");
  d.Click(IDC_SI2_ERASE);
  EXPECT_EQ(d.Text(IDC_SI2_FORMULA_WEIGHT), "");
}

TEST_F(CompoundWindows, FormulaCheckComesFirstAndReplaceKeepsItsOwnName) {
  DialogDriver d("SEARCHINO2");
  ASSERT_TRUE(d.Ok());
  const std::vector<std::string> before = Lines();
  struct Case {
    int selection;
    const char* name;
    std::string formula;
    const char* text;
  };
  // The formula is checked before the selection and the name: a bad formula gives its box even
  // with nothing selected or a duplicate name. The third formula is 78 characters without blanks.
  // Only with a valid formula do the missing selection and duplicate checks speak; the duplicate
  // check ignores case.
  const Case cases[] = {
      {-1, "New", "Xx2", "CHEMICAL FORMULA ERROR\n\n"},  // no selection
      {0, "sodium", "Q", "CHEMICAL FORMULA ERROR\n\n"},  // duplicate name
      {0, "New", std::string(39, 'H') + "  " + std::string(39, 'H'), "CHEMICAL FORMULA ERROR\n\n"},
      {-1, "New", "H2O",
       "MISSING HIGHLIGHT\n\nOne of the list box elements must be\nhighlighted during add/delete!"},
      {2, "SODIUM", "H2O",
       "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box element!\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d.ClearMessageBoxes();
    d.Select(IDC_SI2_LIST, c.selection);
    d.SetText(IDC_SI2_NAME, c.name);
    d.SetText(IDC_SI2_FORMULA, c.formula);
    d.Click(IDC_SI2_AFTER);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, c.text);
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
  }
  // No refused insert touched the file or set the changed flag to a save.
  EXPECT_EQ(Lines(), before);
  EXPECT_EQ(g_EditorDataChanged, 1);
  // 77 characters without blanks pass.
  d.ClearMessageBoxes();
  d.Select(IDC_SI2_LIST, 0);
  d.SetText(IDC_SI2_NAME, "SODIUM");
  // Without blanks this is 77 characters, one fewer than the refused case, and passes.
  d.SetText(IDC_SI2_FORMULA, std::string(38, 'H') + "   " + std::string(39, 'H'));
  // Replace does not count the replaced record's own name as a duplicate, even in another case.
  d.Click(IDC_SI2_REPLACE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Items(IDC_SI2_LIST)[0], "SODIUM");
  EXPECT_EQ(File().Field(0, 3), std::string(77, 'H'));
}

// "2,28" or "abc" in a searched field could never be found again by number.
TEST_F(CompoundWindows, EditorRefusesNumbersTheSearchCannotRead) {
  DialogDriver d("SEARCHINO2");
  ASSERT_TRUE(d.Ok());
  const std::vector<std::string> before = Lines();
  // The hint for a value that is not one number, as the searchable-value rules above define it.
  const std::string value =
      "A value is one number, perhaps after <, > or ~ and before a note: 801, >50, 1465 (sublimes).";
  // A power of ten the search would read as another number ("1.5e3" as
  // 1.5): the box names the form it takes.
  const std::string power = "A power of ten takes a capital E and no plus sign: write ";
  struct Case {
    ControlId field;
    const char* text;
    const char* label;  // the field as the box names it
    std::string why;
  };
  // The editor's value fields use the same control ids as the search window's. Each case puts one
  // bad value in one field, with a valid name and formula so only the number check can refuse it.
  const Case refused[] = {{IDC_SIN_DENSITY, "2,28", "Density", value},
                          {IDC_SIN_MELTING, "abc", "Melting point", value},
                          {IDC_SIN_BOILING, "dec.", "Boiling point", value},
                          {IDC_SIN_SOLUBILITY,
                           "1,5 (20 \xB0"
                           "C)",
                           "Solubility in water", value},
                          {IDC_SIN_DENSITY, "1.5e3", "Density", power + "1.5E3."},
                          {IDC_SIN_MELTING, "2.5E+3 dec", "Melting point", power + "2.5E3."},
                          {IDC_SIN_SOLUBILITY, "~-2e-1 (cold)", "Solubility in water", power + "-2E-1."}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.text);
    d.ClearMessageBoxes();
    // Erase first so only the field under test holds a value.
    d.Click(IDC_SI2_ERASE);
    d.Select(IDC_SI2_LIST, 0);
    d.SetText(IDC_SI2_NAME, "Lithium oxide");
    d.SetText(IDC_SI2_FORMULA, "Li2O");
    d.SetText(c.field, c.text);
    d.Click(IDC_SI2_AFTER);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              std::string("ILLEGAL NUMBER\n\nIllegal number or erroneous\nuse of number field!\n\n") +
                  c.label + ": " + c.text + "\n" + c.why);
    EXPECT_EQ(d.Text(c.field), c.text);
    // Focus moves to the refused field, and neither the file nor the list changes.
    EXPECT_EQ(d.Dialog().FocusId(), c.field);
    EXPECT_EQ(Lines(), before);
    EXPECT_EQ(d.Count(IDC_SI2_LIST), 4);
  }
  // Written so, it is stored and found by its value: 1.5 x 10^3 is 1500.
  d.ClearMessageBoxes();
  d.Click(IDC_SI2_ERASE);
  d.Select(IDC_SI2_LIST, 0);
  d.SetText(IDC_SI2_NAME, "Lithium oxide");
  d.SetText(IDC_SI2_FORMULA, "Li2O");
  d.SetText(IDC_SIN_MELTING, "1.5E3");
  d.Click(IDC_SI2_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty());
  // Stored as typed, 1.5E3 is read as 1500 and found by a numeric search for that value with
  // tolerance 0.
  EXPECT_EQ(Names(SearchCompounds(Lines(), 7, "1500", Options(true, 0)).text),
            (std::vector<std::string>{"Lithium oxide"}));
  d.Select(IDC_SI2_LIST, 1);
  // The inserted record went after index 0, so deleting index 1 removes it and the file is as
  // before.
  d.Click(IDC_SI2_DELETE);
  ASSERT_EQ(Lines(), before);
  d.Select(IDC_SI2_LIST, 0);
  d.SetText(IDC_SI2_NAME, "Lithium oxide");
  d.SetText(IDC_SI2_FORMULA, "Li2O");

  // Numbers with words after them, and empty fields, are stored as typed.
  d.ClearMessageBoxes();
  d.SetText(IDC_SIN_MELTING, "1570 dec");
  d.SetText(IDC_SIN_BOILING, "");
  d.SetText(IDC_SIN_DENSITY, "2.013");
  d.SetText(IDC_SIN_SOLUBILITY,
            "~50 (20 \xB0"
            "C)");
  d.Click(IDC_SI2_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty());
  // Inserted after index 0, the new record is record 1; notes after the number and empty fields
  // are stored as typed.
  EXPECT_EQ(File().Field(1, 7), "1570 dec");
  EXPECT_EQ(File().Field(1, 9), "2.013");
  EXPECT_EQ(File().Field(1, 10),
            "~50 (20 \xB0"
            "C)");

  // Norwegian: the same check, in Norwegian.
  g_LanguageCode = kLanguageNorwegian;
  d.ClearMessageBoxes();
  d.Select(IDC_SI2_LIST, 1);
  d.SetText(IDC_SIN_DENSITY, "2,01");
  d.Click(IDC_SI2_REPLACE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  // The Norwegian box names the field by the label shown in the dialog, so the check takes that
  // label's text.
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "TALLFEIL\n\nVALDRO har registrert ugyldige tall\neller feilaktig bruk av tallfelt!\n\n" +
                d.Text(IDC_COMPOUND_LABEL_DENSITY) +
                ": 2,01\nEn verdi er ett tall, eventuelt etter <, > eller ~ og foran en merknad: 801, >50, "
                "1465 (sublimerer).");
  d.ClearMessageBoxes();
  // A lowercase e and a plus sign are refused in Norwegian too, with the form to write.
  d.SetText(IDC_SIN_DENSITY, "2.5e+3");
  d.Click(IDC_SI2_REPLACE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "TALLFEIL\n\nVALDRO har registrert ugyldige tall\neller feilaktig bruk av tallfelt!\n\n" +
                d.Text(IDC_COMPOUND_LABEL_DENSITY) +
                ": 2.5e+3\nEn tierpotens skrives med stor E og uten plusstegn: skriv 2.5E3.");
  // Neither refused replace changed the stored density.
  EXPECT_EQ(File().Field(1, 9), "2.013");
}

TEST_F(CompoundWindows, LongNamesAndBackslashesAreListedAsStored) {
  DialogDriver d("SEARCHINO2");
  ASSERT_TRUE(d.Ok());
  d.Select(IDC_SI2_LIST, 0);
  // A name that starts with a backslash, the record marker's character, and is longer than a field
  // holds.
  d.SetText(IDC_SI2_NAME, "\\" + std::string(240, 'n'));
  d.SetText(IDC_SI2_FORMULA, "H2O");
  d.Click(IDC_SI2_BEFORE);
  // The leading backslash is stored as a blank and the name is cut to 199 characters; list and
  // file show that form.
  const std::string stored = " " + std::string(198, 'n');
  EXPECT_EQ(d.Items(IDC_SI2_LIST)[0], stored);
  EXPECT_EQ(File().Field(0, 2), stored);
  // The name field keeps the text as typed.
  EXPECT_EQ(d.Text(IDC_SI2_NAME), "\\" + std::string(240, 'n'));
  d.Click(IDC_SI2_ERASE);
  d.DoubleClick(IDC_SI2_LIST, 0);
  EXPECT_EQ(d.Text(IDC_SI2_FORMULA), "H2O");
}

TEST_F(CompoundWindows, DeletingTheOnlyCompoundLeavesTheEndMarker) {
  // One record with no leading text line: the marker, 19 fields, the closing marker.
  WriteLinesAtomically(Path(), {"\\", "", "Water", "H2O", "", "", "18.0153", "", "", "",  "",
                                "",   "", "",      "",    "", "", "",        "", "", "\\"});
  DialogDriver d("SEARCHINO2");
  ASSERT_TRUE(d.Ok());
  d.Click(IDC_SI2_DELETE);
  // Deleting the last record leaves only the closing marker, and the list is empty.
  EXPECT_EQ(Lines(), std::vector<std::string>{"\\"});
  EXPECT_EQ(d.Count(IDC_SI2_LIST), 0);
  EXPECT_EQ(g_EditorDataChanged, 2);
  d.SetText(IDC_SI2_NAME, "Water");
  d.SetText(IDC_SI2_FORMULA, "H2O");
  d.Click(IDC_SI2_AFTER);
  std::vector<std::string> lines = Lines();
  // Inserting into the empty file gives the marker, 19 fields and the closing marker again, the
  // name in field 2.
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.back(), "\\");
  EXPECT_EQ(lines[2], "Water");
}

// True when the CAS number has the form digits-dd-d with a valid check digit.
bool ValidCas(const std::string& cas) {
  size_t a = cas.find('-'), b = cas.rfind('-');
  // `a` and `b` are the first and last dash. The check digit must be the last character after `b`,
  // two digits lie between the dashes, and 2 to 7 come before the first.
  if (a == std::string::npos || b != cas.size() - 2 || b - a != 3 || a < 2 || a > 7) return false;
  std::string digits = cas.substr(0, a) + cas.substr(a + 1, 2);
  for (char c : digits + cas.substr(b + 1))
    if (c < '0' || c > '9') return false;
  int sum = 0;
  // Digits are weighted from the right, 1 for the last. For 7647-14-5: 7*6+6*5+4*4+7*3+1*2+4*1 is
  // 115, and 115 mod 10 is 5, the check digit.
  for (size_t i = 0; i < digits.size(); ++i) sum += static_cast<int>(digits.size() - i) * (digits[i] - '0');
  return sum % 10 == cas.back() - '0';
}

TEST(ShippedCatalogue, EveryCompoundIsWholeAndConsistent) {
  std::vector<std::string> lines;
  // The shipped catalogue from the source data folder, not the fixture's temporary copy.
  ASSERT_TRUE(ReadLines((fs::path(VALDRO_DATS_DIR) / "datfiles/atomdata/eninordb.dat").string(), lines));
  EXPECT_EQ(lines.back(), "\\");
  RecordFile file;
  file.SetLines(lines);
  EXPECT_GE(file.RecordCount(), 200u);
  EXPECT_LE(file.RecordCount(), 300u);
  std::set<std::string> names;
  bool sawSalt = false;
  for (size_t k = 0; k < file.RecordCount(); ++k) {
    const std::vector<std::string>& r = file.Fields(k);
    // Every record has the editor's 19 fields; r[f - 1] is field f.
    ASSERT_EQ(r.size(), 19u) << k;
    SCOPED_TRACE(r[1]);
    EXPECT_TRUE(r[0].empty());
    // Fields 14 to 19 are empty in every shipped record.
    for (int f = 14; f <= 19; ++f) EXPECT_TRUE(r[f - 1].empty());
    for (const std::string& field : r) EXPECT_LE(field.size(), kCompoundFieldChars);
    std::string folded = r[1];
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Names are unique ignoring ASCII case, as the editor's duplicate check requires.
    EXPECT_TRUE(names.insert(folded).second) << "duplicate name";
    EXPECT_TRUE(CompoundFormulaAccepted(r[2]));
    // The stored weight is exactly the text the editor would compute from the formula.
    EXPECT_EQ(r[5], CompoundFormulaWeight(r[2]));
    EXPECT_TRUE(ValidCas(r[3])) << r[3];
    // Every numeric field, from the formula weight to the solubility, is empty or readable and
    // searchable.
    for (int f = COMPOUND_FORMULA_WEIGHT; f <= COMPOUND_SOLUBILITY; ++f) {
      EXPECT_TRUE(r[f - 1].empty() || ExtractNumber(r[f - 1]) != EXTRACT_NUMBER_NONE) << r[f - 1];
      EXPECT_TRUE(IsSearchableCompoundValue(r[f - 1])) << r[f - 1];
    }
    if (r[1] == "Sodium chloride") {
      sawSalt = true;
      // r[6] is the melting point, r[8] the density and r[5] the formula weight.
      EXPECT_EQ(ExtractNumber(r[6]), 801.0f);
      EXPECT_FLOAT_EQ(ExtractNumber(r[8]), 2.17f);
      EXPECT_NEAR(std::atof(r[5].c_str()), 58.44, 0.01);
    }
  }
  EXPECT_TRUE(sawSalt);
}

}  // namespace
