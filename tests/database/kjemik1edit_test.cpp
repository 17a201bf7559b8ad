// The chemicals database window's edits, driven headless on a small database
// written by the test: Lagre, Overskrive and Slette, what they store, and
// the boxes of those refused (a file changed or grown since the record was
// shown, the files' limit, a failed write).
#include <gtest/gtest.h>

#include "kjemik1fixture.h"

namespace {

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
         g_FileSystemCalls.exchangeat = g_FileSystemCalls.renameat;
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

// Overskrive whose scratch file a classmate (here the same process) puts a
// file of their own over, or exchanges with one, just before the new copy
// takes the database file's place: the save's exchange brings their file,
// which goes back at once; the database file is as it was, the box says
// nothing was saved and why, and the fields keep what was typed. On a disk
// that cannot exchange two names the save is a rename, which puts their
// file in the file's place, and the box says so (never that nothing was
// changed).
TEST_F(ChemDbWindowTest, AnOverwriteWhoseScratchFileWasExchangedSaysWhatTheFileHolds) {
  static fs::path folder;
  static bool exchange;
  const std::string before = FileBytes(First());
  struct Case {
    const char* what;
    bool diskExchanges, exchanged;
  };
  for (const Case& t : {Case{"renamed over it", true, false}, Case{"exchanged with it", true, true},
                        Case{"no exchange, renamed over it", false, false}}) {
    SCOPED_TRACE(t.what);
    std::ofstream(First(), std::ios::binary) << before;
    DialogDriver d("KJEMIKALIEDATABASE");
    g_ChemDbNoWarnings = 1;
    d.Click(IDC_KDB_NEXT);
    ASSERT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
    folder = First().parent_path();
    exchange = t.exchanged;
    // Their file goes under the scratch file's name just before it is to
    // take the file's place.
    static bool done;
    done = false;
    static const auto theirs = [](const char* scratch) {
      if (done) return;  // once, as the new copy is to take the file's place
      done = true;
      std::ofstream(folder / "theirs") << "the classmate's\r\n";
      if (exchange)
        ::renameat2(AT_FDCWD, (folder / "theirs").c_str(), AT_FDCWD, (folder / scratch).c_str(),
                    RENAME_EXCHANGE);
      else
        fs::rename(folder / "theirs", folder / scratch);
    };
    g_FileSystemCalls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
      if (std::string(to) == "first04.dat") theirs(from);
      return DefaultFileSystemCalls().renameat(fromFolder, from, toFolder, to);
    };
    if (t.diskExchanges)
      g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder,
                                        const char* to) -> int {
        if (std::string(to) == "first04.dat") theirs(from);
        return DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
      };
    else
      g_FileSystemCalls.exchangeat = [](int, const char*, int, const char*) -> int {
        errno = EINVAL;
        return -1;
      };
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_NAME, "MIN");
    d.Click(IDC_KDB_OVERWRITE);
    g_FileSystemCalls = DefaultFileSystemCalls();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const FileFailure why = t.diskExchanges ? FileFailure::Hindered : FileFailure::Exchanged;
    EXPECT_EQ(d.MessageBoxes()[0].text, WriteFailedText(false, why) + kFirstFile);
    if (t.diskExchanges) {
      EXPECT_EQ(d.MessageBoxes()[0].text,
                "SKRIVEFEIL\n\nDatafilen kunne ikke lagres:\net annet program la en fil i veien for den nye "
                "kopien da den skulle bli filen:\ningenting ble lagret, og filen holder det den holdt.\n"
                "Filen og listen er uendret." +
                    kFirstFile);
      EXPECT_EQ(FileBytes(First()), before);
    } else {
      EXPECT_EQ(d.MessageBoxes()[0].text.find("Ingenting ble endret"), std::string::npos);
      EXPECT_EQ(FileBytes(First()), "the classmate's\r\n");
    }
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
  }
  std::ofstream(First(), std::ios::binary) << before;
}

// Overskrive whose database file a classmate (here the same process) moves
// away, or removes, right after it took the file's place: the save was
// made, and the box says so under a heading that says so (never a write
// error, never that another program's file took its place); the save
// stands whole under the classmate's name, and the fields keep what was
// typed.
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
    g_FileSystemCalls.exchangeat = [](int fromFolder, const char* from, int toFolder, const char* to) -> int {
      const int result = DefaultFileSystemCalls().exchangeat(fromFolder, from, toFolder, to);
      if (result == 0 && std::string(to) == "first04.dat") MoveAwayOrRemove(folder / to, removed);
      return result;
    };
    d.ClearMessageBoxes();
    d.SetText(IDC_KDB_NAME, "MIN");
    d.Click(IDC_KDB_OVERWRITE);
    g_FileSystemCalls = DefaultFileSystemCalls();
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(
        d.MessageBoxes()[0].text,
        "LAGRET, MEN FLYTTET BORT\n\nLagringen ble gjort, men et annet program flyttet eller fjernet filen like "
        "etter:\nnavnet holder ikke lenger det som ble lagret.\nListen er uendret." +
            kFirstFile);
    EXPECT_FALSE(fs::exists(First()));
    if (!remove) {
      EXPECT_NE(FileBytes(folder / "moved").find("MIN"), std::string::npos);
    }
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "MIN");
  }
}

}  // namespace
