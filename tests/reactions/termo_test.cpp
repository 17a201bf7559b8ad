// The thermochemistry tool and its data editor, driven by control id against
// a temporary copy of the shipped data folder. Expected sums are formed by
// hand from the standard values of the data file (NBS/CODATA tables).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/reaction.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "tooltest.h"
#include "reactions/termodat.h"
#include "reactions/termodyn.h"
#include "shell/looks.h"
#include "shell/recordfile.h"

namespace {

namespace fs = std::filesystem;

const char* const kThermoData = "dats\\datfiles\\atomdata\\thermody.dat";
const char* const kThermoEquations = "dats\\datfiles\\atomdata\\thermequ.dat";

// A fresh copy of the shipped data folder, and the settings the tool reads,
// for each test.
class ThermoTest : public ::testing::Test {
 protected:
  void SetUp() override { data_.CopyShippedData(); }

  std::vector<std::string> FileLines(const char* name) {
    std::vector<std::string> lines;
    ReadLines(DataPath(name), lines);
    return lines;
  }
  void WriteFile(const char* name, const std::vector<std::string>& lines) {
    ASSERT_TRUE(WriteLinesAtomically(DataPath(name), lines));
  }

  TempDataFolder data_{"valdro-thermo"};
  const fs::path dir_ = data_.Path();
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> satpAdd_{g_SatpAddOption, 0};
  GlobalGuard<int> satpReplace_{g_SatpReplaceOption, 0};
  GlobalGuard<signed char> quantity_{g_ThermoQuantityIndex, 0};
  GlobalGuard<int> balMin_{g_BalMin, 1};
  GlobalGuard<int> balMid_{g_BalMid, 10};
  GlobalGuard<int> balMax_{g_BalMax, 20};
  GlobalGuard<int> dataChanged_{g_DataFileChanged, 0};
};

// The file's bytes.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The number in front of a unit ("-571.66 kJ").
double Number(const std::string& text) { return std::atof(text.c_str()); }

// The table row of a species: its text from the key to the row's end.
std::string Row(const std::string& table, const std::string& key) {
  size_t at = table.find(key);
  if (at == std::string::npos) return std::string();
  size_t end = table.find('\n', at);
  return table.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The blank- and tab-separated words of a row.
std::vector<std::string> Words(const std::string& row) {
  std::vector<std::string> out;
  std::string word;
  for (char c : row) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// ---- The tool: sums, table and messages ----------------------------------------------------

TEST_F(ThermoTest, ReactionSumsFromTheShippedData) {
  // dH = sum(products) - sum(reactants) of n x dfH; dS likewise with S.
  struct Case {
    const char* equation;
    const char* balanced;  // without the heat term
    double dH;
    double dS;
  } cases[] = {
      // 2 x -285.83; 2 x 69.91 - 2 x 130.684 - 205.138
      {"H2(g) + O2(g) > H2O(l)", "2H2(g) + O2(g) = 2H2O(l)", -571.66, -326.686},
      // -393.509 + 2 x -285.83 + 74.81
      {"CH4(g) + O2(g) > CO2(g) + H2O(l)", "CH4(g) + 2O2(g) = CO2(g) + 2H2O(l)", -890.359, -242.98},
      // 2 x -46.11; 2 x 192.45 - 191.61 - 3 x 130.684
      {"N2(g) + H2(g) > NH3(g)", "N2(g) + 3H2(g) = 2NH3(g)", -92.22, -198.762},
      // Endothermic: -635.09 - 393.509 + 1206.92
      {"CaCO3(s) > CaO(s) + CO2(g)", "CaCO3(s) = CaO(s) + CO2(g)", 178.321, 160.59},
      // Ions: -240.12 - 167.159 + 411.153 (dissolving salt takes up heat)
      {"NaCl(s) > Na+(aq) + Cl-(aq)", "NaCl(s) = Na+(aq) + Cl-(aq)", 3.874, 43.37},
      // A hydrate with the middle dot: -771.36 + 5 x -285.83 + 2279.65;
      // 109 + 5 x 69.91 - 300.4
      {"CuSO4\xB7"
       "5H2O(s) > CuSO4(s) + H2O(l)",
       "CuSO4*5H2O(s) = CuSO4(s) + 5H2O(l)", 79.14, 158.15},
  };
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  for (const Case& c : cases) {
    d.SetText(IDC_THERMO_EQUATION, c.equation);
    d.Click(IDC_THERMO_CALCULATE);
    std::string balanced = d.Text(IDC_THERMO_BALANCED);
    EXPECT_EQ(balanced.rfind(c.balanced, 0), 0u) << balanced;
    EXPECT_NEAR(Number(d.Text(IDC_THERMO_DH)), c.dH, 0.01) << c.equation;
    EXPECT_NEAR(Number(d.Text(IDC_THERMO_DS)), c.dS, 0.01) << c.equation;
    EXPECT_EQ(d.Text(IDC_THERMO_DH).substr(d.Text(IDC_THERMO_DH).size() - 3), " kJ");
    EXPECT_EQ(d.Text(IDC_THERMO_DS).substr(d.Text(IDC_THERMO_DS).size() - 4), " J/K");
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(ThermoTest, WaterFormationShowsHeatTermAndTable) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  d.SetText(IDC_THERMO_EQUATION, "H2(g)+O2(g)>H2O(l)");
  d.Enter();  // Calculate is the default button
  EXPECT_EQ(d.Text(IDC_THERMO_BALANCED), "2H2(g) + O2(g) = 2H2O(l) + 571.66kJ");
  EXPECT_EQ(d.Text(IDC_THERMO_DH), "-571.66 kJ");
  std::string table = d.Text(IDC_THERMO_TABLE);
  // One row per species in written order, CR LF line ends; quantity "Mol".
  EXPECT_EQ(Words(Row(table, "H2O(l)")), (std::vector<std::string>{"H2O(l)", "-571.66", "2"}));
  EXPECT_EQ(Words(Row(table, "O2(g)")), (std::vector<std::string>{"O2(g)", "0", "1"}));
  EXPECT_LT(table.find("H2(g)"), table.find("O2(g)"));
  EXPECT_NE(table.find("\r\n"), std::string::npos);
  // The rows pad names with tabs for stops every eight characters; the field
  // must have those stops, or names of exactly six cells jump a column.
  EXPECT_EQ(d.Control(IDC_THERMO_TABLE)->TabStopWidth(), kNarrowTableTabStopPixels);
}

TEST_F(ThermoTest, MissingSubstanceShowsQuestionMarkAndCode51) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  // Hydrogen peroxide in solution is not in the data file.
  d.SetText(IDC_THERMO_EQUATION, "H2(g) + O2(g) > H2O2(aq)");
  d.Click(IDC_THERMO_CALCULATE);
  EXPECT_EQ(d.Text(IDC_THERMO_DH), "? kJ");
  EXPECT_EQ(d.Text(IDC_THERMO_DS), "? J/K");
  EXPECT_EQ(Words(Row(d.Text(IDC_THERMO_TABLE), "H2O2(aq)"))[1], "?");
  std::string balanced = d.Text(IDC_THERMO_BALANCED);
  EXPECT_EQ(balanced,
            "H2(g) + O2(g) = H2O2(aq) + ?kJ......Error 51 :Missing compund data or phase "
            "description (g),(l).. !");

  // A long equation is cut to 49 characters in front of the message.
  d.SetText(IDC_THERMO_EQUATION, "C6H12O6(satp) + O2(satp) > CO2(aq) + H2O(aq)");
  d.Click(IDC_THERMO_CALCULATE);
  balanced = d.Text(IDC_THERMO_BALANCED);
  EXPECT_EQ(balanced.substr(0, 55),
            std::string("C6H12O6(satp) + 6O2(satp) = 6CO2(aq) + 6H2O(aq) + ?kJ").substr(0, 49) + "......");
  EXPECT_NE(balanced.find("Error 51"), std::string::npos);
}

TEST_F(ThermoTest, BalancerFailureShowsItsMessageAndNoSums) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  d.SetText(IDC_THERMO_EQUATION, "H2(g) + O2(g)");
  d.Click(IDC_THERMO_CALCULATE);
  EXPECT_EQ(d.Text(IDC_THERMO_BALANCED),
            "Error 54 :Error in balance expr.  Missing '>'   e.g.    H2 + O2 > H2O");
  EXPECT_EQ(d.Text(IDC_THERMO_DH), "");
  EXPECT_EQ(d.Text(IDC_THERMO_TABLE), "");
}

TEST_F(ThermoTest, BytesAboveAsciiAndBlanksAreDropped) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  d.SetText(IDC_THERMO_EQUATION, "H2(g)\xE6 + O2(g)\t> H2O(l)\xB0");
  d.Click(IDC_THERMO_CALCULATE);
  EXPECT_EQ(d.Text(IDC_THERMO_BALANCED), "2H2(g) + O2(g) = 2H2O(l) + 571.66kJ");
}

TEST_F(ThermoTest, QuantityChangeRecalculatesAtTheNextCursorMessage) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Items(IDC_THERMO_QUANTITY),
            (std::vector<std::string>{"Mol", "Mass(g)", "Delta Gf0 (kJ)", "S0 (J/K)", "Cp0 (J/K)"}));
  EXPECT_EQ(d.Selection(IDC_THERMO_QUANTITY), 0);

  // Blank equation: the choice is kept, nothing is calculated.
  d.SetText(IDC_THERMO_EQUATION, "   ");
  d.Select(IDC_THERMO_QUANTITY, 1);
  EXPECT_EQ(g_ThermoQuantityIndex, 1);
  d.MouseMove(10, 10);
  EXPECT_EQ(d.Text(IDC_THERMO_BALANCED), "");

  d.SetText(IDC_THERMO_EQUATION, "H2(g) + O2(g) > H2O(l)");
  d.Click(IDC_THERMO_CALCULATE);
  // Mass column: 2 x 18.0153 g of water.
  EXPECT_NEAR(std::atof(Words(Row(d.Text(IDC_THERMO_TABLE), "H2O(l)"))[2].c_str()), 36.03, 0.01);

  d.Select(IDC_THERMO_QUANTITY, 3);  // S0 (J/K)
  EXPECT_EQ(g_ThermoQuantityIndex, 3);
  EXPECT_TRUE(d.As<Cwm_TERMODYNAMIKKDlg>().RecalculationPending());
  d.MouseMove(20, 20);
  EXPECT_FALSE(d.As<Cwm_TERMODYNAMIKKDlg>().RecalculationPending());
  // 2 x 69.91 J/K and 1 x 205.138 J/K.
  EXPECT_EQ(Words(Row(d.Text(IDC_THERMO_TABLE), "H2O(l)"))[2], "139.82");
  EXPECT_EQ(Words(Row(d.Text(IDC_THERMO_TABLE), "O2(g)"))[2], "205.138");

  d.Select(IDC_THERMO_QUANTITY, 2);  // Delta Gf0: 2 x -237.129 kJ
  d.MouseMove(30, 30);
  EXPECT_EQ(Words(Row(d.Text(IDC_THERMO_TABLE), "H2O(l)"))[2], "-474.258");
}

TEST_F(ThermoTest, EveryQuantityKeepsEachSpeciesOnOneLine) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  // Long names and long values in every column.
  d.SetText(IDC_THERMO_EQUATION, "CH3COOH(l) + O2(g) > CO2(g) + H2O(l)");
  for (int quantity = 0; quantity < 5; ++quantity) {
    d.Select(IDC_THERMO_QUANTITY, quantity);
    d.Click(IDC_THERMO_CALCULATE);
    std::string table = d.Text(IDC_THERMO_TABLE);
    int rows = 1;
    for (size_t at = table.find("\r\n"); at != std::string::npos; at = table.find("\r\n", at + 2)) ++rows;
    ASSERT_EQ(rows, 5) << table;  // four species and the empty line after the last
    EXPECT_EQ(d.Control(IDC_THERMO_TABLE)->GetLineCount(), rows) << "quantity " << quantity << "\n" << table;
  }
}

TEST_F(ThermoTest, SatpOptionAddsStatesAndRecalculatesAtOnce) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Checked(IDC_THERMO_SATP_ADD), 0);
  EXPECT_FALSE(d.Visible(IDC_THERMO_SATP_REPLACE));
  d.SetText(IDC_THERMO_EQUATION, "H2 + O2 > H2O");
  d.Click(IDC_THERMO_SATP_ADD);
  EXPECT_EQ(g_SatpAddOption, 1);
  EXPECT_EQ(d.Text(IDC_THERMO_BALANCED), "2H2(satp) + O2(satp) = 2H2O(satp) + 571.66kJ");
  EXPECT_EQ(d.Text(IDC_THERMO_DH), "-571.66 kJ");

  // Without the option the bare keys are looked up, and there are none.
  d.Click(IDC_THERMO_SATP_ADD);
  EXPECT_EQ(g_SatpAddOption, 0);
  EXPECT_EQ(d.Text(IDC_THERMO_DH), "? kJ");

  // The option is read from the settings when the dialog opens.
  g_SatpAddOption = 1;
  DialogDriver again("TERMODYNAMIKK");
  EXPECT_EQ(again.Checked(IDC_THERMO_SATP_ADD), 1);
}

TEST(ThermoSatp, StatesGoBehindBareSpeciesOnly) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"H2+O2>H2O", "H2(satp)+O2(satp)>H2O(satp)"},
      // A charge sign stays with its ion.
      {"Na++Cl->NaCl(s)", "Na+(satp)+Cl-(satp)>NaCl(s)"},
      {"H2(g)+O2>H2O(l)", "H2(g)+O2(satp)>H2O(l)"},
      {"Ag++Cl->AgCl", "Ag+(satp)+Cl-(satp)>AgCl(satp)"},
  };
  for (const Case& c : cases) {
    std::string t = c.in;
    EXPECT_TRUE(AddSatpToBareSpecies(t));
    EXPECT_EQ(t, c.out) << c.in;
  }
}

TEST(ThermoSatp, LongEquationsKeepNoMarksAndOverlongOnesAreRefused) {
  // 12 ions of both charges: far beyond 120 characters once the states are in.
  std::string in;
  for (int i = 0; i < 6; ++i) in += std::string(i ? "+" : "") + "Na++Cl-";
  in += ">NaCl(s)";
  std::string t = in;
  ASSERT_TRUE(AddSatpToBareSpecies(t));
  EXPECT_GT(t.size(), 120u);
  EXPECT_EQ(t.find('#'), std::string::npos) << t;
  std::string expected;
  for (int i = 0; i < 6; ++i) expected += std::string(i ? "+" : "") + "Na+(satp)+Cl-(satp)";
  EXPECT_EQ(t, expected + ">NaCl(s)");

  // 40 bare species of 3 characters grow by 240 characters: too long.
  std::string longText = "H2O";
  for (int i = 1; i < 40; ++i) longText += (i == 20 ? ">" : "+") + std::string("H2O");
  t = longText;
  EXPECT_FALSE(AddSatpToBareSpecies(t));
  EXPECT_EQ(t, longText);
}

TEST_F(ThermoTest, SatpGrowthBeyondTheLimitIsReported) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  std::string text = "H2O";
  for (int i = 1; i < 40; ++i) text += (i == 20 ? ">" : "+") + std::string("H2O");
  d.SetText(IDC_THERMO_EQUATION, text);
  d.Click(IDC_THERMO_SATP_ADD);
  EXPECT_EQ(d.Text(IDC_THERMO_BALANCED), "Error 18 :Number of characters must not exeed 254 !");
  EXPECT_EQ(d.Text(IDC_THERMO_TABLE), "");
}

TEST_F(ThermoTest, TextsFollowTheLanguage) {
  {
    DialogDriver d("TERMODYNAMIKK");
    EXPECT_EQ(d.Caption(), "VALDRO Studio - THERMOCHEMISTRY");
    EXPECT_EQ(d.Text(IDC_THERMO_CALCULATE), "Calculate");
    EXPECT_EQ(d.Text(IDC_THERMO_HEAD_COMPOUND), "Compund(state)");
  }
  g_LanguageCode = kLanguageNorwegian;
  g_ThermoQuantityIndex = 4;
  DialogDriver d("TERMODYNAMIKK");
  EXPECT_EQ(d.Caption(), "VALDRO - TERMOKJEMI");
  EXPECT_EQ(d.Text(IDC_THERMO_CALCULATE), "Beregn");
  EXPECT_EQ(d.Items(IDC_THERMO_QUANTITY)[1], "Masse(g)");
  EXPECT_EQ(d.Selection(IDC_THERMO_QUANTITY), 4);
}

TEST_F(ThermoTest, DataButtonOpensTheEditor) {
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  d.Click(IDC_THERMO_DATA);
  EXPECT_EQ(d.NestedDialogs(), std::vector<std::string>{"TERMODATA"});
}

// ---- The stored equations ----------------------------------------------------------------------

TEST_F(ThermoTest, EveryStoredEquationComputesWithoutMissingData) {
  std::vector<std::string> lines = FileLines(kThermoEquations);
  ASSERT_GE(lines.size(), 20u);
  ASSERT_LE(lines.size(), 30u);
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  ASSERT_EQ(d.Items(IDC_THERMO_LIST), lines);
  EXPECT_EQ(d.Selection(IDC_THERMO_LIST), 0);
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    d.Select(IDC_THERMO_LIST, i);
    EXPECT_EQ(d.Text(IDC_THERMO_EQUATION), lines[i]);
    d.DoubleClick(IDC_THERMO_LIST, i);
    std::string balanced = d.Text(IDC_THERMO_BALANCED);
    EXPECT_NE(balanced.find(" = "), std::string::npos) << lines[i] << ": " << balanced;
    EXPECT_EQ(balanced.find('?'), std::string::npos) << lines[i] << ": " << balanced;
    EXPECT_EQ(d.Text(IDC_THERMO_DH).find('?'), std::string::npos) << lines[i];
    EXPECT_EQ(d.Text(IDC_THERMO_DS).find('?'), std::string::npos) << lines[i];
  }
}

// A list of more equations than any list holds shows the first
// kListRowLimit and says so once; one picked among them is taken. After on
// the last row shown is refused, as the equation would land out of sight
// where no row selects it; Before on it stores the equation in sight and
// selected, the file keeping every line, and Replace and Delete then work
// on it.
TEST_F(ThermoTest, AListOfMoreEquationsThanAListHoldsShowsItsFirst) {
  std::vector<std::string> equations;
  for (std::size_t k = 0; k < kListRowLimit + 2; ++k) equations.push_back("X" + std::to_string(k) + " > Y");
  WriteFile(kThermoEquations, equations);
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.substr(0, 10), "LIST CUT\n\n");
  const std::vector<std::string> items = d.Items(IDC_THERMO_LIST);
  ASSERT_EQ(items.size(), kListRowLimit);
  EXPECT_EQ(items.back(), equations[kListRowLimit - 1]);
  const int last = static_cast<int>(kListRowLimit - 1);
  d.Select(IDC_THERMO_LIST, last);
  EXPECT_EQ(d.Text(IDC_THERMO_EQUATION), equations[kListRowLimit - 1]);

  d.ClearMessageBoxes();
  d.SetText(IDC_THERMO_EQUATION, "N2(g) + H2(g) > NH3(g)");
  d.Click(IDC_THERMO_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(
      d.MessageBoxes()[0].text,
      "LIST FULL\n\nThe list shows only its first 20000 entries:\n"
      "an entry after the last of them would not be shown.\nAdd it before one of them. Nothing was saved.");
  EXPECT_EQ(FileLines(kThermoEquations), equations);
  EXPECT_EQ(d.Selection(IDC_THERMO_LIST), last);

  d.ClearMessageBoxes();
  d.Click(IDC_THERMO_BEFORE);
  equations.insert(equations.begin() + last, "N2(g) + H2(g) > NH3(g)");
  EXPECT_EQ(FileLines(kThermoEquations), equations);
  EXPECT_EQ(d.Count(IDC_THERMO_LIST), static_cast<int>(kListRowLimit));
  EXPECT_EQ(d.Selection(IDC_THERMO_LIST), last);
  EXPECT_EQ(d.Items(IDC_THERMO_LIST).back(), "N2(g) + H2(g) > NH3(g)");
  d.SetText(IDC_THERMO_EQUATION, "N2(g) + 3H2(g) > 2NH3(g)");
  d.Click(IDC_THERMO_REPLACE);
  equations[last] = "N2(g) + 3H2(g) > 2NH3(g)";
  EXPECT_EQ(FileLines(kThermoEquations), equations);
  d.Click(IDC_THERMO_DELETE);
  equations.erase(equations.begin() + last);
  EXPECT_EQ(FileLines(kThermoEquations), equations);
  EXPECT_TRUE(d.MessageBoxes().empty());
}

TEST_F(ThermoTest, StoredEquationListEditing) {
  WriteFile(kThermoEquations, {"C(s) + O2(g) > CO2(g)", "CO(g) + O2(g) > CO2(g)"});
  DialogDriver d("TERMODYNAMIKK");
  ASSERT_TRUE(d.Ok());

  // After on the last entry appends.
  d.Select(IDC_THERMO_LIST, 1);
  d.SetText(IDC_THERMO_EQUATION, "N2(g) + H2(g) > NH3(g)");
  d.Click(IDC_THERMO_AFTER);
  EXPECT_EQ(FileLines(kThermoEquations),
            (std::vector<std::string>{"C(s) + O2(g) > CO2(g)", "CO(g) + O2(g) > CO2(g)",
                                      "N2(g) + H2(g) > NH3(g)"}));
  EXPECT_EQ(d.Selection(IDC_THERMO_LIST), 2);
  EXPECT_EQ(g_DataFileChanged, 1);

  // Replace on the last entry writes in its place.
  d.SetText(IDC_THERMO_EQUATION, "NO(g) + O2(g) > NO2(g)");
  d.Click(IDC_THERMO_REPLACE);
  EXPECT_EQ(FileLines(kThermoEquations)[2], "NO(g) + O2(g) > NO2(g)");
  EXPECT_EQ(FileLines(kThermoEquations).size(), 3u);

  // Before the first entry.
  d.Select(IDC_THERMO_LIST, 0);
  d.SetText(IDC_THERMO_EQUATION, "H2(g) + O2(g) > H2O(l)");
  d.Click(IDC_THERMO_BEFORE);
  EXPECT_EQ(FileLines(kThermoEquations)[0], "H2(g) + O2(g) > H2O(l)");
  EXPECT_EQ(d.Items(IDC_THERMO_LIST), FileLines(kThermoEquations));

  // An equal equation is refused; one that differs in letter case is another
  // equation.
  d.ClearMessageBoxes();
  d.SetText(IDC_THERMO_EQUATION, "C(s) + O2(g) > CO2(g)");
  d.Click(IDC_THERMO_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box equation!\n\n");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
  EXPECT_EQ(FileLines(kThermoEquations).size(), 4u);
  d.SetText(IDC_THERMO_EQUATION, "Co(s) + O2(g) > CoO(s)");
  d.Click(IDC_THERMO_AFTER);
  EXPECT_EQ(FileLines(kThermoEquations).size(), 5u);

  // No selection in a non-empty list.
  d.ClearMessageBoxes();
  d.Control(IDC_THERMO_LIST)->SetCurSel(-1);
  d.SetText(IDC_THERMO_EQUATION, "SO2(g) + O2(g) > SO3(g)");
  d.Click(IDC_THERMO_BEFORE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind("MISSING HIGHLIGHT\n\n", 0), 0u);
  EXPECT_EQ(FileLines(kThermoEquations).size(), 5u);

  // Deleting every entry leaves an empty file and an empty list.
  for (int n = 5; n > 0; --n) {
    d.Select(IDC_THERMO_LIST, 0);
    d.Click(IDC_THERMO_DELETE);
    EXPECT_EQ(FileLines(kThermoEquations).size(), static_cast<size_t>(n - 1));
  }
  EXPECT_EQ(d.Count(IDC_THERMO_LIST), 0);
  EXPECT_TRUE(fs::exists(DataPath(kThermoEquations)));

  // On the empty list the new equation becomes the only one.
  d.SetText(IDC_THERMO_EQUATION, "H2(g) + Cl2(g) > HCl(g)");
  d.Click(IDC_THERMO_BEFORE);
  EXPECT_EQ(FileLines(kThermoEquations), std::vector<std::string>{"H2(g) + Cl2(g) > HCl(g)"});
  EXPECT_EQ(d.Selection(IDC_THERMO_LIST), 0);
}

// ---- The data editor -------------------------------------------------------------------------

// The ten lines of the record whose key is `key`, marker included; empty when
// there is none.
std::vector<std::string> RecordOf(const std::vector<std::string>& lines, const std::string& key) {
  for (size_t i = 0; i + 9 < lines.size(); ++i)
    if (IsMarkerLine(lines[i]) && lines[i + 2] == key)
      return std::vector<std::string>(lines.begin() + i, lines.begin() + i + 10);
  return {};
}

void TypeRecord(DialogDriver& d, const std::string& formula, const std::string& name,
                const std::string& name2, const std::vector<std::string>& values) {
  d.SetText(IDC_TDAT_FORMULA, formula);
  d.SetText(IDC_TDAT_NAME, name);
  d.SetText(IDC_TDAT_NAME2, name2);
  const ControlId ids[4] = {IDC_TDAT_ENTHALPY, IDC_TDAT_GIBBS, IDC_TDAT_ENTROPY, IDC_TDAT_HEATCAP};
  for (int i = 0; i < 4; ++i) d.SetText(ids[i], values[i]);
}

TEST_F(ThermoTest, EditorStoresKeyWithoutBlanksAfterTheSelection) {
  DialogDriver d("TERMODATA");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Caption(), "VALDRO Studio - THERMOCHEMISTRY - THERMOCHEMICAL DATA");
  ASSERT_TRUE(d.SelectText(IDC_TDAT_LIST, "ZnS(s)"));
  int zns = d.Selection(IDC_TDAT_LIST);
  // Sodium sulfide (NBS): -364.8 kJ/mol, -349.8 kJ/mol, 83.7 J/(K mol).
  TypeRecord(d, "Na2 S (s)", "Sodium sulfide", "Natriumsulfid", {" -364.8", "-349.8 ", "83.7", ""});
  d.Click(IDC_TDAT_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Text(IDC_TDAT_FORMULA), "Na2S(s)");
  EXPECT_EQ(d.Text(IDC_TDAT_ENTHALPY), "-364.8");
  EXPECT_EQ(d.Selection(IDC_TDAT_LIST), zns + 1);
  std::vector<std::string> lines = FileLines(kThermoData);
  EXPECT_EQ(RecordOf(lines, "Na2S(s)"),
            (std::vector<std::string>{"\\", "", "Na2S(s)", "Sodium sulfide", "Natriumsulfid", "1", "-364.8",
                                      "-349.8", "83.7", ""}));
  RecordFile file;
  file.Read(DataPath(kThermoData));
  EXPECT_EQ(d.Items(IDC_TDAT_LIST), file.Keys(2));
  EXPECT_EQ(g_DataFileChanged, 0);

  // The tool's next calculation finds the new record (dissolving the salt
  // into its ions: -240.12 x 2 + 33.1 + 364.8 = -82.34 kJ).
  DialogDriver tool("TERMODYNAMIKK");
  tool.SetText(IDC_THERMO_EQUATION, "Na2S(s) > Na+(aq) + S-2(aq)");
  tool.Click(IDC_THERMO_CALCULATE);
  EXPECT_NEAR(Number(tool.Text(IDC_THERMO_DH)), -82.34, 0.01);
}

TEST_F(ThermoTest, EditorDuplicatesAreComparedExactly) {
  DialogDriver d("TERMODATA");
  ASSERT_TRUE(d.Ok());
  ASSERT_TRUE(d.SelectText(IDC_TDAT_LIST, "CO(g)"));
  TypeRecord(d, "CO(g)", "Carbon monoxide", "Karbonmonoksid", {"-110.5", "", "", ""});
  d.Click(IDC_TDAT_BEFORE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box formula!\n\n");
  EXPECT_TRUE(RecordOf(FileLines(kThermoData), "CO(g)")[6] == "-110.525");

  // Cobalt vapour is another substance than carbon monoxide (NBS: 424.7,
  // 380.3, 179.515, 23.02).
  d.ClearMessageBoxes();
  TypeRecord(d, "Co(g)", "Cobalt vapour", "Koboltdamp", {"424.7", "380.3", "179.515", "23.02"});
  d.Click(IDC_TDAT_AFTER);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(RecordOf(FileLines(kThermoData), "Co(g)")[6], "424.7");
  const int cobalt = d.Selection(IDC_TDAT_LIST);
  EXPECT_EQ(d.Items(IDC_TDAT_LIST)[cobalt], "Co(g)");

  // Replace of a record by itself with other values keeps its place; the
  // loader matches the key exactly.
  ASSERT_TRUE(d.SelectText(IDC_TDAT_LIST, "CO(g)"));
  int at = d.Selection(IDC_TDAT_LIST);
  d.DoubleClick(IDC_TDAT_LIST, at);
  EXPECT_EQ(d.Text(IDC_TDAT_ENTHALPY), "-110.525");
  d.SetText(IDC_TDAT_HEATCAP, "29.14");
  d.Click(IDC_TDAT_REPLACE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Items(IDC_TDAT_LIST)[at], "CO(g)");
  EXPECT_EQ(RecordOf(FileLines(kThermoData), "CO(g)")[9], "29.14");
  d.Select(IDC_TDAT_LIST, cobalt);
  d.DoubleClick(IDC_TDAT_LIST, cobalt);
  EXPECT_EQ(d.Text(IDC_TDAT_NAME), "Cobalt vapour");
}

TEST_F(ThermoTest, EditorOffersToSaveUnacceptedFormulasAsComments) {
  DialogDriver d("TERMODATA");
  ASSERT_TRUE(d.Ok());
  RecordFile before;
  before.Read(DataPath(kThermoData));

  // No state symbol; No stores nothing.
  d.SetText(IDC_TDAT_FORMULA, "NaCl");
  d.AnswerMessageBoxes({IDNO});
  d.Click(IDC_TDAT_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "Save as a comment?");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio - Formula error or missing state symbol!!");
  EXPECT_EQ(d.MessageBoxes()[0].flags & 0xF, static_cast<unsigned>(MB_YESNO));
  RecordFile after;
  after.Read(DataPath(kThermoData));
  EXPECT_EQ(after.RecordCount(), before.RecordCount());

  // "(stp)" is no state symbol; Yes stores a comment, twice, with its words.
  d.ClearMessageBoxes();
  d.SetText(IDC_TDAT_FORMULA, "Note (stp)");
  d.SetText(IDC_TDAT_ENTHALPY, "not a number");  // comments are not tested
  d.Click(IDC_TDAT_AFTER);
  d.Click(IDC_TDAT_AFTER);
  EXPECT_EQ(d.MessageBoxes().size(), 2u);  // the two questions, answered Yes
  EXPECT_EQ(d.Text(IDC_TDAT_FORMULA), "\"Note (stp)");
  after.Read(DataPath(kThermoData));
  EXPECT_EQ(after.RecordCount(), before.RecordCount() + 2);
  EXPECT_EQ(after.Field(1, 2), "\"Note (stp)");
  EXPECT_EQ(after.Field(2, 2), "\"Note (stp)");

  // A formula the engine rejects is asked about too (Norwegian texts); after
  // a No the values are still tested and may be reported as well.
  g_LanguageCode = kLanguageNorwegian;
  d.ClearMessageBoxes();
  d.SetText(IDC_TDAT_FORMULA, "Xx2(s)");
  d.AnswerMessageBoxes({IDNO});
  d.Click(IDC_TDAT_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "Lagre som en kommentar?");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studie - Formelfeil eller manglende fase (g)..(s)..!!");
  EXPECT_EQ(d.MessageBoxes()[1].text.rfind("TALLFEIL\n\n", 0), 0u);
  after.Read(DataPath(kThermoData));
  EXPECT_EQ(after.RecordCount(), before.RecordCount() + 2);
}

// The keys as typed and as stored: a formula with one of the state symbols
// (the standard ambient state among them) is stored without its blanks and
// asks nothing; anything else is asked about, and Yes keeps it as a comment
// with its words as typed.
TEST_F(ThermoTest, EditorStoresFormulasWithoutBlanksAndCommentsWithTheirWords) {
  const struct {
    const char* typed;
    const char* stored;
    bool asked;
  } cases[] = {
      {"Na2 S (satp)", "Na2S(satp)", false},
      {"Li+ (satp)", "Li+(satp)", false},
      {"Mg(OH)2(satp)", "Mg(OH)2(satp)", false},
      {"Na2 S (s)", "Na2S(s)", false},
      {"HS-(aq)", "HS-(aq)", false},
      {"O2(SATP)", "\"O2(SATP)", true},
      {"N2(stp)", "\"N2(stp)", true},
      {"NaCl", "\"NaCl", true},
      {"Values at 25 oC (298.15 K)", "\"Values at 25 oC (298.15 K)", true},
      {"\"Units:  kJ/mol, J/(K mol)", "\"Units:  kJ/mol, J/(K mol)", true},
      {"\"Kept (satp)", "\"Kept (satp)", true},
  };
  for (bool english : {true, false}) {
    g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (english ? " English" : " Norwegian"));
      DialogDriver d("TERMODATA");
      ASSERT_TRUE(d.SelectText(IDC_TDAT_LIST, "ZnS(s)"));
      TypeRecord(d, c.typed, "A name", "Et navn", {"-1.5", "", "2", ""});
      d.Click(IDC_TDAT_AFTER);
      ASSERT_EQ(d.MessageBoxes().size(), c.asked ? 1u : 0u);
      if (c.asked) {
        EXPECT_EQ(d.MessageBoxes()[0].text, english ? "Save as a comment?" : "Lagre som en kommentar?");
      }
      EXPECT_EQ(d.Text(IDC_TDAT_FORMULA), c.stored);
      const int at = d.Selection(IDC_TDAT_LIST);
      ASSERT_GE(at, 0);
      EXPECT_EQ(d.Items(IDC_TDAT_LIST)[at], c.stored);
      RecordFile file;
      ASSERT_TRUE(file.Read(DataPath(kThermoData)));
      EXPECT_EQ(file.Field(static_cast<size_t>(at), 2), c.stored);
      EXPECT_EQ(file.Field(static_cast<size_t>(at), 6), "-1.5");
      // Fetched and replaced unchanged, it stays as it is.
      const std::string bytes = Slurp(DataPath(kThermoData));
      d.ClearMessageBoxes();
      d.DoubleClick(IDC_TDAT_LIST, at);
      d.Click(IDC_TDAT_REPLACE);
      EXPECT_EQ(d.MessageBoxes().size(), c.asked ? 1u : 0u);
      EXPECT_EQ(Slurp(DataPath(kThermoData)), bytes);
      d.Click(IDC_TDAT_DELETE);
    }
  }
}

// A shipped "(satp)" record replaced unchanged is still found by the
// tool's satp option: 2 H2 + O2 -> 2 H2O at 25 oC and 1 bar gives
// 2 x -285.83 = -571.66 kJ (the standard enthalpy of formation of liquid
// water), and the English and Norwegian editors save the record alike.
TEST_F(ThermoTest, ASatpRecordReplacedUnchangedKeepsTheReactionEnthalpy) {
  for (bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Norwegian");
    g_LanguageCode = english ? kLanguageEnglish : kLanguageNorwegian;
    const std::string shipped = Slurp(DataPath(kThermoData));
    {
      DialogDriver editor("TERMODATA");
      ASSERT_TRUE(editor.SelectText(IDC_TDAT_LIST, "H2O(satp)"));
      editor.DoubleClick(IDC_TDAT_LIST, editor.Selection(IDC_TDAT_LIST));
      EXPECT_EQ(editor.Text(IDC_TDAT_ENTHALPY), "-285.83");
      editor.Click(IDC_TDAT_REPLACE);
      EXPECT_TRUE(editor.MessageBoxes().empty()) << editor.MessageBoxes()[0].text;
      EXPECT_EQ(editor.Text(IDC_TDAT_FORMULA), "H2O(satp)");
    }
    EXPECT_EQ(Slurp(DataPath(kThermoData)), shipped);
    DialogDriver tool("TERMODYNAMIKK");
    tool.SetText(IDC_THERMO_EQUATION, "H2+O2>H2O");
    tool.Click(IDC_THERMO_SATP_ADD);
    EXPECT_EQ(tool.Text(IDC_THERMO_BALANCED), "2H2(satp) + O2(satp) = 2H2O(satp) + 571.66kJ");
    EXPECT_NEAR(Number(tool.Text(IDC_THERMO_DH)), 2 * -285.83, 1e-3);
    EXPECT_EQ(tool.Text(IDC_THERMO_DH), "-571.66 kJ");
    tool.Click(IDC_THERMO_SATP_ADD);
  }
}

// A record clicked (not loaded) with the fields empty: Replace, Before and
// After are refused for the missing formula before the comment question,
// whose Yes would otherwise store a lone comment mark over the record.
TEST_F(ThermoTest, EditorRefusesAnEmptyFormulaBeforeAskingAboutAComment) {
  const std::vector<std::string> before = FileLines(kThermoData);
  DialogDriver d("TERMODATA");
  ASSERT_TRUE(d.Ok());
  const std::vector<std::string> items = d.Items(IDC_TDAT_LIST);
  const int fluorine = static_cast<int>(std::find(items.begin(), items.end(), "F2(g)") - items.begin());
  ASSERT_LT(fluorine, static_cast<int>(items.size()));
  for (const char* formula : {"", "   "}) {
    for (ControlId button : {IDC_TDAT_REPLACE, IDC_TDAT_BEFORE, IDC_TDAT_AFTER}) {
      SCOPED_TRACE(std::string("'") + formula + "' " + std::to_string(ControlIdNumber(button)));
      d.Select(IDC_TDAT_LIST, fluorine);
      d.SetText(IDC_TDAT_FORMULA, formula);
      d.ClearMessageBoxes();
      d.AnswerMessageBoxes({IDYES});
      d.Click(button);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, "MISSING NAME\n\nThe list box element must have a name!");
      EXPECT_EQ(FileLines(kThermoData), before);
      EXPECT_EQ(d.Items(IDC_TDAT_LIST)[fluorine], "F2(g)");
    }
  }
  EXPECT_EQ(g_DataFileChanged, 0);
}

TEST_F(ThermoTest, EditorRefusesMalformedNumbersAndMissingSelection) {
  DialogDriver d("TERMODATA");
  ASSERT_TRUE(d.Ok());
  std::vector<std::string> before = FileLines(kThermoData);
  TypeRecord(d, "Na2S(s)", "Sodium sulfide", "Natriumsulfid", {"-364,8", "", "", ""});
  d.Click(IDC_TDAT_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "ILLEGAL NUMBER\n\nIllegal number or erroneous\nuse of number field!"
            "\n\nfH (kJ/mol): -364,8\nA decimal comma: write -364.8, not -364,8.");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
  EXPECT_EQ(FileLines(kThermoData), before);
  // With several values typed, the first at fault is named, and every
  // field keeps its text.
  d.ClearMessageBoxes();
  TypeRecord(d, "Na2S(s)", "Sodium sulfide", "Natriumsulfid", {"-364.8", "-349.8", "83,7", "1e"});
  d.Click(IDC_TDAT_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_NE(d.MessageBoxes()[0].text.find("\n\nS (J/(K mol)): 83,7\nA decimal comma: write 83.7, not 83,7."),
            std::string::npos)
      << d.MessageBoxes()[0].text;
  const std::vector<std::string> typed = {"-364.8", "-349.8", "83,7", "1e"};
  const ControlId ids[4] = {IDC_TDAT_ENTHALPY, IDC_TDAT_GIBBS, IDC_TDAT_ENTROPY, IDC_TDAT_HEATCAP};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Text(ids[i]), typed[i]) << i;
  EXPECT_EQ(d.Text(IDC_TDAT_FORMULA), "Na2S(s)");
  EXPECT_EQ(FileLines(kThermoData), before);
  TypeRecord(d, "Na2S(s)", "Sodium sulfide", "Natriumsulfid", {"-364,8", "", "", ""});

  d.ClearMessageBoxes();
  d.SetText(IDC_TDAT_ENTHALPY, "-364.8");
  d.Control(IDC_TDAT_LIST)->SetCurSel(-1);
  d.Click(IDC_TDAT_BEFORE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text,
            "MISSING HIGHLIGHT\n\nOne of the list box elements must be\nhighlighted before using "
            "add/delete options!");
  EXPECT_EQ(FileLines(kThermoData), before);
}

TEST_F(ThermoTest, EditorDeletesTheOnlyRecordDownToTheEndMarker) {
  WriteFile(kThermoData,
            {"\\", "", "H2O(l)", "Water", "Vann", "1", "-285.83", "-237.129", "69.91", "75.291", "\\"});
  DialogDriver d("TERMODATA");
  ASSERT_TRUE(d.Ok());
  EXPECT_EQ(d.Items(IDC_TDAT_LIST), std::vector<std::string>{"H2O(l)"});
  d.Click(IDC_TDAT_DELETE);
  EXPECT_EQ(FileLines(kThermoData), std::vector<std::string>{"\\"});
  EXPECT_EQ(d.Count(IDC_TDAT_LIST), 0);
  // The next record is stored behind the lone marker.
  TypeRecord(d, "H2O(g)", "Water vapour", "Vanndamp", {"-241.818", "-228.572", "188.825", "33.577"});
  d.Click(IDC_TDAT_BEFORE);
  EXPECT_EQ(FileLines(kThermoData).size(), 11u);
  EXPECT_EQ(d.Items(IDC_TDAT_LIST), std::vector<std::string>{"H2O(g)"});
}

TEST_F(ThermoTest, CaloriesBecomeJoulesRoundedToTheInputsDecimals) {
  // 1 cal = 4.1868 J (International Table calorie).
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"-68.32", "-286.04"},  // water's enthalpy of formation in kcal/mol
      {"-57.8", "-242.0"},    // rounded, not cut to -241.9
      {"10", "42"},          {"2.5", "10.5"},
      {" 1 0 ", "42"},       {"", ""},
      {"0.001", "0.004"},    {"1.23456789", "5.168889"},  // at most six decimals (5.1688888418...)
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertCaloriesText(c.in), c.out) << c.in;

  DialogDriver d("TERMODATA");
  ASSERT_TRUE(d.Ok());
  TypeRecord(d, "", "", "", {"-68.32", "-56.69", "", "18.0"});
  d.Click(IDC_TDAT_CALTOJ);
  EXPECT_EQ(d.Text(IDC_TDAT_ENTHALPY), "-286.04");
  EXPECT_EQ(d.Text(IDC_TDAT_GIBBS), "-237.35");
  EXPECT_EQ(d.Text(IDC_TDAT_ENTROPY), "");
  EXPECT_EQ(d.Text(IDC_TDAT_HEATCAP), "75.4");
  d.Click(IDC_TDAT_ERASE);
  EXPECT_EQ(d.Text(IDC_TDAT_ENTHALPY), "");
}

// Each value is read whole before any is converted: one that is no number
// is refused in the number box naming its row, and no field changes ("1,5"
// would otherwise become 4 joules).
TEST_F(ThermoTest, CaloriesRefuseAValueThatIsNoNumber) {
  const ControlId ids[4] = {IDC_TDAT_ENTHALPY, IDC_TDAT_GIBBS, IDC_TDAT_ENTROPY, IDC_TDAT_HEATCAP};
  const struct {
    int field;
    const char* typed;
    const char* named;
  } cases[] = {
      {0, "-68,32", "fH (kJ/mol): -68,32\nA decimal comma: write -68.32, not -68,32."},
      {1, "-56.69x", "fG (kJ/mol): -56.69x\nNot a number: \"-56.69x\"."},
      {2, "1,5", "S (J/(K mol)): 1,5\nA decimal comma: write 1.5, not 1,5."},
      {3, "18..0", "Cp (J/(K mol)): 18..0\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogDriver d("TERMODATA");
    std::vector<std::string> values = {"-68.32", "-56.69", "", "18.0"};
    values[c.field] = c.typed;
    TypeRecord(d, "", "", "", values);
    d.Click(IDC_TDAT_CALTOJ);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_NE(d.MessageBoxes()[0].text.find(c.named), std::string::npos) << d.MessageBoxes()[0].text;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(d.Text(ids[i]), values[i]);
  }
}

// ---- The shipped data file -------------------------------------------------------------------

TEST_F(ThermoTest, EveryShippedRecordIsUsable) {
  RecordFile file;
  ASSERT_TRUE(file.Read(DataPath(kThermoData)));
  // The first record is a comment that names the source tables.
  EXPECT_EQ(file.Field(0, 2)[0], '"');
  EXPECT_NE(file.Field(0, 3).find("NBS"), std::string::npos);
  int substances = 0;
  for (size_t k = 0; k < file.RecordCount(); ++k) {
    const std::string key = file.Field(k, 2);
    if (key.empty() || key[0] == '"') continue;
    ++substances;
    EXPECT_EQ(file.Fields(k).size(), 9u) << key;
    EXPECT_EQ(key.find(' '), std::string::npos) << key;
    EXPECT_FALSE(file.Field(k, 3).empty()) << key;
    EXPECT_FALSE(file.Field(k, 4).empty()) << key;
    EXPECT_EQ(file.Field(k, 5), "1") << key;
    for (int n = 6; n <= 9; ++n) {
      const std::string v = file.Field(k, n);
      if (v.empty()) continue;
      double value = 0.0;
      EXPECT_TRUE(ReadTypedNumber(v, value, NUMBER_SCAN_SINGLE)) << key << " line " << n;
    }
    EXPECT_FALSE(file.Field(k, 6).empty()) << key;
    EXPECT_FALSE(file.Field(k, 8).empty()) << key;
    // The engine finds the record: a species turned into itself has data.
    std::vector<char> equation(kReactionEquationSize, '\0');
    std::string text = key + ">" + key;
    text.copy(equation.data(), text.size());
    std::vector<char> table(kReactionTableSize, '\0');
    char hMissing = 0, sMissing = 0;
    float dH = 0, dS = 0;
    EXPECT_EQ(ReactionThermodynamics(2, &hMissing, &sMissing, 1, 1, 10, 20, &dH, &dS, equation.data(),
                                     table.data()),
              0)
        << key << ": " << g_ErrorMessage;
    EXPECT_EQ(hMissing, 0) << key;
    EXPECT_EQ(sMissing, 0) << key;
  }
  EXPECT_GE(substances, 150);
}

}  // namespace
