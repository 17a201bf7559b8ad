// The chemicals database window's searches and steps, driven headless on a
// small database written by the test: the search command as built, the
// steps through records and files, and the files a walk cannot read or
// finds damaged.
#include <gtest/gtest.h>

#include "kjemik1fixture.h"

namespace {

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

TEST_F(ChemDbWindowTest, FormulaSearchModesAndABadFormula) {
  DialogDriver d("KJEMIKALIEDATABASE");
  d.Click(IDC_KDB_MODE_COMPOSITION);
  EXPECT_EQ(g_ChemDbFormulaSearchMode, 1);
  d.SetText(IDC_KDB_FORMULA_SEARCH, "C)");
  d.Click(IDC_KDB_SEARCH_ON);
  EXPECT_EQ(LastBoxTitle(d), "FORMELFEIL I FORMELS\xD8KEFELT:");
  EXPECT_EQ(d.Text(IDC_KDB_NAME), "NATRIUMKLORID");  // the fields stay
  // The record on show is still the one an overwrite writes over, with
  // the lines it has no field for.
  d.ClearMessageBoxes();
  d.Click(IDC_KDB_OVERWRITE);
  EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
  EXPECT_EQ(Lines(First()).size(), 3u * kChemRecordLines + 1);
  EXPECT_EQ(Lines(First())[CHEM_NAME - 1], "NATRIUMKLORID");
  EXPECT_EQ(Lines(First())[83], "20");  // a line without a field stayed
}

// A search or a "Fil >" that is refused (a formula the composition or
// quality mode cannot read, a reserved character, a search text too long)
// changes nothing: the record on show stays, with its place, the typing
// over it, and the lines it has no field for. Each edit then acts on that
// record as it would have had the search not been tried: the files are
// byte for byte what the same edit makes without it, and the window shows
// the same.
TEST_F(ChemDbWindowTest, AnEditAfterARefusedSearchActsOnTheRecordOnShow) {
  g_ChemDbNoWarnings = 1;
  const std::string firstBytes = FileBytes(First()), secondBytes = FileBytes(Second());
  const std::string formulaError = "FORMELFEIL I FORMELS\xD8KEFELT:";
  const struct {
    const char* what;
    ControlId mode;
    ControlId field;
    std::string text;
    ControlId button;
    std::string title;
  } refusals[] = {
      {"composition, search", IDC_KDB_MODE_COMPOSITION, IDC_KDB_FORMULA_SEARCH, "C)", IDC_KDB_SEARCH,
       formulaError},
      {"quality, onward", IDC_KDB_MODE_QUALITY, IDC_KDB_FORMULA_SEARCH, "Xx2", IDC_KDB_SEARCH_ON,
       formulaError},
      {"composition, file step", IDC_KDB_MODE_COMPOSITION, IDC_KDB_FORMULA_SEARCH, "C)", IDC_KDB_NEXT_FILE,
       formulaError},
      {"reserved character, search", IDC_KDB_MODE_PLAIN, IDC_KDB_NAME_SEARCH, "ETA|NOL", IDC_KDB_SEARCH,
       "FOREKOMST AV RESERVERTE TEGN:"},
      {"too long, onward", IDC_KDB_MODE_PLAIN, IDC_KDB_CAS_SEARCH, std::string(49, '7'), IDC_KDB_SEARCH_ON,
       "TEKSTFELTINNOLD FOR STORT"},
  };
  struct Outcome {
    std::string first, second, name, record, file;
  };
  const auto edit = [&](ControlId button, const auto* refusal) {
    std::ofstream(First(), std::ios::binary | std::ios::trunc) << firstBytes;
    std::ofstream(Second(), std::ios::binary | std::ios::trunc) << secondBytes;
    DialogDriver d("KJEMIKALIEDATABASE");
    d.Click(IDC_KDB_NEXT);
    EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
    d.SetText(IDC_KDB_COLOUR, "BL\xC5");
    if (refusal) {
      d.Click(refusal->mode);
      d.SetText(refusal->field, refusal->text);
      d.ClearMessageBoxes();
      d.Click(refusal->button);
      EXPECT_EQ(LastBoxTitle(d), refusal->title);
      EXPECT_EQ(d.MessageBoxes().size(), 1u);
      // Nothing moved.
      EXPECT_EQ(d.Text(IDC_KDB_NAME), "ETANOL");
      EXPECT_EQ(d.Text(IDC_KDB_COLOUR), "BL\xC5");
      EXPECT_EQ(Position(d), "2");
      EXPECT_EQ(d.Text(kFilePos), "2");
      EXPECT_EQ(FileBytes(First()), firstBytes);
      d.SetText(refusal->field, "");
      d.Click(IDC_KDB_MODE_PLAIN);
    }
    d.ClearMessageBoxes();
    d.Click(button);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    return Outcome{FileBytes(First()), FileBytes(Second()), d.Text(IDC_KDB_NAME), Position(d),
                   d.Text(kFilePos)};
  };
  for (ControlId button : {IDC_KDB_OVERWRITE, IDC_KDB_STORE, IDC_KDB_DELETE}) {
    SCOPED_TRACE(button);
    const Outcome expected = edit(button, static_cast<decltype(&refusals[0])>(nullptr));
    EXPECT_NE(expected.first, firstBytes);
    for (const auto& refusal : refusals) {
      SCOPED_TRACE(refusal.what);
      const Outcome got = edit(button, &refusal);
      EXPECT_TRUE(got.first == expected.first);
      EXPECT_TRUE(got.second == expected.second);
      EXPECT_EQ(got.name, expected.name);
      EXPECT_EQ(got.record, expected.record);
      EXPECT_EQ(got.file, expected.file);
    }
  }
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

}  // namespace
