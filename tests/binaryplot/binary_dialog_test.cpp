// The binary plot dialog: opening, texts and lists in both languages, the
// state after Initialize, the controls set from the settings file, the data
// sets, the "(all)" entries, redraw requests and the toggles.
#include <string>

#include "binaryfixture.h"
#include "shell/app.h"
#include "shell/startpage.h"

using namespace binaryplot;

using BinaryDialog = BinaryPlotFixture;

// The modal hook records each opened template and returns IDCANCEL, so each dialog ends at once.
// Both menu command ids and the start page button must open the same template.
TEST_F(BinaryDialog, OpensFromBothNorwegianMenusAndTheStartPage) {
  std::vector<std::string> opened;
  VDialog::SetModalHook([&](VDialog& d) {
    opened.push_back(d.TemplateName());
    return IDCANCEL;
  });
  EXPECT_TRUE(HandleMenuCommand(4013));
  EXPECT_TRUE(HandleMenuCommand(4036));
  // Only the binary plot's start page button is run; it gets no parent.
  for (const StartPageButton& b : StartPageButtons())
    if (b.id == IDC_START_BINARY) b.run(nullptr);
  // The hook is cleared before checking, so later dialogs open normally even if an expectation
  // fails.
  VDialog::SetModalHook(nullptr);
  EXPECT_EQ(opened, (std::vector<std::string>{"BINARY", "BINARY", "BINARY"}));
}

// Each language writes empty settings and opens its own dialog. It checks the caption, a button,
// and the first or a chosen entry of several lists. The list sizes are the same in both languages.
// The colour entry checked is the same text in both.
TEST_F(BinaryDialog, TextsAndListsFollowTheLanguage) {
  struct Case {
    int language;
    const char* caption;
    const char* calculate;
    const char* firstLog;
    const char* allLines;
    const char* lastProperty;
  } cases[] = {{kLanguageEnglish, "VALDRO Studio - BINARY PLOT", "Calculate", "X  Y  Plot", "Line(all)",
                "Number of stable isotopes+Name"},
               {kLanguageNorwegian, "BIN\xC6RT PLOTT", "Beregn", "X  Y  Plott", "Linje(alle)",
                "Antall stabile isotoper+Navn"}};
  for (const Case& c : cases) {
    g_LanguageCode = c.language;
    WriteSettings({});
    DialogDriver d("BINARY");
    ASSERT_TRUE(d.Ok());
    EXPECT_EQ(d.Caption(), c.caption);
    EXPECT_EQ(d.Text(IDC_BP_CALCULATE), c.calculate);
    EXPECT_EQ(d.Items(IDC_BP_LOG_MODE).at(0), c.firstLog);
    EXPECT_EQ(d.Items(IDC_BP_SYMBOL_MODE).at(5), c.allLines);
    ASSERT_EQ(d.Count(IDC_BP_FUNCTION), 45);
    EXPECT_EQ(d.Items(IDC_BP_FUNCTION).back(), c.lastProperty);
    EXPECT_EQ(d.Count(IDC_BP_CURVE_COLOUR), 23);
    EXPECT_EQ(d.Items(IDC_BP_INTERPOLATION_COLOUR).at(22), "Brownish");
    // Tick entry 4 is "X" followed by two spaces and 30 bars.
    EXPECT_EQ(d.Items(IDC_BP_XTICKS).at(4), "X  " + std::string(30, '|'));
    EXPECT_EQ(d.Items(IDC_BP_YTICKS).at(1), "Y  |   |   |   |   |   |");
  }
  // Restores English so the tests after this one see the default language.
  g_LanguageCode = kLanguageEnglish;
}

TEST_F(BinaryDialog, OpensEmptyWithTheStartState) {
  // Another plot's texts in the shared slots, and a first opening with data.
  for (int k = 0; k < 6; ++k) g_PlotDataText[k] = "1 2 3 4";
  {
    DialogDriver first("BINARY");
    first.SetText(IDC_BP_TITLE, "Title");
    first.SetText(IDC_BP_DATA, "5 6");
    first.Paint();
  }
  WriteSettings({{115, 3}});
  DialogDriver d("BINARY");
  EXPECT_EQ(g_BinaryLegendX, 370);
  EXPECT_EQ(g_BinaryLegendY, 420);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(g_BinaryInterpolationColours[k], k);
    EXPECT_TRUE(g_PlotDataText[k].empty());
    EXPECT_EQ(g_BinarySymbolModes[k], 0);
  }
  for (const PlotCurve& c : g_BinaryCurves) EXPECT_EQ(c.width, 3);
  for (ControlId id : {IDC_BP_TITLE, IDC_BP_XTEXT, IDC_BP_YTEXT, IDC_BP_XMIN, IDC_BP_XMAX, IDC_BP_YMIN,
                       IDC_BP_YMAX, IDC_BP_DATA, IDC_BP_LEGEND_TEXT, IDC_BP_FUNCTION, IDC_BP_POINTS})
    EXPECT_EQ(d.Text(id), "") << id;
  // With every symbol mode 0, each set shows legend picture 0 and hides picture 2.
  for (int n = 0; n < 6; ++n) {
    EXPECT_TRUE(d.Visible(BinaryLegendPicture(n, 0)));
    EXPECT_FALSE(d.Visible(BinaryLegendPicture(n, 2)));
  }
}

// Writes one value away from the shipped default for each of the listed settings lines. Each pair
// in the table is a control and its expected check state (1 checked, 0 not).
TEST_F(BinaryDialog, SettingsSetEveryControl) {
  // Lines 99..128 with values away from the shipped ones.
  WriteSettings({{99, 1},  {100, 0}, {101, 1}, {102, 1}, {104, 2}, {105, 3}, {106, 4}, {107, 3},
                 {108, 2}, {109, 5}, {110, 1}, {112, 1}, {114, 1}, {117, 3}, {118, 2}, {121, 4},
                 {122, 3}, {123, 2}, {124, 3}, {125, 4}, {128, 1}, {103, 20}});
  DialogDriver d("BINARY");
  const std::pair<ControlId, int> checked[] = {{IDC_BP_STOP_FILL, 1},
                                               {IDC_BP_FILL_COLOUR_MODE, 0},
                                               {IDC_BP_SHOW_FILLS, 1},
                                               {IDC_BP_DOTTED, 1},
                                               {IDC_BP_FRAME_STYLE2, 1},
                                               {IDC_BP_FRAME_STYLE1, 0},
                                               {IDC_BP_GRID_STYLE3, 1},
                                               {IDC_BP_GRID_STYLE1, 0},
                                               {IDC_BP_SET5, 1},
                                               {IDC_BP_SET1, 0},
                                               {IDC_BP_SCALE_STYLE3, 1},
                                               {IDC_BP_LEGEND_SIZE2, 1},
                                               {IDC_BP_LABEL_SIZE5, 1},
                                               {IDC_BP_SHOW_CURVES, 1},
                                               {IDC_BP_LEGEND_FRAME, 1},
                                               {IDC_BP_SHOW_POINTS, 1},
                                               {IDC_BP_SYMBOL_SIZE3, 1},
                                               {IDC_BP_MARGIN_5, 1},
                                               {IDC_BP_SCALE_TEXT_SIZE4, 1},
                                               {IDC_BP_TITLE_SIZE3, 1},
                                               {IDC_BP_AXIS_TEXT_SIZE2, 1},
                                               {IDC_BP_FRAME_WIDTH4, 1},
                                               {IDC_BP_VIEW_COORDINATES, 1},
                                               {IDC_BP_INTERPOLATION_WIDTH20, 1}};
  for (auto [id, state] : checked) EXPECT_EQ(d.Checked(id), state) << id;
  EXPECT_EQ(d.Selection(IDC_BP_LOG_MODE), 3);
  EXPECT_EQ(g_BinarySymbolPixels, 21);
}

// Runs once with frame width 0 and once with 5. Both times the current set is 7, outside 0..5.
TEST_F(BinaryDialog, OutOfRangeSettingsFollowTheMends) {
  // Frame width 0 and 5: no frame-width radio; current set 7: set 1, slot 6 alone.
  for (int width : {0, 5}) {
    WriteSettings({{125, width}, {106, 7}});
    g_PlotDataText[6] = "scratch";
    DialogDriver d("BINARY");
    for (ControlId id : {IDC_BP_FRAME_WIDTH1, IDC_BP_FRAME_WIDTH2, IDC_BP_FRAME_WIDTH3, IDC_BP_FRAME_WIDTH4})
      EXPECT_EQ(d.Checked(id), width == 0 ? id == IDC_BP_FRAME_WIDTH1 : 0) << id;
    EXPECT_EQ(d.Checked(IDC_BP_SET1), 1);
    // Slot 6 is outside the sets, so its text must stay untouched; typed data goes to slot 0
    // instead.
    EXPECT_EQ(g_PlotDataText[6], "scratch");
    d.SetText(IDC_BP_DATA, "1 2");
    d.Paint();
    EXPECT_EQ(g_PlotDataText[0], "1 2");
    // "1 2" is one X Y pair, so set 0 holds exactly one point.
    EXPECT_EQ(g_BinaryPoints.Count[0], 1);
  }
}

// Switching the set stores the data text in the set being left and clears the data and legend
// fields. The function text stays the same across sets.
TEST_F(BinaryDialog, DataSetsKeepTheirTexts) {
  DialogDriver d("BINARY");
  d.SetText(IDC_BP_DATA, "1 2 First");
  d.SetText(IDC_BP_LEGEND_TEXT, "Legend one");
  d.SetText(IDC_BP_FUNCTION, "sin(x)");
  d.Click(BinarySetRadio(1));
  EXPECT_EQ(d.Text(IDC_BP_DATA), "");
  EXPECT_EQ(d.Text(IDC_BP_LEGEND_TEXT), "");
  d.SetText(IDC_BP_DATA, "3 4");
  d.Click(IDC_BP_SET1);
  EXPECT_EQ(d.Text(IDC_BP_DATA), "1 2 First");
  EXPECT_EQ(d.Text(IDC_BP_LEGEND_TEXT), "Legend one");
  EXPECT_EQ(d.Text(IDC_BP_FUNCTION), "sin(x)");
  // Set radio 1 is the second set, so its text lands in slot 1.
  EXPECT_EQ(g_PlotDataText[1], "3 4");
}

// Entry 5 applies "Line" to all six sets; the list then shows entry 2 itself. The legend pictures
// switch from symbol (0) to line (2). Interpolation entry 7 likewise sets every mode to 2 and
// selects 2.
TEST_F(BinaryDialog, AllEntriesApplyToEverySet) {
  DialogDriver d("BINARY");
  d.Select(IDC_BP_SYMBOL_MODE, 5);  // "Line(all)"
  EXPECT_EQ(d.Selection(IDC_BP_SYMBOL_MODE), 2);
  EXPECT_EQ(d.Items(IDC_BP_SYMBOL_MODE).at(2), "Line");
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(g_BinarySymbolModes[n], 2);
    EXPECT_FALSE(d.Visible(BinaryLegendPicture(n, 0)));
    EXPECT_TRUE(d.Visible(BinaryLegendPicture(n, 2)));
  }
  d.Select(IDC_BP_INTERPOLATION, 7);
  for (int m : g_BinaryInterpolationModes) EXPECT_EQ(m, 2);
  EXPECT_EQ(d.Selection(IDC_BP_INTERPOLATION), 2);
}

// Typing limits does not ask for a repaint, while a title change does. After the first Calculate,
// auto scale is 0 and the typed maximum 5 survives painting. After the second it is 1, and
// painting puts back 2, the largest X in "1 1 2 2".
TEST_F(BinaryDialog, LimitsWaitForCalculateTitlesRedrawAtOnce) {
  DialogDriver d("BINARY");
  Plot(d, "1 1 2 2");
  d.SetText(IDC_BP_XMIN, "0");
  d.SetText(IDC_BP_XMAX, "5");
  EXPECT_FALSE(AskedPlotRepaint(d));
  d.SetText(IDC_BP_TITLE, "A title");
  EXPECT_TRUE(AskedPlotRepaint(d));
  d.Click(IDC_BP_CALCULATE);
  EXPECT_EQ(g_BinaryAutoScale, 0);
  d.Paint();
  EXPECT_EQ(d.Text(IDC_BP_XMAX), "5");
  d.Click(IDC_BP_CALCULATE);
  EXPECT_EQ(g_BinaryAutoScale, 1);
  d.Paint();
  EXPECT_EQ(d.Text(IDC_BP_XMAX), "2");
}

// Focus on the function list raises the generate flag, so Calculate fills the data from "x*2".
// Enter with "x*3" must produce different data. Moving focus to another field drops the flag to 0.
TEST_F(BinaryDialog, CalculateInTheFunctionListGenerates) {
  DialogDriver d("BINARY");
  d.Focus(IDC_BP_FUNCTION);
  EXPECT_EQ(g_BinaryGenerateOnCalculate, 1);
  d.SetText(IDC_BP_FUNCTION, "x*2");
  d.Click(IDC_BP_CALCULATE);
  const std::string doubled = d.Text(IDC_BP_DATA);
  EXPECT_NE(doubled, "");
  // Enter takes the list's text without leaving it, so it generates too.
  d.SetText(IDC_BP_FUNCTION, "x*3");
  d.Enter();
  EXPECT_EQ(g_BinaryGenerateOnCalculate, 1);
  EXPECT_NE(d.Text(IDC_BP_DATA), "");
  EXPECT_NE(d.Text(IDC_BP_DATA), doubled);
  d.Focus(IDC_BP_TITLE);
  EXPECT_EQ(g_BinaryGenerateOnCalculate, 0);
}

TEST_F(BinaryDialog, TogglesFromAStoredFive) {
  // "1 when it was not 1" boxes and "1 when it was 0" boxes.
  struct Case {
    int line;
    ControlId id;
    int* option;
    int after;
  } cases[] = {{112, IDC_BP_LEGEND_FRAME, &g_BinaryLegendFrame, 1},
               {102, IDC_BP_DOTTED, &g_BinaryDottedGrid, 1},
               {100, IDC_BP_FILL_COLOUR_MODE, &g_BinaryFillColourMode, 1},
               {128, IDC_BP_VIEW_COORDINATES, &g_BinaryViewCoordinates, 0},
               {99, IDC_BP_STOP_FILL, &g_BinaryStopFillAtLines, 0}};
  for (const Case& c : cases) {
    WriteSettings({{c.line, 5}});
    DialogDriver d("BINARY");
    d.Click(c.id);
    EXPECT_EQ(*c.option, c.after) << c.id;
  }
}
