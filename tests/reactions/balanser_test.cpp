// The balance tool driven headless by control id, against a temporary copy
// of the saved-equation files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/textutil.h"
#include "core/settings.h"
#include "platform/app.h"
#include "reactions/balanser.h"
#include "shell/recordfile.h"
#include "shell/looks.h"
#include "shell/runfuncs.h"
#include "shell/service.h"
#include "dialogdriver.h"
#include "tooltest.h"

namespace fs = std::filesystem;

namespace {

// Subfolder of the temporary data folder that holds the saved-equation files; FilePath puts it
// between dir_ and a file name.
const char* const kAtomdata = "dats/datfiles/atomdata";

// Splits on every occurrence of sep and always returns at least one part: "" gives {""}, a
// trailing separator gives an empty last part, and "a + b" with " + " gives {"a", "b"}.
std::vector<std::string> Split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + sep.size();
  }
}

// Drops trailing spaces, CR and LF; the matrix balancer ends its result with two spaces, which
// must go before splitting.
std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// ---- An independent check that a balanced equation balances -----------------------
// Atoms per element symbol and the charge of one species written as the tool
// writes it: "2MnO4-", "5Fe+3", "H2O(l)", "Ca3(PO4)2", "e-".
struct SpeciesCount {
  // Atom counts per element symbol, summed over repeats and groups.
  std::map<std::string, double> atoms;
  double charge = 0;
};

// Recursive descent from position i: an element is one upper-case letter, an optional lower-case
// one and an optional count; a parenthesised group is parsed by a nested call and its counts
// multiplied by the count after ')'. Any other character stops the loop with i left on it for the
// caller to check. "Ca3(PO4)2" gives Ca 3, P 2, O 8.
bool ParseGroup(const std::string& s, size_t& i, std::map<std::string, double>& atoms) {
  while (i < s.size()) {
    char c = s[i];
    if (c == '(') {
      ++i;
      std::map<std::string, double> inner;
      // The nested call must stop on ')'; a missing one fails the whole species.
      if (!ParseGroup(s, i, inner) || i >= s.size() || s[i] != ')') return false;
      ++i;
      int n = 0;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
      // No digits after the group means once, so "(OH)" counts each atom one time.
      if (n == 0) n = 1;
      for (auto& [el, k] : inner) atoms[el] += k * n;
    } else if (std::isupper(static_cast<unsigned char>(c))) {
      std::string el(1, c);
      ++i;
      if (i < s.size() && std::islower(static_cast<unsigned char>(s[i]))) el += s[i++];
      int n = 0;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
      // Same rule for a single element: "H2O" adds H 2 and O 1.
      atoms[el] += n == 0 ? 1 : n;
    } else {
      return true;  // ')' or the charge
    }
  }
  return true;
}

bool CountSpecies(std::string text, double* coefficient, SpeciesCount* out) {
  // A state suffix is removed only when it ends the text, so one inside a formula stays.
  for (const char* state : {"(satp)", "(aq)", "(g)", "(l)", "(s)"}) {
    size_t at = text.find(state);
    if (at != std::string::npos && at + std::string(state).size() == text.size()) text.resize(at);
  }
  size_t i = 0;
  double coef = 0;
  // Leading digits are the coefficient, 1 when absent: "5Fe+3" gives 5.
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
    coef = coef * 10 + (text[i++] - '0');
  *coefficient = coef == 0 ? 1 : coef;
  std::string formula = text.substr(i);
  // The electron has no atoms, so it is settled before ParseGroup, whose result must hold at least
  // one atom.
  if (formula == "e-") {
    out->charge = -1;
    return true;
  }
  // The last '+' or '-' is a charge only if nothing but digits follows it; a bare sign means 1.
  // "MnO4-" gives -1, "Fe+3" +3, "S2O3-2" -2, and the charge is cut off before the atoms are
  // parsed.
  size_t sign = formula.find_last_of("+-");
  if (sign != std::string::npos && formula.find_first_not_of("0123456789", sign + 1) == std::string::npos) {
    int n = sign + 1 < formula.size() ? std::atoi(formula.c_str() + sign + 1) : 1;
    out->charge = formula[sign] == '+' ? n : -n;
    formula.resize(sign);
  }
  size_t j = 0;
  // Fails unless the whole formula was consumed, which rejects any character the group parser
  // stopped on.
  return ParseGroup(formula, j, out->atoms) && j == formula.size() && !out->atoms.empty();
}

// Every element and the charge sum to the same on both sides.
::testing::AssertionResult Balances(const std::string& balanced) {
  std::vector<std::string> sides = Split(TrimRight(balanced), " = ");
  if (sides.size() != 2) return ::testing::AssertionFailure() << "no ' = ' in \"" << balanced << "\"";
  std::map<std::string, double> net;
  double charge = 0;
  for (int side = 0; side < 2; ++side) {
    for (const std::string& sp : Split(sides[side], " + ")) {
      double c;
      SpeciesCount count;
      if (!CountSpecies(sp, &c, &count))
        return ::testing::AssertionFailure() << "cannot read \"" << sp << "\" in \"" << balanced << "\"";
      double sign = side == 0 ? 1 : -1;
      for (auto& [el, n] : count.atoms) net[el] += sign * c * n;
      charge += sign * c * count.charge;
    }
  }
  for (auto& [el, n] : net)
    if (std::fabs(n) > 1e-9)
      return ::testing::AssertionFailure() << el << " off by " << n << " in \"" << balanced << "\"";
  if (std::fabs(charge) > 1e-9)
    return ::testing::AssertionFailure() << "charge off in \"" << balanced << "\"";
  return ::testing::AssertionSuccess();
}

// One table row: name, amount (mol), mass (g).
struct TableRow {
  std::string name;
  double mol = 0;
  double grams = 0;
};

// Rows end in CR LF and cells are tab-separated; empty cells from padding tabs are dropped, and
// only lines with exactly three cells are kept, so headings and other lines are skipped. The
// numbers go through atof.
std::vector<TableRow> ParseTable(const std::string& table) {
  std::vector<TableRow> rows;
  for (const std::string& line : Split(table, "\r\n")) {
    if (TrimRight(line).empty()) continue;
    std::vector<std::string> cells;
    for (const std::string& cell : Split(line, "\t"))
      if (!TrimRight(cell).empty()) cells.push_back(TrimRight(cell));
    if (cells.size() != 3) continue;
    rows.push_back({cells[0], std::atof(cells[1].c_str()), std::atof(cells[2].c_str())});
  }
  return rows;
}

// ---- The fixture ------------------------------------------------------------------------------
class BalanceToolTest : public ::testing::Test {
 protected:
  // Copies the saved-equation files into the temporary folder before each test; the tests that
  // save or delete read enbaltxt.dat back from there.
  void SetUp() override { data_.CopyShippedAtomdata({"enbaltxt.dat", "nobaltxt.dat"}); }

  // Closes the dialog while the temporary folder and the guarded globals are still in place.
  void TearDown() override { drv_.reset(); }

  // Opens the dialog registered for "BALANSERE", as the run function does.
  void Open() {
    // Only one dialog exists at a time; tests that open twice rely on this.
    drv_.reset();
    drv_ = std::make_unique<DialogDriver>("BALANSERE");
    ASSERT_TRUE(drv_->Ok());
  }

  CSimModalDlg& Dlg() { return drv_->Dialog(); }
  VControl* Item(ControlId id) { return drv_->Control(id); }
  void Type(ControlId id, const std::string& text) { drv_->SetText(id, text); }
  void Click(ControlId id) { drv_->Click(id); }
  std::string Text(ControlId id) { return drv_->Text(id); }
  VControl* List() { return Item(IDC_BAL_LIST); }
  std::vector<std::string> ListEntries() { return drv_->Items(IDC_BAL_LIST); }
  void Select(int index) { drv_->Select(IDC_BAL_LIST, index); }
  // A double click on an entry loads its record into the fields and calculates.
  void Load(int index) { drv_->DoubleClick(IDC_BAL_LIST, index); }
  const std::vector<MessageBoxCall>& Boxes() { return drv_->MessageBoxes(); }
  // Replaces the equation text, then presses Calculate.
  void Calculate(const std::string& equation) {
    Type(IDC_BAL_EQUATION, equation);
    Click(IDC_BAL_CALCULATE);
  }
  std::string FilePath(const char* name) { return (dir_ / kAtomdata / name).string(); }
  std::vector<std::string> FileLines(const char* name) {
    std::vector<std::string> lines;
    ReadLines(FilePath(name), lines);
    return lines;
  }
  // Replaces the file with exactly these lines, failing the test with the writer's error text.
  void WriteFile(const char* name, const std::vector<std::string>& lines) {
    std::string err;
    ASSERT_TRUE(WriteLinesAtomically(FilePath(name), lines, &err)) << err;
  }

  TempDataFolder data_{"valdro-bal"};
  // Declared after data_, so data_ is built first and Path() is valid here.
  const fs::path dir_ = data_.Path();
  // The guards hold the language at English and the three balance limits at 1, 10 and 20 for every
  // test; tests wanting Norwegian set g_LanguageCode afterwards.
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> balMin_{g_BalMin, 1};
  GlobalGuard<int> balMid_{g_BalMid, 10};
  GlobalGuard<int> balMax_{g_BalMax, 20};
  std::unique_ptr<DialogDriver> drv_;
};

// ---- Opening ----------------------------------------------------------------------------------

TEST_F(BalanceToolTest, OpensInEnglishWithTheSavedEquationsOfTheLanguage) {
  // The headings, the list and the field colours are checked as the dialog first appears.
  Open();
  EXPECT_EQ(drv_->Caption(), "VALDRO Studio - BALANCE");
  EXPECT_EQ(Text(IDC_BAL_LABEL_EQUATION), "Unbalanced equation");
  EXPECT_EQ(Text(IDC_BAL_LABEL_BALANCED), "Balanced equation");
  EXPECT_EQ(Text(IDC_BAL_CALCULATE), "Calculate");
  EXPECT_EQ(Text(IDC_BAL_LABEL_NAME), "Name/equation");
  EXPECT_EQ(Text(IDC_BAL_BEFORE), "Before");
  EXPECT_EQ(Text(IDC_BAL_DELETE), "Delete");
  EXPECT_EQ(Text(IDC_CANCEL), "Close");
  EXPECT_EQ(Text(IDC_BAL_LABEL_MATRIX), "Matrix && Coefficients");
  // Must match exactly, padding included: 89 spaces before "Mol" and 39 before "Mass (g)".
  EXPECT_EQ(Text(IDC_BAL_HEADINGS),
            "Compund" + std::string(89, ' ') + "Mol" + std::string(39, ' ') + "Mass (g)");
  // Calculate is the default button, which is what Enter in the equation field triggers.
  EXPECT_EQ(Dlg().GetDefaultId(), IDC_BAL_CALCULATE);

  std::vector<std::string> entries = ListEntries();
  // The shipped English file holds 36 records; the insert, replace and delete tests count from
  // this.
  ASSERT_EQ(entries.size(), 36u);
  EXPECT_EQ(entries.front(), "Water from hydrogen and oxygen");
  EXPECT_EQ(List()->GetCurSel(), 0);

  // The result fields draw on grey 200, 200, 200; the tables in fixed pitch.
  VControlColors colors;
  for (ControlId id : {IDC_BAL_BALANCED, IDC_BAL_TABLE, IDC_BAL_REPORT}) {
    // ColorHook returns 1 and a solid grey brush for the three result fields, and 0 for the list
    // and the input fields.
    ASSERT_EQ(Dlg().ColorHook(id, &colors), 1) << id;
    EXPECT_EQ(colors.bkColor, MakeRgb(200, 200, 200));
    EXPECT_EQ(colors.brush, VControlColors::Solid);
    EXPECT_EQ(colors.brushColor, MakeRgb(200, 200, 200));
  }
  for (ControlId id : {IDC_BAL_LIST, IDC_BAL_TUTORIAL, IDC_BAL_EQUATION, IDC_BAL_NAME})
    EXPECT_EQ(Dlg().ColorHook(id, &colors), 0) << id;
  // These three text areas share one font and a tab stop of kTableTabStopPixels, which the
  // tab-separated table and report use.
  for (ControlId id : {IDC_BAL_TABLE, IDC_BAL_REPORT, IDC_BAL_TUTORIAL}) {
    EXPECT_EQ(Item(id)->Font().face, "Fixedsys") << id;
    EXPECT_EQ(Item(id)->Font().pitchAndFamily, 49) << id;
    EXPECT_EQ(Item(id)->TabStopWidth(), kTableTabStopPixels) << id;
  }
  EXPECT_EQ(Item(IDC_BAL_EQUATION)->Font().height, -12);
  EXPECT_EQ(Item(IDC_BAL_EQUATION)->Font().weight, 700);
  // Both buttons exist on the dialog but stay hidden.
  EXPECT_FALSE(Item(IDC_OK)->IsWindowVisible());
  EXPECT_FALSE(Item(IDC_BAL_FILEWRITE)->IsWindowVisible());
}

TEST_F(BalanceToolTest, OpensInNorwegianWithTheTemplateTextsAndTheNorwegianFile) {
  // Set before Open, so the dialog is built in Norwegian.
  g_LanguageCode = kLanguageNorwegian;
  Open();
  EXPECT_EQ(drv_->Caption(), "VALDRO - BALANSERE");
  EXPECT_EQ(Text(IDC_BAL_CALCULATE), "Beregn");
  EXPECT_EQ(Text(IDC_BAL_BEFORE), "F\xF8r");
  EXPECT_EQ(Text(IDC_BAL_HEADINGS),
            "Forbindelse" + std::string(95, ' ') + "Mol" + std::string(26, ' ') + "Masse (g)");
  std::vector<std::string> entries = ListEntries();
  ASSERT_EQ(entries.size(), 36u);
  EXPECT_EQ(entries.front(), "Vann fra hydrogen og oksygen");
}

TEST_F(BalanceToolTest, TheRunFunctionOpensThisDialog) {
  EnsureApplication();
  std::string title;
  int entries = -1;
  // The hook stands in for the modal loop: it records the title and list size and ends with
  // IDCANCEL, which RunBalanceDialog returns; it is cleared right after so later tests get no
  // hook.
  VDialog::SetModalHook([&](VDialog& d) {
    title = d.GetWindowText();
    entries = d.GetDlgItem(IDC_BAL_LIST)->GetCount();
    return IDCANCEL;
  });
  int result = RunBalanceDialog(nullptr);
  VDialog::SetModalHook(nullptr);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(title, "VALDRO Studio - BALANCE");
  EXPECT_EQ(entries, 36);
}

TEST_F(BalanceToolTest, CloseBoxAndEscEndAsCancelAndReleaseTheGreyBrush) {
  for (bool closeBox : {true, false}) {
    Open();
    // The grey brush survives ending by close box or Esc and goes only with DestroyWindow.
    EXPECT_TRUE(drv_->As<Cwm_BalansereDlg>().HasGreyBrush());
    if (closeBox)
      drv_->CloseBox();
    else
      drv_->Escape();
    EXPECT_TRUE(drv_->Ended());
    EXPECT_EQ(drv_->Result(), IDCANCEL);
    drv_->Dialog().DestroyWindow();
    EXPECT_FALSE(drv_->As<Cwm_BalansereDlg>().HasGreyBrush());
  }
}

// ---- Calculate ----------------------------------------------------------------------------

TEST_F(BalanceToolTest, MatrixBalancerGivesEquationTableAndReport) {
  Open();
  // Typed with '>' and no spaces; the matrix balancer writes " + " and " = " and ends with two
  // spaces.
  Calculate("C2H6+O2>CO2+H2O");
  EXPECT_EQ(Text(IDC_BAL_BALANCED), "2C2H6 + 7O2 = 4CO2 + 6H2O  ");

  // Amounts are the coefficients; masses coefficient x molar mass
  // (C2H6 30.07, O2 32.00, CO2 44.01, H2O 18.02 g/mol).
  std::string table = Text(IDC_BAL_TABLE);
  // The first LF must sit right after the first CR LF; with no line break at all, npos + 1 wraps
  // to 0 and the check fails.
  EXPECT_EQ(table.find('\n'), table.find("\r\n") + 1) << "rows end in CR LF";
  std::vector<TableRow> rows = ParseTable(table);
  ASSERT_EQ(rows.size(), 4u);
  // Masses are coefficient times molar mass: 2 x 30.07 = 60.14, 7 x 32.00 = 224.0.
  const TableRow expected[] = {{"C2H6", 2, 60.14}, {"O2", 7, 224.0}, {"CO2", 4, 176.04}, {"H2O", 6, 108.09}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_DOUBLE_EQ(rows[i].mol, expected[i].mol);
    EXPECT_NEAR(rows[i].grams, expected[i].grams, 0.02) << rows[i].name;
  }

  std::string report = Text(IDC_BAL_REPORT);
  // rfind at position 0 is a starts-with check.
  EXPECT_EQ(report.rfind("Unbalanced equation: C2H6+O2>CO2+H2O", 0), 0u);
  EXPECT_NE(report.find("\nH\t"), std::string::npos);
  EXPECT_NE(report.find("\nC\t"), std::string::npos);
  EXPECT_NE(report.find("\nO\t"), std::string::npos);
  EXPECT_NE(report.find("COEFFS:"), std::string::npos);
  // INTEG lists the integer coefficients in species order, tab-separated.
  EXPECT_NE(report.find("INTEG:\t2\t7\t4\t6\r\n"), std::string::npos);
  EXPECT_NE(report.find("Balanced equation: 2C2H6 + 7O2 = 4CO2 + 6H2O"), std::string::npos);
  // Starts at 1, so an LF at index 0 is not checked, matching ConvertLineEndsToCrLf leaving it
  // alone.
  for (size_t i = 1; i < report.size(); ++i) {
    if (report[i] == '\n') {
      EXPECT_EQ(report[i - 1], '\r') << "at " << i;
    }
  }
}

TEST_F(BalanceToolTest, EnterInTheEquationFieldCalculates) {
  Open();
  Type(IDC_BAL_EQUATION, "FeS2+O2>Fe3O4+SO2");
  // Enter with focus here triggers the default button; the dialog must stay open.
  drv_->Focus(IDC_BAL_EQUATION);
  drv_->Enter();
  EXPECT_EQ(Text(IDC_BAL_BALANCED), "3FeS2 + 8O2 = Fe3O4 + 6SO2  ");
  EXPECT_EQ(ParseTable(Text(IDC_BAL_TABLE)).size(), 4u);
  EXPECT_NE(Text(IDC_BAL_REPORT).find("INTEG:"), std::string::npos);
  EXPECT_FALSE(drv_->Ended());
}

TEST_F(BalanceToolTest, IonsAndElectronsFallBackToTheTrialBalancer) {
  Open();
  struct Case {
    const char* typed;
    const char* balanced;
    std::vector<double> mol;
  } cases[] = {
      {"Fe+2 + MnO4- + H+ > Fe+3 + Mn+2 + H2O",
       "5Fe+2 + MnO4- + 8H+ = 5Fe+3 + Mn+2 + 4H2O",
       {5, 1, 8, 5, 1, 4}},
      {"Cu + H2O > Cu2O + H+ + e-", "2Cu + H2O = Cu2O + 2H+ + 2e-", {2, 1, 1, 2, 2}},
      {"Ag+ + Cl- > AgCl", "Ag+ + Cl- = AgCl", {1, 1, 1}},
  };
  // The trial balancer leaves the report empty and writes no trailing spaces; the table still has
  // one row per species, with the coefficients as amounts.
  for (const Case& c : cases) {
    // A success first, so that emptied fields show.
    Calculate("H2+O2>H2O");
    // Proves the report was filled, so an empty report afterwards comes from the trial balancer.
    ASSERT_FALSE(Text(IDC_BAL_REPORT).empty());
    Calculate(c.typed);
    EXPECT_EQ(Text(IDC_BAL_BALANCED), c.balanced);
    EXPECT_EQ(Text(IDC_BAL_REPORT), "") << c.typed;
    std::vector<TableRow> rows = ParseTable(Text(IDC_BAL_TABLE));
    ASSERT_EQ(rows.size(), c.mol.size()) << c.typed;
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_DOUBLE_EQ(rows[i].mol, c.mol[i]) << c.typed;
    // The cursor must be the arrow again after each calculation.
    EXPECT_EQ(CurrentCursorShape(), VCursor::Arrow);
  }
}

TEST_F(BalanceToolTest, LimitingReagentFromGivenMasses) {
  Open();
  // 2 g of hydrogen (0.992 mol) and 32 g of oxygen (1.000 mol): hydrogen
  // limits, 0.496 mol of oxygen reacts and 17.87 g of water form.
  Calculate("2gH2+32gO2>H2O");
  // A leading "2g" gives that species' mass, and the printed equation drops it. Amounts: 2 / 2.016
  // = 0.9921 mol hydrogen, then half that, 0.4961 mol, of oxygen at 32.00 g/mol is 15.87 g.
  EXPECT_EQ(Text(IDC_BAL_BALANCED), "2H2 + O2 = 2H2O");
  std::vector<TableRow> rows = ParseTable(Text(IDC_BAL_TABLE));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[0].mol, 0.9921, 0.0005);
  EXPECT_NEAR(rows[0].grams, 2.0, 0.001);
  EXPECT_NEAR(rows[1].mol, 0.4961, 0.0005);
  EXPECT_NEAR(rows[1].grams, 15.87, 0.01);
  EXPECT_NEAR(rows[2].grams, 17.87, 0.01);
}

TEST_F(BalanceToolTest, ErrorsAppearInTheBalancedEquationField) {
  Open();
  // Any input without '>' gets this message, even one written with '='.
  const std::string missingArrow = "Error 54 :Error in balance expr.  Missing '>'   e.g.    H2 + O2 > H2O";
  struct Case {
    std::string typed;
    std::string shown;
  } cases[] = {
      {"H[2]2+O2>H[2]2O", kBalanceIsotopeError},
      {"NaCl > NaCl", kBalanceSameCompoundError},
      {"H2+O2>H2O\xF8", kBalanceIllegalCharError},
      {"H2+O2>H2O{", kBalanceIllegalCharError},
      {"H2+O2>H2O~", kBalanceIllegalCharError},
      // Isotopes are tested first.
      {"H[2]2+O2>H[2]2O\xF8", kBalanceIsotopeError},
      // No '>': the trial balancer's message.
      {"H2 + O2 = H2O", missingArrow},
      {"FeS2+O2", missingArrow},
      {"A>B>C", "Error 1 :Misplaced or illegal symbol(s)/token(s) in formula  !"},
  };
  for (const Case& c : cases) {
    // A success before each case proves that the error empties the table and the report.
    Calculate("H2+O2>H2O");
    ASSERT_FALSE(Text(IDC_BAL_TABLE).empty());
    Calculate(c.typed);
    EXPECT_EQ(Text(IDC_BAL_BALANCED), c.shown) << c.typed;
    EXPECT_EQ(Text(IDC_BAL_TABLE), "") << c.typed;
    EXPECT_EQ(Text(IDC_BAL_REPORT), "") << c.typed;
  }
  // Errors only show in the field; no message box appears in any case.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BalanceToolTest, TooManySpeciesForBothBalancers) {
  Open();
  // 51 species: the matrix balancer refuses them, and so does the trial
  // balancer (at most 12).
  std::string eq = "H2";
  // 1 + 49 + 1 = 51 species.
  for (int i = 0; i < 49; ++i) eq += "+O2";
  eq += ">H2O";
  Calculate(eq);
  EXPECT_EQ(Text(IDC_BAL_BALANCED), "Error 31 :Number of species exeed solvable limit !");
  EXPECT_EQ(Text(IDC_BAL_TABLE), "");
  EXPECT_EQ(Text(IDC_BAL_REPORT), "");
}

TEST_F(BalanceToolTest, ClearEmptiesTheSixTextFieldsButNotTheList) {
  Open();
  Type(IDC_BAL_NAME, "Water");
  Type(IDC_BAL_TUTORIAL, "Two lines\r\nof text");
  Calculate("H2+O2>H2O");
  Click(IDC_BAL_CLEAR);
  // Clear leaves the list alone, so it still holds 36 entries.
  for (ControlId id :
       {IDC_BAL_EQUATION, IDC_BAL_NAME, IDC_BAL_BALANCED, IDC_BAL_TABLE, IDC_BAL_TUTORIAL, IDC_BAL_REPORT})
    EXPECT_EQ(Text(id), "") << id;
  EXPECT_EQ(List()->GetCount(), 36);
}

TEST_F(BalanceToolTest, HelpBoxInEachLanguage) {
  Open();
  Click(IDC_BAL_HELP);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "VALDRO Studio");
  // Only the low four bits, the button type, are compared.
  EXPECT_EQ(Boxes()[0].flags & 0xF, static_cast<unsigned>(MB_OK));
  const std::string& t = Boxes()[0].text;
  // Starts-with check: the help text opens with 17 spaces before its title.
  EXPECT_EQ(t.rfind(std::string(17, ' ') + "VALDRO Studio - Chemical Equation Balancer\n", 0), 0u);
  EXPECT_NE(t.find("\n" + std::string(55, ' ') + "FORMULA\n"), std::string::npos);
  EXPECT_NE(t.find("\n" + std::string(8, ' ') + "H+   Ca+2   Fe+3         I-   SO4-2   PO4-3  \n"),
            std::string::npos);
  EXPECT_NE(t.find("in front of the compounds in the 'Balanced equation' text field"), std::string::npos);
  // The distance from the last "ERROR MESSAGES" heading to the end must equal that heading plus
  // one line, so nothing follows that line.
  EXPECT_EQ(t.size() - t.rfind("\n" + std::string(49, ' ') + "ERROR MESSAGES\n"),
            std::string("\n" + std::string(49, ' ') +
                        "ERROR MESSAGES\n"
                        "Error messages will be displayed in the 'Balanced equation' text field.\n")
                .size());

  drv_->ClearMessageBoxes();
  // Changed after Open: the help box follows the language at click time.
  g_LanguageCode = kLanguageNorwegian;
  Click(IDC_BAL_HELP);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, std::string(17, ' ') + "norsk\n");
  EXPECT_EQ(Boxes()[0].caption, "VALDRO Studio");
}

TEST(BalanceLineEnds, CharacterBeforeEachLineFeedBecomesCarriageReturn) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a \nb \n", "a\r\nb\r\n"},
      {"\nx \n", "\nx\r\n"},  // a line feed at the very start stays alone
      {"", ""},
      {"no line feed", "no line feed"},
  };
  // ConvertLineEndsToCrLf overwrites the character before each LF with CR instead of inserting
  // one, so "a \nb \n" keeps its length and its spaces become CRs; a leading LF has nothing before
  // it and stays.
  for (const Case& c : cases) {
    std::string s = c.in;
    ConvertLineEndsToCrLf(s);
    EXPECT_EQ(s, c.out);
  }
}

// ---- Saved equations --------------------------------------------------------------------------

TEST_F(BalanceToolTest, SavedEquationKeepsLineBreaksAndLoadingRebalances) {
  Open();
  const int selected = 2;  // "Combustion of ethane"
  // After inserts behind the selected entry, so the new record becomes index 3.
  Select(selected);
  Type(IDC_BAL_NAME, "Ethane");
  Type(IDC_BAL_TUTORIAL, "Ethane burns.\r\nSeven O2 for two ethane, \xE6\xF8\xE5.");
  Calculate("C2H6+O2>CO2+H2O");
  Click(IDC_BAL_AFTER);
  EXPECT_TRUE(Boxes().empty());

  // The list and the file gain the record behind the selected one.
  ASSERT_EQ(List()->GetCount(), 37);
  EXPECT_EQ(List()->GetItemText(selected + 1), "Ethane");
  EXPECT_EQ(List()->GetCurSel(), selected + 1);
  // Fields are numbered from 1 within a record: 1 name, 2 equation, 3 tutorial, 4 table, 5
  // balanced equation, 6 to 9 empty.
  RecordFile file;
  ASSERT_TRUE(file.Read(FilePath("enbaltxt.dat")));
  ASSERT_EQ(file.RecordCount(), 37u);
  EXPECT_EQ(file.Field(selected, 1), "Combustion of ethane");
  ASSERT_EQ(file.Fields(selected + 1).size(), 9u);
  EXPECT_EQ(file.Field(selected + 1, 1), "Ethane");
  EXPECT_EQ(file.Field(selected + 1, 2), "C2H6+O2>CO2+H2O");
  // In the file each CR LF becomes a single '\a', keeping every field on one line; the table
  // stores its four line breaks this way, with no CR.
  EXPECT_EQ(file.Field(selected + 1, 3), "Ethane burns.\aSeven O2 for two ethane, \xE6\xF8\xE5.");
  std::string storedTable = file.Field(selected + 1, 4);
  EXPECT_EQ(std::count(storedTable.begin(), storedTable.end(), '\a'), 4);
  EXPECT_EQ(storedTable.find('\r'), std::string::npos);
  EXPECT_EQ(file.Field(selected + 1, 5), "2C2H6 + 7O2 = 4CO2 + 6H2O  ");
  for (int n = 6; n <= 9; ++n) EXPECT_EQ(file.Field(selected + 1, n), "");
  // The file ends with a separator line holding one backslash.
  EXPECT_EQ(FileLines("enbaltxt.dat").back(), "\\");

  // Loading it back restores the two lines and balances again.
  Click(IDC_BAL_CLEAR);
  // The fields come back with CR LF restored, and the equation is balanced afresh.
  Load(selected + 1);
  EXPECT_EQ(Text(IDC_BAL_NAME), "Ethane");
  EXPECT_EQ(Text(IDC_BAL_EQUATION), "C2H6+O2>CO2+H2O");
  EXPECT_EQ(Text(IDC_BAL_TUTORIAL), "Ethane burns.\r\nSeven O2 for two ethane, \xE6\xF8\xE5.");
  EXPECT_EQ(Text(IDC_BAL_BALANCED), "2C2H6 + 7O2 = 4CO2 + 6H2O  ");
  EXPECT_EQ(ParseTable(Text(IDC_BAL_TABLE)).size(), 4u);
  EXPECT_NE(Text(IDC_BAL_REPORT).find("INTEG:\t2\t7\t4\t6"), std::string::npos);
}

TEST_F(BalanceToolTest, LoadingReplacesStoredResultsWithFreshOnes) {
  // Each record is a backslash separator line followed by nine field lines; both records are named
  // "Stale", and the first carries an old table and result.
  WriteFile("enbaltxt.dat",
            {"\\",    "Stale",     "H2+O2>H2O", "", "old\atable", "old result", "", "", "", "",  "\\",
             "Stale", "N2+H2>NH3", "",          "", "",           "",           "", "", "", "\\"});
  Open();
  // Two records of one name: either entry loads the first.
  ASSERT_EQ(ListEntries(), (std::vector<std::string>{"Stale", "Stale"}));
  // The record is looked up by name, so index 1 still loads the first record; its table and result
  // are recomputed, not read from the file.
  Load(1);
  EXPECT_EQ(Text(IDC_BAL_EQUATION), "H2+O2>H2O");
  EXPECT_EQ(Text(IDC_BAL_BALANCED), "2H2 + O2 = 2H2O  ");
  EXPECT_EQ(ParseTable(Text(IDC_BAL_TABLE)).size(), 3u);
}

TEST_F(BalanceToolTest, DuplicateNamesAreRefusedIgnoringCase) {
  Open();
  const std::vector<std::string> before = FileLines("enbaltxt.dat");
  Select(0);
  // Both insert buttons refuse, with a warning box, a name that matches an existing entry in any
  // case.
  for (ControlId id : {IDC_BAL_BEFORE, IDC_BAL_AFTER}) {
    drv_->ClearMessageBoxes();
    Type(IDC_BAL_NAME, "COMBUSTION OF METHANE");
    Click(id);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box equation!\n\n");
    EXPECT_EQ(Boxes()[0].caption, "VALDRO Studio");
  }
  // Replace may keep the selected entry's own name in another case.
  drv_->ClearMessageBoxes();
  // Replace on entry 1 may reuse that entry's own name in another case; the entry count and the
  // file length stay the same.
  Select(1);
  Type(IDC_BAL_NAME, "COMBUSTION OF METHANE");
  Calculate("CH4+O2>CO2+H2O");
  Click(IDC_BAL_REPLACE);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(List()->GetItemText(1), "COMBUSTION OF METHANE");
  EXPECT_EQ(List()->GetCount(), 36);
  std::vector<std::string> after = FileLines("enbaltxt.dat");
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after[11], "COMBUSTION OF METHANE");
  EXPECT_EQ(after[15], "CH4 + 2O2 = CO2 + 2H2O  ");
}

TEST_F(BalanceToolTest, NorwegianBoxesAndMissingSelection) {
  g_LanguageCode = kLanguageNorwegian;
  Open();
  // With no selection, Before refuses to insert and shows a box; the list is unchanged.
  List()->SetCurSel(-1);
  Type(IDC_BAL_NAME, "Ny ligning");
  Click(IDC_BAL_BEFORE);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            "LISTETILF\xD8RINGSFEIL\n\nEtt listeelement m\xE5 v\xE6re merket\nved listetilf\xF8yning!");
  EXPECT_EQ(Boxes()[0].caption, "VALDRO Studie");
  EXPECT_EQ(List()->GetCount(), 36);
}

TEST_F(BalanceToolTest, LeadingBackslashesAreBlankedInFieldsAndFile) {
  // A file holding only the separator line has no records.
  WriteFile("enbaltxt.dat", {"\\"});
  Open();
  EXPECT_EQ(List()->GetCount(), 0);
  Type(IDC_BAL_NAME, "\\Name");
  Type(IDC_BAL_TUTORIAL, "\\tutorial");
  Calculate("H2+O2>H2O");
  Click(IDC_BAL_BEFORE);
  // A leading backslash becomes a space in the name and tutorial fields and in the stored lines;
  // the 11 lines are the opening separator, nine fields and the closing separator.
  EXPECT_EQ(Text(IDC_BAL_NAME), " Name");
  EXPECT_EQ(Text(IDC_BAL_TUTORIAL), " tutorial");
  EXPECT_EQ(ListEntries(), std::vector<std::string>{" Name"});
  std::vector<std::string> lines = FileLines("enbaltxt.dat");
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "\\");
  EXPECT_EQ(lines[1], " Name");
  EXPECT_EQ(lines[3], " tutorial");
  EXPECT_EQ(lines[10], "\\");
}

TEST_F(BalanceToolTest, DeletingTheOnlyEntryLeavesOneEmptyRecord) {
  WriteFile("enbaltxt.dat", {"\\", "Only", "H2+O2>H2O", "", "", "", "", "", "", "", "\\"});
  Open();
  ASSERT_EQ(ListEntries(), std::vector<std::string>{"Only"});
  // Deleting the last record leaves one record of empty fields rather than none, and the list
  // keeps one empty entry, selected.
  Click(IDC_BAL_DELETE);
  EXPECT_TRUE(Boxes().empty());
  std::vector<std::string> expected = {"\\", "", "", "", "", "", "", "", "", "", "\\"};
  EXPECT_EQ(FileLines("enbaltxt.dat"), expected);
  EXPECT_EQ(ListEntries(), std::vector<std::string>{""});
  EXPECT_EQ(List()->GetCurSel(), 0);

  // The empty entry loads empty fields; balancing nothing names the missing
  // equation.
  Type(IDC_BAL_TUTORIAL, "something");
  // Loading the empty record clears every field, even the tutorial typed just before, and
  // balancing the empty equation reports it missing.
  Load(0);
  EXPECT_EQ(Text(IDC_BAL_NAME), "");
  EXPECT_EQ(Text(IDC_BAL_EQUATION), "");
  EXPECT_EQ(Text(IDC_BAL_TUTORIAL), "");
  EXPECT_EQ(Text(IDC_BAL_BALANCED), "Error 11 :Missing balance expr. !");
  EXPECT_EQ(Text(IDC_BAL_TABLE), "");
}

TEST_F(BalanceToolTest, DeleteRemovesTheSelectedRecordAndMovesTheSelection) {
  Open();
  // Entry 35 is the last; deleting it moves the selection to the new last entry.
  Select(35);
  Click(IDC_BAL_DELETE);
  EXPECT_EQ(List()->GetCount(), 35);
  EXPECT_EQ(List()->GetCurSel(), 34);
  RecordFile file;
  ASSERT_TRUE(file.Read(FilePath("enbaltxt.dat")));
  EXPECT_EQ(file.RecordCount(), 35u);
  // The list must equal field 1 of each remaining record, in file order.
  EXPECT_EQ(file.Keys(1), ListEntries());
}

// ---- The shipped equations ------------------------------------------------------------------

TEST_F(BalanceToolTest, EveryShippedEquationBalancesInTheTool) {
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    Open();
    // Bounds rather than an exact count, so the two languages' files may differ in size.
    const int count = List()->GetCount();
    EXPECT_GE(count, 25);
    EXPECT_LE(count, 40);
    int withIons = 0;
    int withElectrons = 0;
    int withAmounts = 0;
    for (int i = 0; i < count; ++i) {
      // Loading balances the entry, so the balanced field holds the tool's own result, which
      // Balances checks independently.
      Load(i);
      std::string name = List()->GetItemText(i);
      std::string equation = Text(IDC_BAL_EQUATION);
      std::string balanced = Text(IDC_BAL_BALANCED);
      SCOPED_TRACE(name + ": " + equation);
      EXPECT_FALSE(name.empty());
      EXPECT_EQ(Text(IDC_BAL_NAME), name);
      EXPECT_TRUE(Balances(balanced));
      EXPECT_FALSE(ParseTable(Text(IDC_BAL_TABLE)).empty());
      // An equation with "e-" counts as using electrons; otherwise an empty report means the trial
      // balancer ran, counted here as ionic. A leading digit marks given amounts such as "2gH2".
      if (equation.find("e-") != std::string::npos) {
        ++withElectrons;
      } else if (Text(IDC_BAL_REPORT).empty()) {
        ++withIons;
      }
      if (std::isdigit(static_cast<unsigned char>(equation[0]))) ++withAmounts;
    }
    EXPECT_GE(withIons, 3);
    EXPECT_GE(withElectrons, 1);
    EXPECT_GE(withAmounts, 1);
  }
}

// A few shipped equations against their textbook coefficients.
TEST_F(BalanceToolTest, ShippedEquationsGiveTextbookCoefficients) {
  Open();
  // Entries are matched by name and found must reach six, so renaming one in the file fails the
  // test; the matrix results end in two spaces, the ionic ones do not.
  std::map<std::string, std::string> expected = {
      {"Combustion of octane", "2C8H18 + 25O2 = 16CO2 + 18H2O  "},
      {"Copper in dilute nitric acid", "3Cu + 8HNO3 = 3Cu(NO3)2 + 2NO + 4H2O  "},
      {"Calcium phosphate", "2H3PO4 + 3Ca(OH)2 = Ca3(PO4)2 + 6H2O  "},
      {"Permanganate and iron(II)", "MnO4- + 5Fe+2 + 8H+ = Mn+2 + 5Fe+3 + 4H2O"},
      {"Half reaction of permanganate", "MnO4- + 8H+ + 5e- = Mn+2 + 4H2O"},
      {"Iodine and thiosulfate", "I2 + 2S2O3-2 = 2I- + S4O6-2"},
  };
  int found = 0;
  for (int i = 0; i < List()->GetCount(); ++i) {
    auto it = expected.find(List()->GetItemText(i));
    if (it == expected.end()) continue;
    ++found;
    Load(i);
    EXPECT_EQ(Text(IDC_BAL_BALANCED), it->second) << it->first;
  }
  EXPECT_EQ(found, static_cast<int>(expected.size()));
}

}  // namespace
