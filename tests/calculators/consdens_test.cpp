// The density-table editor: the record file it writes (golden bytes), its
// checks, the curve it paints (recorded calls), and the shipped data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "calculators/concengine.h"
#include "calculators/consdens.h"
#include "core/elements.h"
#include "core/formula.h"
#include "core/numeric.h"
#include "core/textutil.h"
#include "dialogdriver.h"
#include "shell/recordfile.h"
#include "tooltest.h"

namespace {

struct Density {
  std::string name, formula, comment, table;
};

// The bytes of concdens.dat holding these records: each 100 lines, the
// name on line 1, the formula on 2, the comment on 37, the table on 69.
std::string FileBytes(const std::vector<Density>& records) {
  std::string out;
  for (const Density& r : records) {
    std::vector<std::string> lines(100);
    lines[0] = "\\";
    lines[1] = r.name;
    lines[2] = r.formula;
    lines[37] = r.comment;
    lines[69] = r.table;
    for (const std::string& l : lines) out += l + "\r\n";
  }
  return out + "\\\r\n";
}

const Density kA{"Acid A", "HCl", "first",
                 "0 1\x07"
                 "10 1.05\x07"
                 "20 1.1"};
const Density kB{"Base B", "NaOH", "second",
                 "0 1\x07"
                 "10 1.11\x07"
                 "20 1.22"};
const Density kC{"Salt C", "NaCl", "third",
                 "0 1\x07"
                 "10 1.07\x07"
                 "20 1.15"};
const Density kNew{"New D", "KCl", "fourth",
                   "0 1\x07"
                   "10 1.06\x07"
                   "20 1.13"};

class DensityEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApplication();
    data_.CopyShippedAtomdata();
  }
  std::filesystem::path File() const { return data_.Atomdata() / "concdens.dat"; }
  void Write(const std::string& bytes) { std::ofstream(File(), std::ios::binary) << bytes; }
  std::string Read() {
    std::ifstream in(File(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Fill(DialogDriver& d, const Density& r) {
    d.SetText(IDC_CONSDENS_NAME, r.name);
    d.SetText(IDC_CONSDENS_FORMULA, r.formula);
    d.SetText(IDC_CONSDENS_COMMENT, r.comment);
    d.SetText(IDC_CONSDENS_TABLE, ExpandLineBreaks(r.table));
  }

  TempDataFolder data_{"valdro-consdens"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> changed_{g_EditorDataChanged, 0};
};

TEST_F(DensityEditorTest, GoldenFilesForEveryOperation) {
  struct Case {
    ControlId button;
    int selected;
    std::vector<Density> after;
    int selectedAfter;
  };
  const Case cases[] = {
      {IDC_CONSDENS_BEFORE, 0, {kNew, kA, kB, kC}, 0}, {IDC_CONSDENS_BEFORE, 1, {kA, kNew, kB, kC}, 1},
      {IDC_CONSDENS_BEFORE, 2, {kA, kB, kNew, kC}, 2}, {IDC_CONSDENS_AFTER, 0, {kA, kNew, kB, kC}, 1},
      {IDC_CONSDENS_AFTER, 1, {kA, kB, kNew, kC}, 2},  {IDC_CONSDENS_AFTER, 2, {kA, kB, kC, kNew}, 3},
      {IDC_CONSDENS_REPLACE, 0, {kNew, kB, kC}, 0},    {IDC_CONSDENS_REPLACE, 1, {kA, kNew, kC}, 1},
      {IDC_CONSDENS_REPLACE, 2, {kA, kB, kNew}, 2},    {IDC_CONSDENS_DELETE, 0, {kB, kC}, 0},
      {IDC_CONSDENS_DELETE, 1, {kA, kC}, 1},           {IDC_CONSDENS_DELETE, 2, {kA, kB}, 1},
  };
  for (const Case& c : cases) {
    Write(FileBytes({kA, kB, kC}));
    DialogDriver d("CONSDENS");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(g_EditorDataChanged, 1);
    EXPECT_EQ(d.Selection(IDC_CONSDENS_LIST), 0);
    Fill(d, kNew);
    d.Select(IDC_CONSDENS_LIST, c.selected);
    d.Click(c.button);
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_EQ(Read(), FileBytes(c.after)) << c.button << " on " << c.selected;
    EXPECT_EQ(d.Selection(IDC_CONSDENS_LIST), c.selectedAfter) << c.button << " on " << c.selected;
    EXPECT_EQ(static_cast<size_t>(d.Count(IDC_CONSDENS_LIST)), c.after.size());
    EXPECT_EQ(g_EditorDataChanged, 2);
  }
}

TEST_F(DensityEditorTest, EmptyAndMissingTables) {
  for (bool missing : {false, true}) {
    if (missing)
      std::filesystem::remove(File());
    else
      Write("\\\r\n");
    DialogDriver d("CONSDENS");
    EXPECT_EQ(d.Count(IDC_CONSDENS_LIST), 0);
    d.Click(IDC_CONSDENS_DELETE);  // nothing to delete
    EXPECT_EQ(g_EditorDataChanged, 2);
    Fill(d, kNew);
    d.Click(IDC_CONSDENS_AFTER);
    EXPECT_EQ(Read(), FileBytes({kNew}));
    EXPECT_EQ(d.Items(IDC_CONSDENS_LIST), std::vector<std::string>{"New D"});
    EXPECT_EQ(d.Selection(IDC_CONSDENS_LIST), 0);
    d.Click(IDC_CONSDENS_DELETE);
    EXPECT_EQ(Read(), "\\\r\n");
    EXPECT_EQ(d.Count(IDC_CONSDENS_LIST), 0);
  }
}

TEST_F(DensityEditorTest, DensityTextIsStoredOnOneLineAndShownAgain) {
  Write("\\\r\n");
  DialogDriver d("CONSDENS");
  Fill(d, kNew);
  d.SetText(IDC_CONSDENS_TABLE, "0\t1.0\r\n10\\ 1.05\x07\r\n20\t1.1");
  d.SetText(IDC_CONSDENS_COMMENT, "\\note");
  d.Click(IDC_CONSDENS_BEFORE);
  Density stored = kNew;
  stored.comment = " note";
  stored.table =
      "0\t1.0\x07"
      "10  1.05 \x07"
      "20\t1.1";
  EXPECT_EQ(Read(), FileBytes({stored}));
  EXPECT_EQ(d.Text(IDC_CONSDENS_COMMENT), "\\note");  // the field keeps what was typed
  d.Click(IDC_CONSDENS_CLEAR);
  EXPECT_EQ(d.Text(IDC_CONSDENS_TABLE), "");
  EXPECT_EQ(d.Text(IDC_CONSDENS_WEIGHT), "");
  d.DoubleClick(IDC_CONSDENS_LIST, 0);
  EXPECT_EQ(d.Text(IDC_CONSDENS_TABLE), "0\t1.0\r\n10  1.05 \r\n20\t1.1");
  EXPECT_EQ(d.Text(IDC_CONSDENS_NAME), "New D");
  EXPECT_EQ(d.Text(IDC_CONSDENS_FORMULA), "KCl");
  EXPECT_EQ(d.Text(IDC_CONSDENS_COMMENT), " note");
  EXPECT_EQ(d.Text(IDC_CONSDENS_WEIGHT), "74.551");
}

TEST_F(DensityEditorTest, ChecksInOrderFormulaHighlightDuplicate) {
  Write(FileBytes({kA, kB, kC}));
  DialogDriver d("CONSDENS");
  d.SetText(IDC_CONSDENS_FORMULA, "2gNaCl");
  EXPECT_EQ(d.Text(IDC_CONSDENS_WEIGHT), "");
  EXPECT_EQ(g_DensityFormulaMass, 0.0f);
  d.SetText(IDC_CONSDENS_NAME, "acid a");
  d.Select(IDC_CONSDENS_LIST, -1);
  d.Click(IDC_CONSDENS_BEFORE);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "CHEMICAL FORMULA ERROR\n\n");
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
  d.SetText(IDC_CONSDENS_FORMULA, "NaCl");
  EXPECT_EQ(d.Text(IDC_CONSDENS_WEIGHT), "58.4425");
  d.Click(IDC_CONSDENS_BEFORE);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[1].text.rfind("MISSING HIGHLIGHT", 0), 0u);
  d.Select(IDC_CONSDENS_LIST, 1);
  d.Click(IDC_CONSDENS_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 3u);
  EXPECT_EQ(d.MessageBoxes()[2].text,
            "DUPLICATION WARNING\n\nIllegal attempt to duplicate existing\nlist box element!\n\n");
  // Replace may keep its own name, in another letter case too.
  d.Select(IDC_CONSDENS_LIST, 0);
  d.Click(IDC_CONSDENS_REPLACE);
  EXPECT_EQ(d.MessageBoxes().size(), 3u);
  EXPECT_EQ(d.Items(IDC_CONSDENS_LIST)[0], "acid a");
  EXPECT_EQ(Read().substr(0, 3 + 8), "\\\r\nacid a\r\n");
}

// A line of the density table that is not a w/w% and a density is refused
// with the number box naming it, after the formula check; nothing is stored.
// "10 1,0707 / 20 abc" was paired into densities of 707 and 20 g/mL.
TEST_F(DensityEditorTest, TableLinesThatAreNotTwoNumbersAreRefused) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    Write(FileBytes({kA}));
    const std::string before = Read();
    DialogDriver d("CONSDENS");
    Fill(d, kNew);
    d.Select(IDC_CONSDENS_LIST, 0);
    // The line, and the column of a number that does not read.
    const std::string column = english ? ", column " : ", kolonne ";
    const std::pair<const char*, std::string> refused[] = {
        {"10 1,0707\r\n20 abc", "1" + column + "4: 10 1,0707"},
        {"0 0.9982\r\n10 1.0707\r\n20 abc", "3" + column + "4: 20 abc"},
        {"0 0.9982\r\n10", "2: 10"},
    };
    for (const auto& [table, line] : refused) {
      d.ClearMessageBoxes();
      d.SetText(IDC_CONSDENS_TABLE, table);
      d.Click(IDC_CONSDENS_AFTER);
      ASSERT_EQ(d.MessageBoxes().size(), 1u) << table;
      // The line named, then why on a line of its own.
      EXPECT_EQ(d.MessageBoxes()[0].text.rfind(
                    DensityTableNumberErrorText(english) + (english ? "Line " : "Linje ") + line + "\n", 0),
                0u);
      EXPECT_EQ(d.MessageBoxes()[0].text.rfind(english ? "NUMBER ERROR\n\n" : "TALLFEIL\n\n", 0), 0u);
      EXPECT_EQ(d.MessageBoxes()[0].caption, english ? "VALDRO Studio" : "VALDRO Studie");
      EXPECT_EQ(Read(), before);
      EXPECT_EQ(d.Count(IDC_CONSDENS_LIST), 1);
    }
    // A backslash is stored as a blank, so it passes as one.
    d.ClearMessageBoxes();
    d.SetText(IDC_CONSDENS_TABLE, "0 0.9982\r\n10\\1.0707");
    d.Click(IDC_CONSDENS_AFTER);
    EXPECT_TRUE(d.MessageBoxes().empty());
    EXPECT_EQ(d.Count(IDC_CONSDENS_LIST), 2);
  }
}

// Drawing the graph judges the table as storing does: one with a line that
// is not a w/w% and a density is refused in the same box and draws none of
// its numbers ("10 1,0707" read as one list is 10, 1 and 707).
TEST_F(DensityEditorTest, DrawRefusesATableStoringRefuses) {
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    const bool english = language == kLanguageEnglish;
    Write(FileBytes({kA}));
    DialogDriver d("CONSDENS");
    const std::string table = "0 0.9982\r\n10 1,0707\r\n20 1.1";
    d.SetText(IDC_CONSDENS_TABLE, table);
    d.ClearMessageBoxes();
    d.Click(IDC_CONSDENS_DRAW);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text,
              DensityTableNumberErrorText(english) +
                  (english ? "Line 2, column 4: 10 1,0707\nA decimal comma: write 1.0707, not 1,0707."
                           : "Linje 2, kolonne 4: 10 1,0707\nDesimalkomma: skriv 1.0707, ikke 1,0707."));
    EXPECT_EQ(d.Text(IDC_CONSDENS_TABLE), table);
    VRecordingDC dc;
    d.As<Cwm_CONSDENSDlg>().PaintDensityCurve(dc);
    EXPECT_TRUE(dc.CallsNamed("LineTo").empty());
    // Mended, the curve is drawn.
    d.SetText(IDC_CONSDENS_TABLE, "0 0.9982\r\n10 1.0707\r\n20 1.1");
    d.ClearMessageBoxes();
    d.Click(IDC_CONSDENS_DRAW);
    EXPECT_TRUE(d.MessageBoxes().empty());
    VRecordingDC mended;
    d.As<Cwm_CONSDENSDlg>().PaintDensityCurve(mended);
    EXPECT_FALSE(mended.CallsNamed("LineTo").empty());
  }
}

TEST_F(DensityEditorTest, NorwegianTextsAndMessages) {
  g_LanguageCode = kLanguageNorwegian;
  Write(FileBytes({kA}));
  DialogDriver d("CONSDENS");
  EXPECT_EQ(d.Caption(), "VALDRO Studie - KONSENTRASJON OG FORTYNNINGSKALKULATOR - TETTHETSDATA");
  EXPECT_EQ(d.Text(IDC_CONSDENS_BEFORE), "F\xF8r");
  // The empty form lacks the name before anything else.
  d.Click(IDC_CONSDENS_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "MANGLENDE NAVN\n\nListeelementet m\xE5 ha et navn!");
  d.SetText(IDC_CONSDENS_NAME, "ACID A");
  d.Click(IDC_CONSDENS_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[1].text, "FEIL I KJEMISK FORMEL\n\n");
  EXPECT_EQ(d.MessageBoxes()[1].caption, "VALDRO Studie");
  d.SetText(IDC_CONSDENS_FORMULA, "HCl");
  d.Click(IDC_CONSDENS_AFTER);
  ASSERT_EQ(d.MessageBoxes().size(), 3u);
  EXPECT_EQ(d.MessageBoxes()[2].text,
            "DUPLIKASJONSADVARSEL\n\nFors\xF8k p\xE5 \xE5 tilf\xF8re listen et navn\nsom fra f\xF8r befinner "
            "seg i listen!\n\n");
}

// ---- The curve ---------------------------------------------------------------------------------

std::vector<std::string> Calls(const std::string& text, const char* op = nullptr) {
  VRecordingDC dc;
  DrawDensityCurve(dc, text);
  std::vector<std::string> out;
  for (const DrawCall& c : dc.Calls())
    if (!op || c.op == op) out.push_back(c.ToString());
  return out;
}

int Count(const std::vector<std::string>& calls, const std::string& prefix) {
  int n = 0;
  for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
  return n;
}

TEST(DensityCurve, TwoPairsDrawNothing) {
  const auto calls = Calls("0 1\r\n10 1.1");
  EXPECT_EQ(Count(calls, "LineTo"), 0);
  EXPECT_EQ(Count(calls, "TextOut"), 0);
}

TEST(DensityCurve, ThreePairsDrawFrameCurvePlusSignsAndLabels) {
  const auto calls = Calls("0 1.0\r\n10 1.05\r\n20 1.1");
  ASSERT_GE(calls.size(), 6u);
  const std::vector<std::string> frame = {"MoveTo(38,100)", "LineTo(38,200)", "LineTo(138,200)",
                                          "LineTo(138,100)", "LineTo(38,100)"};
  EXPECT_EQ(std::vector<std::string>(calls.begin() + 1, calls.begin() + 6), frame);
  // Samples: 0 .. 20 in steps of 0.02 (about a thousand), then 3 plus signs.
  const int lines = Count(calls, "LineTo");
  EXPECT_GE(lines, 4 + 995 + 6);
  EXPECT_LE(lines, 4 + 1002 + 6);
  EXPECT_EQ(Count(calls, "MoveTo"), 1 + 1 + 6);
  // The middle plus sign: (10, 1.05) lies in the middle of the square.
  const auto moves = Calls("0 1.0\r\n10 1.05\r\n20 1.1", "MoveTo");
  EXPECT_EQ(moves[4], "MoveTo(88,146)");
  EXPECT_EQ(moves[5], "MoveTo(84,150)");
  const auto texts = Calls("0 1.0\r\n10 1.05\r\n20 1.1", "TextOut");
  const std::vector<std::string> expected = {"TextOut(35,207,\"0\")",   "TextOut(74,207,\"w/w%\")",
                                             "TextOut(131,207,\"20\")", "TextOut(8,193,\"1.000\")",
                                             "TextOut(8,93,\"1.100\")", "TextOut(17,157,\"g/mL\")"};
  EXPECT_EQ(texts, expected);
  VRecordingDC dc;
  DrawDensityCurve(dc, "0 1.0\r\n10 1.05\r\n20 1.1");
  const auto fonts = dc.CallsNamed("SelectFont");
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].text, "Times New Roman");
  EXPECT_EQ(fonts[0].args[0], 14);
  EXPECT_EQ(fonts[1].args[0], 11);
  EXPECT_EQ(fonts[1].args[2], 900);  // rotated, reading upwards
}

// The check that stores a table reads "1.1E+0" as 1.1, and so does the
// graph: each table draws as its values written plainly.
TEST(DensityCurve, ExponentsDrawAsTheirValues) {
  const std::pair<const char*, const char*> same[] = {
      {"10 1.07\r\n20 1.1E+0\r\n30 1.15", "10 1.07\r\n20 1.1\r\n30 1.15"},
      {"1E+1 1.07\r\n2e+1 11E-1\r\n3.0E+01 1.15e+00", "10 1.07\r\n20 1.1\r\n30 1.15"},
      {"+10 1.07\r\n20 +1.1\r\n30 1.15", "10 1.07\r\n20 1.1\r\n30 1.15"},
  };
  for (const auto& [written, plain] : same) {
    const auto calls = Calls(written);
    EXPECT_GT(Count(calls, "LineTo"), 1000) << written;
    EXPECT_EQ(calls, Calls(plain)) << written;
  }
}

TEST(DensityCurve, LabelsAndEdgeCases) {
  // Mass-fraction labels are truncated.
  auto texts = Calls("2.5 1.0\r\n50 1.1\r\n97.9 1.2", "TextOut");
  EXPECT_EQ(texts[0], "TextOut(35,207,\"2\")");
  EXPECT_EQ(texts[2], "TextOut(131,207,\"97\")");
  // Equal densities: a middle line, labels 0.001 below and above.
  texts = Calls("0 1.2\r\n10 1.2\r\n20 1.2", "TextOut");
  EXPECT_EQ(texts[3], "TextOut(8,193,\"1.199\")");
  EXPECT_EQ(texts[4], "TextOut(8,93,\"1.201\")");
  VRecordingDC flatDc;
  DrawDensityCurve(flatDc, "0 1.2\r\n10 1.2\r\n20 1.2");
  const auto flatLines = flatDc.CallsNamed("LineTo");
  ASSERT_GT(flatLines.size(), 1000u);
  for (size_t i = 4; i + 6 < flatLines.size(); ++i) {  // the curve, between frame and plus signs
    EXPECT_GE(flatLines[i].args[1], 149);
    EXPECT_LE(flatLines[i].args[1], 151);
  }
  // Equal mass fractions: only the x labels, "w/w%" and "g/mL".
  const auto same = Calls("10 1.0\r\n10 1.1\r\n10 1.2");
  EXPECT_EQ(Count(same, "LineTo"), 0);
  EXPECT_EQ(Calls("10 1.0\r\n10 1.1\r\n10 1.2", "TextOut"),
            (std::vector<std::string>{"TextOut(31,207,\"10\")", "TextOut(74,207,\"w/w%\")",
                                      "TextOut(131,207,\"10\")", "TextOut(17,157,\"g/mL\")"}));
  // A repeated mass fraction among others: no curve either.
  EXPECT_EQ(Count(Calls("0 1.0\r\n10 1.1\r\n10 1.2\r\n20 1.3"), "LineTo"), 0);
  // Descending pairs draw what ascending ones draw.
  EXPECT_EQ(Calls("20 1.1\r\n10 1.05\r\n0 1.0"), Calls("0 1.0\r\n10 1.05\r\n20 1.1"));
  // Densities of 10 and more: two decimals.
  texts = Calls("0 9\r\n10 10\r\n20 12", "TextOut");
  EXPECT_EQ(texts[3], "TextOut(14,193,\"9.00\")");
  EXPECT_EQ(texts[4], "TextOut(8,93,\"12.00\")");
}

TEST(DensityCurve, RandomTablesStayInsideThePlot) {
  // Tables of 3 to 25 pairs: distinct mass fractions (one table in ten
  // repeats one, which draws no curve) in random order, some tiny, close
  // or negative; densities mostly ordinary, some zero, negative or large;
  // now and then a malformed token, which draws nothing. (Far larger values overflow the
  // spline's arithmetic or make its samples too coarse to pass the points.)
  std::vector<std::string> xs = {"-10", "1e-30", "0.001", "99.99"};
  for (int k = 0; k <= 40; ++k) xs.push_back(FormatNumber("%g", k * 2.5));
  const std::vector<std::string> ys = {"0.8", "1.0", "1.05", "1.3", "2", "0", "-1", "1e-30", "19.3", "1000"};
  std::mt19937 random(7);
  auto density = [&] {
    // The first five four times as often as the rest.
    const size_t k = random() % (ys.size() + 15);
    return k < 20 ? ys[k % 5] : ys[k - 15];
  };
  using G = DensityPlotGeometry;
  // The plus signs reach 4 pixels past a point, and a point may lie a pixel
  // or two past the range of the sampled curve.
  const int L = G::kLeft, T = G::kTop, S = G::kSize, plus = 4 + 2;
  int drawn = 0;
  for (int i = 0; i < 500; ++i) {
    std::shuffle(xs.begin(), xs.end(), random);
    const bool repeat = random() % 10 == 0;
    std::string text;
    for (int k = 3 + static_cast<int>(random() % 23); k > 0; --k) {
      text += xs[repeat && k == 1 ? 2 : k] + (random() % 50 ? " " : ",") + density();
      if (k > 1) text += random() % 60 ? "\r\n" : " x\r\n";
    }
    VRecordingDC dc;
    DrawDensityCurve(dc, text);
    const auto lines = dc.CallsNamed("LineTo");
    EXPECT_LT(dc.Calls().size(), 2000u) << text;
    // A malformed token is refused whole: nothing of the table is drawn.
    const bool malformed = text.find_first_of(",x") != std::string::npos;
    if (malformed) {
      EXPECT_TRUE(lines.empty()) << text;
    }
    if (lines.empty()) continue;
    ++drawn;
    // The frame, the curve and the plus signs on the points stay on the plot.
    const int failuresBefore = FailuresSoFar();
    for (size_t k = 0; k < lines.size() && FailuresSoFar() == failuresBefore; ++k) {
      EXPECT_GE(lines[k].args[0], L - plus) << text;
      EXPECT_LE(lines[k].args[0], L + S + plus) << text;
      EXPECT_GE(lines[k].args[1], T - plus) << text;
      EXPECT_LE(lines[k].args[1], T + S + plus) << text;
    }
    for (const std::string& label : Calls(text, "TextOut")) {
      EXPECT_EQ(label.find("nan"), std::string::npos) << text;
      EXPECT_EQ(label.find("inf"), std::string::npos) << text;
    }
  }
  EXPECT_GE(drawn, 250) << "density curves drawn, of 500 tables";
}

// ---- The shipped data ----------------------------------------------------------------------------

TEST(DensityData, ShippedTablesArePublishedDensities) {
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/concdens.dat"));
  ASSERT_GE(file.RecordCount(), 25u);
  ASSERT_LE(file.RecordCount(), 35u);
  EXPECT_EQ(file.Lines().back(), "\\");
  std::set<std::string> names;
  std::map<std::string, std::pair<PointList, int>> tables;
  for (size_t k = 0; k < file.RecordCount(); ++k) {
    const std::string name = file.Field(k, kDensityNameField);
    std::string key = name;
    ConvertCase(key, 0);
    EXPECT_TRUE(names.insert(key).second) << name;
    EXPECT_LE(name.size(), 37u) << name;
    EXPECT_GT(DensityFormulaMass(file.Field(k, kDensityFormulaField)), 0.0f) << name;
    const std::string comment = file.Field(k, kDensityCommentField);
    EXPECT_TRUE(comment.find("CRC") != std::string::npos || comment.find("Perry's") != std::string::npos)
        << name;
    std::string text = file.Field(k, kDensityTableField);
    std::string unsorted = text;
    PointList points{}, asStored{};
    const int n = ParseNumberList(1, text, points);
    ParseNumberList(0, unsorted, asStored);
    EXPECT_GE(n, 8) << name;
    EXPECT_LE(n, 25) << name;
    for (int i = 0; i < n; ++i) {
      EXPECT_GE(points[i], 0.0f) << name;
      EXPECT_LE(points[i], 100.0f) << name;
      if (i > 0) {
        EXPECT_GT(asStored[i], asStored[i - 1]) << name << " pair " << i;
      }
      EXPECT_GE(points[SPLINE_STRIDE + i], 0.6f) << name;
      EXPECT_LE(points[SPLINE_STRIDE + i], 2.0f) << name;
    }
    tables[file.Field(k, kDensityFormulaField)] = {points, n};
  }
  // Spot values (CRC Handbook, 20 °C) through the engine's spline.
  const struct {
    const char* formula;
    double w, d;
  } spots[] = {{"HCl", 36, 1.179},
               {"H2SO4", 98, 1.836},
               {"NaOH", 50, 1.525},
               {"NaCl", 26, 1.197},
               {"C2H5OH", 50, 0.914}};
  for (const auto& s : spots) {
    ASSERT_TRUE(tables.count(s.formula)) << s.formula;
    ResetConcentrationState(1);
    g_ConcState.tables.ww = tables[s.formula].first;
    g_ConcState.pairCount = tables[s.formula].second;
    g_ConcState.formulaMass = 50.0f;
    BuildConcentrationTables();
    ASSERT_GE(g_ConcState.pairCount, 8) << s.formula;
    EXPECT_NEAR(ConcSplineAt(g_ConcState.tables.ww, g_ConcState.tables.wwSpline, g_ConcState.pairCount, s.w),
                s.d, 0.003)
        << s.formula;
  }
  ResetConcentrationState(1);
  g_ConcState.pairCount = 0;
  g_ConcState.formulaMass = 0.0f;
}

// The potassium hydroxide and formic acid tables are the CRC Handbook's rows
// at 20 °C ("Concentrative Properties of Aqueous Solutions"): every row
// inside the Handbook's range is one of its rows, as printed.
TEST(DensityData, PotassiumHydroxideAndFormicAcidAreTheHandbooksRowsAt20C) {
  const std::map<std::string, std::map<double, double>> handbook = {
      {"KOH", {{0.5, 1.0025}, {1, 1.0068},  {2, 1.0155},  {3, 1.0242},  {4, 1.0330},  {5, 1.0419},
               {6, 1.0509},   {7, 1.0599},  {8, 1.0690},  {9, 1.0781},  {10, 1.0873}, {11, 1.0966},
               {12, 1.1059},  {13, 1.1153}, {14, 1.1246}, {15, 1.1341}, {16, 1.1435}, {17, 1.1531},
               {18, 1.1626},  {19, 1.1722}, {20, 1.1818}, {22, 1.2014}, {24, 1.2210}, {26, 1.2408},
               {28, 1.2609},  {30, 1.2813}, {32, 1.3020}, {34, 1.3230}, {36, 1.3444}, {38, 1.3661},
               {40, 1.3881},  {42, 1.4104}, {44, 1.4331}, {46, 1.4560}, {48, 1.4791}, {50, 1.5024}}},
      {"HCOOH", {{0.5, 0.9994}, {1, 1.0006},  {2, 1.0029},  {3, 1.0053},  {4, 1.0077},  {5, 1.0102},
                 {6, 1.0126},   {7, 1.0150},  {8, 1.0175},  {9, 1.0199},  {10, 1.0224}, {12, 1.0273},
                 {14, 1.0322},  {16, 1.0371}, {18, 1.0419}, {20, 1.0467}, {24, 1.0562}, {28, 1.0654},
                 {32, 1.0746},  {36, 1.0839}, {40, 1.0935}, {44, 1.1015}, {48, 1.1097}, {52, 1.1183},
                 {56, 1.1273},  {60, 1.1364}, {64, 1.1456}, {68, 1.1544}, {70, 1.1586}}}};
  RecordFile file;
  ASSERT_TRUE(file.Read(std::string(VALDRO_DATS_DIR) + "/datfiles/atomdata/concdens.dat"));
  int checked = 0;
  for (size_t k = 0; k < file.RecordCount(); ++k) {
    const auto rows = handbook.find(file.Field(k, kDensityFormulaField));
    if (rows == handbook.end()) continue;
    ++checked;
    EXPECT_EQ(file.Field(k, kDensityCommentField).substr(0, 5),
              "20 \xB0"
              "C");
    std::string text = file.Field(k, kDensityTableField);
    PointList points{};
    const int n = ParseNumberList(1, text, points);
    int inside = 0;
    for (int i = 0; i < n; ++i) {
      const double w = points[i], d = points[SPLINE_STRIDE + i];
      if (w <= 0 || w > rows->second.rbegin()->first) continue;  // pure water, or beyond the Handbook's range
      ++inside;
      const auto row = rows->second.find(w);
      if (row == rows->second.end())
        ADD_FAILURE() << rows->first << " " << w << " % is no Handbook row";
      else
        EXPECT_NEAR(d, row->second, 5e-5) << rows->first << " " << w << " %";
    }
    EXPECT_GE(inside, 15) << rows->first;
  }
  EXPECT_EQ(checked, 2);
}

}  // namespace
