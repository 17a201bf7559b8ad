// The molecular calculator and its named-formula editor, driven headless by
// control id against a temporary copy of the data folder.
#include <cerrno>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calculators/molclc2.h"
#include "calculators/molekylk.h"
#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/formula.h"
#include "dialogdriver.h"
#include "tooltest.h"
#include "platform/app.h"
#include "platform/codec.h"
#include "shell/recordfile.h"
#include "shell/runfuncs.h"
#include "shell/service.h"

namespace fs = std::filesystem;

namespace {

const char* const kEnglishFile = "dats/datfiles/atomdata/enmolclc.dat";
const char* const kNorwegianFile = "dats/datfiles/atomdata/nomolclc.dat";

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

// A named-formula file of the given (name, formula) records.
std::vector<std::string> NamedFormulaLines(const std::vector<std::pair<std::string, std::string>>& records) {
  std::vector<std::string> lines;
  for (const auto& [name, formula] : records) {
    lines.push_back("\\");
    lines.insert(lines.end(), {"", name, "", "", "", formula, "", "", ""});
  }
  lines.push_back("\\");
  return lines;
}

class MolecularCalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    data_.CopyShippedData();
    g_DataFileChanged = 0;
  }

  void TearDown() override {
    editor_.reset();
    calc_.reset();
  }

  void WriteNamedFormulas(const char* file, const std::vector<std::pair<std::string, std::string>>& records) {
    ASSERT_TRUE(WriteLinesAtomically((root_ / file).string(), NamedFormulaLines(records)));
  }

  std::vector<std::string> FileLines(const char* file) {
    std::vector<std::string> lines;
    ReadLines((root_ / file).string(), lines);
    return lines;
  }

  std::string RawFile(const char* file) {
    std::string bytes;
    FILE* f = std::fopen((root_ / file).string().c_str(), "rb");
    if (!f) return bytes;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    std::fclose(f);
    return bytes;
  }

  // The names of the records of a named-formula file, in file order.
  std::vector<std::string> FileNames(const char* file) {
    RecordFile rf;
    rf.SetLines(FileLines(file));
    return rf.Keys(kNamedFormulaNameField);
  }

  // One driver at a time: a driver's hooks go when it goes.
  DialogDriver& OpenCalculator() {
    editor_.reset();
    calc_.reset();
    calc_ = std::make_unique<DialogDriver>("MOLEKYLKALKULATOR");
    EXPECT_TRUE(calc_->Ok());
    return *calc_;
  }

  DialogDriver& OpenEditor() {
    calc_.reset();
    editor_.reset();
    editor_ = std::make_unique<DialogDriver>("MOLCLC2");
    EXPECT_TRUE(editor_->Ok());
    return *editor_;
  }

  // Types a formula and presses Calculate.
  void Calculate(const std::string& formula) {
    calc_->SetText(IDC_MOLEK_FORMULA, formula);
    calc_->Click(IDC_MOLEK_CALCULATE);
  }
  std::string Result() { return calc_->Text(IDC_MOLEK_RESULT); }
  std::string Table() { return calc_->Text(IDC_MOLEK_COMPOSITION); }

  TempDataFolder data_{"valdro-mol"};
  const fs::path root_ = data_.Path();
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  std::unique_ptr<DialogDriver> calc_;
  std::unique_ptr<DialogDriver> editor_;
};

// One row of the composition table: label, count, mass, mass per cent.
struct Row {
  std::string label;
  double count, mass, percent;
};

std::vector<Row> ParseTable(const std::string& table) {
  std::vector<Row> rows;
  for (const std::string& line : Split(table, '\n')) {
    if (line.empty()) continue;
    std::vector<std::string> cells;
    for (const std::string& c : Split(line, '\t'))
      if (!c.empty()) cells.push_back(c);
    if (cells.size() != 4) return {};
    rows.push_back(
        {cells[0], std::atof(cells[1].c_str()), std::atof(cells[2].c_str()), std::atof(cells[3].c_str())});
  }
  return rows;
}

// ---- Calculating ---------------------------------------------------------------------------

// Sulphuric acid from the published atomic masses H 1.00794, S 32.066,
// O 15.9994: 98.07948 g/mol; mass per cent by hand.
TEST_F(MolecularCalculatorTest, FormulaMassAndCompositionTableInCrLfLines) {
  OpenCalculator();
  Calculate("H2SO4");
  EXPECT_EQ(Result(), "Formula mass = 98.0795 g/mol");

  std::string table = Table();
  ASSERT_FALSE(table.empty());
  // Every line ends in CR LF and no line keeps the blank before its end.
  EXPECT_EQ(table.substr(table.size() - 2), "\r\n");
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == '\n') {
      EXPECT_EQ(table[i - 1], '\r') << "at " << i;
    }
  EXPECT_EQ(table.find(" \r"), std::string::npos);
  // Tab stops every eight 8-pixel cells put the columns under the heading.
  EXPECT_EQ(calc_->Control(IDC_MOLEK_COMPOSITION)->TabStopWidth(), 64);

  std::string plain;
  for (char c : table)
    if (c != '\r') plain += c;
  std::vector<Row> rows = ParseTable(plain);
  ASSERT_EQ(rows.size(), 3u);
  const double total = 2 * 1.00794 + 32.066 + 4 * 15.9994;
  const Row expected[] = {{"H", 2, 2 * 1.00794, 0}, {"O", 4, 4 * 15.9994, 0}, {"S", 1, 32.066, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].label);
    EXPECT_EQ(rows[i].label, expected[i].label);
    EXPECT_DOUBLE_EQ(rows[i].count, expected[i].count);
    EXPECT_NEAR(rows[i].mass, expected[i].mass, 1e-4);
    EXPECT_NEAR(rows[i].percent, 100 * expected[i].mass / total, 2e-5);
  }
}

// Blanks, tabs and characters above 127 are dropped before the engine sees
// the formula, wherever they stand.
TEST_F(MolecularCalculatorTest, BlanksAndForeignCharactersAreDropped) {
  OpenCalculator();
  Calculate("H2SO4");
  const std::string table = Table();
  for (const char* typed : {" H2 SO4 ", "\tH2\tSO4", "H2SO4\xE9",
                            "H\xA0"
                            "2SO4"}) {
    SCOPED_TRACE(typed);
    Calculate(typed);
    EXPECT_EQ(Result(), "Formula mass = 98.0795 g/mol");
    EXPECT_EQ(Table(), table);
  }
  // The field keeps what the user typed.
  EXPECT_EQ(calc_->Text(IDC_MOLEK_FORMULA),
            "H\xA0"
            "2SO4");
}

// A hydrate printed with a middle dot, a bullet operator or a dot operator
// (the field's text as the platform gives it) is the '*' hydrate: copper(II)
// sulfate pentahydrate, 249.686 g/mol from the table's atomic masses.
TEST_F(MolecularCalculatorTest, DottedHydratesAreHydrates) {
  OpenCalculator();
  Calculate("CuSO4*5H2O");
  const std::string result = Result(), table = Table();
  EXPECT_NE(result.find("249.686"), std::string::npos) << result;
  for (const char* dot : {"\xC2\xB7", "\xE2\x88\x99", "\xE2\x8B\x85"}) {
    SCOPED_TRACE(dot);
    Calculate(Utf8ToCp1252(std::string("CuSO4") + dot + "5H2O"));
    EXPECT_EQ(Result(), result);
    EXPECT_EQ(Table(), table);
  }
}

// Amounts: 2 g NaCl (58.44247 g/mol) is 0.0342217 mol; 2 mol H2SO4 is
// 196.159 g; 2 g of S in H2SO4 is 2/32.066 mol of the acid, 6.11735 g.
TEST_F(MolecularCalculatorTest, AmountPrefixesGiveAmountOrMass) {
  OpenCalculator();
  struct Case {
    const char* formula;
    const char* result;
  } cases[] = {
      {"2gNaCl", "Amount(n) = 0.0342217 mol"},
      {"2mH2SO4", "Mass = 196.159 g"},
      {"2gS,H2SO4", "Mass = 6.11735 g  Amount(n) = 0.0623714 mol"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    Calculate(c.formula);
    EXPECT_EQ(Result(), c.result);
  }
  // The table of an amount holds mol and grams of each element in it.
  Calculate("2gNaCl");
  std::string plain;
  for (char ch : Table())
    if (ch != '\r') plain += ch;
  std::vector<Row> rows = ParseTable(plain);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].label, "Na");
  EXPECT_NEAR(rows[0].count, 2 / 58.44247, 1e-7);
  EXPECT_NEAR(rows[0].mass, 2 * 22.98977 / 58.44247, 1e-5);
  EXPECT_NEAR(rows[0].percent + rows[1].percent, 100.0, 1e-4);
}

// A formula the engine refuses shows its numbered message and an empty
// table, also right after a successful calculation; afterwards the shared
// message is the generic one again.
TEST_F(MolecularCalculatorTest, RefusedFormulaShowsTheEngineMessageAndNoTable) {
  OpenCalculator();
  struct Case {
    const char* formula;
    int code;
  } cases[] = {{"Xy2", 1},
               {"U[236]F6", 2},
               {"Ca(OH", 3},
               {"*H2O", 4},
               {"", 7},
               {"CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    Calculate("H2O");
    ASSERT_FALSE(Table().empty());
    Calculate(c.formula);
    std::string prefix = "Error " + std::to_string(c.code) + " :";
    EXPECT_EQ(Result().substr(0, prefix.size()), prefix) << Result();
    EXPECT_EQ(Result().substr(Result().size() - 2), " !");
    EXPECT_EQ(Table(), "");
    FormatErrorMessage(99, "");
    const std::string generic = g_ErrorMessage;
    EXPECT_EQ(generic, "Error 99 :ERROR !");
  }
  EXPECT_TRUE(calc_->MessageBoxes().empty());
}

// A formula typed with many blanks is read whole once the blanks are gone;
// one of 78 characters and more is refused as too long, never cut to a
// shorter formula that parses.
TEST_F(MolecularCalculatorTest, LongFormulasAreNeverCutShort) {
  OpenCalculator();
  std::string spaced;
  for (int i = 0; i < 30; ++i) spaced += " C";
  spaced += " H2";  // C30H2 with 93 characters typed
  Calculate(spaced);
  // 30 x 12.011 + 2 x 1.00794 = 362.34588.
  EXPECT_EQ(Result(), "Formula mass = 362.346 g/mol");

  std::string h77(77, 'H');
  Calculate(h77);
  EXPECT_EQ(Result(), "Formula mass = 77.6114 g/mol");
  Calculate(h77 + "H");
  EXPECT_EQ(Result().substr(0, 9), "Error 6 :");
  Calculate(h77 + "HHHHHHHHHHHHHHHHHHHH");
  EXPECT_EQ(Result().substr(0, 9), "Error 6 :");
}

// Enter presses Calculate from the formula field; the example buttons only
// fill the field and leave the results of the last calculation.
TEST_F(MolecularCalculatorTest, EnterCalculatesAndExamplesFillTheField) {
  DialogDriver& d = OpenCalculator();
  d.SetText(IDC_MOLEK_FORMULA, "H2O");
  d.Focus(IDC_MOLEK_FORMULA);
  d.Enter();
  EXPECT_EQ(Result(), "Formula mass = 18.0153 g/mol");

  const std::pair<ControlId, const char*> examples[] = {
      {IDC_MOLEK_EXAMPLE1, "H2SO4"},   {IDC_MOLEK_EXAMPLE2, "H[2]2SO4"},  {IDC_MOLEK_EXAMPLE3, "2gH2SO4"},
      {IDC_MOLEK_EXAMPLE4, "2mH2SO4"}, {IDC_MOLEK_EXAMPLE5, "2gS,H2SO4"}, {IDC_MOLEK_EXAMPLE6, "2mS,H2SO4"}};
  for (const auto& [button, formula] : examples) {
    d.Click(button);
    EXPECT_EQ(d.Text(IDC_MOLEK_FORMULA), formula);
    EXPECT_EQ(Result(), "Formula mass = 18.0153 g/mol");
  }
  // Deuterium sulphuric acid: 2 x 2.014 + 32.066 + 4 x 15.9994.
  d.Click(IDC_MOLEK_EXAMPLE2);
  d.Click(IDC_MOLEK_CALCULATE);
  EXPECT_EQ(Result(), "Formula mass = 100.092 g/mol");
  EXPECT_NE(Table().find("H[2]\t2\t"), std::string::npos) << Table();
}

// ---- Texts and languages -----------------------------------------------------------------

TEST_F(MolecularCalculatorTest, EnglishAndNorwegianTextsAndFiles) {
  WriteNamedFormulas(kEnglishFile, {{"Water", "H2O"}});
  WriteNamedFormulas(kNorwegianFile, {{"Vann", "H2O"}, {"Salt", "NaCl"}});

  DialogDriver& en = OpenCalculator();
  EXPECT_EQ(en.Caption(), "VALDRO Studio - MOLECULAR CALCULATOR");
  EXPECT_EQ(en.Text(IDC_MOLEK_CALCULATE), "Calculate");
  EXPECT_EQ(en.Text(IDC_MOLEK_NAMED), "Name and formula");
  EXPECT_EQ(en.Text(IDC_MOLEK_EXAMPLES_LABEL), "Examples:");
  EXPECT_EQ(en.Items(IDC_MOLEK_LIST), std::vector<std::string>{"Water"});

  g_LanguageCode = kLanguageNorwegian;
  DialogDriver& no = OpenCalculator();
  EXPECT_EQ(no.Caption(), "VALDRO - MOLEKYLKALKULATOR");
  EXPECT_EQ(no.Text(IDC_MOLEK_CALCULATE), "Beregn");
  EXPECT_EQ(no.Text(IDC_MOLEK_FORMULA_LABEL), "Formel");
  EXPECT_EQ(no.Items(IDC_MOLEK_LIST), (std::vector<std::string>{"Vann", "Salt"}));
  Calculate("H2O");
  EXPECT_EQ(Result(), "Formelmasse = 18.0153 g/mol");
  Calculate("Q");
  EXPECT_EQ(Result().substr(0, 7), "Feil 1 ");
  FormatErrorMessage(99, "");
  EXPECT_EQ(g_ErrorMessage, "Feil 99 :USPESIFISERT FEIL !");

  g_LanguageCode = kLanguageNorwegian;
  DialogDriver& ed = OpenEditor();
  EXPECT_EQ(ed.Caption(), "VALDRO - MOLEKYLKALKULATOR - NAVN OG FORMLER");
  EXPECT_EQ(ed.Text(IDC_MOLCLC2_BEFORE), "F\xF8r");
  EXPECT_EQ(ed.Items(IDC_MOLCLC2_LIST), (std::vector<std::string>{"Vann", "Salt"}));
  g_LanguageCode = kLanguageEnglish;
  DialogDriver& ed2 = OpenEditor();
  EXPECT_EQ(ed2.Caption(), "VALDRO Studio - MOLECULAR CALCULATOR - NAME AND FORMULA");
  EXPECT_EQ(ed2.Text(IDC_MOLCLC2_BEFORE), "Before");
  EXPECT_EQ(ed2.Text(IDC_MOLCLC2_ERASE), "Erase text");
  EXPECT_EQ(ed2.Text(IDC_MOLCLC2_ADD_GROUP), "Add name");
}

// ---- The list of named formulas in the calculator --------------------------------------------

TEST_F(MolecularCalculatorTest, SelectingAndDoubleClickingNamedFormulas) {
  WriteNamedFormulas(kEnglishFile,
                     {{"Water", "H2O"}, {"Table salt", "NaCl"}, {"Water", "D2O"}, {"Lime", "Ca(OH)2"}});
  DialogDriver& d = OpenCalculator();

  ASSERT_EQ(d.Count(IDC_MOLEK_LIST), 4);
  // The first name is selected, but the field stays empty until the user
  // changes the selection.
  EXPECT_EQ(d.Selection(IDC_MOLEK_LIST), 0);
  EXPECT_EQ(d.Text(IDC_MOLEK_FORMULA), "");

  d.Select(IDC_MOLEK_LIST, 1);
  EXPECT_EQ(d.Text(IDC_MOLEK_FORMULA), "NaCl");
  EXPECT_EQ(Result(), "");  // selecting does not calculate

  // Two records of one name: either entry gives the first one's formula.
  d.Select(IDC_MOLEK_LIST, 2);
  EXPECT_EQ(d.Text(IDC_MOLEK_FORMULA), "H2O");

  // A double click selects the entry and calculates it: Ca(OH)2 is
  // 40.078 + 2 x 17.00734 = 74.09268 g/mol.
  d.DoubleClick(IDC_MOLEK_LIST, 3);
  EXPECT_EQ(d.Text(IDC_MOLEK_FORMULA), "Ca(OH)2");
  EXPECT_EQ(Result(), "Formula mass = 74.0927 g/mol");
  EXPECT_FALSE(Table().empty());
}

TEST_F(MolecularCalculatorTest, EmptyOrMissingFileGivesAnEmptyList) {
  WriteNamedFormulas(kEnglishFile, {});
  DialogDriver& d = OpenCalculator();
  EXPECT_EQ(d.Count(IDC_MOLEK_LIST), 0);
  EXPECT_EQ(d.Selection(IDC_MOLEK_LIST), -1);

  fs::remove(root_ / kEnglishFile);
  DialogDriver& d2 = OpenCalculator();
  EXPECT_EQ(d2.Count(IDC_MOLEK_LIST), 0);
  Calculate("NaCl");
  EXPECT_EQ(Result(), "Formula mass = 58.4425 g/mol");
  EXPECT_TRUE(calc_->MessageBoxes().empty());
}

// The button opens the editor over the calculator; what the editor saved
// shows in the calculator's list when the calculator is activated again,
// and the formula field keeps what the user had typed.
TEST_F(MolecularCalculatorTest, ListReloadsOnActivationAfterAnEdit) {
  WriteNamedFormulas(kEnglishFile, {{"Water", "H2O"}, {"Table salt", "NaCl"}});
  DialogDriver& d = OpenCalculator();
  d.Select(IDC_MOLEK_LIST, 1);
  d.SetText(IDC_MOLEK_FORMULA, "KCl");

  std::string opened;
  VWindow* parent = nullptr;
  d.OnNestedDialog([&](VDialog& e) {
    opened = e.TemplateName();
    parent = e.ParentWindow();
    e.GetDlgItem(IDC_MOLCLC2_NAME)->UserSetText("Ammonia");
    e.GetDlgItem(IDC_MOLCLC2_FORMULA)->UserSetText("NH3");
    e.GetDlgItem(IDC_MOLCLC2_LIST)->UserSelect(0);
    e.GetDlgItem(IDC_MOLCLC2_AFTER)->UserClick();
    return IDCANCEL;
  });
  d.Click(IDC_MOLEK_NAMED);
  EXPECT_EQ(opened, "MOLCLC2");
  EXPECT_EQ(parent, &d.Dialog());
  EXPECT_EQ(g_DataFileChanged, 1);
  EXPECT_EQ(FileNames(kEnglishFile), (std::vector<std::string>{"Water", "Ammonia", "Table salt"}));

  d.Activate();
  EXPECT_EQ(d.Items(IDC_MOLEK_LIST), (std::vector<std::string>{"Water", "Ammonia", "Table salt"}));
  EXPECT_EQ(d.Selection(IDC_MOLEK_LIST), 0);
  EXPECT_EQ(d.Text(IDC_MOLEK_FORMULA), "KCl");
  EXPECT_EQ(g_DataFileChanged, 0);

  // Without a change, activation leaves the list (and its selection) alone.
  d.Select(IDC_MOLEK_LIST, 2);
  d.Deactivate();
  EXPECT_EQ(d.Selection(IDC_MOLEK_LIST), 2);
}

TEST_F(MolecularCalculatorTest, RunFunctionOpensTheRegisteredDialog) {
  std::string opened;
  VDialog::SetModalHook([&](VDialog& d) {
    opened = d.TemplateName();
    return IDCANCEL;
  });
  EXPECT_EQ(RunMolecularCalculatorDialog(nullptr), IDCANCEL);
  EXPECT_EQ(opened, "MOLEKYLKALKULATOR");
  EXPECT_EQ(RunNamedFormulaDialog(nullptr), IDCANCEL);
  EXPECT_EQ(opened, "MOLCLC2");
}

// ---- The editor ----------------------------------------------------------------------------

class NamedFormulaEditorTest : public MolecularCalculatorTest {
 protected:
  void SetUp() override {
    MolecularCalculatorTest::SetUp();
    WriteNamedFormulas(kEnglishFile, {{"A", "H2O"}, {"B", "NaCl"}, {"C", "KCl"}});
  }
  DialogDriver& Open(int select) {
    DialogDriver& e = OpenEditor();
    e.Select(IDC_MOLCLC2_LIST, select);
    return e;
  }
  void Fill(const std::string& name, const std::string& formula) {
    editor_->SetText(IDC_MOLCLC2_NAME, name);
    editor_->SetText(IDC_MOLCLC2_FORMULA, formula);
  }
  void Press(ControlId id) { editor_->Click(id); }
  int Selected() { return editor_->Selection(IDC_MOLCLC2_LIST); }
  std::vector<std::string> Names() { return FileNames(kEnglishFile); }
};

TEST_F(NamedFormulaEditorTest, EachOperationRewritesTheFileAndSelectsTheResult) {
  struct Case {
    ControlId button;
    int selectBefore;
    std::vector<std::string> names;
    int selectAfter;
  } cases[] = {
      {IDC_MOLCLC2_BEFORE, 1, {"A", "X", "B", "C"}, 1}, {IDC_MOLCLC2_AFTER, 1, {"A", "B", "X", "C"}, 2},
      {IDC_MOLCLC2_REPLACE, 1, {"A", "X", "C"}, 1},     {IDC_MOLCLC2_AFTER, 2, {"A", "B", "C", "X"}, 3},
      {IDC_MOLCLC2_BEFORE, 0, {"X", "A", "B", "C"}, 0}, {IDC_MOLCLC2_DELETE, 1, {"A", "C"}, 1},
      {IDC_MOLCLC2_DELETE, 2, {"A", "B"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "button " << c.button << " on entry " << c.selectBefore);
    WriteNamedFormulas(kEnglishFile, {{"A", "H2O"}, {"B", "NaCl"}, {"C", "KCl"}});
    g_DataFileChanged = 0;
    Open(c.selectBefore);
    Fill("X", "CO2");
    Press(c.button);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(editor_->Items(IDC_MOLCLC2_LIST), c.names);
    EXPECT_EQ(Selected(), c.selectAfter);
    EXPECT_EQ(g_DataFileChanged, 1);
  }
  EXPECT_TRUE(editor_->MessageBoxes().empty());
}

// The record as stored: marker, empty line, name, three empty lines,
// formula, three empty lines; CR LF line ends; a closing marker.
TEST_F(NamedFormulaEditorTest, StoredRecordLayout) {
  Open(2);
  Fill("\\Carbon dioxide", " C O2");
  Press(IDC_MOLCLC2_AFTER);
  // The leading backslash of the name became a blank, also in the field.
  EXPECT_EQ(editor_->Text(IDC_MOLCLC2_NAME), " Carbon dioxide");
  std::string raw = RawFile(kEnglishFile);
  const std::string tail =
      "\\\r\n\r\nC\r\n\r\n\r\n\r\nKCl\r\n\r\n\r\n\r\n"
      "\\\r\n\r\n Carbon dioxide\r\n\r\n\r\n\r\n C O2\r\n\r\n\r\n\r\n\\\r\n";
  ASSERT_GE(raw.size(), tail.size());
  EXPECT_EQ(raw.substr(raw.size() - tail.size()), tail);
  EXPECT_EQ(FileLines(kEnglishFile).size(), 4u * 10 + 1);

  // A double click brings a record back into the fields.
  Fill("", "");
  editor_->DoubleClick(IDC_MOLCLC2_LIST, 1);
  EXPECT_EQ(editor_->Text(IDC_MOLCLC2_NAME), "B");
  EXPECT_EQ(editor_->Text(IDC_MOLCLC2_FORMULA), "NaCl");
  Press(IDC_MOLCLC2_ERASE);
  EXPECT_EQ(editor_->Text(IDC_MOLCLC2_NAME), "");
  EXPECT_EQ(editor_->Text(IDC_MOLCLC2_FORMULA), "");
}

// Refusals leave the file, the list and the fields as they were and say why.
TEST_F(NamedFormulaEditorTest, RefusedAddsChangeNothing) {
  const std::string before = RawFile(kEnglishFile);
  // The field takes 219 characters, the formula engine reads 77.
  std::string water78, water219;
  for (int k = 0; k < 26; ++k) water78 += "H2O";
  for (int k = 0; k < 73; ++k) water219 += "H2O";
  const std::string tooLong =
      "FORMULA ERROR\n\nA formula can have at most 77 characters, blanks not counted.";
  struct Case {
    const char* name;
    const char* formula;
    ControlId button;
    int select;
    const char* text;
    const char* caption;
  } cases[] = {
      {"X", "H2Q", IDC_MOLCLC2_AFTER, 1, "FORMULA ERROR\n\n", "VALDRO Studio"},
      {"X", "", IDC_MOLCLC2_BEFORE, 1, "FORMULA ERROR\n\n", "VALDRO Studio"},
      {"X", water78.c_str(), IDC_MOLCLC2_AFTER, 1, tooLong.c_str(), "VALDRO Studio"},
      {"X", water219.c_str(), IDC_MOLCLC2_REPLACE, 1, tooLong.c_str(), "VALDRO Studio"},
      {"b", "CO2", IDC_MOLCLC2_AFTER, 0,
       "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box equation!\n\n", "VALDRO"},
      {"c", "CO2", IDC_MOLCLC2_REPLACE, 1,
       "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box equation!\n\n", "VALDRO"},
      {"X", "CO2", IDC_MOLCLC2_AFTER, -1,
       "MISSING HIGHLIGHT\n\nOne of the list box elements must be\nhighlighted during add/delete!", "VALDRO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Open(c.select);
    Fill(c.name, c.formula);
    Press(c.button);
    ASSERT_EQ(editor_->MessageBoxes().size(), 1u);
    EXPECT_EQ(editor_->MessageBoxes()[0].text, c.text);
    EXPECT_EQ(editor_->MessageBoxes()[0].caption, c.caption);
    EXPECT_EQ(RawFile(kEnglishFile), before);
    EXPECT_EQ(editor_->Items(IDC_MOLCLC2_LIST), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Selected(), c.select);
    EXPECT_EQ(editor_->Text(IDC_MOLCLC2_FORMULA), c.formula);
  }
  // In Norwegian the formula box has its own words and caption.
  g_LanguageCode = kLanguageNorwegian;
  WriteNamedFormulas(kNorwegianFile, {{"A", "H2O"}});
  Open(0);
  Fill("X", "((");
  Press(IDC_MOLCLC2_AFTER);
  ASSERT_EQ(editor_->MessageBoxes().size(), 1u);
  EXPECT_EQ(editor_->MessageBoxes()[0].text, "FORMELFEIL\n\n");
  EXPECT_EQ(editor_->MessageBoxes()[0].caption, "VALDRO Studie");
  Fill("X", water78);
  editor_->ClearMessageBoxes();
  Press(IDC_MOLCLC2_AFTER);
  ASSERT_EQ(editor_->MessageBoxes().size(), 1u);
  EXPECT_EQ(editor_->MessageBoxes()[0].text,
            "FORMELFEIL\n\nEn formel kan ha h\xF8yst 77 tegn, blanke ikke medregnet.");
  // At the limit, with blanks besides, the formula is taken.
  Fill("X", " " + water78.substr(3) + "H2 ");
  editor_->ClearMessageBoxes();
  Press(IDC_MOLCLC2_AFTER);
  EXPECT_TRUE(editor_->MessageBoxes().empty()) << editor_->MessageBoxes()[0].text;
}

// A control character pasted into the formula shows in the field as a gap
// at most: it is dropped from the stored formula as from the name, and the
// formula is checked without it. DEL, which the field shows, is part of
// the formula.
TEST_F(NamedFormulaEditorTest, AControlCharacterInTheFormulaIsDroppedAsFromTheName) {
  const struct {
    const char* name;
    const char* formula;
    const char* stored;
  } cases[] = {
      {"Salt\x01",
       "Na\x01"
       "Cl",
       "NaCl"},
      {"Water",
       "\x1B"
       "H2O\x1F",
       "H2O"},
      {"Carbon dioxide",
       "\tC\x0B"
       "O2",
       "CO2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteNamedFormulas(kEnglishFile, {{"A", "H2O"}});
    Open(0);
    Fill(c.name, c.formula);
    Press(IDC_MOLCLC2_AFTER);
    EXPECT_TRUE(editor_->MessageBoxes().empty());
    RecordFile rf;
    rf.SetLines(FileLines(kEnglishFile));
    ASSERT_EQ(rf.Keys(kNamedFormulaNameField).size(), 2u);
    EXPECT_EQ(rf.Field(1, kNamedFormulaFormulaField), c.stored);
  }
  // A formula the engine refuses is refused with the character as without.
  WriteNamedFormulas(kEnglishFile, {{"A", "H2O"}});
  const std::string before = RawFile(kEnglishFile);
  Open(0);
  for (const char* formula : {"H2\x01Q", "H2O\x7F"}) {
    SCOPED_TRACE(formula);
    editor_->ClearMessageBoxes();
    Fill("X", formula);
    Press(IDC_MOLCLC2_AFTER);
    ASSERT_EQ(editor_->MessageBoxes().size(), 1u);
    EXPECT_EQ(editor_->MessageBoxes()[0].text, "FORMULA ERROR\n\n");
    EXPECT_EQ(RawFile(kEnglishFile), before);
  }
}

// Replace may keep the entry's own name (in another letter case too) and
// change only the formula.
TEST_F(NamedFormulaEditorTest, ReplaceKeepsItsOwnName) {
  Open(1);
  Fill("b", "NaBr");
  Press(IDC_MOLCLC2_REPLACE);
  EXPECT_TRUE(editor_->MessageBoxes().empty());
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "b", "C"}));
  RecordFile rf;
  rf.SetLines(FileLines(kEnglishFile));
  EXPECT_EQ(rf.Field(1, kNamedFormulaFormulaField), "NaBr");
}

// Delete with nothing selected changes nothing; deleting the last entry
// leaves the closing marker alone; adding to that empty file gives one
// record and selects it.
TEST_F(NamedFormulaEditorTest, DeleteWithoutSelectionAndDownToEmptyAndBack) {
  const std::string before = RawFile(kEnglishFile);
  Open(-1);
  Press(IDC_MOLCLC2_DELETE);
  EXPECT_EQ(RawFile(kEnglishFile), before);
  EXPECT_EQ(editor_->Items(IDC_MOLCLC2_LIST), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(Selected(), -1);

  editor_->Select(IDC_MOLCLC2_LIST, 0);
  for (int i = 0; i < 3; ++i) Press(IDC_MOLCLC2_DELETE);
  EXPECT_EQ(RawFile(kEnglishFile), "\\\r\n");
  EXPECT_EQ(editor_->Count(IDC_MOLCLC2_LIST), 0);
  Press(IDC_MOLCLC2_DELETE);  // nothing left to delete
  EXPECT_EQ(RawFile(kEnglishFile), "\\\r\n");

  for (ControlId button : {IDC_MOLCLC2_BEFORE, IDC_MOLCLC2_AFTER, IDC_MOLCLC2_REPLACE}) {
    SCOPED_TRACE(button);
    WriteNamedFormulas(kEnglishFile, {});
    Open(-1);
    Fill("Water", "H2O");
    Press(button);
    EXPECT_EQ(FileLines(kEnglishFile), NamedFormulaLines({{"Water", "H2O"}}));
    EXPECT_EQ(editor_->Items(IDC_MOLCLC2_LIST), std::vector<std::string>{"Water"});
    EXPECT_EQ(Selected(), 0);
  }
  EXPECT_TRUE(editor_->MessageBoxes().empty());
}

// A missing file is created with the new record instead of being replaced
// by an empty one; a rewrite that cannot be made leaves the file untouched
// and says so.
TEST_F(NamedFormulaEditorTest, MissingFileIsCreatedAndFailedWritesLoseNothing) {
  fs::remove(root_ / kEnglishFile);
  Open(-1);
  EXPECT_EQ(editor_->Count(IDC_MOLCLC2_LIST), 0);
  Fill("Water", "H2O");
  Press(IDC_MOLCLC2_AFTER);
  EXPECT_EQ(FileLines(kEnglishFile), NamedFormulaLines({{"Water", "H2O"}}));
  EXPECT_EQ(editor_->Items(IDC_MOLCLC2_LIST), std::vector<std::string>{"Water"});

  // The scratch file cannot be flushed to the disk: the rewrite cannot be made.
  const std::string before = RawFile(kEnglishFile);
  editor_->ClearMessageBoxes();
  Fill("Salt", "NaCl");
  g_FileSystemCalls.fsync = [](int) {
    errno = EIO;
    return -1;
  };
  Press(IDC_MOLCLC2_AFTER);
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_EQ(RawFile(kEnglishFile), before);
  EXPECT_EQ(editor_->Items(IDC_MOLCLC2_LIST), std::vector<std::string>{"Water"});
  ASSERT_EQ(editor_->MessageBoxes().size(), 1u);
  EXPECT_EQ(editor_->MessageBoxes()[0].text.substr(0, 11), "WRITE ERROR");
}

// ---- The shipped files --------------------------------------------------------------------

// Every shipped named formula is one the engine accepts, so that the
// calculator can calculate each; the names are unique (the editor refuses
// duplicates ignoring letter case) and both languages hold the same
// formulas in the same order.
TEST_F(MolecularCalculatorTest, EveryShippedNamedFormulaParses) {
  std::vector<std::string> formulas[2];
  int lang = 0;
  for (const char* file : {kEnglishFile, kNorwegianFile}) {
    SCOPED_TRACE(file);
    std::string raw = RawFile(file);
    // CR LF only.
    for (size_t i = 0; i < raw.size(); ++i)
      if (raw[i] == '\n') {
        ASSERT_TRUE(i > 0 && raw[i - 1] == '\r') << "line end at " << i;
      }
    std::vector<std::string> lines = FileLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "\\");
    RecordFile rf;
    rf.SetLines(lines);
    ASSERT_GE(rf.RecordCount(), 60u);
    std::set<std::string> names;
    for (size_t k = 0; k < rf.RecordCount(); ++k) {
      const std::string name = rf.Field(k, kNamedFormulaNameField);
      const std::string formula = rf.Field(k, kNamedFormulaFormulaField);
      SCOPED_TRACE(name);
      EXPECT_EQ(rf.Fields(k).size(), static_cast<size_t>(kNamedFormulaRecordFields));
      for (int n = 1; n <= kNamedFormulaRecordFields; ++n)
        if (n != kNamedFormulaNameField && n != kNamedFormulaFormulaField) {
          EXPECT_EQ(rf.Field(k, n), "");
        }
      ASSERT_FALSE(name.empty());
      EXPECT_LE(name.size(), 251u);
      EXPECT_NE(name[0], '\\');
      std::string folded;
      for (char c : name) folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(names.insert(folded).second) << "duplicate name";

      std::string clean = CleanFormulaText(formula);
      EXPECT_EQ(clean, formula);
      char buf[kFormulaRewriteBufferSize] = {};
      ASSERT_LE(clean.size(), static_cast<size_t>(kFormulaMaxChars));
      std::memcpy(buf, clean.data(), clean.size());
      FormulaCounts counts;
      std::uint8_t flags[kFormulaElements];
      std::int32_t kind = 0;
      float charge = 0, second = 0;
      float value = ParseFormulaMass(&counts, 0, buf, flags, 0, 3, &kind, &charge, &second);
      EXPECT_GT(value, 0.0f) << formula << ": " << g_ErrorMessage;
      formulas[lang].push_back(formula);
    }
    ++lang;
  }
  EXPECT_EQ(formulas[0], formulas[1]);
}

// A few shipped entries against published molar masses, through the
// calculator itself.
TEST_F(MolecularCalculatorTest, ShippedEntriesGivePublishedMolarMasses) {
  DialogDriver& d = OpenCalculator();

  struct Case {
    const char* name;
    double molarMass;  // g/mol
  } cases[] = {
      {"Water", 18.015},
      {"Sodium chloride (table salt)", 58.443},
      {"Glucose", 180.156},
      {"Copper(II) sulfate pentahydrate", 249.69},
      {"Calcium carbonate (limestone)", 100.087},
      {"Ethanol", 46.069},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int index = d.Control(IDC_MOLEK_LIST)->FindStringExact(-1, c.name);
    ASSERT_GE(index, 0);
    d.DoubleClick(IDC_MOLEK_LIST, index);
    const std::string prefix = "Formula mass = ";
    ASSERT_EQ(Result().substr(0, prefix.size()), prefix);
    double value = std::atof(Result().c_str() + prefix.size());
    EXPECT_NEAR(value, c.molarMass, 0.005 * c.molarMass / 100);
  }
}

}  // namespace
