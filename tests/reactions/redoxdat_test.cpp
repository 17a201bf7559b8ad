// The half-cell data editor driven headless on a small copy of redox.dat.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "dialogdriver.h"
#include "tooltest.h"
#include "reactions/redoxdat.h"
#include "shell/recordfile.h"

namespace fs = std::filesystem;

namespace {

// Two records: copper and zinc.
const char* const kTwoRecords =
    "\\\r\nCu+2 + 2e- > Cu\r\nCopper\r\nKobber\r\n\r\n\r\n\r\n\r\n0.34\r\n25\r\n"
    "\\\r\nZn+2 + 2e- > Zn\r\nZinc\r\nSink\r\n\r\n\r\n\r\n\r\n-0.76\r\n25\r\n\\\r\n";

// Each test starts from a temporary folder holding a copy of the shipped atomdata, in which
// redox.dat is overwritten with kTwoRecords, and runs with English texts; the language guard
// restores g_LanguageCode afterwards.
class RedoxDataEditor : public ::testing::Test {
 protected:
  // The write comes after the copy, so the dialog opens the two-record text. g_DataFileChanged is
  // reset to 0 so that a test can see whether only a stored edit sets it.
  void SetUp() override {
    data_.CopyShippedAtomdata();
    WriteFile(kTwoRecords);
    g_DataFileChanged = 0;
  }
  // Binary mode writes the CR LF pairs exactly as given, with no newline translation by the
  // stream.
  void WriteFile(const std::string& bytes) {
    std::ofstream(root_ / "dats/datfiles/atomdata/redox.dat", std::ios::binary) << bytes;
  }
  // Each record reads as ten lines: a backslash marker, the equation, two comments, four empty
  // lines, the potential and the temperature. A closing marker ends the file, so two records give
  // 21 lines. In the second record, index 11 is the equation and index 18 the potential.
  std::vector<std::string> FileLines() {
    std::vector<std::string> lines;
    ReadLines((root_ / "dats/datfiles/atomdata/redox.dat").string(), lines);
    return lines;
  }
  // The comment fields always get "English" and "Norsk", which is why the expected file lines hold
  // those words for a stored record.
  void Fill(DialogDriver& d, const std::string& equation, const std::string& potential,
            const std::string& temperature = "25") {
    d.SetText(IDC_RDD_EQUATION, equation);
    d.SetText(IDC_RDD_COMMENT_EN, "English");
    d.SetText(IDC_RDD_COMMENT_NO, "Norsk");
    d.SetText(IDC_RDD_POTENTIAL, potential);
    d.SetText(IDC_RDD_TEMPERATURE, temperature);
  }
  // root_ is declared after data_, so it is initialised from an already constructed folder,
  // because members initialise in declaration order.
  TempDataFolder data_{"valdro-redoxdat"};
  const fs::path root_ = data_.Path();
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
};

// The list starts with row 0 selected while the form stays empty. Only a double click loads a
// record into the fields.
TEST_F(RedoxDataEditor, OpensAndLoadsARecordByItsExactKey) {
  DialogDriver d("REDOXDAT");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - ELECTROCHEMISTRY - ELECTROCHEMICAL DATA");
  EXPECT_EQ(d.Text(IDC_RDD_LABEL_COMMENT_NO), "Comment, misc.:");
  EXPECT_EQ(d.Items(IDC_RDD_LIST), (std::vector<std::string>{"Cu+2 + 2e- > Cu", "Zn+2 + 2e- > Zn"}));
  EXPECT_EQ(d.Selection(IDC_RDD_LIST), 0);
  EXPECT_EQ(d.Text(IDC_RDD_EQUATION), "");
  d.DoubleClick(IDC_RDD_LIST, 1);
  EXPECT_EQ(d.Text(IDC_RDD_EQUATION), "Zn+2 + 2e- > Zn");
  EXPECT_EQ(d.Text(IDC_RDD_COMMENT_EN), "Zinc");
  EXPECT_EQ(d.Text(IDC_RDD_COMMENT_NO), "Sink");
  EXPECT_EQ(d.Text(IDC_RDD_POTENTIAL), "-0.76");
  EXPECT_EQ(d.Text(IDC_RDD_TEMPERATURE), "25");
  d.Click(IDC_RDD_ERASE);
  EXPECT_EQ(d.Text(IDC_RDD_EQUATION), "");
  EXPECT_EQ(d.Text(IDC_RDD_POTENTIAL), "");
}

// After on row 1 appends the new record as row 2 and selects it. The blanks around " 0.80 " and "
// 25 " are trimmed both in the fields and in the file.
TEST_F(RedoxDataEditor, AfterWritesTheRecordWithTidiedNumbers) {
  DialogDriver d("REDOXDAT");
  ASSERT_TRUE(d.Ok());
  d.Select(IDC_RDD_LIST, 1);
  Fill(d, "Ag+ + e- > Ag", " 0.80 ", " 25 ");
  d.Click(IDC_RDD_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(g_DataFileChanged, 1);
  EXPECT_EQ(d.Text(IDC_RDD_POTENTIAL), "0.80");
  EXPECT_EQ(d.Text(IDC_RDD_TEMPERATURE), "25");
  EXPECT_EQ(d.Count(IDC_RDD_LIST), 3);
  EXPECT_EQ(d.Selection(IDC_RDD_LIST), 2);
  std::vector<std::string> expected = {
      "\\", "Cu+2 + 2e- > Cu", "Copper",  "Kobber", "", "", "", "", "0.34",  "25",
      "\\", "Zn+2 + 2e- > Zn", "Zinc",    "Sink",   "", "", "", "", "-0.76", "25",
      "\\", "Ag+ + e- > Ag",   "English", "Norsk",  "", "", "", "", "0.80",  "25",
      "\\"};
  EXPECT_EQ(FileLines(), expected);
}

// A refused number leaves the list, the file and g_DataFileChanged untouched.
TEST_F(RedoxDataEditor, BadNumbersAreRefusedAndNothingChanges) {
  DialogDriver d("REDOXDAT");
  ASSERT_TRUE(d.Ok());
  const std::string english = "ILLEGAL NUMBER\n\nIllegal number or erroneous\nuse of number field!";
  // The box names the first field at fault as its row shows it, quotes
  // its text and says why; every field keeps what was typed.
  struct Case {
    const char* potential;
    const char* temperature;
    const char* named;
  } cases[] = {
      {"0,80", "25", "E (V): 0,80\nA decimal comma: write 0.80, not 0,80."},
      {"0.80", "25C",
       "Temp. (\xB0"
       "C): 25C\nNot a number: \"25C\"."},
      {"0,80", "25,5", "E (V): 0,80\nA decimal comma: write 0.80, not 0,80."},
      {"1.2.3", "", "E (V): 1.2.3\nNot a number: \"1.2.3\"."},
  };
  // In the "0,80" and "25,5" case both numbers are faulty, yet the box names only the potential,
  // the first field in row order.
  for (const Case& c : cases) {
    d.ClearMessageBoxes();
    Fill(d, "Ag+ + e- > Ag", c.potential, c.temperature);
    d.Click(IDC_RDD_BEFORE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << c.potential;
    EXPECT_EQ(d.MessageBoxes()[0].text, english + "\n\n" + c.named);
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
    EXPECT_EQ(d.Text(IDC_RDD_EQUATION), "Ag+ + e- > Ag");
    EXPECT_EQ(d.Text(IDC_RDD_COMMENT_EN), "English");
    EXPECT_EQ(d.Text(IDC_RDD_POTENTIAL), c.potential);
    EXPECT_EQ(d.Text(IDC_RDD_TEMPERATURE), c.temperature);
  }
  EXPECT_EQ(d.Count(IDC_RDD_LIST), 2);
  EXPECT_EQ(g_DataFileChanged, 0);
  // The form still holds "1.2.3" from the last case, so Replace repeats that fault with the
  // Norwegian box texts. The fixture guard restores the language.
  g_LanguageCode = 47;
  d.ClearMessageBoxes();
  d.Click(IDC_RDD_REPLACE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "TALLFEIL\n\nVALDRO har registrert ugyldige tall\neller feilaktig bruk av tallfelt!"
            "\n\nE (V): 1.2.3\nIkke et tall: \"1.2.3\".");
  // Empty numbers are allowed.
  d.ClearMessageBoxes();
  // With empty numbers the record is stored. Before on the still selected row 0 puts it at the
  // head of the list.
  Fill(d, "Ag+ + e- > Ag", "", "");
  d.Click(IDC_RDD_BEFORE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Items(IDC_RDD_LIST)[0], "Ag+ + e- > Ag");
}

// An equation equal to an existing key is refused with a duplication warning, and the list keeps
// two rows.
TEST_F(RedoxDataEditor, DuplicatesReplaceAndBackslash) {
  DialogDriver d("REDOXDAT");
  ASSERT_TRUE(d.Ok());
  Fill(d, "Zn+2 + 2e- > Zn", "-0.76");
  d.Click(IDC_RDD_BEFORE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind("DUPLICATION WARNING", 0), 0u);
  EXPECT_EQ(d.Count(IDC_RDD_LIST), 2);

  // A record replaced by itself with another potential stays in its place.
  d.ClearMessageBoxes();
  d.Select(IDC_RDD_LIST, 1);
  Fill(d, "Zn+2 + 2e- > Zn", "-0.7618");
  d.Click(IDC_RDD_REPLACE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  std::vector<std::string> lines = FileLines();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[11], "Zn+2 + 2e- > Zn");
  EXPECT_EQ(lines[18], "-0.7618");

  // A leading backslash becomes a blank in the field and in the file.
  d.Select(IDC_RDD_LIST, 0);
  Fill(d, "\\Ni+2 + 2e- > Ni", "-0.26");
  d.Click(IDC_RDD_BEFORE);
  EXPECT_EQ(d.Text(IDC_RDD_EQUATION), " Ni+2 + 2e- > Ni");
  lines = FileLines();
  EXPECT_EQ(lines[1], " Ni+2 + 2e- > Ni");
  EXPECT_EQ(d.Items(IDC_RDD_LIST)[0], " Ni+2 + 2e- > Ni");
}

// The list shows exactly what the file stores: a long equation is cut to
// the 219 characters of the record in both.
TEST_F(RedoxDataEditor, LongEquationAgreesInListAndFile) {
  DialogDriver d("REDOXDAT");
  ASSERT_TRUE(d.Ok());
  std::string equation = "Cu+2 + 2e- > Cu" + std::string(230, 'x');
  Fill(d, equation, "0.34");
  d.Click(IDC_RDD_AFTER);
  std::vector<std::string> lines = FileLines();
  ASSERT_GE(lines.size(), 21u);
  EXPECT_EQ(lines[11], equation.substr(0, 219));
  EXPECT_EQ(d.Items(IDC_RDD_LIST)[1], equation.substr(0, 219));
}

// A single click selects a record without loading it: Replace, Before and
// After on the empty form are refused and the record keeps its equation,
// potential and temperature.
TEST_F(RedoxDataEditor, TheEmptyFormIsNeverSavedOverAClickedRecord) {
  // A bare Select sets the highlight but leaves every field empty, so each save button must refuse
  // with the missing-name box.
  DialogDriver d("REDOXDAT");
  ASSERT_TRUE(d.Ok());
  d.Select(IDC_RDD_LIST, 1);
  for (ControlId id : {IDC_RDD_REPLACE, IDC_RDD_BEFORE, IDC_RDD_AFTER}) {
    d.ClearMessageBoxes();
    d.Click(id);
    ASSERT_EQ(d.MessageBoxes().size(), 1u) << id;
    EXPECT_EQ(d.MessageBoxes()[0].text, "MISSING NAME\n\nThe list box element must have a name!");
  }
  // A typed potential alone does not count as a name. The Norwegian text shows the refusal follows
  // the language, and the file bytes must still equal kTwoRecords.
  g_LanguageCode = kLanguageNorwegian;
  d.ClearMessageBoxes();
  d.SetText(IDC_RDD_POTENTIAL, "1.5");
  d.Click(IDC_RDD_REPLACE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "MANGLENDE NAVN\n\nListeelementet m\xE5 ha et navn!");
  EXPECT_EQ(d.Items(IDC_RDD_LIST), (std::vector<std::string>{"Cu+2 + 2e- > Cu", "Zn+2 + 2e- > Zn"}));
  EXPECT_EQ(g_DataFileChanged, 0);
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLines((root_ / "dats/datfiles/atomdata/redox.dat").string(), lines));
  EXPECT_EQ(JoinLines(lines), kTwoRecords);
}

// This file holds a single record with empty comments. Delete acts on the row selected at open,
// row 0.
TEST_F(RedoxDataEditor, DeletingTheOnlyRecordKeepsTheEndMarker) {
  WriteFile("\\\r\nCu+2 + 2e- > Cu\r\n\r\n\r\n\r\n\r\n\r\n\r\n0.34\r\n25\r\n\\\r\n");
  DialogDriver d("REDOXDAT");
  ASSERT_TRUE(d.Ok());
  d.Click(IDC_RDD_DELETE);
  EXPECT_EQ(d.Count(IDC_RDD_LIST), 0);
  EXPECT_EQ(FileLines(), std::vector<std::string>{"\\"});
  EXPECT_EQ(g_DataFileChanged, 1);
  // On the lone marker a new record becomes the only record.
  Fill(d, "Cu+2 + 2e- > Cu", "0.34");
  d.Click(IDC_RDD_BEFORE);
  std::vector<std::string> expected = {
      "\\", "Cu+2 + 2e- > Cu", "English", "Norsk", "", "", "", "", "0.34", "25", "\\"};
  EXPECT_EQ(FileLines(), expected);
  EXPECT_EQ(d.Selection(IDC_RDD_LIST), 0);
}

}  // namespace
