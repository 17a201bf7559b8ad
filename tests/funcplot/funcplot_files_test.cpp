// Named plots, the printed and copied picture, the CSV export and the data
// tools of the function-plot window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/datafile.h"
#include "core/settings.h"
#include "dialogdriver.h"
#include "fifo.h"
#include "funcplot/funcplot.h"
#include "funcplot/loggerengine.h"
#include "funcplot/namedplot.h"
#include "funcplot/plotstate.h"
#include "funcplot/plotzoom.h"
#include "funcplotfixture.h"
#include "shell/recordfile.h"

namespace fs = std::filesystem;
using namespace funcplot;

namespace {

std::string FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuncPlotFilesTest : public FuncPlotFixture {
 protected:
  fs::path PlotFile() const { return data_.Atomdata() / "enplot.dat"; }
  std::vector<std::string> PlotLines() {
    std::vector<std::string> lines;
    ReadLines(PlotFile().string(), lines);
    return lines;
  }
  std::vector<std::string> RecordFileKeys() {
    RecordFile file;
    file.Read(PlotFile().string());
    return file.Keys(1);
  }
  // Sets a field whatever its state (the logger's fields are disabled while
  // the logger is off).
  static void Put(DialogDriver& d, ControlId id, const std::string& text) {
    d.Dialog().SetDlgItemText(id, text);
  }
  void Store(DialogDriver& d, ControlId op, const std::string& name) {
    d.SetText(IDC_FP_PLOT_NAME, name);
    d.Click(op);
  }

  GlobalGuard<int> parameter_{g_LoggerParameter, 2};
  GlobalGuard<int> maxPoints_{g_LoggerMaxPoints, 100};
  GlobalGuard<int> interval_{g_LoggerIntervalMs, 1000};
  GlobalGuard<int> comPort_{g_LoggerComPort, 254};
  GlobalGuard<int> quality_{g_PrintQuality, 0};
};

}  // namespace

TEST_F(FuncPlotFilesTest, AnExpressionLongerThanItsLineIsRefusedNeverStoredCut) {
  // x+x+...+x: 174 and 123 characters.
  auto sum = [](std::size_t length) {
    std::string text = "x";
    while (text.size() < length) text += text.size() + 2 <= length ? "+x" : " ";
    return text;
  };
  const std::string tooLong = sum(174), longest = sum(123);
  ASSERT_EQ(tooLong.size(), 174u);
  struct Case {
    std::int32_t language;
    ControlId id;
    const char* box;
  } cases[] = {
      {kLanguageEnglish, IDC_FP_FUNCTION,
       "f(x) HAS TOO MANY CHARACTERS\n\nA stored plot keeps at most 123 characters of f(x); this one has "
       "174.\nShorten it to store the plot."},
      {kLanguageNorwegian, IDC_FP_FUNCTION,
       "f(x) HAR FOR MANGE TEGN\n\nEt lagret plott tar vare p\xE5 h\xF8yst 123 tegn av f(x); dette har 174.\nKort "
       "det ned for \xE5 lagre plottet."},
      {kLanguageEnglish, IDC_FP_GXY,
       "g(x,y) HAS TOO MANY CHARACTERS\n\nA stored plot keeps at most 123 characters of g(x,y); this one has "
       "174.\nShorten it to store the plot."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    g_LanguageCode = c.language;
    fs::remove(data_.Atomdata() / "enplot.dat");
    fs::remove(data_.Atomdata() / "noplot.dat");
    DialogDriver d("FUNCPLOT");
    d.SetText(c.id, tooLong);
    for (ControlId op : {IDC_FP_BEFORE, IDC_FP_AFTER, IDC_FP_REPLACE_PLOT}) {
      d.ClearMessageBoxes();
      Store(d, op, "Long");
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, c.box);
      EXPECT_EQ(d.MessageBoxes()[0].caption,
                c.language == kLanguageEnglish ? "VALDRO Studio" : "VALDRO Studie");
      EXPECT_EQ(d.Count(IDC_FP_PLOT_LIST), 0);
    }
    EXPECT_FALSE(fs::exists(data_.Atomdata() / "enplot.dat"));
    EXPECT_FALSE(fs::exists(data_.Atomdata() / "noplot.dat"));
    EXPECT_EQ(d.Text(c.id), tooLong);

    // What the line holds is stored whole and loaded back as it was.
    d.ClearMessageBoxes();
    d.SetText(c.id, longest);
    Store(d, IDC_FP_BEFORE, "Long");
    EXPECT_TRUE(d.MessageBoxes().empty());
    d.SetText(c.id, "");
    d.DoubleClick(IDC_FP_PLOT_LIST, 0);
    EXPECT_EQ(d.Text(c.id), longest);
  }
}

TEST_F(FuncPlotFilesTest, AllNineteenLinesGoToTheFileAndComeBack) {
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_TITLE, "\\Boiling points");
  d.SetText(IDC_FP_XTEXT, "n");
  d.SetText(IDC_FP_YTEXT, "T / K");
  const char* limits[4] = {"0", "10", "-1", "1e3"};
  for (int i = 0; i < 4; ++i) d.SetText(PlotLimitField(i), limits[i]);
  d.SetText(IDC_FP_DATA, "1 2\r\n3 4\\5");
  d.SetText(IDC_FP_FUNCTION, "sin(x)");
  d.SetText(IDC_FP_GXY, "x*y");
  Put(d, IDC_FP_INTERVAL, "5");
  Put(d, IDC_FP_PARAMETER, "3");
  Put(d, IDC_FP_MAX_POINTS, "50");
  g_LoggerComPort = 7;
  SetPlotOptions(ParsePlotOptionString("011211113"));
  g_FitModelCode = 1002;
  Store(d, IDC_FP_BEFORE, "Alkanes");
  const std::vector<std::string> expected = {"\\",
                                             "Alkanes",
                                             "",
                                             " Boiling points",
                                             "n",
                                             "T / K",
                                             "0",
                                             "10",
                                             "-1",
                                             "1e3",
                                             "011211113" + std::string(41, '0'),
                                             "",
                                             "1002",
                                             "1 2\x07"
                                             "3 4 5",
                                             "3",
                                             "7",
                                             "sin(x)",
                                             "x*y",
                                             "50",
                                             "5",
                                             "\\"};
  EXPECT_EQ(PlotLines(), expected);

  // Everything else changed, then the record loaded back.
  d.Click(IDC_FP_INITIALIZE);  // Initialize empties the fields
  SetPlotOptions(PlotOptionValues());
  g_FitModelCode = 2;
  g_LoggerParameter = g_LoggerMaxPoints = 1;
  g_LoggerComPort = 254;
  g_ZoomActive = 1;
  d.DoubleClick(IDC_FP_PLOT_LIST, 0);
  EXPECT_EQ(d.Text(IDC_FP_PLOT_NAME), "Alkanes");
  EXPECT_EQ(d.Text(IDC_FP_TITLE), " Boiling points");
  EXPECT_EQ(d.Text(IDC_FP_DATA), "1 2\r\n3 4 5");
  EXPECT_EQ(d.Text(IDC_FP_FUNCTION), "sin(x)");
  EXPECT_EQ(d.Text(IDC_FP_GXY), "x*y");
  EXPECT_EQ(BuildPlotOptionString(CurrentPlotOptions()), "011211113" + std::string(41, '0'));
  EXPECT_EQ(g_FitModelCode, 1002);
  EXPECT_EQ(g_LoggerParameter, 3);
  EXPECT_EQ(g_LoggerComPort, 7);
  EXPECT_EQ(g_LoggerMaxPoints, 50);
  EXPECT_EQ(g_LoggerIntervalMs, 5000);
  EXPECT_EQ(d.Text(IDC_FP_INTERVAL), "5");
  EXPECT_EQ(g_ZoomActive, 0);
  // Drawn with the stored limits, not autoscaled; each field keeps the
  // limit as it was typed and stored.
  d.Paint();
  EXPECT_EQ(d.Text(IDC_FP_XMAX), "10");
  EXPECT_EQ(d.Text(IDC_FP_YMAX), "1e3");
  EXPECT_EQ(g_PlotLimits[3], 1000.0f);
}

// The red pen's lines: the curve of f(x).
size_t RedLines(const VRecordingDC& rec) {
  size_t lines = 0;
  bool red = false;
  for (const DrawCall& c : rec.Calls()) {
    if (c.op == "SelectPen") red = c.args.size() >= 3 && c.args[2] == 0x0000FF;
    if (c.op == "LineTo" && red) ++lines;
  }
  return lines;
}

TEST_F(FuncPlotFilesTest, NoLimitFieldOrStoredPlotEverHoldsANumberWithoutAValue) {
  for (int i = 0; i < 4; ++i) {
    for (const char* typed : {"nan", "inf", "-nan", "1e309", "1,5"}) {
      SCOPED_TRACE(std::to_string(i) + " " + typed);
      DialogDriver d("FUNCPLOT");
      d.SetText(IDC_FP_FUNCTION, "x^2");
      d.Click(IDC_FP_CALCULATE);
      d.Paint();
      std::string shown[4];
      for (int j = 0; j < 4; ++j) shown[j] = d.Text(PlotLimitField(j));
      // Calculate: refused with the number box; the plot is drawn with the
      // limits it had and the typed text stays.
      d.SetText(PlotLimitField(i), typed);
      d.Click(IDC_FP_CALCULATE);
      EXPECT_GT(RedLines(d.Paint()), 700u);
      EXPECT_EQ(d.MessageBoxes().size(), 1u);
      for (int j = 0; j < 4; ++j) EXPECT_EQ(d.Text(PlotLimitField(j)), j == i ? typed : shown[j]);
      // Stored: refused the same way, nothing written.
      const std::vector<std::string> keys = RecordFileKeys();
      Store(d, IDC_FP_BEFORE, "Plot");
      EXPECT_EQ(d.MessageBoxes().size(), 2u);
      EXPECT_EQ(d.Text(PlotLimitField(i)), typed);
      EXPECT_EQ(RecordFileKeys(), keys);
    }
  }
}

TEST_F(FuncPlotFilesTest, AStoredLimitWithoutAValueLoadsAsAFreeLimit) {
  {
    DialogDriver d("FUNCPLOT");
    d.SetText(IDC_FP_FUNCTION, "x^2");
    Store(d, IDC_FP_BEFORE, "Parabola");
  }
  // An older save wrote "-NAN" into both Y limits beside X 1..2.
  std::vector<std::string> lines = PlotLines();
  ASSERT_GE(lines.size(), 10u);
  lines[6] = "1";
  lines[7] = "2";
  lines[8] = lines[9] = "-NAN";
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  std::ofstream(PlotFile(), std::ios::binary) << bytes;

  // Loaded, the Y limits are free: x^2 over 1..2 sets them (1..4 and a
  // fortieth of the span beyond).
  DialogDriver d("FUNCPLOT");
  d.DoubleClick(IDC_FP_PLOT_LIST, 0);
  EXPECT_EQ(d.Text(IDC_FP_YMIN), "0.925");
  EXPECT_EQ(d.Text(IDC_FP_YMAX), "4.075");
  EXPECT_GT(RedLines(d.Paint()), 700u);
  // New X limits draw the curve against them: from x = 0.96, where x^2
  // enters, to 1.5, some 270 of the 750 columns.
  d.SetText(IDC_FP_XMIN, "0");
  d.SetText(IDC_FP_XMAX, "1.5");
  d.Click(IDC_FP_CALCULATE);
  EXPECT_GT(RedLines(d.Paint()), 260u);
  EXPECT_EQ(d.Text(IDC_FP_YMAX), "4.075");
}

TEST_F(FuncPlotFilesTest, OptionStringLoadsAsStored) {
  struct Case {
    const char* line;
    PlotOptionValues v;
  } cases[] = {
      {"110100003", {1, 1, 0, 1, 0, 0, 0, 0, 3}},
      {"1", {1, 0, 0, 0, 0, 0, 0, 0, 0}},  // a short line: the rest counts as "0"
      {"2x9x9xx1-", {0, 0, 0, 0, 0, 9, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    const PlotOptionValues v = ParsePlotOptionString(c.line);
    EXPECT_EQ(BuildPlotOptionString(v), BuildPlotOptionString(c.v)) << c.line;
  }
  // 110100003: points, grid, no frame, Y', degrees, data and f(x), integral
  // shown, dotted grid, 10% margin.
  DialogDriver d("FUNCPLOT");
  SetPlotOptions(ParsePlotOptionString("110100003"));
  d.Dialog().SetDlgItemText(IDC_FP_PLOT_NAME, "x");
  d.As<Cwm_FUNCPLOTDlg>().ShowPlotOptions();
  EXPECT_EQ(d.Checked(IDC_FP_GRID), 1);
  EXPECT_EQ(d.Checked(IDC_FP_FRAME), 0);
  EXPECT_EQ(d.Checked(IDC_FP_DERIV_Y1), 1);
  EXPECT_EQ(d.Checked(IDC_FP_RADIANS), 0);
  EXPECT_EQ(d.Checked(IDC_FP_SHOW_DATA), 1);
  EXPECT_EQ(d.Checked(IDC_FP_SHOW_FUNCTION), 1);
  EXPECT_EQ(d.Checked(IDC_FP_INTEGRAL_ON), 1);
  EXPECT_EQ(d.Checked(IDC_FP_DOTTED), 1);
  EXPECT_EQ(d.Checked(IDC_FP_MARGIN_10), 1);
}

TEST_F(FuncPlotFilesTest, ListOperationsKeepFileAndListInStep) {
  DialogDriver d("FUNCPLOT");
  Store(d, IDC_FP_BEFORE, "B");
  Store(d, IDC_FP_BEFORE, "A");  // before the first: record 0
  d.Select(IDC_FP_PLOT_LIST, 1);
  Store(d, IDC_FP_AFTER, "C");  // after the last: before the closing marker
  EXPECT_EQ(d.Items(IDC_FP_PLOT_LIST), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(RecordFileKeys(), d.Items(IDC_FP_PLOT_LIST));
  d.Select(IDC_FP_PLOT_LIST, 1);
  d.SetText(IDC_FP_TITLE, "new title");
  Store(d, IDC_FP_REPLACE_PLOT, "b");  // its own name in other letter case: accepted
  EXPECT_EQ(d.Items(IDC_FP_PLOT_LIST), (std::vector<std::string>{"A", "b", "C"}));
  d.Select(IDC_FP_PLOT_LIST, 1);
  Store(d, IDC_FP_REPLACE_PLOT, "a");  // another's name, even in other letter case: refused
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind("DUPLICATION WARNING", 0), 0u);
  EXPECT_EQ(d.Items(IDC_FP_PLOT_LIST), (std::vector<std::string>{"A", "b", "C"}));
  for (int i = 0; i < 3; ++i) {
    d.Select(IDC_FP_PLOT_LIST, 0);
    d.Click(IDC_FP_DELETE_PLOT);
  }
  EXPECT_EQ(d.Count(IDC_FP_PLOT_LIST), 0);
  EXPECT_EQ(PlotLines(), std::vector<std::string>{"\\"});
}

// An empty name made a blank entry in the list and in the file.
TEST_F(FuncPlotFilesTest, AnEmptyNameIsRefused) {
  DialogDriver d("FUNCPLOT");
  Store(d, IDC_FP_BEFORE, "A");
  const std::vector<std::string> file = PlotLines();
  struct Case {
    std::int32_t language;
    const char* name;
    ControlId op;
    const char* text;
  };
  const Case cases[] = {
      {kLanguageEnglish, "", IDC_FP_AFTER, "MISSING NAME\n\nThe list box element must have a name!"},
      {kLanguageEnglish, "   ", IDC_FP_BEFORE, "MISSING NAME\n\nThe list box element must have a name!"},
      {kLanguageNorwegian, "\\", IDC_FP_REPLACE_PLOT, "MANGLENDE NAVN\n\nListeelementet m\xE5 ha et navn!"},
      {kLanguageNorwegian, "\t", IDC_FP_AFTER, "MANGLENDE NAVN\n\nListeelementet m\xE5 ha et navn!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    GlobalGuard<std::int32_t> language(g_LanguageCode, c.language);
    d.ClearMessageBoxes();
    d.Select(IDC_FP_PLOT_LIST, 0);
    Store(d, c.op, c.name);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].text, c.text);
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
    EXPECT_EQ(d.Items(IDC_FP_PLOT_LIST), std::vector<std::string>{"A"});
    EXPECT_EQ(PlotLines(), file);
  }
}

// Another instance saves the plot on show with one thing changed while the
// window changes another, or the same, and presses Replace: FILE CHANGED,
// nothing written. The window then shows the other's change and keeps its
// own, also of settings no field holds (the options one by one, the fit
// model), and Replace again stores both.
TEST_F(FuncPlotFilesTest, AFileChangedRetryKeepsTheOthersSaveAndTheTyping) {
  struct Change {
    const char* what;
    size_t line;   // 1 is the name
    int position;  // of an option in the option line; -1: the whole line
    const char* theirs;
    std::function<void(DialogDriver&)> mine;
  };
  const Change changes[] = {
      {"title", 3, -1, "Lead (theirs)", [](DialogDriver& d) { d.SetText(IDC_FP_TITLE, "Lead (mine)"); }},
      {"X-axis text", 4, -1, "t / s (theirs)",
       [](DialogDriver& d) { d.SetText(IDC_FP_XTEXT, "t / s (mine)"); }},
      {"grid", 10, 1, nullptr, [](DialogDriver& d) { d.Click(IDC_FP_GRID); }},
      {"frame", 10, 2, nullptr, [](DialogDriver& d) { d.Click(IDC_FP_FRAME); }},
      {"fit model", 12, -1, "5", [](DialogDriver& d) { d.Select(IDC_FP_MODEL, RowOfModelCode(FIT_LINE)); }},
  };
  auto value = [](const std::vector<std::string>& lines, const Change& c) {
    const std::string& line = lines.at(c.line - 1);
    return c.position < 0 ? line : line.substr(c.position, 1);
  };
  auto put = [](std::vector<std::string>& lines, const Change& c, const std::string& v) {
    std::string& line = lines.at(c.line - 1);
    if (c.position < 0)
      line = v;
    else
      line[c.position] = v[0];
  };
  auto join = [](const std::vector<std::string>& lines) {
    std::string bytes = "\\\r\n";
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  };

  // Two plots, the second one with data, fixed limits and grid off, frame on.
  std::string start;
  {
    DialogDriver d("FUNCPLOT");
    SetPlotOptions(ParsePlotOptionString("101000011"));
    g_FitModelCode = FIT_POLYLINE;
    d.SetText(IDC_FP_TITLE, "Lead");
    d.SetText(IDC_FP_XTEXT, "t / s");
    d.SetText(IDC_FP_DATA, "1 1\r\n2 4\r\n3 9\r\n4 16");
    const char* limits[4] = {"0", "5", "0", "20"};
    for (int i = 0; i < 4; ++i) d.SetText(PlotLimitField(i), limits[i]);
    d.Paint();
    Store(d, IDC_FP_BEFORE, "b");
    Store(d, IDC_FP_BEFORE, "a");
    ASSERT_EQ(RecordFileKeys(), (std::vector<std::string>{"a", "b"}));
    start = FileBytes(PlotFile());
  }
  for (const Change& other : changes) {
    for (const Change& mine : changes) {
      SCOPED_TRACE(std::string("theirs: ") + other.what + ", mine: " + mine.what);
      std::ofstream(PlotFile(), std::ios::binary) << start;
      DialogDriver d("FUNCPLOT");
      Cwm_FUNCPLOTDlg& window = d.As<Cwm_FUNCPLOTDlg>();
      d.DoubleClick(IDC_FP_PLOT_LIST, 1);
      d.Paint();
      d.Click(IDC_FP_REPLACE_PLOT);  // the plot as the window writes it
      ASSERT_TRUE(d.MessageBoxes().empty());

      RecordFile file;
      ASSERT_TRUE(file.Read(PlotFile().string()));
      const std::string first = join(file.Fields(0));
      const std::vector<std::string> shown = file.Fields(1);
      ASSERT_EQ(shown.size(), 19u);
      std::vector<std::string> lines = shown;
      const std::string was = value(shown, other);
      put(lines, other, other.theirs ? other.theirs : was == "1" ? "0" : "1");
      const std::string saved = first + join(lines) + "\\\r\n";
      std::ofstream(PlotFile(), std::ios::binary) << saved;

      mine.mine(d);
      d.Paint();
      const std::string typed = value(window.NamedPlotRecordLines(), mine);
      ASSERT_NE(typed, value(shown, mine));
      put(lines, mine, typed);
      d.Click(IDC_FP_REPLACE_PLOT);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].text, FileChangedText(true));
      EXPECT_EQ(FileBytes(PlotFile()), saved);
      // The other's change is on show, the window's own is kept.
      EXPECT_EQ(window.NamedPlotRecordLines(), lines);
      EXPECT_EQ(d.Text(IDC_FP_TITLE), lines[2]);
      EXPECT_EQ(d.Checked(IDC_FP_GRID), lines[9][1] == '1');
      EXPECT_EQ(d.Checked(IDC_FP_FRAME), lines[9][2] == '1');
      // Typed texts are work the window has not saved yet.
      EXPECT_EQ(window.HasUnsavedWork(), mine.line == 3 || mine.line == 4);

      d.ClearMessageBoxes();
      d.Paint();
      d.Click(IDC_FP_REPLACE_PLOT);
      EXPECT_TRUE(d.MessageBoxes().empty());
      EXPECT_EQ(FileBytes(PlotFile()), first + join(lines) + "\\\r\n");
      EXPECT_FALSE(window.HasUnsavedWork());
    }
  }
}

TEST_F(FuncPlotFilesTest, NothingLoadsWhileAcquiring) {
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_TITLE, "stored");
  Store(d, IDC_FP_BEFORE, "P");
  d.SetText(IDC_FP_TITLE, "live");
  GlobalGuard<int> running(g_LoggerRunning, 1);
  d.DoubleClick(IDC_FP_PLOT_LIST, 0);
  EXPECT_EQ(d.Text(IDC_FP_TITLE), "live");
}

TEST_F(FuncPlotFilesTest, EveryShippedPlotLoadsAndDrawsInBothLanguages) {
  for (const char* file : {"enplot.dat", "noplot.dat"}) {
    SCOPED_TRACE(file);
    fs::copy_file(fs::path(VALDRO_DATS_DIR) / "datfiles/atomdata" / file, data_.Atomdata() / file,
                  fs::copy_options::overwrite_existing);
    GlobalGuard<std::int32_t> language(g_LanguageCode,
                                       file[0] == 'e' ? kLanguageEnglish : kLanguageNorwegian);
    DialogDriver d("FUNCPLOT");
    const int count = d.Count(IDC_FP_PLOT_LIST);
    EXPECT_GE(count, 4);
    for (int i = 0; i < count; ++i) {
      d.Select(IDC_FP_PLOT_LIST, i);
      d.DoubleClick(IDC_FP_PLOT_LIST, i);
      d.Paint();
      EXPECT_TRUE(d.MessageBoxes().empty()) << i;
      EXPECT_FALSE(d.Text(IDC_FP_TITLE).empty()) << i;
      if (g_FitModelCode >= 4 && g_FitModelCode <= 11) {
        EXPECT_FALSE(d.Text(IDC_FP_FIT_TEXT).empty()) << i;
        EXPECT_GT(std::atof(d.Text(IDC_FP_R2).c_str()), 0.99) << i;
      }
      if (g_HaveFunction == 0) {
        EXPECT_GE(g_PlotPoints[0][1], 7.0f) << i;  // at least six points
      }
    }
  }
}

// ---- The picture -------------------------------------------------------------------------

class FuncPlotPictureTest : public FuncPlotFilesTest {
 protected:
  FuncPlotPictureTest() {
    SetPrintHook([this](const VBitmap& image, const std::string& doc) {
      sizes.push_back({image.Width(), image.Height()});
      docs.push_back(doc);
      if (!pdf.empty()) PrintBitmapToPdf(image, doc, pdf);
      return printer;
    });
  }
  ~FuncPlotPictureTest() override { SetPrintHook(nullptr); }
  // Data with a grid, drawn once on the screen.
  void ShowData(DialogDriver& d, int model = FIT_POLYLINE) {
    g_ShowGrid = 1;
    g_FitModelCode = model;
    d.SetText(IDC_FP_DATA, "1 1\r\n2 4\r\n3 9\r\n4 16");
    d.Click(IDC_FP_CALCULATE);
    d.Paint();
  }

  std::vector<VSize> sizes;
  std::vector<std::string> docs;
  std::string pdf;
  PrintOutcome printer = PrintOutcome::Printed;
};

TEST_F(FuncPlotPictureTest, PrintedPictureHasTheSizeOfTheQuality) {
  struct Case {
    int quality, width, height;
  } cases[] = {{0, 1846, 1338}, {3, 2769, 2007}};
  DialogDriver d("FUNCPLOT");
  ShowData(d);
  for (const Case& c : cases) {
    g_PrintQuality = c.quality;
    d.Click(IDC_FP_PRINT);
    ASSERT_EQ(sizes.size(), docs.size());
    EXPECT_EQ(sizes.back().cx, c.width);
    EXPECT_EQ(sizes.back().cy, c.height);
    EXPECT_EQ(docs.back(), "VALDRO.IMG");
    EXPECT_EQ(g_PrintToPrinter, 0);  // back at 0 after the print
  }
  EXPECT_EQ(d.MessageBoxes().back().text, "Print image?");
  // Cancel draws and prints nothing; no printer says so.
  d.AnswerMessageBoxes({IDCANCEL});
  d.Click(IDC_FP_PRINT);
  EXPECT_EQ(sizes.size(), 2u);
  printer = PrintOutcome::NoPrinter;
  d.ClearMessageBoxes();
  d.Click(IDC_FP_PRINT);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_EQ(d.MessageBoxes()[1].text, "No printer found!");
  // Into a PDF.
  printer = PrintOutcome::Printed;
  pdf = (fs::temp_directory_path() / ("valdro_plot_" + std::to_string(getpid()) + ".pdf")).string();
  d.Click(IDC_FP_PRINT);
  EXPECT_GT(fs::file_size(pdf), 1000u);
  fs::remove(pdf);
}

TEST_F(FuncPlotPictureTest, PenWidthsAndGridLinesFollowTheScale) {
  struct Case {
    double s;
    int thick, vertical, tick, gridLines;
  } cases[] = {{2.0, 6, 4, 2, 2}, {3.0, 8, 6, 3, 3}};
  DialogDriver d("FUNCPLOT");
  ShowData(d, FIT_VERTICAL_LINES);
  for (const Case& c : cases) {
    VRecordingDC rec(nullptr, {3000, 3000});
    d.As<Cwm_FUNCPLOTDlg>().DrawPicture(rec, c.s);
    std::vector<long long> widths;
    for (const DrawCall& call : rec.CallsNamed("SelectPen")) widths.push_back(call.args[1]);
    for (int w : {c.thick, c.vertical, c.tick})
      EXPECT_NE(std::find(widths.begin(), widths.end(), w), widths.end()) << w;
    // The first X tick's grid line: parallel vertical lines side by side,
    // from the tick up (the tick mark starts there too).
    const int x = static_cast<int>(g_PlotTicks[0][2] * c.s);
    const int y = static_cast<int>(g_PlotTicks[1][2] * c.s - (25 * c.s - 6));
    int lines = 0;
    for (const DrawCall& call : rec.CallsNamed("MoveTo")) {
      const long long dx = call.args[0] - x;
      if (dx >= -1 && dx <= 1 && call.args[1] == y) ++lines;
    }
    EXPECT_EQ(lines, c.gridLines + 1);
  }
}

TEST_F(FuncPlotPictureTest, SymbolCornersLeaveThePictureUnderThem) {
  DialogDriver d("FUNCPLOT");
  ShowData(d);
  VBitmap picture(1846, 1338, 0x00FF00);
  VImageDC dc(picture);
  d.As<Cwm_FUNCPLOTDlg>().DrawPicture(dc, 2.0);
  const int left = static_cast<int>(g_PlotPoints[0][3] * 2 - 8 + 0.5);
  const int top = static_cast<int>(g_PlotPoints[1][3] * 2 - 8 + 0.5 - (25 * 2 - 6));
  EXPECT_EQ(picture.GetPixel(left, top), 0x00FF00u);          // a white corner: unchanged
  EXPECT_NE(picture.GetPixel(left + 8, top + 8), 0x00FF00u);  // the disc
}

TEST_F(FuncPlotPictureTest, CopyPutsThePictureOnTheClipboard) {
  DialogDriver d("FUNCPLOT");
  ShowData(d);
  d.Click(IDC_FP_COPY);
  EXPECT_TRUE(sizes.empty());
  EXPECT_EQ(d.MessageBoxes().back().text, "Copy a high-quality image to the clipboard?");
  VBitmap copied;
  if (!GetClipboardImage(&copied)) GTEST_SKIP() << "no clipboard";
  EXPECT_EQ(copied.Width(), 1846);
  EXPECT_EQ(copied.Height(), 1338);
}

// ---- CSV and the data tools --------------------------------------------------------------

TEST_F(FuncPlotFilesTest, CsvExportWritesCommaSeparatedLines) {
  const fs::path dir = data_.Path();
  std::string chosen;
  SetFileDialogHook([&chosen](const std::string&, std::string* path) {
    *path = chosen;
    return true;
  });
  struct Case {
    const char* data;
    const char* name;
    const char* file;
    const char* bytes;
  } cases[] = {
      {"1  2\r\n3 4\r\n", "a", "a.csv", "1,2\r\n3,4\r\n"},
      {" 1 2\r\n", "b.csv", "b.csv", ",1,2\r\n"},
      {"1\t2\r\n3 4 5\r\nend\r\n", "c.CSV", "c.CSV", "1\t2\r\n3,4,5\r\n"},
      {"no numbers", "d", "d.csv", "n"},
  };
  DialogDriver d("FUNCPLOT");
  for (const Case& c : cases) {
    d.SetText(IDC_FP_DATA, c.data);
    chosen = (dir / c.name).string();
    d.Click(IDC_FP_CSV);
    EXPECT_EQ(FileBytes(dir / c.file), c.bytes) << c.name;
  }
  EXPECT_TRUE(d.MessageBoxes().empty());
  // "a" again: the final name a.csv exists and is asked about; No keeps it.
  d.SetText(IDC_FP_DATA, "7 8");
  chosen = (dir / "a").string();
  d.AnswerMessageBoxes({IDNO});
  d.Click(IDC_FP_CSV);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(FileBytes(dir / "a.csv"), "1,2\r\n3,4\r\n");
  // A folder that does not exist: the write-error box.
  chosen = (dir / "missing" / "x.csv").string();
  d.Click(IDC_FP_CSV);
  ASSERT_EQ(d.MessageBoxes().size(), 2u);
  EXPECT_NE(d.MessageBoxes()[1].text.find("missing"), std::string::npos);
  // Both with the window's caption.
  for (const auto& box : d.MessageBoxes()) EXPECT_EQ(box.caption, "VALDRO Studio");
  SetFileDialogHook(nullptr);
}

// The export replaces an earlier file only by a whole new one: a failed
// write leaves it as it was and the box says nothing was written; a pipe
// of the name is refused at once, and a symbolic link of the name gives way
// to the new file without its target being written.
TEST_F(FuncPlotFilesTest, CsvExportNeverLosesTheEarlierFile) {
  const fs::path dir = data_.Path() / "export";
  fs::create_directories(dir);
  const bool english = g_LanguageCode == kLanguageEnglish;
  std::string chosen;
  SetFileDialogHook([&chosen](const std::string&, std::string* path) {
    *path = chosen;
    return true;
  });
  DialogDriver d("FUNCPLOT");
  d.SetText(IDC_FP_DATA, "1  2\r\n3 4\r\n");

  const std::string earlier(5002, '7');
  std::ofstream(dir / "a.csv", std::ios::binary) << earlier;
  chosen = (dir / "a.csv").string();
  g_FileSystemCalls.fsync = [](int) {
    errno = ENOSPC;
    return -1;
  };
  d.Click(IDC_FP_CSV);
  g_FileSystemCalls = DefaultFileSystemCalls();
  EXPECT_EQ(FileBytes(dir / "a.csv"), earlier);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind(ExportFailedText(english, FileFailure::DiskFull) + "\n\n", 0), 0u);
  EXPECT_EQ(d.MessageBoxes()[0].text.find("list"), std::string::npos) << d.MessageBoxes()[0].text;

  d.ClearMessageBoxes();
  ASSERT_TRUE(MakePipe((dir / "p.csv").string()));
  chosen = (dir / "p").string();
  ASSERT_TRUE(EndsWithoutWaitingOn((dir / "p.csv").string(), [&] { d.Click(IDC_FP_CSV); }));
  ASSERT_EQ(d.MessageBoxes().size(), 1u);  // refused before the question
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind(ExportFailedText(english, FileFailure::NotAFile), 0), 0u);

  const fs::path victim = data_.Path() / "victim.txt";
  std::ofstream(victim, std::ios::binary) << "keep";
  fs::create_symlink(victim, dir / "l.csv");
  chosen = (dir / "l.csv").string();
  d.ClearMessageBoxes();
  d.Click(IDC_FP_CSV);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_FALSE(fs::is_symlink(dir / "l.csv"));
  EXPECT_EQ(FileBytes(dir / "l.csv"), "1,2\r\n3,4\r\n");
  EXPECT_EQ(FileBytes(victim), "keep");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.csv", "l.csv", "p.csv"}));  // no scratch left
  SetFileDialogHook(nullptr);
}

TEST_F(FuncPlotFilesTest, SortAndSwapRewriteTheData) {
  struct Case {
    const char* data;
    int choice;  // -1: closed without a choice
    const char* after;
  } cases[] = {
      {"3 1\r\n1 2", 0, "1  2\r\n3  1\r\n"},
      {"3 1\r\n1 2", 1, "2  1\r\n1  3\r\n"},
      {"1.23456789 2", 0, "1.23457  2\r\n"},
      {"3 1 1 2 5", 0, "1  2\r\n3  1\r\n"},     // one line: the odd number goes
      {"3 1\r\n1 2 5", 0, "3 1\r\n1 2 5"},      // half a pair on a line: unchanged
      {"1E+06 2", 0, "1e+06  2\r\n"},           // one pair
      {"3 1\r\nseven 2", 0, "3 1\r\nseven 2"},  // numbers but no pair: unchanged
      {"3 1", -1, "3 1"},
  };
  DialogDriver d("FUNCPLOT");
  for (const Case& c : cases) {
    d.SetText(IDC_FP_DATA, c.data);
    d.Command(IDC_FP_DATA_TOOLS, NOTIFY_DROPDOWN);
    EXPECT_EQ(d.Items(IDC_FP_DATA_TOOLS), (std::vector<std::string>{"Sort X Low->High", "Swap XY"}));
    d.Control(IDC_FP_DATA_TOOLS)->SetCurSel(c.choice);
    d.Command(IDC_FP_DATA_TOOLS, NOTIFY_CLOSEUP);
    EXPECT_EQ(d.Text(IDC_FP_DATA), c.after) << c.data;
    EXPECT_EQ(d.Text(IDC_FP_DATA_TOOLS), "Sort & Swap");
  }
}

// The same through real input on the shown window: the list opened and an
// item clicked, then picked with the arrow keys and Enter.
TEST_F(FuncPlotFilesTest, SortAndSwapWorkWithTheMouseAndTheKeys) {
  DialogDriver d("FUNCPLOT");
  d.Dialog().ShowWindow(SW_SHOW);
  VControl* tools = d.Control(IDC_FP_DATA_TOOLS);
  d.SetText(IDC_FP_DATA, "3 1\r\n1 2");
  tools->UserPickFromList(0);  // Sort X Low->High
  ProcessPendingEvents();
  EXPECT_EQ(d.Text(IDC_FP_DATA), "1  2\r\n3  1\r\n");
  EXPECT_EQ(d.Text(IDC_FP_DATA_TOOLS), "Sort & Swap");
  tools->UserPickFromList(1, true);  // Swap XY
  ProcessPendingEvents();
  EXPECT_EQ(d.Text(IDC_FP_DATA), "2  1\r\n1  3\r\n");
  EXPECT_EQ(d.Text(IDC_FP_DATA_TOOLS), "Sort & Swap");
  EXPECT_FALSE(d.Ended());  // Enter in the list pressed no default button
}

TEST_F(FuncPlotFilesTest, GxyCreateWritesTheProcessedPoints) {
  DialogDriver d("FUNCPLOT");
  // With Y' the derivative points: one fewer than the data points.
  g_DerivativeMode = 1;
  d.SetText(IDC_FP_DATA, "0 0\r\n1 1\r\n2 4\r\n3 9");
  d.SetText(IDC_FP_GXY, "y");
  d.Click(IDC_FP_GXY_CREATE);
  const std::string written = d.Text(IDC_FP_DATA);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3) << written;
  EXPECT_EQ(written.rfind("0.5  1\r\n", 0), 0u) << written;  // slope 1 at the middle of 0..1
  // Test shows the transformed data and leaves the field.
  d.SetText(IDC_FP_GXY, "2*y");
  d.Click(IDC_FP_GXY_TEST);
  EXPECT_EQ(d.Text(IDC_FP_DATA), written);
  // No data: the drawing fills the table of g over the X range.
  g_DerivativeMode = 0;
  d.SetText(IDC_FP_DATA, "");
  d.SetText(IDC_FP_GXY, "sin(x)");
  d.Click(IDC_FP_GXY_CREATE);
  d.Paint();
  const std::string table = d.Text(IDC_FP_DATA);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1001);
  // Test with no data does nothing.
  d.SetText(IDC_FP_DATA, "");
  d.Click(IDC_FP_GXY_TEST);
  EXPECT_EQ(d.Text(IDC_FP_DATA), "");
}
