// The electrochemistry dialog driven headless by control id, on a temporary
// copy of the shipped half-cell data.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/numscan.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "dialogdriver.h"
#include "tooltest.h"
#include "reactions/redoks.h"
#include "reactions/redoxdat.h"
#include "shell/recordfile.h"

namespace fs = std::filesystem;

namespace {

class RedoksDialog : public ::testing::Test {
 protected:
  void SetUp() override { data_.CopyShippedAtomdata({"redox.dat"}); }
  TempDataFolder data_{"valdro-redoks"};
  const fs::path root_ = data_.Path();
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> turn_{g_TurnEquationFlags, 0};
  GlobalGuard<int> options_{g_RedoxBalanceOptions, 0};
  GlobalGuard<int> balMin_{g_BalMin, 1};
  GlobalGuard<int> balMid_{g_BalMid, 10};
  GlobalGuard<int> balMax_{g_BalMax, 20};
};

TEST_F(RedoksDialog, OpensWithBothListsAndTheSettings) {
  g_TurnEquationFlags = 2;
  g_RedoxBalanceOptions = 3;
  g_DataFileChanged = 1;
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(g_DataFileChanged, 0);
  EXPECT_EQ(d.Caption(), "VALDRO Studio - ELECTROCHEMISTRY");
  EXPECT_EQ(d.Text(IDC_RDX_CALCULATE), "Calculate");
  EXPECT_EQ(d.Text(IDC_RDX_TURN_ON_PICK1), "Turn eq. by selection");
  EXPECT_EQ(d.Count(IDC_RDX_LIST1), 92);
  EXPECT_EQ(d.Items(IDC_RDX_LIST1), d.Items(IDC_RDX_LIST2));
  EXPECT_EQ(d.Items(IDC_RDX_LIST1)[0], "F2 + 2e- > 2F-");
  EXPECT_EQ(d.Selection(IDC_RDX_LIST1), 0);
  EXPECT_EQ(d.Selection(IDC_RDX_LIST2), 0);
  EXPECT_EQ(d.Text(IDC_RDX_HALF1), "");
  EXPECT_EQ(d.Text(IDC_RDX_T), "298.15");
  EXPECT_EQ(d.Checked(IDC_RDX_TURN_ON_PICK1), 0);
  EXPECT_EQ(d.Checked(IDC_RDX_TURN_ON_PICK2), 1);
  EXPECT_EQ(d.Checked(IDC_RDX_OPT_REMOVE), 1);
  EXPECT_EQ(d.Checked(IDC_RDX_OPT_WATER), 1);
}

TEST_F(RedoksDialog, NorwegianTemplateTextsAndMissingFile) {
  g_LanguageCode = 47;
  fs::remove(root_ / "dats/datfiles/atomdata/redox.dat");
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO - ELEKTROKJEMI");
  EXPECT_EQ(d.Text(IDC_RDX_CALCULATE), "Beregn");
  EXPECT_EQ(d.Count(IDC_RDX_LIST1), 0);
  // Typed half reactions still work.
  d.SetText(IDC_RDX_HALF1, "Br2 + 2e- > 2Br-");
  d.SetText(IDC_RDX_HALF2, "Cu > Cu+2 + 2e-");
  d.Click(IDC_RDX_CALCULATE);
  EXPECT_EQ(d.Text(IDC_RDX_RESULT), "Br2 + Cu = 2Br- + Cu+2");
}

// A redox.dat that is there but refused (a link out of the data folder, as
// a classmate may plant one): the lists stay empty and one box says why and
// names the file, in either face. An edit refused in the data editor for
// the same cause has one box of its own, and the lists read again on the
// way back say nothing more.
TEST_F(RedoksDialog, AnUnreadableFileIsSaidOnce) {
  const fs::path file = root_ / "dats/datfiles/atomdata/redox.dat";
  const fs::path outside = root_.parent_path() / (root_.filename().string() + "-elsewhere.dat");
  fs::copy_file(file, outside);
  fs::remove(file);
  fs::create_symlink(outside, file);
  for (bool english : {true, false}) {
    g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
    DialogDriver d("REDOKS");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Count(IDC_RDX_LIST1), 0);
    EXPECT_EQ(d.Count(IDC_RDX_LIST2), 0);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              std::string(english ? "READ ERROR\n\nThe data file could not be read:\n"
                                    "a symbolic link on the way to the file may not be followed.\n"
                                    "The file is unchanged; nothing from it is shown."
                                  : "LESEFEIL\n\nDatafilen kunne ikke leses:\n"
                                    "en symbolsk lenke p\xE5 veien til filen kan ikke f\xF8lges.\n"
                                    "Filen er uendret; ingenting fra den vises.") +
                  "\n\ndats\\datfiles\\atomdata\\redox.dat");
    d.Deactivate();
    d.Activate();
    EXPECT_EQ(d.MessageBoxes().size(), 1u);  // once
    for (ControlId button : {IDC_RDD_DELETE, IDC_RDD_AFTER}) {
      d.OnNestedDialog([button](VDialog& editor) {
        editor.SetDlgItemText(IDC_RDD_EQUATION, "Zn+2 + 2e- > Zn");
        editor.OnCommand(button, NOTIFY_CLICKED);
        return IDCANCEL;
      });
      d.ClearMessageBoxes();
      d.Click(IDC_RDX_DATA);
      d.Activate();
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text,
                ReadFailedBoxText(english, FileFailure::Link, "dats\\datfiles\\atomdata\\redox.dat"));
    }
  }
  fs::remove(outside);
}

// A half-cell file a classmate planted of line ends alone, more lines than
// a data file can have, is refused for it at once, in the read-error box
// with the true reason, and the editor refuses an edit on it the same way.
TEST_F(RedoksDialog, AFileOfLineEndsAloneIsRefusedForItsLines) {
  const fs::path file = root_ / "dats/datfiles/atomdata/redox.dat";
  { std::ofstream(file, std::ios::binary) << std::string(kDataFileLineLimit + 1, '\n'); }
  for (bool english : {true, false}) {
    g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
    DialogDriver d("REDOKS");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Count(IDC_RDX_LIST1), 0);
    EXPECT_EQ(d.Count(IDC_RDX_LIST2), 0);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              std::string(english ? "READ ERROR\n\nThe data file could not be read:\n"
                                    "the file has more lines than a data file can have (1048576).\n"
                                    "The file is unchanged; nothing from it is shown."
                                  : "LESEFEIL\n\nDatafilen kunne ikke leses:\n"
                                    "filen har flere linjer enn en datafil kan ha (1048576).\n"
                                    "Filen er uendret; ingenting fra den vises.") +
                  "\n\ndats\\datfiles\\atomdata\\redox.dat");
    d.OnNestedDialog([](VDialog& editor) {
      editor.SetDlgItemText(IDC_RDD_EQUATION, "Zn+2 + 2e- > Zn");
      editor.OnCommand(IDC_RDD_AFTER, NOTIFY_CLICKED);
      return IDCANCEL;
    });
    d.ClearMessageBoxes();
    d.Click(IDC_RDX_DATA);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              ReadFailedBoxText(english, FileFailure::TooManyLines, "dats\\datfiles\\atomdata\\redox.dat"));
  }
  EXPECT_EQ(fs::file_size(file), kDataFileLineLimit + 1);
}

// A key longer than any stored one (a planted line of megabytes) is listed
// cut to what a list shows, and picking it fills no field with it.
TEST_F(RedoksDialog, AnOverlongKeyIsListedCut) {
  const std::string key(std::size_t{4} << 20, 'x');
  {
    std::ofstream(root_ / "dats/datfiles/atomdata/redox.dat", std::ios::binary)
        << "\\\r\n"
        << key << "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"
        << key << "\r\n\\\r\n";
  }
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Items(IDC_RDX_LIST1), std::vector<std::string>{key.substr(0, kListEntryChars)});
  d.Select(IDC_RDX_LIST1, 0);
  EXPECT_EQ(d.Text(IDC_RDX_HALF1), "");
  EXPECT_EQ(d.Text(IDC_RDX_E1), "");
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// A half-cell file of more records than any list holds (a classmate's
// million record markers) lists the first kListRowLimit in both lists,
// in the file's order, and says so once, also when the lists are filled
// again; a record picked among them fills its fields.
TEST_F(RedoksDialog, AFileOfMoreRecordsThanAListHoldsListsItsFirst) {
  const std::size_t records = kListRowLimit + 3;
  auto key = [](std::size_t k) { return "X" + std::to_string(k) + " + e- > X" + std::to_string(k) + "-"; };
  {
    std::ofstream file(root_ / "dats/datfiles/atomdata/redox.dat", std::ios::binary);
    for (std::size_t k = 0; k < records; ++k)
      file << "\\\r\n" << key(k) << "\r\n\r\n\r\n\r\n\r\n\r\n\r\n0." << k << "\r\n";
    file << "\\\r\n";
  }
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "LIST CUT\n\nThe list shows only the first 20000\nof its 20003 entries "
            "from the file below.\n\ndats\\datfiles\\atomdata\\redox.dat");
  g_DataFileChanged = 1;
  d.Deactivate();
  d.Activate();
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
  const std::vector<std::string> items = d.Items(IDC_RDX_LIST1);
  ASSERT_EQ(items.size(), kListRowLimit);
  EXPECT_EQ(items.front(), key(0));
  EXPECT_EQ(items.back(), key(kListRowLimit - 1));
  EXPECT_EQ(d.Items(IDC_RDX_LIST2), items);
  d.Select(IDC_RDX_LIST2, static_cast<int>(kListRowLimit - 1));
  EXPECT_EQ(d.Text(IDC_RDX_HALF2), key(kListRowLimit - 1));
  EXPECT_EQ(d.Text(IDC_RDX_E2), "0." + std::to_string(kListRowLimit - 1));
}

// The Daniell cell picked from the lists: zinc turned on selection, copper
// as written; E = 0.34 + 0.76 V, dG = -2 F E, K from -dG = R T ln K.
TEST_F(RedoksDialog, DaniellCellFromTheLists) {
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  d.Click(IDC_RDX_TURN_ON_PICK1);
  EXPECT_EQ(g_TurnEquationFlags, 1);
  ASSERT_TRUE(d.SelectText(IDC_RDX_LIST1, "Zn+2 + 2e- > Zn"));
  EXPECT_EQ(d.Text(IDC_RDX_HALF1), "Zn > Zn+2 + 2e-");
  EXPECT_EQ(d.Text(IDC_RDX_E1), "0.76");
  ASSERT_TRUE(d.SelectText(IDC_RDX_LIST2, "Cu+2 + 2e- > Cu"));
  EXPECT_EQ(d.Text(IDC_RDX_HALF2), "Cu+2 + 2e- > Cu");
  EXPECT_EQ(d.Text(IDC_RDX_E2), "0.34");
  d.Enter();
  for (const auto& b : d.MessageBoxes()) ADD_FAILURE() << b.text;
  EXPECT_EQ(d.Text(IDC_RDX_RESULT), "Zn + Cu+2 = Zn+2 + Cu");
  EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "1.10");
  EXPECT_EQ(d.Text(IDC_RDX_G_E), "1.10");

  d.SetText(IDC_RDX_MINUS_N, "-2");
  d.Click(IDC_RDX_SOLVE_G);
  EXPECT_EQ(d.Text(IDC_RDX_DELTA_G), "-212267");  // -2 x 96485 x 1.10 J

  d.SetText(IDC_RDX_MINUS_DELTA_G, "212267");
  d.Click(IDC_RDX_SOLVE_K);
  EXPECT_NEAR(std::stod(d.Text(IDC_RDX_LNK)), 212267.0 / (298.15 * 8.31451), 1e-3);
  double k = std::stod(d.Text(IDC_RDX_K));
  EXPECT_NEAR(k / 1.5394e37, 1.0, 2e-4);  // about 1.5E37
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(RedoksDialog, TheFourExamples) {
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  struct Case {
    ControlId button;
    int options;
    const char* balanced;
    const char* cell;
    const char* deltaG;  // after Calculate--> of the first relation ("" when no -n)
  } cases[] = {
      {IDC_RDX_EXAMPLE1, 0, "5Fe+2 + MnO4- + 8H+ = 5Fe+3 + Mn+2 + 4H2O", "", ""},
      {IDC_RDX_EXAMPLE2, 1, "3H2C2O4 + Cr2O7-2 + 8H+ = 6CO2 + 2Cr+3 + 7H2O", "", ""},
      // -2 x 96485 x 0.75 = -144727.5 J; -4 x 96485 x 0.46 = -177532.4 J.
      {IDC_RDX_EXAMPLE3, 0, "Br2 + Cu = 2Br- + Cu+2", "0.75", "-144728"},
      {IDC_RDX_EXAMPLE4, 0, "4Fe+2 + O2 + 4H+ = 4Fe+3 + 2H2O", "0.46", "-177532"},
  };
  for (const Case& c : cases) {
    d.SetText(IDC_RDX_LNK, "5");
    d.SetText(IDC_RDX_T, "300");
    g_RedoxBalanceOptions = c.options;
    d.Click(c.button);
    EXPECT_EQ(d.Text(IDC_RDX_LNK), "");   // emptied
    EXPECT_EQ(d.Text(IDC_RDX_T), "300");  // T stays
    d.Click(IDC_RDX_CALCULATE);
    EXPECT_EQ(d.Text(IDC_RDX_RESULT), c.balanced) << c.button;
    EXPECT_EQ(d.Text(IDC_RDX_CELL_E), c.cell) << c.button;
    EXPECT_EQ(d.Text(IDC_RDX_G_E), c.cell) << c.button;
    if (*c.deltaG) {
      d.Click(IDC_RDX_SOLVE_G);
      EXPECT_EQ(d.Text(IDC_RDX_DELTA_G), c.deltaG) << c.button;
    }
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
  d.Click(IDC_RDX_ERASE);
  for (ControlId id : {IDC_RDX_HALF1, IDC_RDX_HALF2, IDC_RDX_E1, IDC_RDX_E2, IDC_RDX_RESULT, IDC_RDX_CELL_E,
                       IDC_RDX_DELTA_G, IDC_RDX_MINUS_N, IDC_RDX_G_E})
    EXPECT_EQ(d.Text(id), "") << id;
  EXPECT_EQ(d.Text(IDC_RDX_T), "300");
}

TEST_F(RedoksDialog, OptionBoxesToggleTheirBitAndRecalculate) {
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  d.Click(IDC_RDX_EXAMPLE2);
  d.Click(IDC_RDX_OPT_REMOVE);
  EXPECT_EQ(g_RedoxBalanceOptions, 1);
  EXPECT_EQ(d.Text(IDC_RDX_RESULT), "3H2C2O4 + Cr2O7-2 + 8H+ = 6CO2 + 2Cr+3 + 7H2O");
  d.SetText(IDC_RDX_HALF1, "H3O+ + OH- > H2O");
  d.SetText(IDC_RDX_HALF2, "");
  d.SetText(IDC_RDX_E1, "1.0");
  d.Click(IDC_RDX_OPT_WATER);  // both options: nothing is left
  EXPECT_EQ(g_RedoxBalanceOptions, 3);
  EXPECT_EQ(d.Text(IDC_RDX_RESULT), "Error 53 :Species may have been removed i.e. H2O = H2O -->  ? = ?  !");
  EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "");
  d.Click(IDC_RDX_OPT_REMOVE);
  EXPECT_EQ(g_RedoxBalanceOptions, 2);
  EXPECT_EQ(d.Text(IDC_RDX_RESULT), "H2O = H2O");
  EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "1.0");
  // The turn boxes only change their bits.
  d.Click(IDC_RDX_TURN_ON_PICK2);
  EXPECT_EQ(g_TurnEquationFlags, 2);
  d.Click(IDC_RDX_TURN_ON_PICK1);
  EXPECT_EQ(g_TurnEquationFlags, 3);
}

TEST_F(RedoksDialog, TurningSwapsSidesAndSign) {
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  struct Case {
    const char* potential;
    const char* turned;
  } cases[] = {{"+0.5", "-0.5"},      {"-0.34", "0.34"}, {"0.00", "0"},         {"", ""},
               {"3.4E+1", "-3.4E+1"}, {"1E2", "-1E2"},   {"-2.5e-3", "2.5e-3"}, {"1E-1", "-1E-1"}};
  for (const Case& c : cases) {
    d.SetText(IDC_RDX_HALF2, "Zn > Zn+2 + 2e-");
    d.SetText(IDC_RDX_E2, c.potential);
    d.Click(IDC_RDX_TURN2);
    EXPECT_EQ(d.Text(IDC_RDX_HALF2), "Zn+2 + 2e- > Zn");
    EXPECT_EQ(d.Text(IDC_RDX_E2), c.turned);
  }
  // The last one turned is a potential Calculate takes: Zn+2 > Zn at -0.1 V.
  d.SetText(IDC_RDX_HALF1, "");
  d.Click(IDC_RDX_CALCULATE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Text(IDC_RDX_RESULT), "Zn+2 + 2e- = Zn");
  EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "-0.1");
  d.SetText(IDC_RDX_E2, "");
  for (const char* bad : {"A > B > C", "Cu+2 + 2e- = Cu"}) {
    d.SetText(IDC_RDX_RESULT, "");
    d.SetText(IDC_RDX_HALF1, bad);
    d.SetText(IDC_RDX_E1, "0.34");
    d.Click(IDC_RDX_TURN1);
    EXPECT_EQ(d.Text(IDC_RDX_RESULT), "..... > .....");
    EXPECT_EQ(d.Text(IDC_RDX_HALF1), bad);
    EXPECT_EQ(d.Text(IDC_RDX_E1), "0.34");
  }
  // Calculate takes '=' as the separator: a lone half reaction keeps its electrons.
  d.SetText(IDC_RDX_HALF2, "");
  d.Click(IDC_RDX_CALCULATE);
  EXPECT_EQ(d.Text(IDC_RDX_RESULT), "Cu+2 + 2e- = Cu");
  EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "0.34");
}

// A potential that is no number of single precision is refused in the
// number box, named, with its text and why: nothing is calculated, and
// every field keeps its text, the other potential and the result of the
// last calculation too. Turning leaves it as typed.
TEST_F(RedoksDialog, PotentialsThatAreNoNumbersGiveNoSum) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    DialogDriver d("REDOKS");
    ASSERT_TRUE(d.Ok());
    d.SetText(IDC_RDX_HALF1, "Zn > Zn+2 + 2e-");
    d.SetText(IDC_RDX_HALF2, "Cu+2 + 2e- > Cu");
    const struct {
      ControlId id;
      const char* name;
    } fields[] = {{IDC_RDX_E1, "E1"}, {IDC_RDX_E2, "E2"}};
    for (const auto& field : fields) {
      for (const char* bad : {"abc", "0,34", "1e308", "0.3 4x"}) {
        SCOPED_TRACE(std::string(field.name) + " " + bad);
        d.ClearMessageBoxes();
        d.SetText(IDC_RDX_E1, "0.76");
        d.SetText(IDC_RDX_E2, "0.34");
        d.Click(IDC_RDX_CALCULATE);
        ASSERT_EQ(d.Text(IDC_RDX_CELL_E), "1.10");
        d.SetText(IDC_RDX_HALF2, "Ag+ + e- > Ag");
        d.SetText(field.id, bad);
        d.Click(IDC_RDX_CALCULATE);
        ASSERT_EQ(d.MessageBoxes().size(), 1u);
        std::string token = bad;
        RemoveBlanks(token);
        EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(english) + "\n\n" + field.name + ": " + bad +
                                                "\n" + RefusedNumberText(token, english, NUMBER_SCAN_SINGLE));
        EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
        EXPECT_EQ(d.Text(field.id), bad);
        EXPECT_EQ(d.Text(field.id == IDC_RDX_E1 ? IDC_RDX_E2 : IDC_RDX_E1),
                  field.id == IDC_RDX_E1 ? "0.34" : "0.76");
        EXPECT_EQ(d.Text(IDC_RDX_HALF2), "Ag+ + e- > Ag");
        EXPECT_EQ(d.Text(IDC_RDX_RESULT), "Zn + Cu+2 = Zn+2 + Cu");
        EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "1.10");
        EXPECT_EQ(d.Text(IDC_RDX_G_E), "1.10");
        d.SetText(IDC_RDX_HALF2, "Cu+2 + 2e- > Cu");
      }
    }
    d.SetText(IDC_RDX_E2, "0,34");
    d.Click(IDC_RDX_TURN2);
    EXPECT_EQ(d.Text(IDC_RDX_HALF2), "Cu > Cu+2 + 2e-");
    EXPECT_EQ(d.Text(IDC_RDX_E2), "0,34");
    // Blanks inside a number go, as in the editor; an empty field is 0.
    d.ClearMessageBoxes();
    d.SetText(IDC_RDX_HALF2, "Cu+2 + 2e- > Cu");
    d.SetText(IDC_RDX_E2, " 0.3 4 ");
    d.Click(IDC_RDX_CALCULATE);
    EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "1.10");
    d.SetText(IDC_RDX_E1, "");
    d.Click(IDC_RDX_CALCULATE);
    EXPECT_EQ(d.Text(IDC_RDX_CELL_E), "0.34");
    EXPECT_TRUE(d.MessageBoxes().empty());
  }
}

TEST_F(RedoksDialog, SolverErrorsAndTheRangeOfK) {
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  const std::string box =
      "CALCULATION ERROR\n\nTwo of the fields must contain numeric data. \nThe third field must be "
      "empty.\n";
  // A decimal comma is no number: the number box names the field, and the
  // fields keep their texts.
  d.SetText(IDC_RDX_MINUS_N, "-2");
  d.SetText(IDC_RDX_G_E, "1,10");
  d.Click(IDC_RDX_SOLVE_G);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            IllegalNumberText(true) + "\n\nE (V): 1,10\nA decimal comma: write 1.10, not 1,10.");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
  EXPECT_EQ(d.Text(IDC_RDX_DELTA_G), "");
  EXPECT_EQ(d.Text(IDC_RDX_MINUS_N), "-2");
  EXPECT_EQ(d.Text(IDC_RDX_G_E), "1,10");
  // A 0 counts as empty: E = dG / (-n F).
  d.SetText(IDC_RDX_G_E, "0");
  d.SetText(IDC_RDX_DELTA_G, "-192970");
  d.Click(IDC_RDX_SOLVE_G);
  EXPECT_EQ(d.Text(IDC_RDX_G_E), "1");
  EXPECT_EQ(d.MessageBoxes().size(), 1u);

  // All three filled: K from the typed ln K, then the box.
  d.ClearMessageBoxes();
  d.SetText(IDC_RDX_MINUS_DELTA_G, "1000");
  d.SetText(IDC_RDX_LNK, "2");
  d.Click(IDC_RDX_SOLVE_K);
  EXPECT_NEAR(std::stod(d.Text(IDC_RDX_K)), std::exp(2.0), 1e-4);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, box);

  // ln K of about 403: K beyond the single-precision range is still shown.
  d.ClearMessageBoxes();
  d.SetText(IDC_RDX_MINUS_DELTA_G, "1E6");
  d.SetText(IDC_RDX_LNK, "");
  d.Click(IDC_RDX_SOLVE_K);
  double lnK = 1e6 / (298.15 * 8.31451);
  EXPECT_NEAR(std::stod(d.Text(IDC_RDX_LNK)), lnK, 1e-3);
  EXPECT_NEAR(std::log(std::stod(d.Text(IDC_RDX_K))), lnK, 1e-3);
  // ln K of 1000 is beyond the double range: an error text, not "inf".
  d.SetText(IDC_RDX_MINUS_DELTA_G, "");
  d.SetText(IDC_RDX_LNK, "1000");
  d.Click(IDC_RDX_SOLVE_K);
  EXPECT_NEAR(std::stod(d.Text(IDC_RDX_MINUS_DELTA_G)), 1000 * 298.15 * 8.31451, 5.0);  // "%G"
  EXPECT_EQ(d.Text(IDC_RDX_K), "Error");
  EXPECT_TRUE(d.MessageBoxes().empty());
  // Of -G, T and ln K the first that is no number is named, and no field
  // is written.
  d.SetText(IDC_RDX_LNK, "2,5");
  d.Click(IDC_RDX_SOLVE_K);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            IllegalNumberText(true) + "\n\nln K: 2,5\nA decimal comma: write 2.5, not 2,5.");
  EXPECT_EQ(d.Text(IDC_RDX_K), "Error");
  EXPECT_EQ(d.Text(IDC_RDX_T), "298.15");
  EXPECT_EQ(d.Text(IDC_RDX_LNK), "2,5");
  d.SetText(IDC_RDX_LNK, "1000");
  d.ClearMessageBoxes();

  g_LanguageCode = 47;
  d.SetText(IDC_RDX_T, "");
  d.SetText(IDC_RDX_MINUS_DELTA_G, "");
  d.Click(IDC_RDX_SOLVE_K);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "BEREGNINGSFEIL\n\nTo av feltene m\xE5 inneholde tall.\nDet tredje feltet skal v\xE6re "
            "tomt.\n");
}

// The data button opens the editor; a record added there shows in both lists
// when the tool comes back.
TEST_F(RedoksDialog, ListsReloadAfterTheEditorSaves) {
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  d.OnNestedDialog([](VDialog& editor) {
    EXPECT_EQ(editor.GetWindowText(), "VALDRO Studio - ELECTROCHEMISTRY - ELECTROCHEMICAL DATA");
    editor.GetDlgItem(IDC_RDD_LIST)->UserSelect(0);
    editor.GetDlgItem(IDC_RDD_EQUATION)->UserSetText("Au+3 + 2e- > Au+");
    editor.GetDlgItem(IDC_RDD_POTENTIAL)->UserSetText("1.40");
    editor.GetDlgItem(IDC_RDD_TEMPERATURE)->UserSetText("25");
    editor.GetDlgItem(IDC_RDD_BEFORE)->UserClick();
    return IDCANCEL;
  });
  d.Click(IDC_RDX_DATA);
  ASSERT_EQ(d.NestedDialogs(), std::vector<std::string>{"REDOXDAT"});
  d.Activate();
  EXPECT_EQ(g_DataFileChanged, 0);
  ASSERT_EQ(d.Count(IDC_RDX_LIST1), 93);
  EXPECT_EQ(d.Count(IDC_RDX_LIST2), 93);
  EXPECT_EQ(d.Items(IDC_RDX_LIST1)[0], "Au+3 + 2e- > Au+");
  EXPECT_EQ(d.Items(IDC_RDX_LIST2)[0], "Au+3 + 2e- > Au+");
  ASSERT_TRUE(d.SelectText(IDC_RDX_LIST2, "Au+3 + 2e- > Au+"));
  EXPECT_EQ(d.Text(IDC_RDX_E2), "1.40");

  // Without a change the lists are not rebuilt on activation.
  d.Select(IDC_RDX_LIST1, 5);
  d.Deactivate();
  d.Activate();
  EXPECT_EQ(d.Selection(IDC_RDX_LIST1), 5);
}

TEST_F(RedoksDialog, PaintsBothDeltaPictures) {
  DialogDriver d("REDOKS");
  ASSERT_TRUE(d.Ok());
  d.Paint();
  bool reported = false;
  for (const MessageBoxCall& box : d.MessageBoxes())
    reported = reported || box.text.find("Cannot load bitmap") != std::string::npos;
  EXPECT_FALSE(reported);
}

}  // namespace
