// The chemicals database window itself, driven headless on a small database
// written by the test: its opening, the name list and the name search, the
// boxes' captions and its closing.
#include <gtest/gtest.h>

#include "kjemik1fixture.h"

namespace {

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

// Once the window has closed, nothing of the file a record was shown from
// is kept.
TEST_F(ChemDbWindowTest, ClosingGivesBackTheFileShown) {
  {
    DialogDriver d("KJEMIKALIEDATABASE");
    EXPECT_EQ(ShownChemDbRecordLines(1).size(), static_cast<std::size_t>(kChemRecordLines));
  }
  EXPECT_TRUE(ShownChemDbRecordLines(1).empty());
}

}  // namespace
