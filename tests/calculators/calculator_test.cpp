// The scientific calculator: the key editing alone, the evaluation through
// the dialog, the options, and the shipped constants.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "calculators/calcline.h"
#include "calculators/calculator.h"
#include "core/elements.h"
#include "core/errors.h"
#include "core/expr.h"
#include "core/settings.h"
#include "decimalrows.h"
#include "dialogdriver.h"
#include "shell/recordeditor.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace {

// What lies beyond the 16th decimal place of x's double, times 1E16.
double Beyond16thPlace(double x) { return 1e16 * x - std::floor(1e16 * x); }

// ---- Editing -----------------------------------------------------------------------------------

struct EditCase {
  const char* line;
  int start, end;
  CalcKeyKind kind;
  const char* token;
  const char* lineAfter;
  int caretAfter;
};

TEST(CalculatorKeyEditing, TokensSelectionsClearAndDelete) {
  const EditCase cases[] = {
      {"1+2", 2, 2, CalcKeyKind::Insert, "SIN(", "1+SIN(2", 6},
      {"1234", 2, 4, CalcKeyKind::Insert, "5", "125", 3},
      {"1234", 4, 2, CalcKeyKind::Insert, "5", "125", 3},  // selection made leftwards
      {"1234", 2, 4, CalcKeyKind::Delete, "", "12", 2},
      {"1234", 2, 4, CalcKeyKind::Clear, "", "", 0},
      {"1234", 0, 0, CalcKeyKind::Delete, "", "1234", 0},
      {"1234", 3, 3, CalcKeyKind::Delete, "", "124", 2},
      {"", 0, 0, CalcKeyKind::Delete, "", "", 0},
      {"", 0, 0, CalcKeyKind::Insert, "MCALC(", "MCALC(", 6},
      {"12", 9, 9, CalcKeyKind::Insert, "3", "123", 3},  // a caret past the end is the end
  };
  for (const EditCase& c : cases) {
    CalcLineState after = ApplyCalculatorKey({c.line, c.start, c.end}, c.kind, c.token);
    EXPECT_EQ(after.line, c.lineAfter) << c.line << " " << c.token;
    EXPECT_EQ(after.start, c.caretAfter) << c.line << " " << c.token;
    EXPECT_EQ(after.end, c.caretAfter) << c.line << " " << c.token;
  }
}

TEST(CalculatorKeyEditing, LineStaysBelowTwoHundredCharacters) {
  CalcLineState at198{std::string(198, '1'), 198, 198};
  EXPECT_EQ(ApplyCalculatorKey(at198, CalcKeyKind::Insert, "2").line.size(), 199u);
  CalcLineState at199{std::string(199, '1'), 5, 7};
  CalcLineState refused = ApplyCalculatorKey(at199, CalcKeyKind::Insert, "234");
  EXPECT_EQ(refused.line, at199.line);
  EXPECT_EQ(refused.start, 5);
  EXPECT_EQ(refused.end, 5);
  CalcLineState full{std::string(199, '1'), 199, 199};
  EXPECT_EQ(ApplyCalculatorKey(full, CalcKeyKind::Insert, "2").line.size(), 199u);
  // Replacing a selection by a token of the same length still fits.
  EXPECT_EQ(ApplyCalculatorKey(at199, CalcKeyKind::Insert, "99").line.size(), 199u);
}

// ---- The dialog --------------------------------------------------------------------------------

class CalculatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    data_.CopyShippedAtomdata({"clcconst.dat"});
  }

  // Types the line, sets the x fields and presses Calculate.
  void Evaluate(DialogDriver& d, const std::string& line, const std::string& start = "0",
                const std::string& second = "1") {
    d.SetText(IDC_CALC_LINE, line);
    d.SetText(IDC_CALC_START, start);
    d.SetText(IDC_CALC_SECOND, second);
    d.Click(IDC_CALC_CALCULATE);
  }

  static std::vector<std::pair<double, double>> Rows(const std::string& table) {
    std::vector<std::pair<double, double>> rows;
    std::istringstream in(table);
    double x, y;
    while (in >> x >> y) rows.emplace_back(x, y);
    return rows;
  }

  TempDataFolder data_{"valdro-calc"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> angle_{g_CalcAngleMode, 0};
  GlobalGuard<int> range_{g_CalcXRangeMode, 0};
  GlobalGuard<int> points_{g_CalcPointCount, 11};
};

TEST_F(CalculatorTest, StepModeTableLimitsAndIntegral) {
  DialogDriver d("CALCULATOR");
  ASSERT_TRUE(d.Ok());
  Evaluate(d, "2*x", "0", "1");
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "0");
  auto rows = Rows(d.Text(IDC_CALC_TABLE));
  ASSERT_EQ(rows.size(), 11u);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_DOUBLE_EQ(rows[i].first, i);
    EXPECT_DOUBLE_EQ(rows[i].second, 2 * i);
  }
  EXPECT_EQ(d.Text(IDC_CALC_LOWER), "0");
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "10");
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "100");

  // A falling range integrates from the smaller to the larger limit.
  Evaluate(d, "2*x", "10", "-1");
  rows = Rows(d.Text(IDC_CALC_TABLE));
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_DOUBLE_EQ(rows.front().first, 10);
  EXPECT_DOUBLE_EQ(rows.back().first, 0);
  EXPECT_EQ(d.Text(IDC_CALC_LOWER), "0");
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "10");
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "100");

  // Step 0: the value only.
  Evaluate(d, "2*x", "3", "0");
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "6");
  EXPECT_EQ(d.Text(IDC_CALC_TABLE), "");
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "");
  EXPECT_EQ(d.Text(IDC_CALC_LOWER), "");
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "");

  // A line without x empties table, limits and integral.
  Evaluate(d, "2*x", "0", "1");
  Evaluate(d, "2+3");
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "5");
  EXPECT_EQ(d.Text(IDC_CALC_TABLE), "");
  EXPECT_EQ(d.Text(IDC_CALC_LOWER), "");
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "");
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "");

  // An empty start field counts as 0 and shows it once a table is made.
  Evaluate(d, "x^2", "", "1");
  EXPECT_EQ(d.Text(IDC_CALC_START), "0");
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "333.333");
}

TEST_F(CalculatorTest, StopModeSplitsTheRangeIntoThePointCount) {
  g_CalcXRangeMode = 1;
  g_CalcPointCount = 5;
  DialogDriver d("CALCULATOR");
  EXPECT_EQ(d.Text(IDC_CALC_SECOND_LABEL), "X-stop value:");
  EXPECT_EQ(d.Checked(IDC_CALC_STOP_MODE), 1);
  Evaluate(d, "x", "0", "1");
  auto rows = Rows(d.Text(IDC_CALC_TABLE));
  ASSERT_EQ(rows.size(), 5u);
  const double expected[] = {0, 0.25, 0.5, 0.75, 1};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(rows[i].first, expected[i]);
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "0.5");
  // Stop equal to start: the value only.
  Evaluate(d, "x", "1", "1");
  EXPECT_EQ(d.Text(IDC_CALC_TABLE), "");
}

// Every row of the table shows the x that the typed start and step (or
// stop) make in decimal, 0 as "0" (from -0.3 by 0.1 a sum or a product of
// binary steps makes it 5.55112E-17), and its value is taken at that x:
// every start from -3.0 to 3.0 by 0.1, by 0.1, 0.2, 0.25 and 0.05, in step
// and in stop mode, compared with the rows written out from the digits.
TEST_F(CalculatorTest, TableRowsShowTheDecimalsTheFieldsMake) {
  const long long steps[] = {10, 20, 25, 5};  // hundredths
  for (int stopMode : {0, 1}) {
    g_CalcXRangeMode = stopMode;
    DialogDriver d("CALCULATOR");
    for (long long step : steps) {
      const int rows = static_cast<int>(600 / step) + 1;
      d.SetText(IDC_CALC_POINTS, std::to_string(rows));
      for (long long tenths = -30; tenths <= 30; ++tenths) {
        const long long first = tenths * 10, last = first + (rows - 1) * step;
        const std::string start = DecimalText(first, 2);
        const std::string second = DecimalText(stopMode ? last : step, 2);
        Evaluate(d, "x", start, second);
        EXPECT_EQ(d.Text(IDC_CALC_TABLE), DecimalRows(first, step, 2, rows)) << start << ", " << second;
        EXPECT_EQ(d.Text(IDC_CALC_LOWER), DecimalText(first, 2));
        EXPECT_EQ(d.Text(IDC_CALC_UPPER), DecimalText(last, 2));
        if (tenths % 3 == 0) {
          Evaluate(d, "1E16*x-floor(1E16*x)", start, second);
          EXPECT_EQ(d.Text(IDC_CALC_TABLE), DecimalRows(first, step, 2, rows, Beyond16thPlace))
              << start << ", " << second;
        }
      }
    }
  }
  // The case as a pupil meets it: from -0.3 by 0.1 in 11 points, 0 among
  // the rows and 0.7 the last.
  g_CalcXRangeMode = 0;
  DialogDriver d("CALCULATOR");
  d.SetText(IDC_CALC_POINTS, "11");
  Evaluate(d, "x", "-0.3", "0.1");
  const std::string table = d.Text(IDC_CALC_TABLE);
  EXPECT_NE(table.find("\r\n0          0\r\n"), std::string::npos) << table;
  EXPECT_EQ(table.substr(table.size() - 17), "\n0.7        0.7\r\n");
}

TEST_F(CalculatorTest, AngleModeStopBoxAndPointFieldReevaluate) {
  DialogDriver d("CALCULATOR");
  Evaluate(d, "SIN(90)");
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "1");
  d.Click(IDC_CALC_RADIANS);
  EXPECT_EQ(g_CalcAngleMode, 1);
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "0.893997");
  d.Click(IDC_CALC_DEGREES);
  EXPECT_EQ(g_CalcAngleMode, 0);
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "1");

  // The stop box: label and mode follow, the field keeps its number, and
  // the line is evaluated again.
  Evaluate(d, "x", "0", "4");
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "40");
  d.Click(IDC_CALC_STOP_MODE);
  EXPECT_EQ(g_CalcXRangeMode, 1);
  EXPECT_EQ(d.Text(IDC_CALC_SECOND_LABEL), "X-stop value:");
  EXPECT_EQ(d.Text(IDC_CALC_SECOND), "4");
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "4");
  d.Click(IDC_CALC_STOP_MODE);
  EXPECT_EQ(g_CalcXRangeMode, 0);
  EXPECT_EQ(d.Text(IDC_CALC_SECOND_LABEL), "X-step value:");

  // Leaving the point field clamps a whole number, stores and evaluates; a
  // text that is no whole number stays as typed and keeps the count.
  const std::tuple<const char*, int, const char*> counts[] = {{"0", 2, "2"},
                                                              {"abc", 2, "abc"},
                                                              {"1e3", 2, "1e3"},
                                                              {"5000", 1001, "1001"},
                                                              {"99999999999999999999", 1001, "1001"},
                                                              {"3", 3, "3"}};
  for (const auto& [typed, stored, shown] : counts) {
    d.Focus(IDC_CALC_POINTS);
    d.SetText(IDC_CALC_POINTS, typed);
    d.Focus(IDC_CALC_LINE);
    EXPECT_EQ(g_CalcPointCount, stored) << typed;
    EXPECT_EQ(d.Text(IDC_CALC_POINTS), shown) << typed;
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "8");  // 3 points of step 4
  // Enter in the field takes the count before it calculates.
  d.Focus(IDC_CALC_POINTS);
  d.SetText(IDC_CALC_POINTS, "6");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_CALC_POINTS), "6");
  EXPECT_EQ(Rows(d.Text(IDC_CALC_TABLE)).size(), 6u);
  EXPECT_EQ(d.Text(IDC_CALC_UPPER), "20");
}

// The start, the step and the count are read whole: with several typed
// and one that does not read, the box names that one, no result is
// written and every field keeps its text; mended, the table follows.
TEST_F(CalculatorTest, AFieldThatDoesNotReadWholeIsRefusedAndEveryFieldKept) {
  DialogDriver d("CALCULATOR");
  Evaluate(d, "2*x", "0", "1");
  const std::string result = d.Text(IDC_CALC_RESULT), table = d.Text(IDC_CALC_TABLE);
  struct Case {
    const char* start;
    const char* step;
    const char* points;
    const char* box;
  };
  const Case cases[] = {
      {"1,5", "2", "4", "X-start value: 1,5\nA decimal comma: write 1.5, not 1,5."},
      {"1", "0,5", "4", "X-step value: 0,5\nA decimal comma: write 0.5, not 0,5."},
      {"1", "2", "1e3", "Points: 1e3\nWrite the whole number in digits: 1000, not 1e3."},
      {"1", "2", "2.5", "Points: 2.5\nNot a whole number: \"2.5\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    d.ClearMessageBoxes();
    d.SetText(IDC_CALC_POINTS, c.points);
    Evaluate(d, "3*x", c.start, c.step);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, IllegalNumberText(true) + "\n\n" + c.box);
    EXPECT_EQ(d.Text(IDC_CALC_RESULT), result);
    EXPECT_EQ(d.Text(IDC_CALC_TABLE), table);
    EXPECT_EQ(d.Text(IDC_CALC_START), c.start);
    EXPECT_EQ(d.Text(IDC_CALC_SECOND), c.step);
    EXPECT_EQ(d.Text(IDC_CALC_POINTS), c.points);
  }
  d.ClearMessageBoxes();
  d.SetText(IDC_CALC_POINTS, "3");
  Evaluate(d, "3*x", "1 000", "0.5");
  EXPECT_TRUE(d.MessageBoxes().empty());
  const auto rows = Rows(d.Text(IDC_CALC_TABLE));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].first, 1001.0);
  EXPECT_EQ(rows[2].second, 3003.0);
}

TEST_F(CalculatorTest, NorwegianTextsAndTheSecondLabel) {
  g_LanguageCode = kLanguageNorwegian;
  g_CalcXRangeMode = 1;
  DialogDriver d("CALCULATOR");
  EXPECT_EQ(d.Caption(), "VALDRO - KALKULATOR");
  EXPECT_EQ(d.Text(IDC_CALC_SECOND_LABEL), "X-stoppverdi:");
  d.Click(IDC_CALC_STOP_MODE);
  EXPECT_EQ(d.Text(IDC_CALC_SECOND_LABEL), "X-stegverdi:");
  Evaluate(d, "1/0");
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "DIVNULL FEIL");
  EXPECT_EQ(d.Items(IDC_CALC_CONSTANTS).front(), "Avogadros tall NA (1/mol)");
}

TEST_F(CalculatorTest, EnglishTexts) {
  DialogDriver d("CALCULATOR");
  EXPECT_EQ(d.Caption(), "VALDRO Studio - CALCULATOR");
  EXPECT_EQ(d.Text(IDC_CALC_CALCULATE), "Calculate");
  EXPECT_EQ(d.Text(IDC_CALC_DEGREES), "DEG");
  EXPECT_EQ(d.Text(IDC_CALC_SECOND_LABEL), "X-step value:");
  EXPECT_EQ(d.Text(IDC_CALC_CONSTANTS_GROUP), "Constants");
}

// A value beyond the double range or without a real value is the
// short error word in the result field (not INF or -NAN), and in the table.
TEST_F(CalculatorTest, NonFiniteResultsShowTheErrorText) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const std::string error = language == kLanguageEnglish ? "Error" : "Feil";
    DialogDriver d("CALCULATOR");
    for (const char* line : {"SQRT(-1)", "1E400", "-1E400", "1E300*1E300", "LN(0)*0"}) {
      Evaluate(d, line);
      const std::string shown = d.Text(IDC_CALC_RESULT);
      // Either the evaluator's own word for the fault or the short error word.
      if (shown != error) {
        std::string word;
        ExprErrorText(word, 10, g_LanguageCode);
        EXPECT_EQ(shown, word) << line;
      }
      for (const char* bad : {"INF", "NAN", "inf", "nan"})
        EXPECT_EQ(shown.find(bad), std::string::npos) << line;
    }
    Evaluate(d, "SQRT(-1)");
    EXPECT_EQ(d.Text(IDC_CALC_RESULT), error);
    Evaluate(d, "1E400");
    EXPECT_EQ(d.Text(IDC_CALC_RESULT), error);
    // In the table: the rows where the value has no real value.
    Evaluate(d, "SQRT(x)", "-1", "1");
    const std::string table = d.Text(IDC_CALC_TABLE);
    EXPECT_NE(table.find(error), std::string::npos) << table;
    EXPECT_EQ(table.find("NAN"), std::string::npos) << table;
  }
}

TEST_F(CalculatorTest, MolarMassTerms) {
  DialogDriver d("CALCULATOR");
  const std::pair<const char*, const char*> cases[] = {
      {"2MCALC(H2O)", "36.0306"},
      {"MCALC(H2O", "UNSPEC.-ERROR"},
      {"MCALC(Xq2)", "MCALC Error"},
      {"MCALC(H2O,1)", "',' MCALC Error"},
  };
  for (const auto& [line, shown] : cases) {
    Evaluate(d, "2*x", "0", "1");
    Evaluate(d, line);
    EXPECT_EQ(d.Text(IDC_CALC_RESULT), shown) << line;
  }
  // The middle dot multiplies: in a hydrate, CuSO4·5H2O (249.68 g/mol), and
  // between numbers.
  Evaluate(d,
           "MCALC(CuSO4\xB7"
           "5H2O)");
  EXPECT_NEAR(std::atof(d.Text(IDC_CALC_RESULT).c_str()), 249.68, 0.01);
  Evaluate(d,
           "2\xB7"
           "3");
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "6");
  // An error empties table and integral value.
  Evaluate(d, "2*x", "0", "1");
  Evaluate(d, "x*MCALC(Xq2)");
  EXPECT_EQ(d.Text(IDC_CALC_TABLE), "");
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "");
}

TEST_F(CalculatorTest, KeysEditAtTheCaretAndCalculateKeepsTheLine) {
  DialogDriver d("CALCULATOR");
  VControl* line = d.Control(IDC_CALC_LINE);
  d.SetText(IDC_CALC_LINE, "1+2");
  line->SetSel(2, 2);
  d.Click(IDC_CALC_SIN);
  EXPECT_EQ(d.Text(IDC_CALC_LINE), "1+SIN(2");
  int s, e;
  line->GetSel(&s, &e);
  EXPECT_EQ(s, 6);
  EXPECT_EQ(e, 6);
  d.Click(CalculatorDigitKey(5));
  EXPECT_EQ(d.Text(IDC_CALC_LINE), "1+SIN(52");

  d.SetText(IDC_CALC_LINE, "1234");
  line->SetSel(2, 4);
  d.Click(IDC_CALC_DELETE);
  EXPECT_EQ(d.Text(IDC_CALC_LINE), "12");
  d.Enter();
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "12");
  d.Click(IDC_CALC_CLEAR);
  EXPECT_EQ(d.Text(IDC_CALC_LINE), "");
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "");

  // Calculate on a blank line empties the results without evaluating.
  Evaluate(d, "2*x");
  d.SetText(IDC_CALC_LINE, "   ");
  d.Click(IDC_CALC_CALCULATE);
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "");
  EXPECT_EQ(d.Text(IDC_CALC_TABLE), "");
  EXPECT_EQ(d.Text(IDC_CALC_INTEGRAL), "");
  EXPECT_EQ(d.Text(IDC_CALC_LINE), "   ");
}

TEST_F(CalculatorTest, ConstantsInsertOnlyWhenTheUserChoosesOne) {
  DialogDriver d("CALCULATOR");
  EXPECT_EQ(d.Selection(IDC_CALC_CONSTANTS), 0);
  EXPECT_EQ(d.Text(IDC_CALC_LINE), "");
  EXPECT_EQ(d.Text(IDC_CALC_START), "0");
  EXPECT_EQ(d.Text(IDC_CALC_SECOND), "1");
  d.SetText(IDC_CALC_LINE, "2**2");
  d.Control(IDC_CALC_LINE)->SetSel(2, 2);
  d.Select(IDC_CALC_CONSTANTS, 2);  // R in J/(mol K)
  EXPECT_EQ(d.Text(IDC_CALC_LINE), "2*8.314462618*2");
  EXPECT_EQ(g_CalcPendingConstant, -1);
  d.Enter();
  EXPECT_EQ(d.Text(IDC_CALC_RESULT), "33.2579");
}

TEST_F(CalculatorTest, PointCountFromTheSettingsIsBroughtIntoRange) {
  g_CalcPointCount = 0;
  g_CalcXRangeMode = 1;
  DialogDriver d("CALCULATOR");
  EXPECT_EQ(d.Text(IDC_CALC_POINTS), "2");
  Evaluate(d, "x", "0", "1");
  EXPECT_EQ(Rows(d.Text(IDC_CALC_TABLE)).size(), 2u);
}

TEST_F(CalculatorTest, MissingConstantsFileLeavesTheListEmpty) {
  std::filesystem::remove(data_.Atomdata() / "clcconst.dat");
  DialogDriver d("CALCULATOR");
  EXPECT_EQ(d.Count(IDC_CALC_CONSTANTS), 0);
  EXPECT_TRUE(d.MessageBoxes().empty());
}

// A file of more constants than the slots lists the first hundred, each
// with its own value, and says once that the list is cut; a full file says
// nothing.
TEST_F(CalculatorTest, RecordsAfterTheHundredthAreIgnoredAndTheListSaysSo) {
  const struct {
    int records;
    std::int32_t language;
    std::string box;  // "" for none
  } cases[] = {
      {100, kLanguageEnglish, ""},
      {105, kLanguageEnglish,
       "LIST CUT\n\nThe list shows only the first 100\nof its 105 entries from the file below.\n\n"
       "dats\\datfiles\\atomdata\\clcconst.dat"},
      {101, kLanguageNorwegian,
       "LISTEN ER AVKORTET\n\nListen viser bare de f\xF8rste 100\nav sine 101 oppf\xF8ringer fra filen "
       "nedenfor.\n\ndats\\datfiles\\atomdata\\clcconst.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    g_LanguageCode = c.language;
    std::vector<std::string> lines;
    for (int k = 0; k < c.records; ++k) {
      lines.push_back("\\");
      lines.push_back(std::to_string(k));
      lines.push_back("c" + std::to_string(k));
      lines.push_back("k" + std::to_string(k));
    }
    lines.push_back("\\");
    ASSERT_TRUE(WriteLinesAtomically((data_.Atomdata() / "clcconst.dat").string(), lines));
    DialogDriver d("CALCULATOR");
    EXPECT_EQ(d.Count(IDC_CALC_CONSTANTS), 100);
    EXPECT_EQ(d.Items(IDC_CALC_CONSTANTS).back(), c.language == kLanguageEnglish ? "c99" : "k99");
    if (c.box.empty()) {
      EXPECT_TRUE(d.MessageBoxes().empty());
    } else {
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, c.box);
      EXPECT_EQ(d.MessageBoxes()[0].caption, EditionCaption(c.language == kLanguageEnglish));
    }
    d.Select(IDC_CALC_CONSTANTS, 99);
    EXPECT_EQ(d.Text(IDC_CALC_LINE), "99");
  }
}

// ---- The shipped constants ---------------------------------------------------------------------

TEST(CalculatorConstants, ShippedFileHoldsCodataValues) {
  // CODATA 2018 recommended values (exact where the SI defines them).
  const double expected[] = {
      6.02214076e23,
      1.380649e-23,
      8.314462618,
      0.08205736608,
      0.08314462618,
      1.987204259,
      96485.33212,
      6.62607015e-34,
      1.054571817e-34,
      3.990312712e-10,
      299792458,
      1.602176634e-19,
      9.1093837015e-31,
      1.67262192369e-27,
      1.67492749804e-27,
      1.66053906660e-27,
      5.48579909065e-4,
      1.007276466621,
      1.00866491595,
      1836.15267343,
      0.99999999965e-3,
      8.8541878128e-12,
      1.25663706212e-6,
      6.67430e-11,
      9.80665,
      22.41396954,
      22.71095464,
      2.686780111e25,
      273.15,
      101325,
      100000,
      10973731.568160,
      5.29177210903e-11,
      5.670374419e-8,
      2.897771955e-3,
      7.2973525693e-3,
      1.602176634e-19,
      8.617333262e-5,
      4.3597447222071e-18,
      9.2740100783e-24,
      5.0507837461e-27,
      2.42631023867e-12,
  };
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/clcconst.dat"));
  ASSERT_EQ(file.RecordCount(), sizeof expected / sizeof expected[0]);
  ASSERT_LE(file.RecordCount(), static_cast<size_t>(kCalcMaxConstants));
  EXPECT_EQ(file.Lines().front(), "\\");
  EXPECT_EQ(file.Lines().back(), "\\");
  for (size_t k = 0; k < file.RecordCount(); ++k) {
    const std::string value = file.Field(k, 1);
    EXPECT_LE(value.size(), static_cast<size_t>(kCalcConstantValueChars)) << value;
    EXPECT_EQ(value.find('e'), std::string::npos) << value;
    EXPECT_FALSE(file.Field(k, 2).empty()) << k;
    EXPECT_FALSE(file.Field(k, 3).empty()) << k;
    EXPECT_LE(file.Field(k, 2).size(), 32u) << file.Field(k, 2);
    EXPECT_LE(file.Field(k, 3).size(), 32u) << file.Field(k, 3);
    double v = 0.0;
    ASSERT_EQ(ExprValueAt(0, 0, value, v, 0.0, 0.0), 0) << value;
    EXPECT_NEAR(v, expected[k], std::fabs(expected[k]) * 1e-12) << value;
  }
}

// ---- Random lines ------------------------------------------------------------------------------

// The whole text as one finite number (up to the double range, which the
// number scanner does not reach).
bool ReadFinite(const std::string& text, double& value) {
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0' && std::isfinite(value);
}

TEST(CalculatorRandomLines, TablesAreWellFormedRowsOfTheRange) {
  GlobalGuard<int> angle(g_CalcAngleMode, 0);
  GlobalGuard<int> range(g_CalcXRangeMode, 0);
  GlobalGuard<int> points(g_CalcPointCount, 21);
  // Expressions in x grown from numbers, x, functions and operators, one in
  // five with a random piece put in, so that most make a table and some fail.
  const std::vector<std::string> leaves = {"0", "1", "7", "0.5", "X", "x", "pi", "1E308", "H2O", "e"};
  const std::vector<std::string> functions = {"SIN(", "LOG(", "SQRT(", "10^(", "e^(", "FLOOR(", "("};
  const std::vector<std::string> operators = {"+", "-", "*", "/", "^"};
  const std::vector<std::string> noise = {"(", ")", ",", "Q", "%", "MCALC(", "\xe6", " ", "\t", "E"};
  std::mt19937 random(20261214);
  auto draw = [&](const std::vector<std::string>& pool) { return pool[random() % pool.size()]; };
  std::function<std::string(int)> expression = [&](int depth) {
    std::string text =
        random() % 3 || depth == 0 ? draw(leaves) : draw(functions) + expression(depth - 1) + ")";
    if (depth > 0 && random() % 2) text += draw(operators) + expression(depth - 1);
    return text;
  };
  int tables = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string line = expression(3);
    if (line.find_first_of("xX") == std::string::npos) line += "+x";
    if (random() % 5 == 0) line.insert(random() % (line.size() + 1), draw(noise));
    g_CalcAngleMode = static_cast<int>(random() % 2);
    g_CalcXRangeMode = static_cast<int>(random() % 3);
    g_CalcPointCount = 2 + static_cast<int>(random() % 40);
    const double x0 = static_cast<int>(random() % 7) - 3;
    const double v = 1 + random() % 3;
    CalcOutcome out = EvaluateCalculatorLine(line, x0, v);
    EXPECT_LT(out.table.size(), static_cast<size_t>(kCalcTableBufferSize)) << line;
    if (out.table.empty()) continue;
    ++tables;
    // Rows of x padded to ten characters, a blank and the value, the x
    // running from the start by the step of the range to exactly its end:
    // row r at the exact (x0 (n - 1) + r (v - x0)) / (n - 1) in stop mode,
    // x0 + r v in step mode, whole numbers here (exact in a double) but for
    // the one division, which rounds to the nearest double.
    const int n = g_CalcPointCount;
    const auto rowX = [&](int r) {
      return g_CalcXRangeMode == 1 ? (x0 * (n - 1) + r * (v - x0)) / (n - 1) : x0 + r * v;
    };
    // Each value is the evaluator's at its own row's x, of the line as the
    // calculator reads it: without blanks, control characters and bytes
    // beyond ASCII, its MCALC terms weighed.
    std::string read;
    for (char ch : line)
      if (static_cast<unsigned char>(ch) >= 33 && static_cast<unsigned char>(ch) <= 127) read += ch;
    ASSERT_EQ(SubstituteMcalc(read), 0) << line;
    int row = 0;
    const int failuresBefore = FailuresSoFar();
    for (size_t at = 0; at < out.table.size() && FailuresSoFar() == failuresBefore; ++row) {
      const size_t end = out.table.find("\r\n", at);
      ASSERT_NE(end, std::string::npos) << line;
      const std::string text = out.table.substr(at, end - at);
      at = end + 2;
      const size_t blank = text.find(' '), value = text.find_first_not_of(' ', blank);
      ASSERT_NE(value, std::string::npos) << line << ": " << text;
      EXPECT_GE(value, 11u) << line << ": " << text;
      double x = 0, y = 0;
      EXPECT_TRUE(ReadFinite(text.substr(0, blank), x)) << line << ": " << text;
      // A value that is no finite number shows the error word instead.
      const std::string shown = text.substr(value);
      EXPECT_TRUE(shown == NonFiniteResultText() || (ReadFinite(shown, y))) << line << ": " << text;
      EXPECT_NEAR(x, rowX(row), 1e-5 * (1 + std::fabs(x))) << line << ": " << text;
      double expected = 0;
      ASSERT_EQ(ExprValueAt(0, g_CalcAngleMode, read, expected, rowX(row), 0.0), 0) << line << ": " << text;
      if (std::isfinite(expected))
        EXPECT_NEAR(y, expected, 5e-6 * std::fabs(expected)) << line << ": " << text;
      else
        EXPECT_EQ(shown, NonFiniteResultText()) << line << ": " << text;
    }
    EXPECT_LE(row, g_CalcPointCount) << line;
  }
  EXPECT_GE(tables, 1000) << "random lines that made a table, of 3000";
}

}  // namespace
