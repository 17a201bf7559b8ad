// The chemicals database window and the formula information beside it,
// driven headless on a small database written by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chemdbfixture.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "database/chemdb.h"
#include "database/datablad.h"
#include "database/datasheet.h"
#include "database/formelin.h"
#include "database/kjemik1.h"
#include "dialogdriver.h"
#include "fifo.h"
#include "platform/dc.h"
#include "platform/window.h"
#include "readfault.h"
#include "shell/recordeditor.h"
#include "sortedlistmodel.h"
#include "sparsefile.h"
#include "tooltest.h"

namespace fs = std::filesystem;
using namespace chemdbfixture;

namespace {

constexpr ControlId kMessage = IDC_KDB_MESSAGE;
constexpr ControlId kRecordPos = IDC_KDB_RECORD_POSITION;
constexpr ControlId kFilePos = IDC_KDB_FILE_POSITION;
constexpr ControlId kOdour = IDC_KDB_ODOUR;  // "Lukt", line 27
const std::string kGone = "POSTEN FINNES IKKE LENGER UNDER DETTE NAVNET";
const std::string kFirstFile = "\n\ndats\\kjemdb\\first04.dat";

class ChemDbWindowTest : public ::testing::Test {
 protected:
  ChemDbWindowTest() {
    WriteList(folder_.Path());
    WriteFile(
        First(),
        Database(
            {Record({{3, "NATRIUMKLORID"}, {5, "7647-14-5"}, {8, "NaCl"}, {84, "20"}, {54, "801"}},
                    "Ikke farlig|R1|"),
             // Lines 9 and 84 have no field in the window: an edit keeps them.
             Record(
                 {{3, "ETANOL"}, {5, "64-17-5"}, {8, "C2H6O"}, {9, "ETYLALKOHOL"}, {54, "-114"}, {84, "25"}}),
             Record({{3, "ACETON"}, {5, "67-64-1"}, {8, "C3H6O"}, {54, "-95"}}, "|||||||||\a|")}));
    WriteFile(Second(), Database({Record({{3, "SVOVELSYRE"}, {8, "H2SO4"}, {54, "10"}}),
                                  Record({{3, "FEIL"}, {8, "Xx2"}})}));
  }
  ~ChemDbWindowTest() override {
    if (g_FormulaInfoWindow) g_FormulaInfoWindow->DestroyWindow();
    ProcessPendingEvents();
  }
  fs::path First() const { return folder_.Path() / "dats/kjemdb/first04.dat"; }
  fs::path Second() const { return folder_.Path() / "dats/kjemdb/second04.dat"; }

  static std::string Position(DialogDriver& d) { return d.Text(kRecordPos); }
  Cwm_KjemikaliedatabaseDlg& Window(DialogDriver& d) { return d.As<Cwm_KjemikaliedatabaseDlg>(); }
  static std::string FileBytes(const fs::path& path) {
    std::string bytes;
    ReadFileBytes(path.string(), bytes);
    return bytes;
  }
  std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    ReadLines(path.string(), lines);
    return lines;
  }
  // The name line of every record of a database file.
  std::vector<std::string> Names(const fs::path& path) {
    const std::vector<std::string> lines = Lines(path);
    std::vector<std::string> names;
    for (std::size_t first = 0; first + kChemRecordLines <= lines.size(); first += kChemRecordLines)
      names.push_back(lines[first + CHEM_NAME - 1]);
    return names;
  }
  static bool InList(DialogDriver& d, ControlId id, const std::string& text) {
    const auto items = d.Items(id);
    return std::find(items.begin(), items.end(), text) != items.end();
  }
  // The box this window shows after FILE CHANGED when the record on show is
  // still in the file: what is true of this window, which has no list of
  // records, and whose changed fields keep the typing.
  static void ExpectFileChangedBox(const MessageBoxCall& box) {
    EXPECT_EQ(box.text.substr(0, box.text.find('\n')), "FILEN ER ENDRET");
    EXPECT_NE(box.text.find("Ingenting ble lagret."), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("Feltene du endret, viser det du skrev"), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("listen"), std::string::npos) << box.text;
  }
  // The last box's first line.
  static std::string LastBoxTitle(DialogDriver& d) {
    if (d.MessageBoxes().empty()) return "";
    const std::string& text = d.MessageBoxes().back().text;
    return text.substr(0, text.find('\n'));
  }

  TempDataFolder folder_{"valdro-chemdbwin"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, 47};
  GlobalGuard<float> tolerance_{g_ChemDbTolerance, 1.1f};
  GlobalGuard<int> line_{g_ChemDbDefaultSearchLine, 8};
  GlobalGuard<int> exact_{g_ChemDbExactSearch, 0};
  GlobalGuard<int> mode_{g_ChemDbFormulaSearchMode, 0};
  GlobalGuard<int> warnings_{g_ChemDbNoWarnings, 0};
  GlobalGuard<signed char> after_{g_ChemDbInsertAfter, 1};
  GlobalGuard<signed char> auto_{g_ChemDbAutoFormulaMass, 1};
  GlobalGuard<int> property1_{g_ChemDbProperty1, 0};
  GlobalGuard<int> property2_{g_ChemDbProperty2, 0};
};

TEST_F(ChemDbWindowTest, OpeningShowsTheFirstRecord) {
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "KJEMIKALIEDATABASE");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  EXPECT_EQ(d.Text(kFilePos), "1");
  EXPECT_EQ(Position(d), "1");
  EXPECT_EQ(d.Text(IDC_KDB_FILE_NAME), "first04");
  EXPECT_EQ(d.Text(IDC_KDB_TOLERANCE), "1.1");
  EXPECT_EQ(d.Text(IDC_KDB_HTML_NAME), "compund");
  EXPECT_EQ(d.Text(kMessage), "");
  EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 1);
  EXPECT_EQ(g_ChemDbDefaultSearchLine, 2);
  EXPECT_EQ(d.Items(IDC_KDB_NAME_SEARCH),
            (std::vector<std::string>{"ACETON", "ETANOL", "FEIL", "NATRIUMKLORID", "SVOVELSYRE"}));
  EXPECT_EQ(d.Selection(IDC_KDB_PROPERTY1_LIST), 0);  // "Formelmasse"
  EXPECT_EQ(d.Text(IDC_KDB_PROPERTY1_UNIT), "g/mol");
  EXPECT_EQ(d.Text(IDC_KDB_PROPERTY2_UNIT), "C");  // "Smeltepunkt": raised "o" and "C"
  EXPECT_EQ(d.Text(IDC_KDB_PROPERTY2_UNIT_BEFORE), "o");
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// The name list holds every record's name, duplicates included, sorted by
// the name with A to Z taken as a to z (letters above them as they are),
// equal names in the order of the files; a stored name goes after the names
// equal to it. An entry picked with a click is the name shown in its row.
TEST_F(ChemDbWindowTest, TheNameListHoldsEveryNameInTheListsOrder) {
  const std::vector<std::string> first = {"natrium", "NATRIUM", "Aceton", "\xE6ter", "b", "ACETON"};
  const std::vector<std::string> second = {"aceton", "\xC6TER", "Natrium", "B", "Zink", "aceton"};
  std::vector<std::vector<std::string>> records;
  for (const std::string& name : first) records.push_back(Record({{3, name}}));
  WriteFile(First(), Database(records));
  records.clear();
  for (const std::string& name : second) records.push_back(Record({{3, name}}));
  WriteFile(Second(), Database(records));
  std::vector<std::string> names = first;
  names.insert(names.end(), second.begin(), second.end());
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_TRUE(d.Ok());
  const std::vector<std::string> expected = SortedAsAList(names);
  ASSERT_EQ(expected.front(), "Aceton");
  EXPECT_EQ(d.Items(IDC_KDB_NAME_SEARCH), expected);

  d.ShowActive();
  VControl* list = d.Control(IDC_KDB_NAME_SEARCH);
  for (int row : {1, 7, 11}) {
    list->UserPickFromList(row);
    d.ShowActive();
    EXPECT_EQ(d.Text(IDC_KDB_NAME_SEARCH), expected[row]) << row;
  }
  // A new record's name (stored in capitals) goes after its equals.
  d.Click(IDC_KDB_FIRST);
  d.SetText(IDC_KDB_NAME, "natrium");
  d.Click(IDC_KDB_STORE);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "NATRIUM");
  names.push_back("NATRIUM");
  EXPECT_EQ(d.Items(IDC_KDB_NAME_SEARCH), SortedAsAList(names));
}

TEST_F(ChemDbWindowTest, TheSearchCommandAsBuilt) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.SetText(IDC_KDB_NAME_SEARCH, "etanol");
  d.SetText(IDC_KDB_FORMULA_SEARCH, "C2H6O");
  d.Click(IDC_KDB_SEARCH_ON);
  EXPECT_EQ(Window(d).LastCommandWord(), "s");
  EXPECT_EQ(Window(d).LastCommandText(), "s na\\etanol|mf\\C2H6O   ");  // SplitWord's blank too
  EXPECT_EQ(Position(d), "2");
  d.Click(IDC_KDB_EXACT);
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(Window(d).LastCommandWord(), "sk");
  EXPECT_EQ(Window(d).LastCommandText(), "sk na\\etanol|mf\\C2H6O   ");
  EXPECT_EQ(Position(d), "2");
  // Enter searches onward: "-->" is the default button.
  d.Click(IDC_KDB_EXACT);
  d.Click(IDC_KDB_CLEAR_SEARCH);
  d.SetText(IDC_KDB_CAS_SEARCH, "-");
  d.Enter();
  EXPECT_EQ(Window(d).LastCommandText(), "s cas\\-   ");
  EXPECT_EQ(Position(d), "3");
  EXPECT_FALSE(d.Ended());
}

TEST_F(ChemDbWindowTest, SearchFieldsThatCannotBeSent) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);
  ASSERT_EQ(Position(d), "2");
  for (const char* cas : {"64|17", "64\\17"}) {
    d.SetText(IDC_KDB_CAS_SEARCH, cas);
    d.Click(IDC_KDB_SEARCH_ON);
    EXPECT_EQ(LastBoxTitle(d), "FOREKOMST AV RESERVERTE TEGN:");
    EXPECT_EQ(d.MessageBoxes().back().caption, "VALDRO Studie");
    EXPECT_EQ(Position(d), "2");
  }
  d.SetText(IDC_KDB_CAS_SEARCH, std::string(49, '1'));
  d.ClearMessageBoxes();
  for (ControlId button : {IDC_KDB_SEARCH_ON, IDC_KDB_NEXT, IDC_KDB_PREVIOUS, IDC_KDB_FIRST, IDC_KDB_LAST,
                           IDC_KDB_NEXT_FILE, IDC_KDB_PREVIOUS_FILE}) {
    d.Click(button);
    EXPECT_EQ(LastBoxTitle(d), "TEKSTFELTINNOLD FOR STORT") << button;
    EXPECT_EQ(Position(d), "2") << button;
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL") << button;
  }
  // Nothing to search for.
  d.Click(IDC_KDB_CLEAR_SEARCH);
  d.SetText(IDC_KDB_LABEL_SEARCH, "   ");
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(d.Text(kMessage), "Manglende s\xF8kedata");
}

TEST_F(ChemDbWindowTest, StepsAcrossFilesAndAround) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_PREVIOUS);  // on the first record it stays
  EXPECT_EQ(Position(d), "1");
  d.Click(IDC_KDB_LAST);
  EXPECT_EQ(Position(d), "5");
  EXPECT_EQ(d.Text(kFilePos), "2");
  EXPECT_EQ(d.Text(IDC_KDB_FILE_NAME), "second04");
  d.Click(IDC_KDB_NEXT);  // past the last record: the first
  EXPECT_EQ(Position(d), "1");
  d.Click(IDC_KDB_NEXT_FILE);
  EXPECT_EQ(Position(d), "4");
  d.Click(IDC_KDB_PREVIOUS);
  EXPECT_EQ(Position(d), "3");
  d.Click(IDC_KDB_NEXT_FILE);
  d.Click(IDC_KDB_NEXT_FILE);  // beside the file name in the last file
  EXPECT_EQ(Position(d), "1");
  d.Click(IDC_KDB_LAST);
  d.Click(IDC_KDB_PREVIOUS_FILE);
  EXPECT_EQ(Position(d), "1");
  d.Click(IDC_KDB_FIRST);
  EXPECT_EQ(Position(d), "1");
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(ChemDbWindowTest, SearchFromTheStartTestsTheFirstRecord) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_LAST);
  d.SetText(IDC_KDB_NAME_SEARCH, "natrium");
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(Position(d), "1");
  EXPECT_EQ(d.Text(kMessage), "");  // a hit, not the fallback
}

// A search that finds nothing says so and leaves the window on the record
// it showed, which is no hit: its fields, its position, its lines without a
// field, and the place an edit or the next step starts from. So does "-->"
// past the last hit.
TEST_F(ChemDbWindowTest, ASearchWithoutHitSaysSoAndStaysOnTheRecordShown) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);
  d.SetText(IDC_KDB_ODOUR, "stikkende");  // typed, not saved
  // "Overskrive" after the search writes the record shown, with the lines
  // the window has no field for as the file has them.
  auto overwriteKeepsTheRecord = [&] {
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_TRUE(d.MessageBoxes().empty());
    const std::vector<std::string> lines = Lines(First());
    EXPECT_EQ(Names(First()), (std::vector<std::string>{"NATRIUMKLORID", "ETANOL", "ACETON"}));
    EXPECT_EQ(lines[kChemRecordLines + CHEM_ODOUR - 1], "stikkende");
    EXPECT_EQ(lines[kChemRecordLines + CHEM_EXTRA_NAME - 1], "ETYLALKOHOL");
    EXPECT_EQ(lines[kChemRecordLines + CHEM_VAPOUR_PRESSURE_TEMPERATURE - 1], "25");
    EXPECT_EQ(lines[CHEM_VAPOUR_PRESSURE_TEMPERATURE - 1], "20");  // NATRIUMKLORID's own
    EXPECT_EQ(Position(d), "2");
  };
  // "-->" searches only past the record shown, so it says no further hit.
  for (auto [button, message, title] : {std::tuple{IDC_KDB_SEARCH, "Ingen treff", "INGEN TREFF"},
                                        {IDC_KDB_SEARCH_ON, "Ingen flere treff", "INGEN FLERE TREFF"}}) {
    SCOPED_TRACE(button);
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_NAME_SEARCH, "finnes ikke");
    d.Click(button);
    EXPECT_EQ(d.Text(kMessage), message);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(LastBoxTitle(d), title);
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
    EXPECT_EQ(Position(d), "2");
    EXPECT_EQ(d.Text(kFilePos), "2");
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
    EXPECT_EQ(d.Text(IDC_KDB_ODOUR), "stikkende");
    overwriteKeepsTheRecord();
  }
  d.SetText(IDC_KDB_NAME_SEARCH, "");
  d.SetText(IDC_KDB_CAS_SEARCH, "64-17-5");  // ETANOL itself: no further hit
  d.Click(IDC_KDB_SEARCH_ON);
  EXPECT_EQ(d.Text(kMessage), "Ingen flere treff");
  EXPECT_EQ(Position(d), "2");
  overwriteKeepsTheRecord();
  d.Click(IDC_KDB_NEXT);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ACETON");
  EXPECT_EQ(d.Text(kMessage), "");
  // In the second file, the steps go on from the record shown.
  d.Click(IDC_KDB_NEXT);
  d.SetText(IDC_KDB_CAS_SEARCH, "");
  d.SetText(IDC_KDB_NAME_SEARCH, "finnes ikke");
  d.Click(IDC_KDB_SEARCH_ON);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "SVOVELSYRE");
  for (auto [button, name, position, file] : {std::tuple{IDC_KDB_NEXT, "FEIL", "5", "second04"},
                                              {IDC_KDB_PREVIOUS, "SVOVELSYRE", "4", "second04"},
                                              {IDC_KDB_PREVIOUS, "ACETON", "3", "first04"}}) {
    if (button == IDC_KDB_NEXT) {
      d.Click(IDC_KDB_SEARCH_ON);  // past the last hit again
      EXPECT_EQ(d.Text(IDC_KDB_NAME), "SVOVELSYRE");
    }
    d.Click(button);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
    EXPECT_EQ(Position(d), position);
    EXPECT_EQ(d.Text(IDC_KDB_FILE_NAME), file);
  }
}

// The window's boxes take the caption of their kind: its questions before a
// delete or a clearing and its checks of a typed number or name say
// "VALDRO", what a search or a save says "VALDRO Studie".
TEST_F(ChemDbWindowTest, EachBoxTakesTheCaptionOfItsKind) {
  DialogDriver d("KJEMIKALIEDATABASE");
  struct Case {
    std::function<void()> act;
    const char* title;
    const char* caption;
    int answer = IDOK;  // No and Cancel leave the record and the file alone
  };
  const Case cases[] = {
      {[&] { d.Click(IDC_KDB_DELETE); }, "SLETTING AV POST", "VALDRO", IDNO},
      {[&] { d.Click(IDC_KDB_CLEAR_RECORD); }, "FJERNING AV INNHOLDET I TEKSTFELTENE", "VALDRO", IDCANCEL},
      {[&] {
         d.Focus(IDC_KDB_TOLERANCE);
         d.SetText(IDC_KDB_TOLERANCE, "fem");
         d.Focus(IDC_KDB_CAS_SEARCH);
       },
       "TALLFEIL", "VALDRO"},
      {[&] {
         d.SetText(IDC_KDB_HTML_NAME, "altforlang");
         d.Click(IDC_KDB_HTML_EXPORT);
       },
       "TEGNSTRENGOVERSKRIDELSE:", "VALDRO"},
      {[&] {
         d.SetText(IDC_KDB_CAS_SEARCH, "a|b");
         d.Click(IDC_KDB_SEARCH);
       },
       "FOREKOMST AV RESERVERTE TEGN:", "VALDRO Studie"},
      {[&] {
         d.SetText(IDC_KDB_CAS_SEARCH, "finnes ikke");
         d.Click(IDC_KDB_SEARCH);
       },
       "INGEN TREFF", "VALDRO Studie"},
      {[&] { d.Click(IDC_KDB_SEARCH_ON); }, "INGEN FLERE TREFF", "VALDRO Studie"},
      {[&] {
         d.SetText(IDC_KDB_NAME, std::string(49, 'X'));
         d.Click(IDC_KDB_STORE);
       },
       "TEKSTFELTINNOLD FOR STORT", "VALDRO Studie"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({c.answer});
    c.act();
    ASSERT_FALSE(d.MessageBoxes().empty());
    EXPECT_EQ(LastBoxTitle(d), c.title);
    EXPECT_EQ(d.MessageBoxes().back().caption, c.caption);
  }
}

// "-->" goes from hit to hit and, past the last one, says there is no
// further hit and stays on it.
TEST_F(ChemDbWindowTest, OnwardGoesFromHitToHitAndSaysWhenThereIsNoFurtherOne) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.SetText(IDC_KDB_CAS_SEARCH, "-");  // the three records of the first file
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  for (const char* name : {"ETANOL", "ACETON", "ACETON"}) {
    d.Click(IDC_KDB_SEARCH_ON);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
  }
  EXPECT_EQ(Position(d), "3");
  EXPECT_EQ(d.Text(kMessage), "Ingen flere treff");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "INGEN FLERE TREFF\n\nIngen post etter den som vises, svarer til s\xF8ket.\n"
            "Posten som vises, er den samme som f\xF8r s\xF8ket.");
}

// What is typed into the name search key by key is what "Søke" searches
// for: the list does not complete it to the first name beginning with it.
TEST_F(ChemDbWindowTest, TheNameSearchTakesWhatIsTypedKeyByKey) {
  WriteFile(First(), Database({Record({{3, "METANAL, L\xD8SNING 37 %"}}), Record({{3, "METANOL"}}),
                               Record({{3, "SALTSYRE 2 MOL/L"}}), Record({{3, "DIKLORMETAN"}}),
                               Record({{3, "KOKSALT"}}), Record({{3, "\xC6\xD8\xC5-PR\xD8VE"}})}));
  DialogDriver d("KJEMIKALIEDATABASE");
  // On screen and active: the list would complete only a text typed where
  // the focus is.
  d.Dialog().ShowWindow(SW_SHOW);
  d.Dialog().SetFocus();
  ProcessPendingEvents();
  const struct {
    const char* typed;
    std::vector<std::string> found;  // in order, by "Søke" then "-->"
  } cases[] = {
      {"METAN", {"METANAL, L\xD8SNING 37 %", "METANOL", "DIKLORMETAN"}},
      {"SALT", {"SALTSYRE 2 MOL/L", "KOKSALT"}},
      {"\xE6\xF8\xE5", {"\xC6\xD8\xC5-PR\xD8VE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    d.SetText(IDC_KDB_NAME_SEARCH, "");
    d.Focus(IDC_KDB_NAME_SEARCH);
    d.Control(IDC_KDB_NAME_SEARCH)->UserTypeKeys(c.typed);
    EXPECT_EQ(d.Text(IDC_KDB_NAME_SEARCH), c.typed);
    for (std::size_t k = 0; k < c.found.size(); ++k) {
      d.Click(k == 0 ? IDC_KDB_SEARCH : IDC_KDB_SEARCH_ON);
      EXPECT_EQ(Window(d).LastCommandText(), std::string("s na\\") + c.typed + "   ");
      EXPECT_EQ(d.Text(IDC_KDB_NAME), c.found[k]);
      EXPECT_NE(d.Text(kMessage), "Ingen treff");
    }
    EXPECT_EQ(d.Text(IDC_KDB_NAME_SEARCH), c.typed);
  }
}

// "Slette" takes the record's name out of the list; the name search keeps
// what it held, picked or typed, and the next search looks for that.
TEST_F(ChemDbWindowTest, DeletingARecordLeavesTheNameSearchAsItWas) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_WARNINGS);  // delete without the question
  VControl* names = d.Control(IDC_KDB_NAME_SEARCH);
  names->UserPickFromList(names->FindStringExact(-1, "ETANOL"));
  ProcessPendingEvents();
  ASSERT_EQ(d.Text(IDC_KDB_NAME_SEARCH), "ETANOL");
  d.Click(IDC_KDB_SEARCH);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  d.Click(IDC_KDB_DELETE);
  EXPECT_FALSE(InList(d, IDC_KDB_NAME_SEARCH, "ETANOL"));
  EXPECT_EQ(d.Text(IDC_KDB_NAME_SEARCH), "ETANOL");
  EXPECT_EQ(d.Selection(IDC_KDB_NAME_SEARCH), -1);

  d.SetText(IDC_KDB_NAME_SEARCH, "aceton");
  d.Click(IDC_KDB_SEARCH);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ACETON");
  d.Click(IDC_KDB_DELETE);
  EXPECT_EQ(d.Text(IDC_KDB_NAME_SEARCH), "aceton");
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(Window(d).LastCommandText(), "s na\\aceton   ");
}

// A search is for the whole text of each field, blanks inside it
// included: an exact search finds a name of several words, a substring
// search passes over a name holding only its first word. A search that
// finds nothing says so.
TEST_F(ChemDbWindowTest, ASearchIsForTheWholeTypedTextAndSaysWhenNothingIsFound) {
  WriteFile(First(), Database({Record({{3, "METANAL"}, {5, "50-00-0"}}),
                               Record({{3, "VANN, DESTILLERT"}, {5, "7732-18-5"}}),
                               Record({{3, "METANAL, L\xD8SNING 37 %"}}),
                               Record({{3,
                                        "TESTSYRE \xC6\xD8\xC5 BL\xC5"
                                        "B\xC6R"}})}));
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_EXACT);
  for (const char* name : {"VANN, DESTILLERT",
                           "testsyre \xE6\xF8\xE5 bl\xE5"
                           "b\xE6r"}) {
    SCOPED_TRACE(name);
    d.SetText(IDC_KDB_NAME_SEARCH, name);
    d.Click(IDC_KDB_SEARCH);
    std::string upper = name;
    ConvertCase(upper, 0);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), upper);
    EXPECT_NE(d.Text(kMessage), "Ingen treff");
  }
  d.Click(IDC_KDB_EXACT);
  d.SetText(IDC_KDB_NAME_SEARCH, "METANAL, L\xD8SNING");
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "METANAL, L\xD8SNING 37 %");

  d.Click(IDC_KDB_NEXT);
  d.Click(IDC_KDB_CLEAR_SEARCH);
  for (const auto& [field, text] : std::vector<std::pair<ControlId, std::string>>{
           {IDC_KDB_CAS_SEARCH, "7732-18-5x"}, {IDC_KDB_NAME_SEARCH, "Zzzqq"}}) {
    SCOPED_TRACE(text);
    d.SetText(field, text);
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_SEARCH);
    EXPECT_EQ(d.Text(kMessage), "Ingen treff");
    EXPECT_EQ(LastBoxTitle(d), "INGEN TREFF");
    EXPECT_EQ(d.Text(IDC_KDB_NAME),
              "TESTSYRE \xC6\xD8\xC5 BL\xC5"
              "B\xC6R");
    d.SetText(field, "");
  }
}

// A new record holds the lines the user gave it (the fields, the data
// sheet and its symbols) and what storing computes from its formula; every
// other line it takes from the record shown, also after "Klargjøre ny
// post", which empties only the fields. A hidden line too long for a field
// line does not refuse it: it is taken as the record's slot holds it (its
// first 51 characters), which matching sees as empty as it sees the line.
TEST_F(ChemDbWindowTest, ANewRecordTakesTheHiddenLinesOfTheRecordShown) {
  GlobalGuard<int> noWarnings(g_ChemDbNoWarnings, 1);
  std::set<int> given = {CHEM_FORMULA_MASS,  CHEM_COMPOSITION, CHEM_QUALITY_FORMULA, CHEM_ENVIRONMENT_HAZARD,
                         CHEM_HEALTH_HAZARD, CHEM_FIRE_HAZARD, CHEM_DATA_SHEET};
  for (const ChemDbField& field : kChemDbFields) given.insert(field.line);
  const Fields hidden[2] = {{{2, "l\xF8semiddel"},
                             {9, "EKSTRA"},
                             {35, "1715"},
                             {84, "20"},
                             {120, std::string(60, 'x')},
                             {198, "y"}},
                            {{2, "alkohol"}, {9, "SPRIT"}, {36, "3300"}, {84, "25"}, {197, "z"}}};
  auto with = [](Fields fields, const Fields& more) {
    fields.insert(more.begin(), more.end());
    return fields;
  };
  for (bool clearFirst : {true, false}) {
    for (int shown : {1, 2}) {
      SCOPED_TRACE(std::to_string(shown) + (clearFirst ? " cleared" : ""));
      const std::vector<std::vector<std::string>> records = {
          Record(with({{3, "VANN"}, {5, "7732-18-5"}, {8, "H2O"}}, hidden[0]), "Ikke farlig|"),
          Record(with({{3, "ETANOL"}, {8, "C2H6O"}, {54, "-114"}}, hidden[1]))};
      WriteFile(First(), Database(records));
      DialogDriver d("KJEMIKALIEDATABASE");
      for (int k = 1; k < shown; ++k) d.Click(IDC_KDB_NEXT);
      if (clearFirst) d.Click(IDC_KDB_CLEAR_RECORD);
      d.SetText(IDC_KDB_NAME, "ny");
      d.SetText(IDC_KDB_FORMULA, "NaCl");
      d.Click(IDC_KDB_STORE);
      ASSERT_TRUE(d.MessageBoxes().empty());
      const std::vector<std::string> lines = Lines(First());
      ASSERT_EQ(lines.size(), 3u * kChemRecordLines + 1);
      const std::size_t first = static_cast<std::size_t>(shown) * kChemRecordLines;  // after the one shown
      EXPECT_EQ(lines[first + CHEM_NAME - 1], "NY");
      EXPECT_EQ(lines[first + CHEM_COMPOSITION - 1], "NaCl");  // by atomic number
      const std::vector<std::string>& from = records[shown - 1];
      for (int n = 2; n <= kChemRecordLines; ++n) {
        if (given.count(n)) continue;
        EXPECT_EQ(lines[first + n - 1], from[n - 1].substr(0, 51)) << "line " << n;
      }
      // The records around it keep their own.
      for (int k = 0; k < 2; ++k)
        for (int n = 1; n <= kChemRecordLines; ++n) {
          const std::size_t at = static_cast<std::size_t>(k < shown ? k : k + 1) * kChemRecordLines;
          EXPECT_EQ(lines[at + n - 1], records[k][n - 1]) << "record " << k + 1 << " line " << n;
        }
    }
  }
}

// Letters the file cannot hold (each would be stored as "?") refuse a save
// with a box that names them: in a record field, in the data sheet typed in
// its window (open, or closed since), and for the HTML pages. The typing
// stays, and the file is unchanged.
TEST_F(ChemDbWindowTest, TextTheFileCannotHoldIsRefused) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const std::string before = FileBytes(First());
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  auto refused = [&](ControlId button, const std::vector<char32_t>& lost) {
    d.ClearMessageBoxes();
    d.Click(button);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, UnstorableCharactersText(false, lost));
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
    EXPECT_EQ(FileBytes(First()), before);
    EXPECT_FALSE(fs::exists(pages / "compund.htm"));
  };
  d.SetText(IDC_KDB_NAME, "");
  d.Focus(IDC_KDB_NAME);
  d.Control(IDC_KDB_NAME)->UserTypeUtf8Keys("Greek \xCE\xB1\xCE\xB2 \xE2\x86\x92 test");
  for (ControlId button : {IDC_KDB_STORE, IDC_KDB_OVERWRITE, IDC_KDB_HTML_EXPORT}) {
    SCOPED_TRACE(button);
    refused(button, {0x3B1, 0x3B2, 0x2192});
  }
  EXPECT_EQ(d.MessageBoxes()[0].text.find("TEGN FILEN IKKE KAN LAGRE\n\n"), 0u);
  EXPECT_NE(d.MessageBoxes()[0].text.find("U+03B1 U+03B2 U+2192"), std::string::npos);
  {
    TextLossWatch typing;  // still in the field as typed
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "Greek ?? ? test");
    EXPECT_EQ(typing.Lost().size(), 3u);
  }

  d.SetText(IDC_KDB_NAME, "NATRIUMKLORID");
  d.Click(IDC_KDB_DATA_SHEET);
  ASSERT_NE(g_DataSheetWindow, nullptr);
  VControl* section = g_DataSheetWindow->GetDlgItem(kDataSheetFieldIds[2]);
  section->UserFocus();
  section->UserTypeUtf8Keys("\xCF\x80");  // pi
  refused(IDC_KDB_OVERWRITE, {0x3C0});
  g_DataSheetWindow->DestroyWindow();
  ProcessPendingEvents();
  ASSERT_EQ(g_DataSheetWindow, nullptr);
  refused(IDC_KDB_OVERWRITE, {0x3C0});
  // Another record shown: its data sheet is stored as it is.
  d.Click(IDC_KDB_NEXT);
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(ChemDbWindowTest, FormulaSearchModesAndABadFormula) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_MODE_COMPOSITION);
  EXPECT_EQ(g_ChemDbFormulaSearchMode, 1);
  d.SetText(IDC_KDB_FORMULA_SEARCH, "C)");
  d.Click(IDC_KDB_SEARCH_ON);
  EXPECT_EQ(LastBoxTitle(d), "FORMELFEIL I FORMELS\xD8KEFELT:");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");  // the fields stay
  // The slots are empty now: overwriting is refused until a record is shown.
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_EQ(LastBoxTitle(d), "INGEN POST VIST");
  EXPECT_EQ(Lines(First()).size(), 3u * kChemRecordLines + 1);
  d.Click(IDC_KDB_FIRST);
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(Lines(First())[83], "20");  // a line without a field stayed
}

TEST_F(ChemDbWindowTest, StoreOverwriteAndDelete) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);  // ETANOL, record 2
  d.SetText(IDC_KDB_NAME, "metanol");
  d.SetText(IDC_KDB_FORMULA, "CH4O");
  d.Click(IDC_KDB_STORE);  // after the record shown
  EXPECT_EQ(Position(d), "3");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "METANOL");
  EXPECT_EQ(d.Text(IDC_KDB_FORMULA_MASS).substr(0, 5), "32.04");  // CH3OH, 32.042 g/mol
  EXPECT_TRUE(InList(d, IDC_KDB_NAME_SEARCH, "METANOL"));
  d.Click(IDC_KDB_INSERT_AFTER);  // before the record shown
  d.SetText(IDC_KDB_NAME, "FOER");
  d.Click(IDC_KDB_STORE);
  EXPECT_EQ(Position(d), "3");
  d.Click(IDC_KDB_NEXT);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "METANOL");
  EXPECT_EQ(Lines(First()).size(), 5u * kChemRecordLines + 1);

  // Overwrite keeps the lines without a field and renames in the list.
  d.Click(IDC_KDB_FIRST);
  d.SetText(IDC_KDB_NAME, "koksalt");
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "KOKSALT");
  EXPECT_EQ(Lines(First())[83], "20");
  EXPECT_FALSE(InList(d, IDC_KDB_NAME_SEARCH, "NATRIUMKLORID"));
  EXPECT_TRUE(InList(d, IDC_KDB_NAME_SEARCH, "KOKSALT"));

  // Delete asks only with warnings on.
  d.ClearMessageBoxes();
  d.AnswerMessageBoxes({IDNO});
  d.Click(IDC_KDB_DELETE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(LastBoxTitle(d), "SLETTING AV POST");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "KOKSALT");
  d.Click(IDC_KDB_WARNINGS);
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_DELETE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  EXPECT_FALSE(InList(d, IDC_KDB_NAME_SEARCH, "KOKSALT"));
}

// A field that begins with a control character and a backslash, or a
// line of the record on show that does (a damaged one), is stored without
// the control character and with a blank before the backslash: no line
// stored reads as a record marker, so every record stays whole and keeps
// its number. Lagre puts the new record after ETANOL (record 2).
TEST_F(ChemDbWindowTest, NoFieldOrLineOfTheRecordShownSplitsARecord) {
  GlobalGuard<int> noWarnings(g_ChemDbNoWarnings, 1);
  const std::string marked = "\x01\\ZZALT", stored = " \\ZZALT";
  const auto markers = [](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind('\\', 0) == 0; });
  };
  // Shows ETANOL of a file of `before`, types `text` into `field` and
  // clicks `edit`. Every record but the one written is as it was, and a
  // new record adds one marker; gives the lines of the record written.
  const auto store = [&](const std::vector<std::string>& before, ControlId field, const std::string& text,
                         ControlId edit) {
    WriteFile(First(), before);
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_NEXT);
    d.SetText(field, text);
    d.Click(edit);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    const std::vector<std::string> after = Lines(First());
    const bool added = edit == IDC_KDB_STORE;
    const std::size_t at = (added ? 2u : 1u) * kChemRecordLines, afterEtanol = 2 * kChemRecordLines;
    EXPECT_EQ(markers(after), markers(before) + (added ? 1 : 0));
    if (after.size() != before.size() + at + kChemRecordLines - afterEtanol) {
      ADD_FAILURE() << after.size() << " lines";
      return std::vector<std::string>(kChemRecordLines);
    }
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + at, after.begin()));
    EXPECT_TRUE(
        std::equal(before.begin() + afterEtanol, before.end(), after.begin() + at + kChemRecordLines));
    return std::vector<std::string>(after.begin() + at, after.begin() + at + kChemRecordLines);
  };
  const std::vector<std::string> before = Lines(First());
  for (const ChemDbField& field : kChemDbFields) {
    for (const ControlId edit : {IDC_KDB_OVERWRITE, IDC_KDB_STORE}) {
      SCOPED_TRACE("line " + std::to_string(field.line) + (edit == IDC_KDB_STORE ? " Lagre" : " Overskrive"));
      const std::vector<std::string> record = store(before, field.id, marked, edit);
      if (field.line != CHEM_FORMULA_MASS) {
        EXPECT_EQ(record[field.line - 1], stored);
      }
    }
  }

  // A damaged record's lines without a field: a control character before
  // the backslash, and a lone CR, which is part of the line it stands in.
  auto damaged = Record({{3, "ETANOL"}, {8, "C2H6O"}, {9, marked}, {120, "\r\\ZZALT"}});
  std::vector<std::string> lines = before;
  std::copy(damaged.begin(), damaged.end(), lines.begin() + kChemRecordLines);
  for (const ControlId edit : {IDC_KDB_OVERWRITE, IDC_KDB_STORE}) {
    SCOPED_TRACE(edit == IDC_KDB_STORE ? "Lagre" : "Overskrive");
    const std::vector<std::string> record = store(lines, IDC_KDB_COLOUR, "gul", edit);
    EXPECT_EQ(record[CHEM_COLOUR - 1], "gul");
    // An overwrite keeps what the user did not type as read; a new
    // record stores the lines it takes from the one shown.
    EXPECT_EQ(record[CHEM_EXTRA_NAME - 1], edit == IDC_KDB_STORE ? stored : marked);
    EXPECT_EQ(record[120 - 1], edit == IDC_KDB_STORE ? stored : "\r\\ZZALT");
  }
}

// Another program instance changes the database file while this window
// shows ETANOL (record 2): it adds a record in front, removes the first or
// changes ETANOL itself. This window's overwrite, create or delete then
// writes nothing and says so, and the name list shows the file as it now
// is. ETANOL is found again by its name; the fields typed here stay, the
// others show ETANOL as it now stands (the other's CAS number, odour, data
// sheet and hazard symbol), so that the same click again writes at ETANOL
// without undoing the other's changes. Where both changed a field (the
// name), the typing here wins.
TEST_F(ChemDbWindowTest, AnEditOfAFileChangedSinceTheRecordWasShownIsRefused) {
  const auto natrium = Record({{3, "NATRIUMKLORID"}, {5, "7647-14-5"}, {8, "NaCl"}, {84, "20"}, {54, "801"}},
                              "Ikke farlig|R1|");
  const auto etanol = Record({{3, "ETANOL"}, {5, "64-17-5"}, {8, "C2H6O"}, {54, "-114"}});
  const auto aceton = Record({{3, "ACETON"}, {5, "67-64-1"}, {8, "C3H6O"}, {54, "-95"}}, "|||||||||\a|");
  struct Change {
    const char* what;
    std::vector<std::string> file;
    std::vector<std::string> names;  // the record names in the file
    int etanol;                      // where ETANOL now stands
    const char* line84;              // its line 84, which has no field
    const char* cas;                 // its CAS number, odour, data sheet and fire symbol
    const char* odour;
    const char* sheet;  // as stored
    const char* fire;
  };
  const Change changes[] = {
      {"a record added in front",
       Database({Record({{3, "ALFA"}}), natrium, etanol, aceton}),
       {"ALFA", "NATRIUMKLORID", "ETANOL", "ACETON"},
       3,
       "",
       "64-17-5",
       "",
       "",
       ""},
      {"the first record removed",
       Database({etanol, aceton}),
       {"ETANOL", "ACETON"},
       1,
       "",
       "64-17-5",
       "",
       "",
       ""},
      // A line without a field (84) is changed too: an overwrite keeps it.
      {"the record shown changed",
       Database({natrium,
                 Record({{3, "Etanol"}, {5, "B"}, {27, "alkohollukt"}, {84, "25"}, {CHEM_FIRE_HAZARD, "F"}},
                        "|R11|||||||||"),
                 aceton}),
       {"NATRIUMKLORID", "Etanol", "ACETON"},
       2,
       "25",
       "B",
       "alkohollukt",
       "|R11|||||||||",
       "F"},
  };
  for (ControlId button : {IDC_KDB_OVERWRITE, IDC_KDB_STORE, IDC_KDB_DELETE}) {
    for (const Change& change : changes) {
      SCOPED_TRACE(std::string(change.what) + " " + std::to_string(ControlIdNumber(button)));
      WriteFile(First(), Database({natrium, etanol, aceton}));
      g_ChemDbNoWarnings = 1;  // Delete asks nothing
      DialogDriver d("KJEMIKALIEDATABASE");
      d.Click(IDC_KDB_NEXT);
      ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
      WriteFile(First(), change.file);
      const std::string afterB = FileBytes(First());
      d.ClearMessageBoxes();
      d.SetText(IDC_KDB_NAME, "MIN");
      d.SetText(IDC_KDB_FORMULA, "CH4O");
      d.Click(button);
      ASSERT_EQ(d.MessageBoxes().size(), 1u) << d.MessageBoxes().back().text;
      ExpectFileChangedBox(d.MessageBoxes()[0]);
      EXPECT_EQ(FileBytes(First()), afterB);
      EXPECT_EQ(Position(d), std::to_string(change.etanol));
      EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
      EXPECT_EQ(d.Text(IDC_KDB_FORMULA), "CH4O");
      EXPECT_EQ(d.Text(IDC_KDB_CAS), change.cas);
      EXPECT_EQ(d.Text(kOdour), change.odour);
      EXPECT_EQ(g_FireHazardSymbol, change.fire);
      EXPECT_FALSE(InList(d, IDC_KDB_NAME_SEARCH, "MIN"));
      std::vector<std::string> listed = change.names;
      listed.insert(listed.end(), {"FEIL", "SVOVELSYRE"});
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(d.Items(IDC_KDB_NAME_SEARCH), listed);

      // The same click again is written, at ETANOL.
      d.ClearMessageBoxes();
      d.Click(button);
      EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
      std::vector<std::string> want = change.names;
      const auto at = want.begin() + (change.etanol - 1);
      if (button == IDC_KDB_OVERWRITE) *at = "MIN";
      if (button == IDC_KDB_STORE) want.insert(at + 1, "MIN");  // stored after the record shown
      if (button == IDC_KDB_DELETE) want.erase(at);
      EXPECT_EQ(Names(First()), want);
      if (button == IDC_KDB_OVERWRITE) {
        const std::vector<std::string> lines = Lines(First());
        const std::size_t first = (change.etanol - 1) * kChemRecordLines;
        EXPECT_EQ(lines[first + CHEM_FORMULA - 1], "CH4O");
        EXPECT_EQ(lines[first + CHEM_VAPOUR_PRESSURE_TEMPERATURE - 1], change.line84);
        EXPECT_EQ(lines[first + CHEM_CAS_NUMBER - 1], change.cas);
        EXPECT_EQ(lines[first + CHEM_ODOUR - 1], change.odour);
        EXPECT_EQ(lines[first + CHEM_DATA_SHEET - 1], change.sheet);
        EXPECT_EQ(lines[first + CHEM_FIRE_HAZARD - 1], change.fire);
      }
    }
  }
}

// The record shown is removed by another program instance: the save says
// so, in one box; overwrite and delete are refused, since the place now
// holds another record, and storing creates the typed record anew, its
// lines without a field as they were read, however long.
TEST_F(ChemDbWindowTest, ARecordRemovedSinceItWasShownIsStoredAnew) {
  std::vector<std::string> start = Lines(First());
  const std::string hidden = "25 (" + std::string(116, 'x') + ")";  // 122 characters, line 84
  start[kChemRecordLines + CHEM_VAPOUR_PRESSURE_TEMPERATURE - 1] = hidden;
  WriteFile(First(), start);
  DialogDriver d("KJEMIKALIEDATABASE");
  g_ChemDbNoWarnings = 1;
  d.Click(IDC_KDB_NEXT);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  const std::vector<std::string> lines = Lines(First());
  std::vector<std::string> without(lines.begin(), lines.begin() + kChemRecordLines);
  without.insert(without.end(), lines.begin() + 2 * kChemRecordLines, lines.end());
  WriteFile(First(), without);
  const std::string afterB = FileBytes(First());
  d.ClearMessageBoxes();
  d.SetText(IDC_KDB_NAME, "MIN");
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(LastBoxTitle(d), kGone);
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
  for (ControlId button : {IDC_KDB_OVERWRITE, IDC_KDB_DELETE}) {
    d.ClearMessageBoxes();
    d.Click(button);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(LastBoxTitle(d), kGone);
    EXPECT_EQ(FileBytes(First()), afterB);
  }
  // Storing on a full disk fails; the record is still gone, so overwrite
  // stays refused.
  g_FileSystemCalls.fsync = [](int) {
    errno = ENOSPC;
    return -1;
  };
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_STORE);
  g_FileSystemCalls = DefaultFileSystemCalls();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, WriteFailedText(false, FileFailure::DiskFull) + kFirstFile);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_EQ(LastBoxTitle(d), kGone);
  EXPECT_EQ(FileBytes(First()), afterB);
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_STORE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Names(First()), (std::vector<std::string>{"NATRIUMKLORID", "ACETON", "MIN"}));
  EXPECT_EQ(Lines(First())[2 * kChemRecordLines + CHEM_CAS_NUMBER - 1], "64-17-5");
  EXPECT_EQ(Lines(First())[2 * kChemRecordLines + CHEM_VAPOUR_PRESSURE_TEMPERATURE - 1], hidden);
  EXPECT_EQ(Lines(First())[2 * kChemRecordLines + CHEM_EXTRA_NAME - 1], "ETYLALKOHOL");
  EXPECT_TRUE(InList(d, IDC_KDB_NAME_SEARCH, "MIN"));
  // Shown again, the record can be overwritten.
  d.SetText(IDC_KDB_NAME, "MIN 2");
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Names(First()), (std::vector<std::string>{"NATRIUMKLORID", "ACETON", "MIN 2"}));
}

// A line of the record on show may hold a CR inside it (in a file that LF
// ends, it is data). Where another program has removed the record and
// written the file with CR alone ending its lines, storing the record anew
// does not write that line as read: the CR would end it there, and what
// follows, "\ZZALT", would open a record of its own.
TEST_F(ChemDbWindowTest, ARecordStoredAnewInAFileOfOtherLineEndsSplitsNoRecord) {
  std::vector<std::string> start = Lines(First());
  start[kChemRecordLines + 120 - 1] = "x\r\\ZZALT";
  WriteFile(First(), start);
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  std::string without;
  for (std::size_t k = 0; k < start.size(); ++k)
    if (k < kChemRecordLines || k >= 2 * kChemRecordLines) without += start[k] + "\r";
  std::ofstream(First(), std::ios::binary | std::ios::trunc) << without;
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_EQ(LastBoxTitle(d), kGone);
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_STORE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  const std::string bytes = FileBytes(First());
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
  const std::vector<std::string> lines = Lines(First());
  ASSERT_EQ(lines.size(), 3u * kChemRecordLines + 1);
  EXPECT_EQ(Names(First()), (std::vector<std::string>{"NATRIUMKLORID", "ACETON", "ETANOL"}));
  EXPECT_EQ(lines[2 * kChemRecordLines + 120 - 1], "x\\ZZALT");
}

// The record shown is renamed by another program instance: the box says
// the record is no longer there under its name, deleted or renamed, and
// gives no advice to store it (which would store the chemical twice); the
// name list shows the new name.
TEST_F(ChemDbWindowTest, ARecordRenamedSinceItWasShownIsSaidToBeGoneUnderItsName) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  std::vector<std::string> lines = Lines(First());
  lines[kChemRecordLines + CHEM_NAME - 1] = "ETYLALKOHOL";
  WriteFile(First(), lines);
  const std::string afterB = FileBytes(First());
  d.ClearMessageBoxes();
  d.SetText(IDC_KDB_FORMULA, "CH4O");
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  const std::string& gone = d.MessageBoxes()[0].text;
  EXPECT_EQ(LastBoxTitle(d), kGone);
  EXPECT_NE(gone.find("slettet den eller gitt den et nytt navn"), std::string::npos) << gone;
  EXPECT_EQ(gone.find("Lagre"), std::string::npos) << gone;
  EXPECT_EQ(FileBytes(First()), afterB);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  EXPECT_EQ(d.Items(IDC_KDB_NAME_SEARCH),
            (std::vector<std::string>{"ACETON", "ETYLALKOHOL", "FEIL", "NATRIUMKLORID", "SVOVELSYRE"}));
}

// The data sheet and hazard symbols typed for the record stay over a
// refused save, and closing still asks about them.
TEST_F(ChemDbWindowTest, ARefusedSaveKeepsTheTypedDataSheetAsUnsaved) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);
  d.Click(IDC_KDB_DATA_SHEET);
  ASSERT_NE(g_DataSheetWindow, nullptr);
  g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], "R11");
  g_FireHazardSymbol = "F";
  const auto alfa = Record({{3, "ALFA"}});
  std::vector<std::string> lines = Lines(First());
  lines.insert(lines.begin(), alfa.begin(), alfa.end());
  WriteFile(First(), lines);
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  ExpectFileChangedBox(d.MessageBoxes()[0]);
  EXPECT_EQ(Position(d), "3");
  EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[1]), "R11");
  EXPECT_EQ(g_FireHazardSymbol, "F");
  d.ClearMessageBoxes();
  d.AnswerMessageBoxes({IDNO});
  d.Escape();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, UnsavedWorkQuestion(false));
  EXPECT_FALSE(d.Ended());

  d.ClearMessageBoxes();
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  lines = Lines(First());
  EXPECT_EQ(lines[2 * kChemRecordLines + CHEM_NAME - 1], "ETANOL");
  EXPECT_EQ(lines[2 * kChemRecordLines + CHEM_DATA_SHEET - 1], "|R11|||||||||");
  EXPECT_EQ(lines[2 * kChemRecordLines + CHEM_FIRE_HAZARD - 1], "F");
  d.Escape();
  EXPECT_TRUE(d.Ended());
}

TEST_F(ChemDbWindowTest, LongRecordFieldRefusesStoringNotDeleting) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.SetText(IDC_KDB_NAME, std::string(49, 'A'));
  d.Click(IDC_KDB_STORE);
  EXPECT_EQ(LastBoxTitle(d), "TEKSTFELTINNOLD FOR STORT");
  EXPECT_EQ(Lines(First()).size(), 3u * kChemRecordLines + 1);
  d.Click(IDC_KDB_WARNINGS);
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_DELETE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(Lines(First()).size(), 2u * kChemRecordLines + 1);
}

// A save the system refuses (a full or read-only disk, a read error) says
// why and leaves the file as it was; what was typed stays over ETANOL, data
// sheet and hazard symbol too, still unsaved, and the same click again once
// the fault is gone writes it there.
TEST_F(ChemDbWindowTest, ARefusedWriteKeepsWhatWasTyped) {
  struct Fault {
    const char* what;
    std::string text;  // the box
    void (*inject)(std::optional<ReadFault>&);
  };
  const Fault faults[] = {
      {"disk full", WriteFailedText(false, FileFailure::DiskFull),
       [](std::optional<ReadFault>&) {
         g_FileSystemCalls.fsync = [](int) {
           errno = ENOSPC;
           return -1;
         };
       }},
      {"read-only disk", WriteFailedText(false, FileFailure::ReadOnly),
       [](std::optional<ReadFault>&) {
         g_FileSystemCalls.renameat = [](int, const char*, int, const char*) {
           errno = EROFS;
           return -1;
         };
       }},
      // The list is read whole, the database file is not.
      {"read error", ReadFailedText(false, FileFailure::DiskError),
       [](std::optional<ReadFault>& fault) { fault.emplace(1000); }},
  };
  const std::vector<std::string> original = Lines(First());
  for (ControlId button : {IDC_KDB_OVERWRITE, IDC_KDB_STORE, IDC_KDB_DELETE}) {
    for (const Fault& fault : faults) {
      SCOPED_TRACE(std::string(fault.what) + ", button " + std::to_string(ControlIdNumber(button)));
      WriteFile(First(), original);
      DialogDriver d("KJEMIKALIEDATABASE");
      g_ChemDbNoWarnings = 1;
      d.Click(IDC_KDB_NEXT);
      ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
      d.Click(IDC_KDB_DATA_SHEET);
      ASSERT_NE(g_DataSheetWindow, nullptr);
      g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], "R11");
      g_FireHazardSymbol = "F";
      d.SetText(IDC_KDB_NAME, "MIN");
      d.SetText(IDC_KDB_FORMULA, "CH4O");
      const std::string before = FileBytes(First());
      d.ClearMessageBoxes();
      {
        std::optional<ReadFault> readFault;
        fault.inject(readFault);
        d.Click(button);
        g_FileSystemCalls = DefaultFileSystemCalls();
      }
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, fault.text + kFirstFile);
      EXPECT_EQ(FileBytes(First()), before);
      EXPECT_EQ(Position(d), "2");
      EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
      EXPECT_EQ(d.Text(IDC_KDB_FORMULA), "CH4O");
      EXPECT_EQ(d.Text(IDC_KDB_CAS), "64-17-5");
      EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[1]), "R11");
      EXPECT_EQ(g_FireHazardSymbol, "F");
      EXPECT_FALSE(InList(d, IDC_KDB_NAME_SEARCH, "MIN"));
      d.ClearMessageBoxes();
      d.AnswerMessageBoxes({IDNO});
      d.Escape();
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, UnsavedWorkQuestion(false));

      d.ClearMessageBoxes();
      d.Click(button);
      EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
      std::vector<std::string> want = {"NATRIUMKLORID", "ETANOL", "ACETON"};
      if (button == IDC_KDB_OVERWRITE) want[1] = "MIN";
      if (button == IDC_KDB_STORE) want.insert(want.begin() + 2, "MIN");
      if (button == IDC_KDB_DELETE) want.erase(want.begin() + 1);
      EXPECT_EQ(Names(First()), want);
      if (button != IDC_KDB_DELETE) {
        const std::vector<std::string> lines = Lines(First());
        const std::size_t first = (button == IDC_KDB_OVERWRITE ? 1 : 2) * kChemRecordLines;
        EXPECT_EQ(lines[first + CHEM_FORMULA - 1], "CH4O");
        EXPECT_EQ(lines[first + CHEM_CAS_NUMBER - 1], "64-17-5");
        EXPECT_EQ(lines[first + CHEM_DATA_SHEET - 1], "|R11|||||||||");
        EXPECT_EQ(lines[first + CHEM_FIRE_HAZARD - 1], "F");
      }
      EXPECT_TRUE(InList(d, IDC_KDB_NAME_SEARCH, "MIN") == (button != IDC_KDB_DELETE));
    }
  }
}

// A search list that is there but cannot be read is reported when the
// window opens, with its reason, and not again while the user browses. A
// list with a line longer than a path can be names no file: it is refused
// at once, before a path is made of the line, and the box names the list.
TEST_F(ChemDbWindowTest, AnUnreadableSearchListIsReportedOnceWhenTheWindowOpens) {
  const fs::path list = folder_.Path() / "dats/opendats.dat";
  enum Planted { Pipe, Folder, LongLine };
  for (Planted planted : {Pipe, Folder, LongLine}) {
    SCOPED_TRACE(planted);
    const FileFailure why = planted == LongLine ? FileFailure::BadName : FileFailure::NotAFile;
    // A window that could read the list has shown a file and a record.
    fs::remove_all(list);
    WriteList(folder_.Path());
    {
      DialogDriver shown("KJEMIKALIEDATABASE");
      shown.Click(IDC_KDB_LAST);
      ASSERT_EQ(shown.Text(IDC_KDB_FILE_NAME), "second04");
    }
    fs::remove_all(list);
    if (planted == Pipe)
      ASSERT_TRUE(MakePipe(list.string()));
    else if (planted == Folder)
      fs::create_directories(list);
    else
      WriteFile(list, {"*", "*", "dats\\kjemdb\\" + std::string(kLongestFileNameChars - 11, 'x'), "*"});
    std::optional<DialogDriver> d;
    ASSERT_TRUE(EndsWithoutWaitingOn(list.string(), [&] { d.emplace("KJEMIKALIEDATABASE"); }));
    ASSERT_TRUE(d->Ok());
    ASSERT_EQ(d->MessageBoxes().size(), 1u);
    // A line too long to name a file is named: the list's own name is sound.
    const std::string reason = planted == LongLine
                                   ? "linje 3 i listen er lengre enn et filnavn kan v\xE6re (4095 tegn)"
                                   : FileFailureText(why, false);
    EXPECT_EQ(d->MessageBoxes()[0].text, "LESEFEIL\n\nListen over databasefilene kunne ikke leses:\n" +
                                             reason + ".\nIngen post kan vises.\n\ndats\\opendats.dat");
    EXPECT_EQ(d->MessageBoxes()[0].caption, "VALDRO Studie");
    // An empty form, with no file, place or formula message of another.
    for (ControlId id : {IDC_KDB_FILE_NAME, kMessage, kRecordPos, kFilePos, IDC_KDB_NAME, IDC_KDB_FORMULA})
      EXPECT_EQ(d->Text(id), "") << id;
    EXPECT_EQ(d->Count(IDC_KDB_NAME_SEARCH), 0);
    d->Click(IDC_KDB_NEXT);
    d->Click(IDC_KDB_FIRST);
    EXPECT_EQ(d->MessageBoxes().size(), 1u);
    EXPECT_EQ(d->Text(IDC_KDB_FILE_NAME), "");
    // Storing names the list it could not read.
    d->SetText(IDC_KDB_NAME, "MIN");
    d->Click(IDC_KDB_STORE);
    ASSERT_EQ(d->MessageBoxes().size(), 2u);
    EXPECT_EQ(d->MessageBoxes()[1].text,
              planted == LongLine ? "LESEFEIL\n\nListen over databasefilene kunne ikke leses:\n" + reason +
                                        ".\nFilen og listen er uendret.\n\ndats\\opendats.dat"
                                  : ReadFailedText(false, why) + "\n\ndats\\opendats.dat");
  }
}

// A list of database files gives at most one box, however many of its
// lines are bad: one of more lines than a list may have is refused whole
// before any of them is looked up, and the files of a list that cannot be
// read are said together, the first one named. Nothing of them is shown,
// and no step or search brings another box.
TEST_F(ChemDbWindowTest, AListGivesAtMostOneBoxHoweverManyOfItsLinesAreBad) {
  const fs::path list = folder_.Path() / "dats/opendats.dat";
  const auto lines = [](std::size_t count, const std::string& line) {
    return std::vector<std::string>(count, line);
  };
  std::mt19937 random(7);
  std::string noise(16 * 1024, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string tooMany =
      "LESEFEIL\n\nListen over databasefilene kunne ikke leses:\nlisten har flere linjer enn den kan ha (" +
      std::to_string(kChemDbListLineLimit) + ").\nIngen post kan vises.\n\ndats\\opendats.dat";
  struct Case {
    std::string what, bytes;
    std::string box;  // the one box's text; "?" at most one read error, "" none
  };
  const Case cases[] = {
      {"a name a line, one line too many", JoinLines(lines(kChemDbListLineLimit + 1, "x")), tooMany},
      {"a bad name a line, one line too many", JoinLines(lines(kChemDbListLineLimit + 1, "\\")), tooMany},
      {"a name a line, at the limit", JoinLines(lines(kChemDbListLineLimit, "x")), ""},
      {"a bad name a line, at the limit", JoinLines(lines(kChemDbListLineLimit, "\\")),
       ListReadFailedBoxText(false, FileFailure::BadName, "\\") + "\n\nHeller ikke " +
           std::to_string(kChemDbListLineLimit - 1) + " andre filer i listen kunne leses."},
      {"two bad names", JoinLines({"*", "*", "\\a", "dats\\kjemdb\\first??.dat", "..\\b", "*"}),
       ListReadFailedBoxText(false, FileFailure::BadName, "\\a") +
           "\n\nHeller ikke 1 annen fil i listen kunne leses."},
      {"random bytes", noise, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(list, std::ios::binary | std::ios::trunc) << c.bytes;
    DialogDriver d("KJEMIKALIEDATABASE");
    ASSERT_TRUE(d.Ok());
    for (ControlId button : {IDC_KDB_NEXT, IDC_KDB_PREVIOUS, IDC_KDB_LAST, IDC_KDB_FIRST, IDC_KDB_NEXT_FILE,
                             IDC_KDB_PREVIOUS_FILE, IDC_KDB_NEXT})
      d.Click(button);
    d.SetText(IDC_KDB_NAME_SEARCH, "NATRIUMKLORID");
    d.Click(IDC_KDB_SEARCH);
    std::vector<std::string> boxes;
    for (const auto& box : d.MessageBoxes())
      if (box.text.rfind("INGEN TREFF", 0) != 0) boxes.push_back(box.text);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.empty()) << boxes.front();
    } else if (c.box == "?") {
      ASSERT_LE(boxes.size(), 1u);
      for (const std::string& box : boxes) EXPECT_EQ(box.rfind("LESEFEIL\n", 0), 0u) << box;
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], c.box);
    }
    if (c.what == "two bad names") {
      EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
      continue;
    }
    for (ControlId id : {IDC_KDB_FILE_NAME, kRecordPos, kFilePos, IDC_KDB_NAME})
      EXPECT_EQ(d.Text(id), "") << id;
    EXPECT_EQ(d.Count(IDC_KDB_NAME_SEARCH), 0);
  }
}

// A database of more records than the name list holds fills the list to
// its limit and says once that it is full; the records past it are still
// shown and found.
TEST_F(ChemDbWindowTest, TheNameListHoldsNoMoreThanItsLimit) {
  std::string bytes;
  for (std::size_t k = 0; k <= kChemDbNameListLimit; ++k) bytes += "\\\r\n\r\nN" + std::to_string(k) + "\r\n";
  std::ofstream(First(), std::ios::binary | std::ios::trunc) << bytes + "\\\r\n";
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(LastBoxTitle(d), "COMBOBOXINNOLD FOR STORT");
  EXPECT_EQ(static_cast<std::size_t>(d.Count(IDC_KDB_NAME_SEARCH)), kChemDbNameListLimit);
  d.Click(IDC_KDB_LAST);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "FEIL");
  EXPECT_EQ(Position(d), std::to_string(kChemDbNameListLimit + 3));
  d.Click(IDC_KDB_PREVIOUS_FILE);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "N0");
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
}

// Every step passes over a record of no lines (its marker right before
// the next, in a damaged file), as ">" does: "Fil >" and "Fil <" onto a
// file whose first record has none show its first record with lines, ">>"
// in a database whose last file ends in one shows the last record with
// lines, and "<" from there goes back.
TEST_F(ChemDbWindowTest, EveryStepPassesOverARecordOfNoLines) {
  const std::vector<std::string> none = {"\\"};
  // (1), A 2, B 3, (4); (5), C 6, D 7, (8).
  WriteFile(First(), Database({none, Record({{3, "A"}}), Record({{3, "B"}}), none}));
  WriteFile(Second(), Database({none, Record({{3, "C"}}), Record({{3, "D"}}), none}));
  DialogDriver d("KJEMIKALIEDATABASE");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "A");
  const std::pair<ControlId, const char*> steps[] = {
      {IDC_KDB_LAST, "D"},      {IDC_KDB_PREVIOUS, "C"},      {IDC_KDB_PREVIOUS, "B"},
      {IDC_KDB_NEXT_FILE, "C"}, {IDC_KDB_PREVIOUS_FILE, "A"}, {IDC_KDB_PREVIOUS, "A"},
      {IDC_KDB_NEXT, "B"},      {IDC_KDB_PREVIOUS_FILE, "A"}, {IDC_KDB_NEXT_FILE, "C"},
      {IDC_KDB_NEXT_FILE, "A"}, {IDC_KDB_LAST, "D"},          {IDC_KDB_NEXT, "A"},
      {IDC_KDB_FIRST, "A"}};
  const std::map<std::string, std::pair<std::string, std::string>> places = {
      {"A", {"2", "first04"}}, {"B", {"3", "first04"}}, {"C", {"6", "second04"}}, {"D", {"7", "second04"}}};
  for (const auto& [button, name] : steps) {
    SCOPED_TRACE(ControlIdNumber(button));
    d.Click(button);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
    EXPECT_EQ(Position(d), places.at(name).first);
    EXPECT_EQ(d.Text(IDC_KDB_FILE_NAME), places.at(name).second);
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// Once the window has closed, nothing of the file a record was shown from
// is kept.
TEST_F(ChemDbWindowTest, ClosingGivesBackTheFileShown) {
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    EXPECT_EQ(ShownChemDbRecordLines(1).size(), static_cast<std::size_t>(kChemRecordLines));
  }
  EXPECT_TRUE(ShownChemDbRecordLines(1).empty());
}

// A database file that is there but cannot be read is said when the window
// opens, as the list is, and nothing of it passes for a record: the walk
// passes over it as over a file without records, so the other file's
// records are still shown, stepped through and found, with no more boxes.
// A file far larger than any database file (a sparse one of 64 GiB, which
// one truncate makes) is refused before it is read, never the window's end.
TEST_F(ChemDbWindowTest, AnUnreadableDatabaseFileIsReportedAndPassedOver) {
  const std::pair<FileFailure, void (*)(const fs::path&)> cases[] = {
      {FileFailure::NotAFile, [](const fs::path& file) { fs::create_directories(file); }},
      {FileFailure::TooLarge, [](const fs::path& file) { ASSERT_TRUE(MakeSparseFile(file.string())); }},
  };
  for (const auto& [why, make] : cases) {
    SCOPED_TRACE(FileFailureText(why, true));
    fs::remove(First());
    make(First());
    DialogDriver d("KJEMIKALIEDATABASE");
    ASSERT_TRUE(d.Ok());
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, ListReadFailedBoxText(false, why, "dats\\kjemdb\\first04.dat"));
    const auto shows = [&d](const std::string& name, const std::string& place) {
      EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
      EXPECT_EQ(d.Text(IDC_KDB_FILE_NAME), "second04");
      EXPECT_EQ(Position(d), place);
      EXPECT_EQ(d.Text(kFilePos), place);
    };
    shows("SVOVELSYRE", "1");
    EXPECT_EQ(d.Text(kMessage), "");
    const std::pair<ControlId, const char*> steps[] = {
        {IDC_KDB_NEXT, "FEIL"},
        {IDC_KDB_PREVIOUS, "SVOVELSYRE"},
        {IDC_KDB_LAST, "FEIL"},
        {IDC_KDB_FIRST, "SVOVELSYRE"},
        {IDC_KDB_NEXT_FILE, "SVOVELSYRE"},
        {IDC_KDB_NEXT, "FEIL"},
        {IDC_KDB_PREVIOUS_FILE, "SVOVELSYRE"},
    };
    for (const auto& [button, name] : steps) {
      SCOPED_TRACE(ControlIdNumber(button));
      d.Click(button);
      shows(name, name == std::string("FEIL") ? "2" : "1");
    }
    // A search for a name that the readable file holds.
    d.SetText(IDC_KDB_NAME_SEARCH, "FEIL");
    d.Click(IDC_KDB_SEARCH);
    shows("FEIL", "2");
    EXPECT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.Items(IDC_KDB_NAME_SEARCH), (std::vector<std::string>{"FEIL", "SVOVELSYRE"}));
  }
}

// A database file grown far past any database file (a sparse one of
// 64 GiB) after its record was shown: every edit is refused with the read
// error, the file named, nothing written, and what was typed stays.
TEST_F(ChemDbWindowTest, AnEditOfAFileGrownPastAnyDatabaseFileIsRefused) {
  const std::vector<std::string> original = Lines(First());
  for (ControlId button : {IDC_KDB_OVERWRITE, IDC_KDB_STORE, IDC_KDB_DELETE}) {
    SCOPED_TRACE(ControlIdNumber(button));
    WriteFile(First(), original);
    DialogDriver d("KJEMIKALIEDATABASE");
    g_ChemDbNoWarnings = 1;
    d.Click(IDC_KDB_NEXT);
    ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
    d.SetText(IDC_KDB_NAME, "MIN");
    ASSERT_TRUE(MakeSparseFile(First().string()));
    const auto grown = FileIdentity(First().string());
    const std::string second = FileBytes(Second());
    d.ClearMessageBoxes();
    d.Click(button);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, ReadFailedText(false, FileFailure::TooLarge) + kFirstFile);
    EXPECT_EQ(FileIdentity(First().string()), grown);
    EXPECT_EQ(FileBytes(Second()), second);
    EXPECT_EQ(std::distance(fs::directory_iterator(First().parent_path()), fs::directory_iterator()), 3);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
  }
}

// An edit that would make a database file larger than any read takes is
// refused with a box before anything is written, or every later open would
// refuse the user's database: here a real database 1 byte under the limit
// (its end a sparse run of NULs). The file stays as it was, and the field
// keeps the typing.
TEST_F(ChemDbWindowTest, AnEditThatWouldGrowTheFilePastTheLimitIsRefused) {
  ASSERT_TRUE(MakeSparseFile(First().string(), kDataFileSizeLimit - 1));
  const auto before = FileIdentity(First().string());
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  ASSERT_TRUE(d.MessageBoxes().empty());
  d.SetText(IDC_KDB_NAME, "NATRIUMKLORID 2");  // 2 bytes more
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(LastBoxTitle(d), "FILEN BLIR FOR STOR");
  EXPECT_NE(d.MessageBoxes()[0].text.find("(256 MiB)"), std::string::npos);
  EXPECT_TRUE(d.MessageBoxes()[0].text.size() > kFirstFile.size() &&
              d.MessageBoxes()[0].text.substr(d.MessageBoxes()[0].text.size() - kFirstFile.size()) ==
                  kFirstFile);
  EXPECT_EQ(FileIdentity(First().string()), before);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID 2");
  EXPECT_EQ(std::distance(fs::directory_iterator(First().parent_path()), fs::directory_iterator()), 3);
}

// The list's files together may hold no more than the database reads
// (kChemDbFilesByteLimit): here two large files before the real ones, 300
// bytes under it. Lagre, and an Overskrive that grows the record past that,
// are refused with a box that says why, and nothing is written, so that no
// file drops out of the database; an edit within the room is done, and
// every record stays found. When another program then grows the file on
// show past the limit, an edit is refused for that limit, not for the size
// a data file may have.
TEST_F(ChemDbWindowTest, EditsKeepTheFilesTogetherWithinTheirLimit) {
  const fs::path folder = First().parent_path();
  WriteFile(folder_.Path() / "dats/opendats.dat",
            {"*", "*", "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat", "dats\\kjemdb\\first??.dat",
             "dats\\kjemdb\\second??.dat", "dats\\kjemdb\\avslutt.dat", "*"});
  const std::size_t ours = fs::file_size(First()) + fs::file_size(Second());
  ASSERT_TRUE(MakeSparseFile((folder / "big1.dat").string(), kDataFileSizeLimit));
  ASSERT_TRUE(MakeSparseFile((folder / "big2.dat").string(),
                             kChemDbFilesByteLimit - kDataFileSizeLimit - ours - 300));
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_TRUE(d.MessageBoxes().empty());
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  g_ChemDbNoWarnings = 1;
  const auto refused = [&](ControlId button, const std::string& title) {
    SCOPED_TRACE(ControlIdNumber(button));
    const auto before = FileIdentity(First().string());
    const std::string typed = d.Text(IDC_KDB_NAME);
    d.ClearMessageBoxes();
    d.Click(button);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string& box = d.MessageBoxes()[0].text;
    EXPECT_EQ(LastBoxTitle(d), title);
    EXPECT_NE(box.find("til sammen st\xF8rre enn en database kan v\xE6re (512 MiB)"), std::string::npos)
        << box;
    EXPECT_EQ(box.find("256 MiB"), std::string::npos) << box;
    EXPECT_NE(box.find("Ingenting ble endret i filen; feltene viser det du skrev."), std::string::npos)
        << box;
    EXPECT_EQ(box.substr(box.size() - kFirstFile.size()), kFirstFile);
    EXPECT_EQ(FileIdentity(First().string()), before);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), typed);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
  };
  d.SetText(IDC_KDB_NAME, "NYTT STOFF");
  refused(IDC_KDB_STORE, "FILENE BLIR FOR STORE");
  const ControlId texts[] = {IDC_KDB_COLOUR,   IDC_KDB_APPEARANCE, IDC_KDB_ODOUR, IDC_KDB_SOLUBILITY,
                             IDC_KDB_SOLVENTS, IDC_KDB_PACKAGING,  IDC_KDB_OTHER};
  for (ControlId id : texts) d.SetText(id, std::string(48, 'x'));
  refused(IDC_KDB_OVERWRITE, "FILENE BLIR FOR STORE");
  for (ControlId id : texts) d.SetText(id, "");
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_OVERWRITE);
  d.Click(IDC_KDB_NEXT);
  d.Click(IDC_KDB_DELETE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Names(First()), (std::vector<std::string>{"NYTT STOFF", "ACETON"}));
  d.SetText(IDC_KDB_NAME_SEARCH, "FEIL");
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "FEIL");
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;

  // Another program grows the file on show past what the files before it
  // leave.
  d.Click(IDC_KDB_FIRST);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "NYTT STOFF");
  std::ofstream(First(), std::ios::binary | std::ios::app) << std::string(4096, 'x');
  d.SetText(IDC_KDB_NAME, "MIN");
  refused(IDC_KDB_OVERWRITE, "LESEFEIL");
  EXPECT_NE(d.MessageBoxes()[0].text.find("endret filene eller listen"), std::string::npos);
}

// An edit the files' limit has no room for says what it would do: a save
// through a name that a second link shares parts the two, and the box
// says that the other name keeps the file as it was and then counts; once
// another program has grown the files so that one is left out, the box
// names it and says that the edit would make the files larger still. The
// typing stays, and nothing is written. The large files come once the
// window is open (the list is read at every command), so that only their
// sizes are looked at.
TEST_F(ChemDbWindowTest, AnEditTheFilesHaveNoRoomForSaysWhy) {
  const fs::path folder = First().parent_path();
  fs::create_hard_link(First(), folder / "hl.dat");
  const auto list = [&](std::vector<std::string> files) {
    files.insert(files.begin(), {"*", "*", "dats\\kjemdb\\hl.dat", "dats\\kjemdb\\first??.dat"});
    files.insert(files.end(), {"dats\\kjemdb\\avslutt.dat", "*"});
    WriteFile(folder_.Path() / "dats/opendats.dat", files);
  };
  list({});
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_TRUE(d.MessageBoxes().empty());
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  ASSERT_TRUE(MakeSparseFile((folder / "big1.dat").string(), kDataFileSizeLimit));
  ASSERT_TRUE(MakeSparseFile((folder / "big2.dat").string(),
                             kChemDbFilesByteLimit - kDataFileSizeLimit - fs::file_size(First()) - 300));
  list({"dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat"});
  const std::string kPast = "filene i listen er til sammen st\xF8rre enn en database kan v\xE6re (512 MiB)";
  const std::string kParted =
      "Filen st\xE5r ogs\xE5 i listen under navnet\ndats\\kjemdb\\first04.dat.\n"
      "Lagringen gir den en ny fil, og det navnet beholder den gamle,\nsom da teller for seg.\n"
      "Ingenting ble endret i filen; feltene viser det du skrev.\n\ndats\\kjemdb\\hl.dat";
  const auto refused = [&](ControlId button, const std::string& text) {
    SCOPED_TRACE(ControlIdNumber(button));
    const std::string before = FileBytes(First()), typed = d.Text(IDC_KDB_NAME);
    d.ClearMessageBoxes();
    d.Click(button);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, text);
    EXPECT_EQ(FileBytes(First()), before);
    EXPECT_TRUE(fs::equivalent(First(), folder / "hl.dat"));
    EXPECT_EQ(d.Text(IDC_KDB_NAME), typed);
  };
  // Without the second name the edit would fit.
  d.SetText(IDC_KDB_NAME, "NATRIUMKLORIX");
  refused(IDC_KDB_OVERWRITE, "FILENE BLIR FOR STORE\n\nEndringen ville gj\xF8re at\n" + kPast +
                                 ",\nog da ville filen eller en fil etter den falle ut av databasen.\n" +
                                 kParted);

  // Another program adds a record to the file: big2.dat is left out.
  std::vector<std::string> grown = Lines(First());
  grown.pop_back();
  for (const std::string& line : Record({{3, "NYTT"}})) grown.push_back(line);
  grown.push_back("\\");
  WriteFile(First(), grown);
  d.Click(IDC_KDB_FIRST);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  d.SetText(IDC_KDB_NAME, "NYTT STOFF");
  refused(IDC_KDB_STORE,
          "FILENE BLIR FOR STORE\n\nDatabasen leser allerede ikke filene fra og med\n"
          "dats\\kjemdb\\big2.dat,\nfor " +
              kPast + ".\nEndringen ville gj\xF8re filene enda st\xF8rre.\n" + kParted);
}

// A file the files' limit leaves out is said also where the name list
// fills first: at opening it is named beside the full list, a search that
// finds nothing says that files were left out and names it, and the steps
// that reach the end of the files read (">>", and ">" on from there) say
// that their end is that of the files read.
TEST_F(ChemDbWindowTest, AFileTheLimitLeavesOutIsSaidWhateverFillsFirst) {
  std::string bytes;
  for (std::size_t k = 0; k <= kChemDbNameListLimit; ++k) bytes += "\\\r\n\r\nN" + std::to_string(k) + "\r\n";
  std::ofstream(First(), std::ios::binary | std::ios::trunc) << bytes + "\\\r\n";
  const fs::path folder = First().parent_path();
  WriteFile(folder_.Path() / "dats/opendats.dat",
            {"*", "*", "dats\\kjemdb\\first??.dat", "dats\\kjemdb\\big1.dat", "dats\\kjemdb\\big2.dat",
             "dats\\kjemdb\\second??.dat", "dats\\kjemdb\\avslutt.dat", "*"});
  ASSERT_TRUE(MakeSparseFile((folder / "big1.dat").string(), kDataFileSizeLimit));
  ASSERT_TRUE(MakeSparseFile((folder / "big2.dat").string(),
                             kChemDbFilesByteLimit - kDataFileSizeLimit - fs::file_size(First())));
  const std::string kSecond = "dats\\kjemdb\\second04.dat";
  const std::string kPast = "filene i listen er til sammen st\xF8rre enn en database kan v\xE6re (512 MiB)";
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "LESEFEIL\n\nDatafilen kunne ikke leses:\n" + kPast +
                                          ".\nFilen er uendret; ingenting fra den vises.\n\n" + kSecond);
  EXPECT_EQ(LastBoxTitle(d), "COMBOBOXINNOLD FOR STORT");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "N0");

  d.ClearMessageBoxes();
  d.SetText(IDC_KDB_NAME_SEARCH, "SVOVELSYRE");
  d.Click(IDC_KDB_SEARCH);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(
      d.MessageBoxes()[0].text,
      "INGEN TREFF\n\nIngen post svarer til s\xF8ket.\nPosten som vises, er den samme som f\xF8r s\xF8ket."
      "\n\nFiler i listen som ikke kunne leses, er ikke med.\nDen f\xF8rste kunne ikke leses:\n" +
          kPast + ".\n\n" + kSecond);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "N0");

  d.ClearMessageBoxes();
  d.Click(IDC_KDB_LAST);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "N" + std::to_string(kChemDbNameListLimit));
  EXPECT_EQ(d.Text(kMessage), "Siste post blant filene som kunne leses");
  d.Click(IDC_KDB_NEXT);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "N0");
  EXPECT_EQ(d.Text(kMessage), "F\xF8rste post; ikke alle filene kunne leses");
  d.Click(IDC_KDB_NEXT);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "N1");
  EXPECT_EQ(d.Text(kMessage).find("filene"), std::string::npos);
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// The steps that reach the end of the files read say so wherever in the
// list a file that cannot be read lies: before the first record's file,
// between it and the last record's, or after; and say nothing where every
// file was read. A folder stands for the file that cannot be read.
TEST_F(ChemDbWindowTest, TheEndOfTheFilesReadIsSaidWhereverAFileCannotBeRead) {
  // The last record's formula reads: its message field says nothing of it.
  WriteFile(Second(),
            Database({Record({{3, "SVOVELSYRE"}, {8, "H2SO4"}}), Record({{3, "VANN"}, {8, "H2O"}})}));
  fs::create_directories(First().parent_path() / "mappe.dat");
  const std::string first = "dats\\kjemdb\\first??.dat", second = "dats\\kjemdb\\second??.dat",
                    unread = "dats\\kjemdb\\mappe.dat";
  const std::string kLast = "Siste post blant filene som kunne leses",
                    kFirst = "F\xF8rste post; ikke alle filene kunne leses";
  struct Row {
    const char* where;
    std::vector<std::string> files;
    bool said;
  };
  const Row rows[] = {{"before", {unread, first, second}, true},
                      {"between", {first, unread, second}, true},
                      {"after", {first, second, unread}, true},
                      {"none", {first, second}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    std::vector<std::string> list = {"*", "*"};
    list.insert(list.end(), row.files.begin(), row.files.end());
    list.insert(list.end(), {"dats\\kjemdb\\avslutt.dat", "*"});
    WriteFile(folder_.Path() / "dats/opendats.dat", list);
    DialogDriver d("KJEMIKALIEDATABASE");
    d.ClearMessageBoxes();
    const auto step = [&d](ControlId button, const std::string& name, const std::string& message) {
      SCOPED_TRACE(ControlIdNumber(button));
      d.Click(button);
      EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
      EXPECT_EQ(d.Text(kMessage), message);
    };
    step(IDC_KDB_LAST, "VANN", row.said ? kLast : "");
    step(IDC_KDB_NEXT, "NATRIUMKLORID", row.said ? kFirst : "");
    step(IDC_KDB_NEXT, "ETANOL", "");
    step(IDC_KDB_LAST, "VANN", row.said ? kLast : "");
    step(IDC_KDB_NEXT_FILE, "NATRIUMKLORID", row.said ? kFirst : "");
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  }
}

// A damaged database file never holds the window up: with files of random
// bytes, or with records whose markers are missing or out of place, the
// window opens with what can be read, every step and search ends, and no
// file changes. Lines in front of a file's first marker belong to no record.
TEST_F(ChemDbWindowTest, ADamagedDatabaseFileNeverHoldsTheWindow) {
  auto randomBytes = [](unsigned seed, bool lineFeeds) {
    std::mt19937 random(seed);
    std::string bytes(64 * 1024, '\0');
    for (char& c : bytes) {
      c = static_cast<char>(random());
      if (!lineFeeds && c == '\n') c = '\r';
    }
    return bytes;
  };
  auto lines = [](int count, const std::string& text) {
    return std::vector<std::string>(static_cast<std::size_t>(count), text);
  };
  auto join = [](std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return JoinLines(all);
  };
  const std::vector<std::string> a = Record({{3, "A"}, {8, "H2O"}}), b = Record({{3, "B"}, {8, "CO2"}});
  std::vector<std::string> cut = a;  // a marker out of place: B's marker at A's line 50
  cut.resize(49);
  std::vector<std::string> shortB = b;  // the file ends at B's line 30
  shortB.resize(30);
  struct Case {
    std::string what, first, second;
    std::string shown;  // the name shown on opening, when the case defines one
  };
  std::vector<Case> cases;
  for (unsigned seed = 1; seed <= 6; ++seed)
    cases.push_back(
        {"random " + std::to_string(seed), randomBytes(seed, true), randomBytes(seed + 100, true), "?"});
  cases.push_back({"random, no line feed", randomBytes(7, false), randomBytes(8, false), "?"});
  cases.push_back({"no marker", join({lines(400, "TEKST")}), join({lines(400, "TEKST")}), ""});
  cases.push_back(
      {"first marker late", join({lines(400, "TEKST")}), join({lines(300, "X"), a, b, {"\\"}}), "A"});
  cases.push_back({"end marker missing", join({a, b}), join({lines(250, "X")}), "A"});
  cases.push_back({"last record cut short", join({a, shortB}), join({lines(250, "X")}), "A"});
  cases.push_back({"marker out of place", join({cut, b, {"\\"}}), join({a, {"\\"}}), "A"});
  cases.push_back({"markers only", join({lines(300, "\\")}), join({{"\\", "", "B"}, lines(500, "")}), "?"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [path, bytes] : {std::pair{First(), c.first}, {Second(), c.second}})
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    DialogDriver d("KJEMIKALIEDATABASE");
    ASSERT_TRUE(d.Ok());
    EXPECT_TRUE(d.MessageBoxes().empty());
    if (c.shown != "?") {
      EXPECT_EQ(d.Text(IDC_KDB_NAME), c.shown);
    }
    if (c.what == "no marker") {
      for (ControlId id : {IDC_KDB_FILE_NAME, kRecordPos, kFilePos}) EXPECT_EQ(d.Text(id), "") << id;
      EXPECT_EQ(d.Text(kMessage), "Databasen har ingen post");
    }
    if (c.what == "last record cut short") {  // shown with the lines it has
      d.Click(IDC_KDB_NEXT);
      EXPECT_EQ(d.Text(IDC_KDB_NAME), "B");
      EXPECT_EQ(d.Text(IDC_KDB_FORMULA), "CO2");
      EXPECT_EQ(Position(d), "2");
      EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 0);
    }
    if (c.what == "first marker late") {
      EXPECT_EQ(Position(d), "1");
      EXPECT_EQ(d.Text(IDC_KDB_FILE_NAME), "second04");
      EXPECT_EQ(d.Items(IDC_KDB_NAME_SEARCH), (std::vector<std::string>{"A", "B"}));
    }
    for (ControlId button : {IDC_KDB_NEXT, IDC_KDB_NEXT, IDC_KDB_PREVIOUS, IDC_KDB_LAST, IDC_KDB_NEXT,
                             IDC_KDB_FIRST, IDC_KDB_NEXT_FILE, IDC_KDB_PREVIOUS_FILE, IDC_KDB_NEXT_FILE}) {
      d.Click(button);
      const std::string position = Position(d);
      EXPECT_TRUE(position.empty() || std::atoi(position.c_str()) >= 0) << button << ": " << position;
    }
    d.SetText(IDC_KDB_NAME_SEARCH, "B");
    d.Click(IDC_KDB_SEARCH);
    d.Click(IDC_KDB_SEARCH_ON);
    d.SetText(IDC_KDB_NAME_SEARCH, "");
    d.SetText(IDC_KDB_CAS_SEARCH, "7732");
    d.Click(IDC_KDB_SEARCH);
    for (const auto& box : d.MessageBoxes())
      EXPECT_TRUE(box.text.rfind("INGEN TREFF\n", 0) == 0 || box.text.rfind("INGEN FLERE TREFF\n", 0) == 0)
          << box.text;
    EXPECT_EQ(FileBytes(First()), c.first);
    EXPECT_EQ(FileBytes(Second()), c.second);
  }
}

// An edit at a place where the file holds no record (a database with no
// record at all) says so in a box of its own and writes nothing.
TEST_F(ChemDbWindowTest, AnEditWhereNoRecordIsSaysSo) {
  WriteFile(First(), {"\\"});
  WriteFile(Second(), {"\\"});
  DialogDriver d("KJEMIKALIEDATABASE");
  g_ChemDbNoWarnings = 1;
  for (ControlId button : {IDC_KDB_OVERWRITE, IDC_KDB_DELETE}) {
    SCOPED_TRACE(button);
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_NAME, "MIN");
    d.Click(button);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              "POSTEN FINNES IKKE\n\nFilen har ingen post der endringen skulle gj\xF8res.\n"
              "Ingenting ble endret i filen." +
                  kFirstFile);
    EXPECT_EQ(Lines(First()), std::vector<std::string>{"\\"});
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
  }
}

// Every edit (delete, overwrite, store before and after the record shown)
// on a database whose first file is empty, missing, holds no marker, one
// record, a record cut short, or random bytes is either done, with every
// typed field stored, or refused with a box, the file left as it was; the
// window goes on either way.
TEST_F(ChemDbWindowTest, EveryEditOnEmptyAndDamagedFilesIsDoneOrRefusedWithABox) {
  std::mt19937 random(11);
  std::string randomBytes(48 * 1024, '\0');
  for (char& c : randomBytes) c = static_cast<char>(random());
  std::vector<std::string> cut = Database({Record({{3, "A"}, {8, "H2O"}}), Record({{3, "B"}, {14, "gul"}})});
  cut.resize(kChemRecordLines + 30);  // B ends at its line 30
  const std::string cutBytes = JoinLines(cut) + "sist uten linjeslutt";
  enum Outcome { Done, Refused, Either };
  struct Case {
    std::string what;
    std::optional<std::string> bytes;  // none: the file is missing
    Outcome remove, overwrite, insert;
  };
  const Case cases[] = {
      {"empty", std::string(), Refused, Refused, Done},
      {"missing", std::nullopt, Refused, Refused, Done},
      {"end marker only", std::string("\\\r\n"), Refused, Refused, Done},
      {"no marker", std::string("TEKST\nMER TEKST\r\nSIST"), Refused, Refused, Done},
      {"one record", JoinLines(Database({Record({{3, "ENESTE"}, {8, "H2O"}})})), Done, Done, Done},
      {"cut inside a record", cutBytes, Done, Done, Done},
      {"random bytes", randomBytes, Either, Either, Either},
  };
  const std::string notThere =
      "POSTEN FINNES IKKE\n\nFilen har ingen post der endringen skulle gj\xF8res.\n"
      "Ingenting ble endret i filen." +
      kFirstFile;
  for (const Case& c : cases) {
    for (const auto& [button, after] : {std::pair{IDC_KDB_DELETE, true},
                                        {IDC_KDB_OVERWRITE, true},
                                        {IDC_KDB_STORE, false},
                                        {IDC_KDB_STORE, true}}) {
      SCOPED_TRACE(c.what + (button == IDC_KDB_DELETE      ? ", delete"
                             : button == IDC_KDB_OVERWRITE ? ", overwrite"
                             : after                       ? ", store after"
                                                           : ", store before"));
      fs::remove(First());
      if (c.bytes) std::ofstream(First(), std::ios::binary) << *c.bytes;
      std::ofstream(Second(), std::ios::binary | std::ios::trunc);
      g_ChemDbInsertAfter = after ? 1 : 0;
      DialogDriver d("KJEMIKALIEDATABASE");
      ASSERT_TRUE(d.Ok());
      const std::string shownName = d.Text(IDC_KDB_NAME);
      for (ControlId id : {kRecordPos, kFilePos}) EXPECT_NE(d.Text(id), "0") << id;
      d.ClearMessageBoxes();
      d.AnswerMessageBoxes({IDYES});
      d.SetText(IDC_KDB_NAME, "MIN");
      d.SetText(IDC_KDB_COLOUR, "BL\xC5");
      d.SetText(IDC_KDB_OTHER, "ANNET SKREVET");
      d.Click(button);
      const auto& boxes = d.MessageBoxes();
      const std::size_t asked = button == IDC_KDB_DELETE ? 1 : 0;
      ASSERT_GE(boxes.size(), asked);
      const bool changed =
          FileBytes(First()) != c.bytes.value_or("") || fs::exists(First()) != c.bytes.has_value();
      const Outcome expected = button == IDC_KDB_DELETE      ? c.remove
                               : button == IDC_KDB_OVERWRITE ? c.overwrite
                                                             : c.insert;
      if (expected != Either) {
        EXPECT_EQ(changed, expected == Done);
      }
      if (!changed) {
        // Refused: said in one box, the typing kept.
        ASSERT_EQ(boxes.size(), asked + 1) << boxes.back().text;
        if (expected == Refused) {
          EXPECT_EQ(boxes.back().text, notThere);
        }
        EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
        EXPECT_EQ(d.Text(IDC_KDB_OTHER), "ANNET SKREVET");
        continue;
      }
      EXPECT_EQ(boxes.size(), asked);
      EXPECT_NE(d.Text(kRecordPos), "0");
      const std::vector<std::string> lines = Lines(First());
      // The record written holds every typed field.
      std::vector<std::size_t> mine;
      for (std::size_t k = 0; k + CHEM_OTHER < lines.size() + 1; ++k)
        if (lines[k] == "\\" && lines[k + CHEM_NAME - 1] == "MIN") mine.push_back(k);
      if (button == IDC_KDB_DELETE) {
        EXPECT_TRUE(mine.empty());
        continue;
      }
      ASSERT_EQ(mine.size(), 1u);
      EXPECT_EQ(lines[mine[0] + CHEM_COLOUR - 1], "BL\xC5");
      EXPECT_EQ(lines[mine[0] + CHEM_OTHER - 1], "ANNET SKREVET");
      EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
      EXPECT_EQ(d.Text(IDC_KDB_OTHER), "ANNET SKREVET");
      if (button == IDC_KDB_STORE && c.bytes && c.what != "random bytes") {
        // The bytes before the new record and after it are the file's as
        // they were; after a last record, the new one ends the file with
        // an end marker (a line end given to a last line that had none).
        const std::string bytes = FileBytes(First());
        std::size_t end = bytes.find("\\\r\n\r\nMIN\r\n");
        ASSERT_NE(end, std::string::npos);
        const std::size_t at = end;
        for (int n = 0; n < kChemRecordLines; ++n) end = bytes.find('\n', end) + 1;
        const std::string rest = bytes.substr(0, at) + bytes.substr(end);
        EXPECT_TRUE(rest == *c.bytes || rest == *c.bytes + "\\\r\n" || rest == *c.bytes + "\r\n\\\r\n")
            << rest.size();
      }
    }
  }
}

// An overwrite of a record that its file cuts short stores every typed
// field; every line the user did not type stays byte for byte as read, its
// own line end included: lines with NUL bytes that a field shows only up to
// the NUL (the name and the odour), a line of more than 51 characters and
// one with control characters that no field shows, a line ended otherwise
// than the rest. The lines written end as the file's lines do (CR LF, LF,
// or CR). The whole file is compared byte for byte, and a second overwrite
// with nothing typed leaves it as it is.
TEST_F(ChemDbWindowTest, AnOverwriteStoresEveryTypedFieldAndKeepsTheRestAsRead) {
  const std::string longLine(70, 'L');
  const std::string controls = "TAB\tBEL\aSLUTT";
  const std::string name("VANN, D\0STILL\0RT", 16), odour("GIFT\0HALE", 9);
  const auto a = Record({{3, "A"}, {8, "H2O"}, {2, longLine}});
  auto b = Record(
      {{3, name}, {2, longLine}, {5, "7732-18-5"}, {9, controls}, {14, "gul"}, {27, odour}, {84, "20"}});
  b.resize(100);  // the file ends at B's line 100, line 194 (Annet) and the data sheet cut off
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(end));
    // In a file of CR LF, the line in front of the first marker and B's
    // line 5 end in LF alone.
    const std::string odd = end == "\r\n" ? "\n" : end;
    auto join = [&](const std::vector<std::string>& lines, std::size_t oddLine) {
      std::string bytes;
      for (std::size_t k = 0; k < lines.size(); ++k) bytes += lines[k] + (k + 1 == oddLine ? odd : end);
      return bytes;
    };
    const std::string head = "FORAN" + odd + join(a, 0);
    std::ofstream(First(), std::ios::binary | std::ios::trunc) << head + join(b, CHEM_CAS_NUMBER);
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_NEXT);
    ASSERT_EQ(d.Text(IDC_KDB_NAME), "VANN, D");
    ASSERT_EQ(d.Text(IDC_KDB_ODOUR), "GIFT");
    d.SetText(IDC_KDB_COLOUR, "BL\xC5");
    d.SetText(IDC_KDB_OTHER, "ANNET SKREVET");
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    auto stored = b;
    stored.resize(kChemRecordLines);  // B whole now
    stored[CHEM_COLOUR - 1] = "BL\xC5";
    stored[CHEM_OTHER - 1] = "ANNET SKREVET";
    const std::string after = FileBytes(First());
    EXPECT_EQ(after, head + join(stored, CHEM_CAS_NUMBER));
    EXPECT_EQ(d.Text(IDC_KDB_OTHER), "ANNET SKREVET");
    // Shown again as stored, and stored again unchanged.
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_EQ(FileBytes(First()), after);
  }
}

// A database whose first file holds no record (empty, missing, its end
// marker alone, or with a blank line after it) starts at the second
// file's first record: "<" there stays on it, and "Fil <" goes to it,
// never to a record the first file does not hold. A blank line after the
// second file's end marker is no record either: ">" past the last record
// goes round to the first.
TEST_F(ChemDbWindowTest, FilesWithoutRecordsHoldNoneToShow) {
  const std::optional<std::string> firsts[] = {std::string(), std::nullopt, std::string("\\\r\n"),
                                               std::string("\\\r\n\r\n")};
  std::ofstream(Second(), std::ios::binary | std::ios::app) << "\r\n";
  for (const auto& first : firsts) {
    SCOPED_TRACE(testing::PrintToString(first));
    fs::remove(First());
    if (first) std::ofstream(First(), std::ios::binary) << *first;
    DialogDriver d("KJEMIKALIEDATABASE");
    auto shows = [&](const char* name, const char* position) {
      EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
      EXPECT_EQ(Position(d), position);
      EXPECT_EQ(d.Text(kFilePos), position);
      EXPECT_EQ(d.Text(IDC_KDB_FILE_NAME), "second04");
    };
    shows("SVOVELSYRE", "1");
    for (ControlId step : {IDC_KDB_PREVIOUS, IDC_KDB_PREVIOUS}) {
      d.Click(step);
      shows("SVOVELSYRE", "1");
    }
    d.Click(IDC_KDB_NEXT);
    shows("FEIL", "2");
    d.Click(IDC_KDB_NEXT);
    shows("SVOVELSYRE", "1");
    d.Click(IDC_KDB_LAST);
    shows("FEIL", "2");
    d.Click(IDC_KDB_PREVIOUS_FILE);
    shows("SVOVELSYRE", "1");
    d.Click(IDC_KDB_NEXT_FILE);
    shows("SVOVELSYRE", "1");
    EXPECT_TRUE(d.MessageBoxes().empty());
  }
}

// An edit after the database's folder was removed says that the folder is
// gone, not that another window or program changed the file.
TEST_F(ChemDbWindowTest, AnEditAfterTheFolderWentSaysTheFolderIsGone) {
  DialogDriver d("KJEMIKALIEDATABASE");
  fs::remove_all(First().parent_path());
  d.AnswerMessageBoxes({IDYES, IDOK});
  for (ControlId button : {IDC_KDB_OVERWRITE, IDC_KDB_DELETE}) {
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_COLOUR, "gul");
    d.Click(button);
    ASSERT_FALSE(d.MessageBoxes().empty());
    EXPECT_EQ(d.MessageBoxes().back().text,
              "SKRIVEFEIL\n\nDatafilen kunne ikke lagres:\nmappen finnes ikke.\nFilen og listen er uendret." +
                  kFirstFile);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
    EXPECT_EQ(d.Text(IDC_KDB_COLOUR), "gul");
  }
}

// A list of database files that is empty, holds only its comment lines, or
// lines that name no file shows no record, no place and no formula
// message; one naming a folder or a file outside the data folder says so in
// the read-error box. An edit then has no record to go to, or no file it
// can read, and says so.
TEST_F(ChemDbWindowTest, AnEmptyOrDamagedListShowsNoRecord) {
  const fs::path list = folder_.Path() / "dats/opendats.dat";
  struct Case {
    std::string what, bytes;
    bool readError;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"comment lines only", "*\r\n*\r\n* end\r\n", false},
      {"random lines", "*\r\nq\xE6?z.dat\r\n\x01\x02\r\n??\r\n", false},
      {"a folder named", "*\r\n*\r\ndats\\kjemdb\r\n*\r\n", true},
      {"a name leaving the data folder", "*\r\n*\r\n..\\..\\x.dat\r\n*\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(list, std::ios::binary | std::ios::trunc) << c.bytes;
    DialogDriver d("KJEMIKALIEDATABASE");
    ASSERT_TRUE(d.Ok());
    for (const auto& box : d.MessageBoxes()) EXPECT_EQ(box.text.rfind("LESEFEIL\n", 0), 0u) << box.text;
    EXPECT_EQ(!d.MessageBoxes().empty(), c.readError);
    for (ControlId button : {kNoControl, IDC_KDB_NEXT, IDC_KDB_LAST, IDC_KDB_PREVIOUS, IDC_KDB_NEXT_FILE}) {
      if (button != kNoControl) d.Click(button);
      for (ControlId id : {IDC_KDB_FILE_NAME, kRecordPos, kFilePos, IDC_KDB_NAME})
        EXPECT_EQ(d.Text(id), "") << button << " " << id;
      EXPECT_EQ(d.Text(kMessage), c.readError ? "" : "Databasen har ingen post") << button;
    }
    g_ChemDbNoWarnings = 1;
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_NAME, "MIN");
    d.Click(IDC_KDB_DELETE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(LastBoxTitle(d), c.readError ? "LESEFEIL" : "POSTEN FINNES IKKE");
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
    g_ChemDbNoWarnings = 0;
  }
}

// A file that ends in a record, its end marker missing, counts that record:
// ">" and ">>" reach it, and the records after it are numbered on from it.
TEST_F(ChemDbWindowTest, ARecordAFileEndsInIsCounted) {
  std::vector<std::string> first = Database({Record({{3, "A"}}), Record({{3, "B"}})});
  first.pop_back();  // no end marker
  std::vector<std::string> second = Database({Record({{3, "C"}}), Record({{3, "D"}})});
  for (bool lastFileCut : {false, true}) {
    SCOPED_TRACE(lastFileCut ? "both files end in a record" : "the first file ends in a record");
    if (lastFileCut) second.pop_back();
    WriteFile(First(), first);
    WriteFile(Second(), second);
    DialogDriver d("KJEMIKALIEDATABASE");
    const char* names[] = {"A", "B", "C", "D"};
    for (int k = 0; k < 4; ++k) {
      if (k) d.Click(IDC_KDB_NEXT);
      EXPECT_EQ(d.Text(IDC_KDB_NAME), names[k]);
      EXPECT_EQ(Position(d), std::to_string(k + 1));
    }
    d.Click(IDC_KDB_FIRST);
    d.Click(IDC_KDB_LAST);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "D");
    EXPECT_EQ(Position(d), "4");
    d.Click(IDC_KDB_PREVIOUS);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "C");
    d.Click(IDC_KDB_PREVIOUS);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "B");
    EXPECT_EQ(Position(d), "2");
  }
}

TEST_F(ChemDbWindowTest, HtmlBaseName) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const struct {
    const char* name;
    const char* box;
  } cases[] = {
      {"abcdefgh", "TEGNSTRENGOVERSKRIDELSE:"},
      {"../a", "UGYLDIG FILNAVN:"},
      {"a b", "UGYLDIG FILNAVN:"},
      {"", "UGYLDIG FILNAVN:"},
      {"abc-d_7", ""},
  };
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  for (const auto& c : cases) {
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_HTML_NAME, c.name);
    d.Click(IDC_KDB_HTML_EXPORT);
    EXPECT_EQ(LastBoxTitle(d), c.box) << c.name;
  }
  // Only the sound name was written, from the fields shown.
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(pages)) written.push_back(entry.path().filename().string());
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"abc-d_7.htm", "abc-d_71.htm"}));
  std::string page;
  ReadFileBytes((pages / "abc-d_7.htm").string(), page);
  EXPECT_NE(page.find("NATRIUMKLORID"), std::string::npos);
  EXPECT_EQ(Lines(First()).size(), 3u * kChemRecordLines + 1);  // the database is untouched
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The export says when it could not write, and refuses a name whose pages
// would replace a page another sheet links to.
TEST_F(ChemDbWindowTest, HtmlExportFailuresAndLinkedPages) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  // No folder: nothing written, and a box says why.
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  d.Click(IDC_KDB_HTML_EXPORT);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(
      d.MessageBoxes()[0].text.rfind("SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\nmappen finnes ikke.", 0),
      0u)
      << d.MessageBoxes()[0].text;
  // Both pages were refused: both are named.
  EXPECT_TRUE(EndsWith(d.MessageBoxes()[0].text, "\n\ndats\\htmfiles\\ab.htm\ndats\\htmfiles\\ab1.htm"))
      << d.MessageBoxes()[0].text;
  EXPECT_FALSE(fs::exists(pages));

  // A link of only the technical page's name: that page is named, nothing
  // is written and the link's target is untouched.
  fs::create_directories(pages);
  std::ofstream(folder_.Path() / "elsewhere.htm") << "other";
  fs::create_symlink(folder_.Path() / "elsewhere.htm", pages / "compund1.htm");
  d.ClearMessageBoxes();
  d.SetText(IDC_KDB_HTML_NAME, "compund");
  d.Click(IDC_KDB_HTML_EXPORT);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_TRUE(EndsWith(d.MessageBoxes()[0].text, "\n\ndats\\htmfiles\\compund1.htm"))
      << d.MessageBoxes()[0].text;
  EXPECT_FALSE(fs::exists(pages / "compund.htm"));
  EXPECT_EQ(FileBytes(folder_.Path() / "elsewhere.htm"), "other");
  d.SetText(IDC_KDB_HTML_NAME, "ab");

  // NATRIUMKLORID as "ab", then ETANOL as "ab1": refused, ab1.htm stays the
  // first sheet's technical page.
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_HTML_EXPORT);
  EXPECT_TRUE(d.MessageBoxes().empty());
  const std::string technical = FileBytes(pages / "ab1.htm");
  d.Click(IDC_KDB_NEXT);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  d.SetText(IDC_KDB_HTML_NAME, "ab1");
  d.Click(IDC_KDB_HTML_EXPORT);
  EXPECT_EQ(LastBoxTitle(d), "FILNAVNET ER I BRUK:");
  EXPECT_NE(d.MessageBoxes().back().text.find("(ab.htm)"), std::string::npos);
  EXPECT_EQ(FileBytes(pages / "ab1.htm"), technical);
  EXPECT_FALSE(fs::exists(pages / "ab11.htm"));
}

// The disk refuses the rename of the data sheet page "ab.htm" (EIO), so
// that the export goes back.
int RenameRefusingTheDataSheet(int fromFolder, const char* from, int toFolder, const char* to) {
  if (std::string(to) == "ab.htm") {
    errno = EIO;
    return -1;
  }
  return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
}

// An export whose data sheet page cannot replace the earlier one goes back,
// and the box says that the technical page was written and put back. When
// even that page cannot be put back, the box says that it holds the new
// page and names the hidden file that keeps the earlier one; the next export
// is refused for it while it still cannot be put back, and the window sets
// it right once it can.
TEST_F(ChemDbWindowTest, AFailedHtmlExportSaysWhatBecameOfItsPages) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  static bool putBackFails;
  g_FileSystemCalls.renameat = RenameRefusingTheDataSheet;
  // The backup goes back by an exchange of the two names.
  g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (putBackFails) {
      errno = EIO;
      return -1;
    }
    return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
  };
  const std::string head = "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\n";
  // What the box says of the technical page, its earlier one in the hidden file.
  const auto keptNew = [&] {
    std::string hidden;
    for (const auto& entry : fs::directory_iterator(pages))
      if (entry.path().filename().string().rfind(".ab1.htm.", 0) == 0)
        hidden = entry.path().filename().string();
    EXPECT_TRUE(EndsWith(hidden, ".old")) << hidden;
    return "\nab1.htm har f\xE5tt en ny side som ikke kunne settes tilbake enn\xE5;\n"
           "den forrige er tatt vare p\xE5 i den skjulte filen\ndats\\htmfiles\\" +
           hidden + ",\nsom fors\xF8kes satt tilbake ved neste lagring.\n\n";
  };
  struct Case {
    bool putBackFails;
    std::function<std::string()> box;
  };
  const Case cases[] = {
      {false,
       [&] {
         return head +
                "disken meldte en feil.\nab1.htm ble skrevet, men er satt tilbake som den var.\n\n"
                "dats\\htmfiles\\ab.htm";
       }},
      {true, [&] { return head + "disken meldte en feil." + keptNew() + "dats\\htmfiles\\ab.htm"; }},
  };
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  for (const Case& t : cases) {
    SCOPED_TRACE(t.putBackFails ? "the technical page cannot be put back" : "the technical page is put back");
    putBackFails = t.putBackFails;
    for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, t.box());
    EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
    if (!t.putBackFails) {
      EXPECT_EQ(FileBytes(pages / "ab1.htm"), "old ab1.htm");
      continue;
    }
    EXPECT_NE(FileBytes(pages / "ab1.htm").find("Tekniske data"), std::string::npos);
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, head + "en tidligere lagring av filen kunne ikke settes tilbake." +
                                            keptNew() + "dats\\htmfiles\\ab1.htm");
  }
  g_FileSystemCalls = DefaultFileSystemCalls();
  FinishInterruptedHtmlExports();
  EXPECT_EQ(FileBytes(pages / "ab1.htm"), "old ab1.htm");
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(pages)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"ab.htm", "ab1.htm"}));
}

// An export whose data sheet page cannot replace the earlier one, its
// technical page removed, or replaced by a link, by another program after
// it was written, as the data sheet page's rename comes: the box says what
// is there now. A page removed gets
// its earlier content back, and the box says so; a link put in its place
// stays, and the box never says that the page was put back or holds the new
// page.
TEST_F(ChemDbWindowTest, AFailedHtmlExportSaysWhatIsThereNow) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  static fs::path technical;
  static bool link;
  technical = pages / "ab1.htm";
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) == "ab.htm") {
      fs::remove(technical);
      if (link) fs::create_symlink("/etc/passwd", technical);
      errno = EIO;
      return -1;
    }
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  const std::string head = "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\ndisken meldte en feil.\n";
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  for (const bool withLink : {false, true}) {
    SCOPED_TRACE(withLink ? "a link in its place" : "removed");
    link = withLink;
    for (const auto& entry : fs::directory_iterator(pages)) fs::remove(entry.path());
    for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string said = withLink ? "ab1.htm ble skrevet, men er siden byttet ut av et annet program;\n"
                                        "den forrige er ikke tatt vare p\xE5."
                                      : "ab1.htm ble skrevet, men er satt tilbake som den var.";
    EXPECT_EQ(d.MessageBoxes()[0].text, head + said + "\n\ndats\\htmfiles\\ab.htm");
    EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
    if (!withLink) {
      EXPECT_EQ(FileBytes(pages / "ab1.htm"), "old ab1.htm");
    }
  }
  g_FileSystemCalls = DefaultFileSystemCalls();
}

// A classmate (here the same process) renames a file of theirs over the
// export's backup of the technical page once it is made (as the next
// backup is made), then over the data sheet page's scratch file just
// before its rename, so that the pair goes back: the box never names their
// file as holding the earlier technical page (it says that page is not
// kept), and their file never ends under a page's name.
TEST_F(ChemDbWindowTest, ABackupAClassmateExchangedIsNeverNamedAsTheEarlierPage) {
  DialogDriver d("KJEMIKALIEDATABASE");
  static fs::path pages;
  pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  static const auto theirsOver = [](const std::string& name) {
    std::ofstream(pages / "theirs") << "the classmate's file";
    fs::rename(pages / "theirs", pages / name);
  };
  static std::string technicalBackup;
  technicalBackup.clear();
  g_FileSystemCalls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
    const int result = DefaultFileSystemCalls().linkat(fromFolder, from, toFolder, to, flags);
    const std::string made = to;
    if (result == 0 && made.rfind(".ab1.htm.", 0) == 0) technicalBackup = made;
    if (result == 0 && made.rfind(".ab.htm.", 0) == 0 && !technicalBackup.empty())
      theirsOver(technicalBackup);
    return result;
  };
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) == "ab.htm") theirsOver(from);
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  d.Click(IDC_KDB_HTML_EXPORT);
  g_FileSystemCalls = DefaultFileSystemCalls();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\net annet vindu eller program endret filen.\n"
            "ab1.htm har f\xE5tt en ny side som ikke kunne settes tilbake;\n"
            "den forrige er ikke tatt vare p\xE5.\n"
            "ab.htm ble skrevet, men er satt tilbake som den var.\n\ndats\\htmfiles\\ab.htm");
  EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
  EXPECT_NE(FileBytes(pages / "ab1.htm").find("ab.htm"), std::string::npos);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(pages)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"ab.htm", "ab1.htm"}));
}

// Overskrive whose scratch file a classmate (here the same process)
// exchanges for a file of their own just before its rename: the rename puts
// their file in the database file's place, and the box says so (never that
// nothing was changed); the fields keep what was typed.
TEST_F(ChemDbWindowTest, AnOverwriteWhoseScratchFileWasExchangedSaysWhatTheFileHolds) {
  DialogDriver d("KJEMIKALIEDATABASE");
  g_ChemDbNoWarnings = 1;
  d.Click(IDC_KDB_NEXT);
  ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  static fs::path folder;
  folder = First().parent_path();
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) == "first04.dat") {
      std::ofstream(folder / "theirs") << "the classmate's\r\n";
      fs::rename(folder / "theirs", folder / from);
    }
    return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
  };
  d.ClearMessageBoxes();
  d.SetText(IDC_KDB_NAME, "MIN");
  d.Click(IDC_KDB_OVERWRITE);
  g_FileSystemCalls = DefaultFileSystemCalls();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, WriteFailedText(false, FileFailure::Exchanged) + kFirstFile);
  EXPECT_EQ(d.MessageBoxes()[0].text.find("Ingenting ble endret"), std::string::npos);
  EXPECT_EQ(FileBytes(First()), "the classmate's\r\n");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
}

// What a classmate does right after the program wrote p: removes it, or
// moves it away to "moved" beside it.
void MoveAwayOrRemove(const fs::path& p, bool remove) {
  if (remove)
    fs::remove(p);
  else
    fs::rename(p, p.parent_path() / "moved");
}

// Overskrive whose database file a classmate (here the same process) moves
// away, or removes, right after its rename: the save was made, and the box
// says so and that the file's name no longer holds it (never that another
// program's file took its place); the save stands whole under the
// classmate's name, and the fields keep what was typed.
TEST_F(ChemDbWindowTest, AnOverwriteMovedAwayRightAfterItsRenameIsSaidToBeSaved) {
  static fs::path folder;
  static bool removed;
  const std::string before = FileBytes(First());
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "moved away");
    std::ofstream(First(), std::ios::binary) << before;
    DialogDriver d("KJEMIKALIEDATABASE");
    g_ChemDbNoWarnings = 1;
    d.Click(IDC_KDB_NEXT);
    ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
    folder = First().parent_path();
    removed = remove;
    g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
      const int result = DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
      if (result == 0 && std::string(to) == "first04.dat") MoveAwayOrRemove(folder / to, removed);
      return result;
    };
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_NAME, "MIN");
    d.Click(IDC_KDB_OVERWRITE);
    g_FileSystemCalls = DefaultFileSystemCalls();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              "SKRIVEFEIL\n\nLagringen ble gjort, men et annet program flyttet eller fjernet filen like "
              "etter:\nnavnet holder ikke lenger det som ble lagret.\nListen er uendret." +
                  kFirstFile);
    EXPECT_FALSE(fs::exists(First()));
    if (!remove) {
      EXPECT_NE(FileBytes(folder / "moved").find("MIN"), std::string::npos);
    }
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
  }
}

// An export whose data sheet page cannot replace the earlier one puts the
// technical page back, and a classmate (here the same process) moves that
// page away, or removes it, right after: the earlier page was put back,
// and the box says so and that it is gone from its name since (never that
// it was not kept); moved away, it stands whole under their name.
TEST_F(ChemDbWindowTest, APagePutBackThenMovedAwayIsSaidToBePutBack) {
  DialogDriver d("KJEMIKALIEDATABASE");
  static fs::path pages;
  static bool removed;
  pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  g_FileSystemCalls.renameat = RenameRefusingTheDataSheet;
  g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    const int result = DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
    if (result == 0 && std::string(to) == "ab1.htm") MoveAwayOrRemove(pages / to, removed);
    return result;
  };
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  for (const bool remove : {false, true}) {
    SCOPED_TRACE(remove ? "removed" : "moved away");
    removed = remove;
    for (const auto& entry : fs::directory_iterator(pages)) fs::remove(entry.path());
    for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
    d.ClearMessageBoxes();
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\ndisken meldte en feil.\n"
              "ab1.htm ble skrevet og satt tilbake som den var, men er siden flyttet eller fjernet av et "
              "annet program.\n\ndats\\htmfiles\\ab.htm");
    EXPECT_EQ(FileBytes(pages / "ab.htm"), "old ab.htm");
    EXPECT_FALSE(fs::exists(pages / "ab1.htm"));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(pages)) left.insert(entry.path().filename().string());
    const std::set<std::string> expected =
        remove ? std::set<std::string>{"ab.htm"} : std::set<std::string>{"ab.htm", "moved"};
    EXPECT_EQ(left, expected);
    if (!remove) {
      EXPECT_EQ(FileBytes(pages / "moved"), "old ab1.htm");
    }
  }
  g_FileSystemCalls = DefaultFileSystemCalls();
}

// An export whose data sheet page cannot replace the earlier one, and whose
// backup of the technical page is no longer as made (written by the user's
// own hand), cannot put that page back: the box names the file, in sight,
// that keeps the earlier technical page, and the next export is written.
TEST_F(ChemDbWindowTest, AnExportThatCannotPutAPageBackNamesWhereTheEarlierOneIs) {
  DialogDriver d("KJEMIKALIEDATABASE");
  static fs::path pages;
  pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
    if (std::string(to) != "ab.htm") return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
    for (const auto& entry : fs::directory_iterator(pages))
      if (entry.path().filename().string().rfind(".ab1.htm.", 0) == 0 &&
          EndsWith(entry.path().string(), ".old"))
        std::ofstream(entry.path(), std::ios::binary | std::ios::app) << " changed";
    errno = EIO;
    return -1;
  };
  for (const char* name : {"ab.htm", "ab1.htm"}) std::ofstream(pages / name) << "old " << name;
  d.SetText(IDC_KDB_HTML_NAME, "ab");
  d.Click(IDC_KDB_HTML_EXPORT);
  g_FileSystemCalls = DefaultFileSystemCalls();
  std::string kept;
  for (const auto& entry : fs::directory_iterator(pages))
    if (entry.path().filename().string().rfind("ab1.htm.", 0) == 0) kept = entry.path().filename().string();
  EXPECT_EQ(FileBytes(pages / kept), "old ab1.htm changed");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\ndisken meldte en feil.\n"
            "ab1.htm har f\xE5tt en ny side som ikke kunne settes tilbake;\n"
            "den forrige er tatt vare p\xE5 i filen\ndats\\htmfiles\\" +
                kept + ".\n\ndats\\htmfiles\\ab.htm");
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_HTML_EXPORT);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_NE(FileBytes(pages / "ab.htm").find("ab1.htm"), std::string::npos);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(pages)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"ab.htm", "ab1.htm", kept}));
}

// The class's sticky folder of pages, the user not its owner: a classmate
// (here root) has put a sparse page of 64 GiB, open to the class as a
// pupil's pages are, under a name that Lage reads: the data sheet page the
// pair replaces, of which the export keeps a copy until the pair stands,
// or the page of another sheet that may link to the pair. Lage is refused
// with the page named, says that removing it helps, and writes nothing;
// once the page is removed, Lage writes the pair.
TEST_F(ChemDbWindowTest, LageBesideAPlantedHugePageIsRefusedAndWritesNothing) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a second user";
  constexpr uid_t kUser = 65534;  // nobody
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  for (const fs::path& folder : {folder_.Path(), folder_.Path() / "dats", folder_.Path() / "dats/kjemdb"})
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(pages, fs::perms::all | fs::perms::sticky_bit);
  for (const char* planted : {"compund.htm", "compund11.htm"}) {
    SCOPED_TRACE(planted);
    for (const auto& entry : fs::directory_iterator(pages)) fs::remove(entry.path());
    ASSERT_TRUE(MakeSparseFile((pages / planted).string()));
    fs::permissions(pages / planted, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                         fs::perms::group_write | fs::perms::others_read |
                                         fs::perms::others_write);
    const auto before = FileIdentity((pages / planted).string());
    DialogDriver d("KJEMIKALIEDATABASE");
    d.SetText(IDC_KDB_HTML_NAME, "compund");
    // The user, wholly (rights are looked at by the real user too); root
    // is kept aside to come back to.
    ASSERT_EQ(::setresuid(kUser, kUser, 0), 0);
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(::setresuid(0, 0, 0), 0);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        d.MessageBoxes()[0].text,
        "SKRIVEFEIL\n\nHTML-sidene kunne ikke lagres:\n" + FileFailureText(FileFailure::TooLarge, false) +
            ".\nFilen nedenfor er for stor til \xE5 leses; n\xE5r den er fjernet for h\xE5nd, kan sidene "
            "lagres.\n\ndats\\htmfiles\\" +
            planted);
    EXPECT_EQ(std::distance(fs::directory_iterator(pages), fs::directory_iterator()), 1);
    EXPECT_EQ(FileIdentity((pages / planted).string()), before);
    fs::remove(pages / planted);
    d.ClearMessageBoxes();
    ASSERT_EQ(::setresuid(kUser, kUser, 0), 0);
    d.Click(IDC_KDB_HTML_EXPORT);
    ASSERT_EQ(::setresuid(0, 0, 0), 0);
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_NE(FileBytes(pages / "compund.htm").find("compund1.htm"), std::string::npos);
  }
}

// Stands for the program being killed at a rename: nothing after it runs.
struct Killed {};

// An export interrupted between its two pages, or one whose technical page
// could not be put back, leaves the new technical page beside the old data
// sheet; the window sets the pair right when it next opens: on to the new
// pair when both new pages were written, else back to the old one. Pages
// that another program wrote since stay as they are, and an export that
// failed outright is never carried out. Nothing of the interrupted export is
// left over. The folder is one others may write.
TEST_F(ChemDbWindowTest, AnInterruptedHtmlExportIsSetRightWhenTheWindowOpens) {
  const fs::path pages = folder_.Path() / "dats/htmfiles";
  fs::create_directories(pages);
  fs::permissions(pages, fs::perms::all);
  RecordSlotArray oldSlots{}, newSlots{};
  oldSlots[CHEM_NAME] = "GAMMEL";
  oldSlots[CHEM_BOILING_POINT] = "100";
  newSlots[CHEM_NAME] = "NY";
  newSlots[CHEM_BOILING_POINT] = "78";
  auto pair = [&] { return std::make_pair(FileBytes(pages / "ab.htm"), FileBytes(pages / "ab1.htm")); };
  // The window leaves the data sheet of the record it showed behind.
  auto exportAs = [](const RecordSlotArray& slots) {
    g_DataSheetText.clear();
    return ExportDataSheetHtml(slots, "ab");
  };
  ASSERT_EQ(exportAs(newSlots), HtmlExportResult::Written);
  const auto newPair = pair();
  ASSERT_EQ(exportAs(oldSlots), HtmlExportResult::Written);
  const auto oldPair = pair();
  ASSERT_NE(oldPair.first, newPair.first);
  ASSERT_NE(oldPair.second, newPair.second);
  // Another program's export of the same name: new files renamed over the pages.
  const auto newerPair = std::make_pair(std::string("SVOVELSYRE"), std::string("SVOVELSYRE teknisk"));
  auto writeNewer = [&] {
    std::ofstream(pages / "other", std::ios::binary) << newerPair.first;
    fs::rename(pages / "other", pages / "ab.htm");
    std::ofstream(pages / "other", std::ios::binary) << newerPair.second;
    fs::rename(pages / "other", pages / "ab1.htm");
  };

  struct Case {
    const char* what;
    int (*rename)(int, const char*, int, const char*);
    bool finishesNew;
    bool failedOutright;  // nothing was replaced
    // What the disk does at the exchange that puts the technical page back.
    int (*exchange)(int, const char*, int, const char*) = nullptr;
  };
  const Case cases[] = {
      {"killed between the two pages",
       [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
         if (std::string(to) == "ab.htm") throw Killed{};
         return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
       },
       true, false},
      {"the data sheet fails and the technical page cannot be put back", RenameRefusingTheDataSheet, false,
       false,
       [](int, const char*, int, const char*) -> int {
         errno = EIO;
         return -1;
       }},
      {"every rename fails",
       [](int, const char*, int, const char*) -> int {
         errno = EIO;
         return -1;
       },
       false, true},
  };
  for (const Case& t : cases) {
    for (bool newer : {false, true}) {
      SCOPED_TRACE(std::string(t.what) + (newer ? ", then another program's export" : ""));
      g_FileSystemCalls.renameat = t.rename;
      if (t.exchange) g_FileSystemCalls.exchangeat = t.exchange;
      try {
        EXPECT_EQ(exportAs(newSlots), HtmlExportResult::WriteFailed);
      } catch (const Killed&) {
      }
      g_FileSystemCalls = DefaultFileSystemCalls();
      EXPECT_EQ(pair(), t.failedOutright ? oldPair : std::make_pair(oldPair.first, newPair.second));
      if (newer) writeNewer();
      {
        DialogDriver d("KJEMIKALIEDATABASE");
        ASSERT_TRUE(d.Ok());
      }
      EXPECT_EQ(pair(), newer ? newerPair : t.finishesNew ? newPair : oldPair);
      EXPECT_EQ(std::distance(fs::directory_iterator(pages), fs::directory_iterator()),
                2);  // nothing left over
      ASSERT_EQ(exportAs(oldSlots), HtmlExportResult::Written);
    }
  }
}

struct NumberCase {
  ControlId field;
  const char* typed;
  const char* shown;
  bool box;
};

TEST_F(ChemDbWindowTest, NumberFields) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const NumberCase cases[] = {
      {IDC_KDB_MELTING_POINT, " 12 ", "12", false}, {IDC_KDB_MELTING_POINT, "1,5", "1,5", true},
      {IDC_KDB_MELTING_POINT, "", "", false},       {IDC_KDB_PROPERTY1_VALUE, "-1.5E3", "-1.5E3", false},
      {IDC_KDB_TOLERANCE, "x", "x", true},          {IDC_KDB_TOLERANCE, "", "", false},
      {IDC_KDB_TOLERANCE, "0.25", "0.25", false},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.typed);
    d.ClearMessageBoxes();
    d.Focus(c.field);
    d.SetText(c.field, c.typed);
    d.Focus(IDC_KDB_NAME);  // leaves the field
    EXPECT_EQ(d.Text(c.field), c.shown);
    EXPECT_EQ(LastBoxTitle(d), c.box ? "TALLFEIL" : "");
  }
  EXPECT_FLOAT_EQ(g_ChemDbTolerance, 0.25f);
}

// Enter in a number field takes it before "-->" searches: ethanol melts at
// -114, 4 from -110, found within 5 and not within 0.5, whatever the
// tolerance was; a refused number gives its box and no search.
TEST_F(ChemDbWindowTest, EnterSearchesWithTheNumberTypedInTheField) {
  g_ChemDbProperty1 = 2;  // "Smeltepunkt"
  g_ChemDbProperty2 = 3;
  DialogDriver d("KJEMIKALIEDATABASE");
  d.SetText(IDC_KDB_PROPERTY1_VALUE, "-110");
  struct Case {
    ControlId field;
    const char* typed;
    const char* box;   // the only box, "" for none
    const char* name;  // the record shown after
  } cases[] = {
      {IDC_KDB_TOLERANCE, "5", "", "ETANOL"},
      {IDC_KDB_TOLERANCE, "0.5", "INGEN FLERE TREFF", "NATRIUMKLORID"},
      {IDC_KDB_PROPERTY1_VALUE, "-114,5", "TALLFEIL", "NATRIUMKLORID"},
      {IDC_KDB_PROPERTY1_VALUE, "-114.3", "", "ETANOL"},
      {IDC_KDB_TOLERANCE, "fem", "TALLFEIL", "NATRIUMKLORID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    d.Click(IDC_KDB_FIRST);
    d.ClearMessageBoxes();
    d.Focus(c.field);
    d.SetText(c.field, c.typed);
    d.Enter();
    ASSERT_EQ(d.MessageBoxes().size(), *c.box ? 1u : 0u);
    EXPECT_EQ(LastBoxTitle(d), c.box);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), c.name);
  }
  // The refused text stays for the user to mend; the search kept the
  // tolerance it had.
  EXPECT_EQ(d.Text(IDC_KDB_TOLERANCE), "fem");
  EXPECT_FLOAT_EQ(g_ChemDbTolerance, 0.5f);
  d.SetText(IDC_KDB_TOLERANCE, "0.5");
  // A plain search field searches on Enter as before.
  d.SetText(IDC_KDB_PROPERTY1_VALUE, "");
  d.Focus(IDC_KDB_NAME_SEARCH);
  d.SetText(IDC_KDB_NAME_SEARCH, "ACETON");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ACETON");
}

// A number field stores every form it accepts, and the property search
// finds it by its value, whichever form the search value takes.
TEST_F(ChemDbWindowTest, AStoredNumberIsFoundInEveryFormItsFieldAccepts) {
  g_ChemDbProperty1 = 2;  // "Smeltepunkt"
  g_ChemDbProperty2 = 3;
  GlobalGuard<float> tolerance(g_ChemDbTolerance, 0.5f);
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);  // ETANOL, -114
  d.Focus(IDC_KDB_MELTING_POINT);
  d.SetText(IDC_KDB_MELTING_POINT, "-1.14E2");
  d.Focus(IDC_KDB_NAME);
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Lines(First())[kChemRecordLines + CHEM_MELTING_POINT - 1], "-1.14E2");
  for (const auto& [typed, name] : std::vector<std::pair<std::string, std::string>>{
           {"-114", "ETANOL"}, {"-1.14E2", "ETANOL"}, {"-11.4e1", "ETANOL"}, {"+8.01E2", "NATRIUMKLORID"}}) {
    SCOPED_TRACE(typed);
    d.Click(IDC_KDB_LAST);
    d.Focus(IDC_KDB_PROPERTY1_VALUE);
    d.SetText(IDC_KDB_PROPERTY1_VALUE, typed);
    d.Focus(IDC_KDB_PROPERTY2_VALUE);
    d.Click(IDC_KDB_SEARCH);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(d.Text(IDC_KDB_NAME), name);
  }
}

// The number box names the field as its label reads and quotes the text
// as typed, which stays; the other fields keep theirs.
TEST_F(ChemDbWindowTest, RefusedNumberIsNamedAndKept) {
  DialogDriver d("KJEMIKALIEDATABASE");
  const struct {
    ControlId field;
    const char* typed;
    const char* named;
  } cases[] = {
      {IDC_KDB_MELTING_POINT, "-114,5", "Smeltepunkt: -114,5\nDesimalkomma: skriv -114.5, ikke -114,5."},
      {IDC_KDB_DENSITY, "0,79", "Tetthet: 0,79\nDesimalkomma: skriv 0.79, ikke 0,79."},
      {IDC_KDB_TOLERANCE, "fem", "Toleranse +/-: fem\nIkke et tall: \"fem\"."},
      {IDC_KDB_DATA_SHEET_NUMBER, "12a", "DB nr.: 12a\nIkke et tall: \"12a\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    d.SetText(IDC_KDB_BOILING_POINT, "78.3");
    d.ClearMessageBoxes();
    d.Focus(c.field);
    d.SetText(c.field, c.typed);
    d.Focus(IDC_KDB_NAME);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string& box = d.MessageBoxes()[0].text;
    EXPECT_EQ(box.substr(box.size() - std::string(c.named).size()), c.named) << box;
    EXPECT_EQ(d.Text(c.field), c.typed);
    EXPECT_EQ(d.Text(IDC_KDB_BOILING_POINT), "78.3");
    d.SetText(c.field, "");
  }
}

TEST_F(ChemDbWindowTest, FormulaFieldFillsTheMass) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Focus(IDC_KDB_FORMULA);
  d.SetText(IDC_KDB_FORMULA, "Xx");
  d.Focus(IDC_KDB_NAME);
  EXPECT_EQ(d.Text(IDC_KDB_FORMULA_MASS), "");
  EXPECT_EQ(d.Text(kMessage).rfind("Feil ", 0), 0u) << d.Text(kMessage);
  d.Focus(IDC_KDB_FORMULA);
  d.SetText(IDC_KDB_FORMULA, "NaCl");
  d.Focus(IDC_KDB_NAME);
  // NaCl: 58.443 g/mol (22.990 + 35.453).
  EXPECT_NEAR(std::atof(d.Text(IDC_KDB_FORMULA_MASS).c_str()), 58.443, 0.002);
  EXPECT_EQ(d.Text(kMessage), "");
  EXPECT_EQ(g_ErrorMessage, "");
  // A record whose formula the engine refuses shows its message.
  d.Click(IDC_KDB_LAST);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "FEIL");
  EXPECT_EQ(d.Text(kMessage).rfind("Feil ", 0), 0u);
}

// A mass of 1E27 g/mol and more (which "%f" writes as no number) is shown
// and stored so that its own field takes it when left, and the search for
// the mass as shown finds the record. Uranium: 238.02891 g/mol (IUPAC).
TEST_F(ChemDbWindowTest, ALargeComputedMassIsReadBackByItsFieldAndTheSearch) {
  g_ChemDbProperty1 = 1;  // "Formelmasse"
  g_ChemDbProperty2 = 2;
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);  // ETANOL
  d.Focus(IDC_KDB_FORMULA);
  d.SetText(IDC_KDB_FORMULA, "U1E25");
  d.Focus(IDC_KDB_FORMULA_MASS);
  const std::string mass = d.Text(IDC_KDB_FORMULA_MASS);
  EXPECT_EQ(mass, "2.3802889E+27");
  d.Focus(IDC_KDB_NAME);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(d.Text(IDC_KDB_FORMULA_MASS), mass);
  d.Click(IDC_KDB_OVERWRITE);
  ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Lines(First())[kChemRecordLines + CHEM_FORMULA_MASS - 1], mass);
  d.Click(IDC_KDB_LAST);
  d.Focus(IDC_KDB_PROPERTY1_VALUE);
  d.SetText(IDC_KDB_PROPERTY1_VALUE, mass);
  d.Focus(IDC_KDB_PROPERTY2_VALUE);
  d.Click(IDC_KDB_SEARCH);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
}

// A mass of 1E31 g/mol and more is stored with no point before its
// exponent, which the field's reach takes, so that a search for it within
// a tolerance finds it: C125E33 is 1.501375E36 g/mol
// (carbon 12.011, IUPAC), 1.375E33 from 15E35, found within 1E34 and not
// within 1E33. The tolerance field writes what it holds as it reads it:
// a window opened again shows a huge or tiny tolerance so that leaving the
// field keeps it, one typed as 123.456 shows as typed, and a tiny
// tolerance finds the equal value.
TEST_F(ChemDbWindowTest, AHugeMassIsFoundWithinAHugeToleranceAndATinyOneIsKept) {
  g_ChemDbProperty1 = 1;  // "Formelmasse"
  g_ChemDbProperty2 = 2;
  GlobalGuard<float> tolerance(g_ChemDbTolerance, 1.1f);
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_NEXT);  // ETANOL
    d.Focus(IDC_KDB_FORMULA);
    d.SetText(IDC_KDB_FORMULA, "C125E33");
    d.Focus(IDC_KDB_NAME);
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    const std::string line = Lines(First())[kChemRecordLines + CHEM_FORMULA_MASS - 1];
    double stored = 0.0;
    ASSERT_TRUE(ReadTypedNumber(line, stored, NUMBER_SCAN_SINGLE)) << line;
    EXPECT_NEAR(stored / 1.501375e36, 1.0, 5e-6) << line;
    const struct {
      const char* tolerance;
      const char* name;
    } cases[] = {{"1E34", "ETANOL"}, {"1E33", "NATRIUMKLORID"}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.tolerance);
      d.Click(IDC_KDB_FIRST);
      d.Focus(IDC_KDB_TOLERANCE);
      d.SetText(IDC_KDB_TOLERANCE, c.tolerance);
      d.Focus(IDC_KDB_PROPERTY1_VALUE);
      d.SetText(IDC_KDB_PROPERTY1_VALUE, "15E35");
      d.Focus(IDC_KDB_NAME);
      d.ClearMessageBoxes();
      d.Click(IDC_KDB_SEARCH);
      EXPECT_EQ(d.Text(IDC_KDB_NAME), c.name);
    }
  }
  const struct {
    const char* typed;
    const char* shown;  // by the window opened again
    bool search;        // ethanol's melting point is looked for
  } tolerances[] = {{"1E28", "1E+28", false},
                    {"15E35", "15E+35", false},
                    {"0.0000001", "1E-07", true},
                    {"123.456", "123.456", false},
                    {"0", "0", false}};
  for (const auto& t : tolerances) {
    SCOPED_TRACE(t.typed);
    float typed = 0.0f;
    {
      DialogDriver d("KJEMIKALIEDATABASE");
      d.Focus(IDC_KDB_TOLERANCE);
      d.SetText(IDC_KDB_TOLERANCE, t.typed);
      d.Focus(IDC_KDB_NAME);
      typed = g_ChemDbTolerance;
      EXPECT_EQ(typed, static_cast<float>(std::strtod(t.typed, nullptr)));
    }
    DialogDriver d("KJEMIKALIEDATABASE");
    EXPECT_EQ(d.Text(IDC_KDB_TOLERANCE), t.shown);
    d.Focus(IDC_KDB_TOLERANCE);
    d.Focus(IDC_KDB_NAME);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_EQ(g_ChemDbTolerance, typed);
    // Ethanol's melting point, -114, is found within a tiny tolerance (a
    // huge one finds every melting point, and 0 none).
    if (!t.search) continue;
    d.Click(IDC_KDB_FIRST);
    d.Focus(IDC_KDB_PROPERTY2_VALUE);
    d.SetText(IDC_KDB_PROPERTY2_VALUE, "-114");
    d.Focus(IDC_KDB_NAME);
    d.Click(IDC_KDB_SEARCH);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
  }
}

TEST_F(ChemDbWindowTest, PropertyListsExcludeEachOther) {
  g_ChemDbProperty2 = 3;  // "Kokepunkt"
  DialogDriver d("KJEMIKALIEDATABASE");
  ASSERT_TRUE(d.SelectText(IDC_KDB_PROPERTY1_LIST, "Smeltepunkt"));
  EXPECT_EQ(g_ChemDbProperty1, 2);
  EXPECT_EQ(g_ChemDbProperty2, 3);
  EXPECT_EQ(d.Text(IDC_KDB_PROPERTY1_UNIT_BEFORE), "o");
  EXPECT_EQ(d.Text(IDC_KDB_PROPERTY1_UNIT), "C");
  EXPECT_FALSE(InList(d, IDC_KDB_PROPERTY2_LIST, "Smeltepunkt"));
  EXPECT_TRUE(InList(d, IDC_KDB_PROPERTY2_LIST, "Formelmasse"));
  EXPECT_FALSE(InList(d, IDC_KDB_PROPERTY1_LIST, "Kokepunkt"));
  EXPECT_EQ(d.Items(IDC_KDB_PROPERTY1_LIST).size(), 7u);
  // Focus on a list refills it as it stands.
  d.Focus(IDC_KDB_PROPERTY2_LIST);
  EXPECT_EQ(d.Items(IDC_KDB_PROPERTY2_LIST).size(), 7u);
  // The search key follows the chosen property.
  d.SetText(IDC_KDB_PROPERTY1_VALUE, "-114");
  d.Click(IDC_KDB_SEARCH);
  EXPECT_EQ(Window(d).LastCommandText(), "s mp\\-114   ");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
}

TEST_F(ChemDbWindowTest, SettingsOutsideThePropertiesAreTakenAsTheFirstTwo) {
  g_ChemDbProperty1 = 12;
  g_ChemDbProperty2 = 12;
  DialogDriver d("KJEMIKALIEDATABASE");
  EXPECT_EQ(g_ChemDbProperty1, 1);
  EXPECT_EQ(g_ChemDbProperty2, 2);
  g_ChemDbProperty1 = 3;
  g_ChemDbProperty2 = 3;
  DialogDriver again("KJEMIKALIEDATABASE");
  EXPECT_EQ(g_ChemDbProperty1, 3);
  EXPECT_EQ(g_ChemDbProperty2, 4);
}

TEST_F(ChemDbWindowTest, DataSheetCheckBoxFollowsTheContent) {
  DialogDriver d("KJEMIKALIEDATABASE");
  EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 1);
  d.Click(IDC_KDB_NEXT);  // no data sheet
  EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 0);
  d.Click(IDC_KDB_NEXT);  // only separators and a line break
  EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 0);
}

TEST_F(ChemDbWindowTest, ClearingTheRecordFields) {
  DialogDriver d("KJEMIKALIEDATABASE");
  g_HealthHazardSymbol = "Xn";
  d.AnswerMessageBoxes({IDCANCEL});
  d.Click(IDC_KDB_CLEAR_RECORD);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");
  d.AnswerMessageBoxes({IDNO});
  d.Click(IDC_KDB_CLEAR_RECORD);
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "");
  EXPECT_FALSE(g_DataSheetText.empty());
  d.Click(IDC_KDB_WARNINGS);  // no questions: as after Yes
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_CLEAR_RECORD);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_TRUE(g_DataSheetText.empty());
  EXPECT_TRUE(g_HealthHazardSymbol.empty());
}

// Lukk or Esc closed the window and a changed field was gone without a word.
TEST_F(ChemDbWindowTest, ClosingAsksWhenAShownFieldDiffersFromTheRecord) {
  const std::string question = UnsavedWorkQuestion(false);  // Norwegian in both faces
  for (std::int32_t language : {47, 44}) {
    SCOPED_TRACE(language);
    GlobalGuard<std::int32_t> face(g_LanguageCode, language);
    DialogDriver d("KJEMIKALIEDATABASE");
    ASSERT_TRUE(d.Ok());
    d.SetText(IDC_KDB_NAME, "NATRIUMKLORID (ren)");
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, question);
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
    EXPECT_EQ(d.MessageBoxes()[0].flags, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
    EXPECT_FALSE(d.Ended());
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID (ren)");
    d.AnswerMessageBoxes({IDYES});
    d.Click(IDC_CANCEL);  // "Lukk"
    EXPECT_TRUE(d.Ended());
  }

  // Nothing changed, or the change stored, or another record shown: no
  // question. Visiting the fields changes nothing either.
  const std::vector<std::function<void(DialogDriver&)>> nothingToLose = {
      [](DialogDriver&) {},
      [](DialogDriver& d) {
        d.Focus(IDC_KDB_FORMULA);
        d.Focus(IDC_KDB_FORMULA_MASS);
        d.Focus(IDC_KDB_NAME);
        d.Click(IDC_KDB_DATA_SHEET);
        d.Click(IDC_KDB_NEXT);
        d.Click(IDC_KDB_PREVIOUS);
      },
      [](DialogDriver& d) {
        d.SetText(IDC_KDB_NAME, "natriumklorid");
        d.Click(IDC_KDB_OVERWRITE);
      },
      [](DialogDriver& d) {
        d.SetText(IDC_KDB_NAME, "NATRIUMKLORID (ren)");
        d.Click(IDC_KDB_NEXT);
      },
      [](DialogDriver& d) {
        d.AnswerMessageBoxes({IDYES});
        d.Click(IDC_KDB_CLEAR_RECORD);
      },
  };
  for (size_t k = 0; k < nothingToLose.size(); ++k) {
    SCOPED_TRACE(k);
    DialogDriver d("KJEMIKALIEDATABASE");
    nothingToLose[k](d);
    d.ClearMessageBoxes();
    d.Escape();
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    EXPECT_TRUE(d.Ended());
  }

  // The data sheet and its hazard symbols belong to the record too; so does
  // a new record typed into cleared fields.
  const std::vector<std::function<void(DialogDriver&)>> changes = {
      [](DialogDriver& d) {
        d.Click(IDC_KDB_DATA_SHEET);
        g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], "R1 R11");
      },
      [](DialogDriver&) { g_FireHazardSymbol = "F"; },  // as a pick in the data sheet sets it
      [](DialogDriver& d) {
        d.AnswerMessageBoxes({IDNO});
        d.Click(IDC_KDB_CLEAR_RECORD);
        d.SetText(IDC_KDB_NAME, "KALIUMKLORID");
      },
  };
  for (size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(k);
    DialogDriver d("KJEMIKALIEDATABASE");
    changes[k](d);
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, question);
    EXPECT_FALSE(d.Ended());
  }
}

// The automatic formula mass ticked, a save stores the mass computed from
// the formula; unticked, the mass field as it shows. So a tick alone is
// work to lose only when the two differ: not over a record whose stored
// mass is the computed one (sodium chloride once overwritten, its mass
// then put back in a longer form, as an earlier writer gave one: the same
// mass, which a save keeps as it stands), but over ethanol, stored without a
// mass. What is typed into the mass field while the mass is computed is no
// work either.
TEST_F(ChemDbWindowTest, ATickOfTheAutomaticMassIsWorkOnlyWhenItChangesWhatASaveStores) {
  const std::string question = UnsavedWorkQuestion(false);
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_FALSE(d.Text(IDC_KDB_FORMULA_MASS).empty());
  }
  std::vector<std::string> lines = Lines(First());
  std::string& mass = lines[CHEM_FORMULA_MASS - 1];
  mass = FormatNumber("%.8f", std::strtof(mass.c_str(), nullptr));
  ASSERT_EQ(mass.size() - mass.find('.'), 9u) << mass;
  WriteFile(First(), lines);
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_EQ(Lines(First())[CHEM_FORMULA_MASS - 1], mass);
  }
  const struct {
    signed char automatic;  // before the click
    bool toEthanol;
    const char* massTyped;  // nullptr: the tick clicked instead
    bool asks;
  } cases[] = {{1, false, nullptr, false},
               {0, false, nullptr, false},
               {1, true, nullptr, true},
               {0, true, nullptr, true},
               {1, true, "99", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.automatic) + (c.toEthanol ? " ETANOL " : " NATRIUMKLORID ") +
                 (c.massTyped ? c.massTyped : "tick"));
    g_ChemDbAutoFormulaMass = c.automatic;
    DialogDriver d("KJEMIKALIEDATABASE");
    if (c.toEthanol) d.Click(IDC_KDB_NEXT);
    if (c.massTyped)
      d.SetText(IDC_KDB_FORMULA_MASS, c.massTyped);
    else
      d.Click(IDC_KDB_AUTO_MASS);
    EXPECT_EQ(g_ChemDbAutoFormulaMass, c.massTyped ? c.automatic : 1 - c.automatic);
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({IDNO});
    d.Escape();
    ASSERT_EQ(d.MessageBoxes().size(), c.asks ? 1u : 0u) << LastBoxTitle(d);
    if (c.asks) {
      EXPECT_EQ(d.MessageBoxes()[0].text, question);
    }
    EXPECT_EQ(d.Ended(), !c.asks);
  }
}

// ---- Data sheet -----------------------------------------------------------

TEST_F(ChemDbWindowTest, TheDataSheetFollowsAndIsStored) {
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_DATA_SHEET);
    ASSERT_NE(g_DataSheetWindow, nullptr);
    EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[0]), "Ikke farlig");
    EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[1]), "R1");
    d.Click(IDC_KDB_NEXT);  // a record without a data sheet
    EXPECT_EQ(g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[0]), "");
    // Typed into the open data sheet, stored with the record without another
    // activation of that window.
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], "R11");
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_EQ(Lines(First())[kChemRecordLines + 198], "|R11|||||||||");  // ten sections, each ended by "|"
    EXPECT_EQ(d.Checked(IDC_KDB_HAS_DATA_SHEET), 1);
  }
  // It closed with the database window.
  EXPECT_EQ(g_DataSheetWindow, nullptr);
  EXPECT_EQ(g_DataSheetState, 0);
}

// A data sheet longer than its line can hold loses, when it is packed, the
// sections that do not fit: each is emptied in the data sheet window, the
// others stay, and the save asks first. No stores nothing; yes stores the
// sections that fit.
TEST_F(ChemDbWindowTest, ASectionRemovedFromTheDataSheetIsAskedAboutBeforeTheSave) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_NEXT);  // ETANOL, without a data sheet
  d.Click(IDC_KDB_DATA_SHEET);
  ASSERT_NE(g_DataSheetWindow, nullptr);
  const auto section = [](int k) { return g_DataSheetWindow->GetDlgItemText(kDataSheetFieldIds[k]); };
  const auto type = [] {
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[0], "kort");
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[1], std::string(kDataSheetFieldChars, 'R'));
    g_DataSheetWindow->SetDlgItemText(kDataSheetFieldIds[2], "S2");
  };
  const std::string before = FileBytes(First());
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDNO ? "no" : "yes");
    type();
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({answer});
    d.Click(IDC_KDB_OVERWRITE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              "TEKSTOVERSKRIDELSE\n\nLagre, selv om tekst er blitt fjernet\nfra RISIKO/SIKKERHET?");
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie");
    EXPECT_EQ(section(0), "kort");
    EXPECT_EQ(section(1).size(), 0u);
    EXPECT_EQ(section(2), "S2");
    if (answer == IDNO) {
      EXPECT_TRUE(FileBytes(First()) == before);
    }
  }
  const std::vector<std::string> lines = Lines(First());
  EXPECT_EQ(lines[kChemRecordLines + CHEM_NAME - 1], "ETANOL");
  EXPECT_EQ(lines[kChemRecordLines + CHEM_DATA_SHEET - 1], "kort||S2|" + std::string(7, '|'));
}

// An open data sheet whose sections the user left alone hands back the
// record's data sheet as it was read, which its fields cannot all show (a
// NUL byte, more than ten sections, no closing "|"): Overskrive with
// nothing typed leaves the file byte for byte.
TEST_F(ChemDbWindowTest, AnOpenDataSheetLeftAloneKeepsItsLineAsRead) {
  const std::string sheets[] = {std::string("F\xF8rste\0NUL\aandre|R1||||||||", 26),
                                "a|b|c|d|e|f|g|h|i|j|k|l|", "uten slutt"};
  for (const std::string& sheet : sheets) {
    SCOPED_TRACE(testing::PrintToString(sheet));
    WriteFile(First(), Database({Record({{3, "ETANOL"}}, sheet)}));
    const std::string before = FileBytes(First());
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_DATA_SHEET);
    ASSERT_NE(g_DataSheetWindow, nullptr);
    d.Click(IDC_KDB_OVERWRITE);
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_EQ(FileBytes(First()), before);
  }
}

// ---- Formula information ---------------------------------------------------

TEST_F(ChemDbWindowTest, FormulaInformationFollowsTheRecordShown) {
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_FORMULA_INFO);
    ASSERT_NE(g_FormulaInfoWindow, nullptr);
    EXPECT_EQ(g_FormulaInfoOpen, 1);
    Cwm_FORMELINFODlg* info = g_FormulaInfoWindow;
    EXPECT_EQ(info->GetWindowText(), "FORMELINFORMASJON");
    std::string line = info->GetDlgItemText(IDC_FI_RESULT);
    ASSERT_EQ(line.rfind("Formelmasse = ", 0), 0u) << line;
    EXPECT_NEAR(std::atof(line.c_str() + 14), 58.443, 0.002);  // NaCl
    const std::string table = info->GetDlgItemText(IDC_FI_TABLE);
    EXPECT_EQ(table.rfind("Na", 0), 0u);
    EXPECT_NE(table.find("\r\nCl"), std::string::npos);
    EXPECT_EQ(table.substr(table.size() - 2), "\r\n");
    EXPECT_EQ(table.find(" \n"), std::string::npos);
    // The heading's words begin over the table's columns: the count at the
    // first tab stop, the mass at the third, the share at the fifth (each
    // column's text is inset by the field's frame, less than two cells).
    VControl* heading = info->GetDlgItem(IDC_FI_HEADER);
    VControl* field = info->GetDlgItem(IDC_FI_TABLE);
    ASSERT_TRUE(heading && field);
    ASSERT_GT(field->TabStopWidth(), 0);
    VBitmap scratch(8, 8);
    VImageDC dc(scratch);
    dc.SelectFont(heading->Font());
    const int cell = dc.GetTextExtent("M").cx;
    const std::string words = info->GetDlgItemText(IDC_FI_HEADER);
    const struct {
      const char* word;
      int tabStops;
    } columns[] = {{"Mol", 1}, {"Masse(g)", 3}, {"Masseprosent", 5}};
    for (const auto& c : columns) {
      const std::size_t at = words.find(c.word);
      ASSERT_NE(at, std::string::npos) << c.word;
      const int wordX = heading->RectInDialog().left + dc.GetTextExtent(words.substr(0, at)).cx;
      const int columnX = field->RectInDialog().left + c.tabStops * field->TabStopWidth();
      EXPECT_GE(wordX, columnX) << c.word;
      EXPECT_LE(wordX, columnX + 2 * cell) << c.word;
    }
    // Each step updates it; a second click brings the same window.
    d.Click(IDC_KDB_LAST);
    EXPECT_EQ(g_FormulaInfoWindow, info);
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Feil ", 0), 0u);
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_TABLE), "");
    EXPECT_EQ(g_ErrorMessage, "");
    info->OnActivate(WA_INACTIVE);  // recomputed on every activation change
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Feil ", 0), 0u);
    d.Click(IDC_KDB_PREVIOUS);
    EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Formelmasse = ", 0), 0u);  // H2SO4
    d.Click(IDC_KDB_FORMULA_INFO);
    EXPECT_EQ(g_FormulaInfoWindow, info);
    {
      GlobalGuard<std::int32_t> english(g_LanguageCode, 44);
      info->OnActivate(WA_ACTIVE);
      EXPECT_EQ(info->GetDlgItemText(IDC_FI_RESULT).rfind("Formula mass = ", 0), 0u);
      EXPECT_EQ(info->GetDlgItemText(IDC_FI_HEADER).rfind("Atom     Mol", 0), 0u);
    }
  }
  // Closing the database window closed it.
  EXPECT_EQ(g_FormulaInfoWindow, nullptr);
  EXPECT_EQ(g_FormulaInfoOpen, 0);
}

}  // namespace
