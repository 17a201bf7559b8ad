// The ternary plot window: opening, texts and lists in both languages, the
// settings shown in the panel, the option handlers, Calculate and Initialize.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "plots/plotgeom.h"
#include "shell/recordeditor.h"
#include "shell/app.h"
#include "ternaryfixture.h"

using namespace ternary;

namespace {

using Strings = std::vector<std::string>;

// Two records, each opened by a line holding only a backslash, with a name line and then a data
// line. The closing backslash line ends the last record. The tests below list them as "Granite"
// and "Basalt".
const char kTwoRecords[] = "\\\r\nGranite\r\n10 20\r\n\\\r\nBasalt\r\n30 40\r\n\\\r\n";

}  // namespace

// Each command is checked on its own: the hook is set before the command and cleared after it, so
// a later command or test never inherits it.
TEST_F(TernaryFixture, OpensFromItsThreeMenuCommands) {
  EnsureApplication();
  for (int command : {4059, 4012, 4035}) {
    std::string opened;
    // The caption is recorded only when the modal window is the ternary dialog class, so a command
    // that opens another window fails with "other class". Returning IDCANCEL ends the modal loop
    // at once.
    VDialog::SetModalHook([&](VDialog& d) {
      opened = dynamic_cast<Cwm_TRIPLOTDlg*>(&d) ? d.GetWindowText() : "other class";
      return IDCANCEL;
    });
    EXPECT_TRUE(HandleMenuCommand(command));
    VDialog::SetModalHook(nullptr);
    EXPECT_EQ(opened, "VALDRO Studio - TERNARY PLOT") << command;
  }
}

TEST_F(TernaryFixture, TextsListsAndExperimentNamesInBothLanguages) {
  struct Case {
    int language;
    const char* file;
    const char* caption;
    Strings modes;
    Strings styles;
    const char* calculate;
  };
  // Each case pairs a language code with the experiments file read in that language and the texts
  // and list items expected there.
  const Case cases[] = {
      {44,
       "entrplot.dat",
       "VALDRO Studio - TERNARY PLOT",
       {"spline/poly mode", "Fill mode"},
       {"Symbol", "Symbol+Line", "Line", "Symbol(all)", "Symbol+Line(all)", "Line(all)"},
       "Calculate"},
      {47,
       "notrplot.dat",
       "TERN\xC6RT PLOTT",
       {"Splinemodus", "Fyllmodus"},
       {"Symbol", "Symbol+Linje", "Linje", "Symbol(alle)", "Symbol+Linje(alle)", "Linje(alle)"},
       "Beregne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    // The language is set before the settings are written and the dialog is opened. The empty
    // settings file makes every control start from its default.
    g_LanguageCode = c.language;
    WriteSettings({});
    // Only the language's own file is read.
    WriteExperiments(c.file, kTwoRecords);
    // The other language's file holds a record named "Wrong". If the dialog read that file, the
    // experiment list would not equal {"Granite", "Basalt"}.
    WriteExperiments(c.language == 44 ? "notrplot.dat" : "entrplot.dat", "\\\r\nWrong\r\n\\\r\n");
    DialogDriver& d = Open();
    EXPECT_EQ(d.Caption(), c.caption);
    EXPECT_EQ(d.Text(IDC_TP_CALCULATE), c.calculate);
    EXPECT_EQ(d.Items(IDC_TP_MODE), c.modes);
    EXPECT_EQ(d.Selection(IDC_TP_MODE), 0);
    EXPECT_EQ(d.Items(IDC_TP_SET_STYLE), c.styles);
    EXPECT_EQ(d.Items(IDC_TP_INTERPOLATION),
              (Strings{"Deactivate(d)", "Nat.cub.spline", "Deactivate(all)", "Nat.cub.spline(all)"}));
    // Both colour combos list the whole colour table in table order: item 3 carries the table's
    // own name, and the first colour is selected.
    for (ControlId id : {IDC_TP_CURVE_COLOR, IDC_TP_INTERP_COLOR}) {
      ASSERT_EQ(d.Count(id), PLOT_COLOR_COUNT);
      EXPECT_EQ(d.Items(id)[3], g_PlotColorTable[3].name);
      EXPECT_EQ(d.Selection(id), 0);
    }
    EXPECT_EQ(d.Items(IDC_TP_EXPERIMENTS), (Strings{"Granite", "Basalt"}));
    EXPECT_EQ(d.Selection(IDC_TP_EXPERIMENTS), 0);
    // Thirty empty curves; the first selected.
    ASSERT_EQ(d.Count(IDC_TP_CURVE), 30);
    // An empty curve's label is its number followed by the mode text. The one-digit number leaves
    // a blank before the text and the two-digit number (item 9, curve 10) leaves none.
    EXPECT_EQ(d.Items(IDC_TP_CURVE)[0], "1 spline/poly");
    EXPECT_EQ(d.Items(IDC_TP_CURVE)[9], "10spline/poly");
    EXPECT_EQ(d.Selection(IDC_TP_CURVE), 0);
  }
}

TEST_F(TernaryFixture, ExperimentListOfAnEmptyFileAndOfOneRecord) {
  struct Case {
    const char* content;
    Strings names;
    int selection;
  };
  // A file with only a separator line gives no names and selection -1, meaning no item is
  // highlighted. One record gives one name, selected.
  const Case cases[] = {{"\\\r\n", {}, -1}, {"\\\r\nSoil\r\n1 2\r\n\\\r\n", {"Soil"}, 0}};
  for (const Case& c : cases) {
    WriteExperiments("entrplot.dat", c.content);
    DialogDriver& d = Open();
    EXPECT_EQ(d.Items(IDC_TP_EXPERIMENTS), c.names);
    EXPECT_EQ(d.Selection(IDC_TP_EXPERIMENTS), c.selection);
  }
}

TEST_F(TernaryFixture, PanelShowsTheSettingsFile) {
  // The first settings file checks ten-step, grid and scale, and makes set 4 current.
  WriteSettings({{77, "0"}, {85, "2"}, {86, "3"}, {87, "0"}, {97, "0"}});
  DialogDriver& d = Open();
  EXPECT_EQ(d.Checked(IDC_TP_TEN_STEP), 1);
  EXPECT_EQ(d.Checked(IDC_TP_GRID), 1);
  EXPECT_EQ(d.Checked(IDC_TP_SCALE), 1);
  EXPECT_EQ(d.Checked(IDC_TP_SET4), 1);
  // Exactly one set radio is checked: every other set button reads 0.
  for (ControlId other : {IDC_TP_SET1, IDC_TP_SET2, IDC_TP_SET3, IDC_TP_SET5, IDC_TP_SET6}) {
    EXPECT_EQ(d.Checked(other), 0);
  }
  // Set 4's values: interpolation colour 3 ("Blue"), width 2, symbol mode 0.
  EXPECT_EQ(d.Items(IDC_TP_INTERP_COLOR)[d.Selection(IDC_TP_INTERP_COLOR)], "Blue");
  EXPECT_EQ(d.Checked(IDC_TP_INTERP_WIDTH2), 1);
  EXPECT_EQ(d.Selection(IDC_TP_SET_STYLE), 0);
  EXPECT_FALSE(d.Visible(IDC_TP_PERCENT_SIGN));
  // With these settings no frame-width radio is checked.
  for (ControlId id : ControlIdsThrough(IDC_TP_FRAME_WIDTH1, IDC_TP_FRAME_WIDTH4))
    EXPECT_EQ(d.Checked(id), 0) << id;
  // The first dialog is dropped before the second is opened, so the second reads the rewritten
  // settings file.
  driver_.reset();

  // The second settings file carries a current-set value outside 0..5, which the comment below
  // traces.
  WriteSettings({{77, "1"}, {85, "1"}, {97, "5"}, {87, "1"}, {86, "9"}});
  DialogDriver& e = Open();
  EXPECT_EQ(e.Checked(IDC_TP_TEN_STEP), 0);
  EXPECT_EQ(e.Checked(IDC_TP_GRID), 1);
  EXPECT_EQ(e.Checked(IDC_TP_SCALE), 0);
  EXPECT_TRUE(e.Visible(IDC_TP_PERCENT_SIGN));
  for (ControlId id : ControlIdsThrough(IDC_TP_FRAME_WIDTH1, IDC_TP_FRAME_WIDTH4))
    EXPECT_EQ(e.Checked(id), 0) << id;
  // A current set outside 0..5 checks no set but counts as set 1 where it
  // indexes the sets.
  for (ControlId id : {IDC_TP_SET1, IDC_TP_SET4}) EXPECT_EQ(e.Checked(id), 0);
  // "Black" comes from set 1's values, because the out-of-range current set indexes the sets as
  // set 1.
  EXPECT_EQ(e.Items(IDC_TP_INTERP_COLOR)[e.Selection(IDC_TP_INTERP_COLOR)], "Black");
  // The typed text is stored in slot 0 when set 2 is clicked. This shows the data box belonged to
  // set 1 even though no set radio was checked.
  e.SetText(IDC_TP_DATA, "10 20");
  e.Click(IDC_TP_SET2);
  EXPECT_EQ(g_PlotDataText[0], "10 20");
}

TEST_F(TernaryFixture, GridAndScaleShareOneSettingAndPercentSignNeedsPercent) {
  // These settings start the shared grid/scale value at 0 and turn percent scale off, which the
  // traced steps below depend on.
  WriteSettings({{85, "0"}, {87, "0"}, {68, "0"}});
  DialogDriver& d = Open();
  const struct {
    ControlId id;
    int mode;
  } steps[] = {{IDC_TP_GRID, 1}, {IDC_TP_SCALE, 2}, {IDC_TP_GRID, 3}, {IDC_TP_SCALE, 0}};
  for (const auto& s : steps) {
    d.Click(s.id);
    EXPECT_EQ(g_TernaryGridScaleMode, s.mode);
  }
  EXPECT_FALSE(d.Visible(IDC_TP_PERCENT_SIGN));
  // The driver cannot click a hidden control, so the handler is called directly. The sign stays 0
  // because percent scale is off.
  Dlg().OnCommand(IDC_TP_PERCENT_SIGN, NOTIFY_CLICKED);  // hidden: as if it were clicked
  EXPECT_EQ(g_TernaryScalePercentSign, 0);
  d.Click(IDC_TP_PERCENT);
  EXPECT_EQ(g_TernaryPercentScale, 1);
  EXPECT_TRUE(d.Visible(IDC_TP_PERCENT_SIGN));
  d.Click(IDC_TP_PERCENT_SIGN);
  EXPECT_EQ(g_TernaryScalePercentSign, 1);
  // Turning percent scale off again hides the sign box but leaves its stored value as it was.
  d.Click(IDC_TP_PERCENT);
  EXPECT_FALSE(d.Visible(IDC_TP_PERCENT_SIGN));
  EXPECT_EQ(g_TernaryScalePercentSign, 1);  // kept
  // Every handler asks for the plot rectangle to be drawn again.
  ASSERT_FALSE(d.Invalidated().empty());
  // The last invalidated rectangle is the plot area, from (0, 0) to (930, 691).
  const VRect r = d.Invalidated().back();
  EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 0, 930, 691}));
}

TEST_F(TernaryFixture, AllItemsOfTheStyleAndInterpolationCombos) {
  DialogDriver& d = Open();
  // An "(all)" item writes its mode to every set and then shows the matching single item. Item 4
  // becomes mode 1 and selection 1, that is, three places back.
  d.Select(IDC_TP_SET_STYLE, 4);  // "Symbol+Line(all)"
  for (int k = 0; k < PLOT_SET_COUNT; ++k) EXPECT_EQ(g_TernarySetSymbolMode[k], 1);
  EXPECT_EQ(d.Selection(IDC_TP_SET_STYLE), 1);
  // The legend picture for set index 5 now shows mode 1, and its mode-0 picture is hidden.
  EXPECT_TRUE(d.Visible(TernaryLegendPicture(5, 1)));
  EXPECT_FALSE(d.Visible(TernaryLegendPicture(5, 0)));
  // A plain item changes only the current set (index 0), so set index 1 keeps mode 1 from the
  // "(all)" step.
  d.Select(IDC_TP_SET_STYLE, 2);  // "Line": the current set alone
  EXPECT_EQ(g_TernarySetSymbolMode[0], 2);
  EXPECT_EQ(g_TernarySetSymbolMode[1], 1);
  EXPECT_TRUE(d.Visible(TernaryLegendPicture(0, 2)));

  // The interpolation combo folds the same way: item 3 gives every set 1 and shows item 1, and
  // item 2 gives every set 0 and shows item 0.
  d.Select(IDC_TP_INTERPOLATION, 3);  // "Nat.cub.spline(all)"
  for (int k = 0; k < PLOT_SET_COUNT; ++k) EXPECT_EQ(g_TernarySetInterpolation[k], 1);
  EXPECT_EQ(d.Selection(IDC_TP_INTERPOLATION), 1);
  d.Select(IDC_TP_INTERPOLATION, 2);
  for (int k = 0; k < PLOT_SET_COUNT; ++k) EXPECT_EQ(g_TernarySetInterpolation[k], 0);
  EXPECT_EQ(d.Selection(IDC_TP_INTERPOLATION), 0);
}

TEST_F(TernaryFixture, CurveWidthColourAndDelete) {
  DialogDriver& d = Open();
  d.Select(IDC_TP_CURVE, 2);
  EXPECT_EQ(g_TernaryCurrentCurve, 2);
  // A width click sets both the selected curve's width and g_TernaryThinLineAll to 5, and checks
  // its own radio.
  d.Click(IDC_TP_CURVE_WIDTH5);
  EXPECT_EQ(g_TernaryCurves[2].Width, 5);
  EXPECT_EQ(g_TernaryThinLineAll, 5);
  EXPECT_EQ(d.Checked(IDC_TP_CURVE_WIDTH5), 1);
  d.Select(IDC_TP_CURVE_COLOR, 4);
  d.Click(IDC_TP_CONNECT);
  d.Click(IDC_TP_POLY);
  PlotCurve& c = g_TernaryCurves[2];
  // Points are given to the curve directly, so that Delete has something to remove.
  c.Count = 3;
  d.Click(IDC_TP_DELETE);
  EXPECT_EQ(c.Count, 0);
  // Delete empties the curve's points but keeps its connect, poly, width and colour settings.
  EXPECT_EQ((std::vector<int>{c.Connect, c.Poly, c.Width, c.Color}), (std::vector<int>{1, 1, 5, 4}));
  // The label of the changed curve has a wider gap than an untouched curve's "1 spline/poly", and
  // the selection stays on it.
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[2], "3   spline/poly");
  EXPECT_EQ(d.Selection(IDC_TP_CURVE), 2);

  // Fill mode: the seeds, with the curve controls hidden.
  g_TernaryFillSeeds[0] = {100, 200, 3};
  // Fill mode lists 60 items instead of 30. A seed with a position adds a suffix to its label,
  // while an unplaced seed such as item 11 has none.
  d.Select(IDC_TP_MODE, 1);
  EXPECT_EQ(g_TernaryEditMode, 1);
  ASSERT_EQ(d.Count(IDC_TP_CURVE), 60);
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[0], "1   fill      IU");
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[11], "12 fill");
  EXPECT_EQ(d.Selection(IDC_TP_CURVE_COLOR), 3);
  EXPECT_FALSE(d.Visible(IDC_TP_CONNECT));
  EXPECT_FALSE(d.Visible(IDC_TP_CURVE_WIDTH6));
  // Delete in fill mode marks the seed unplaced with X = -1, and its label loses the suffix.
  d.Click(IDC_TP_DELETE);
  EXPECT_EQ(g_TernaryFillSeeds[0].X, -1);
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[0], "1   fill");
}

TEST_F(TernaryFixture, SwitchingSetsKeepsTextsAndInitializeEmptiesThem) {
  WriteExperiments("entrplot.dat", kTwoRecords);
  DialogDriver& d = Open();
  // Switching sets saves the data and legend boxes into the old set's slots and loads the new
  // set's. A set never shown before loads an empty box.
  d.SetText(IDC_TP_DATA, "10 20 First\r\n30 30");
  d.SetText(IDC_TP_LEGEND_TEXT, "Rocks");
  d.Click(IDC_TP_SET2);
  EXPECT_EQ(g_TernaryCurrentSet, 1);
  EXPECT_EQ(d.Text(IDC_TP_DATA), "");
  d.SetText(IDC_TP_DATA, "5 5");
  d.Click(IDC_TP_SET1);
  EXPECT_EQ(d.Text(IDC_TP_DATA), "10 20 First\r\n30 30");
  EXPECT_EQ(d.Text(IDC_TP_LEGEND_TEXT), "Rocks");
  // Set 2's text stayed in slot 1 after the switch back to set 1.
  EXPECT_EQ(g_PlotDataText[1], "5 5");
  EXPECT_EQ(d.Checked(IDC_TP_SET1), 1);
  EXPECT_EQ(d.Checked(IDC_TP_SET2), 0);

  d.SetText(IDC_TP_TITLE, "Rocks");
  // The experiment selection is moved first, to show that Initialize keeps it.
  d.Select(IDC_TP_EXPERIMENTS, 1);
  // Initialize empties the title, data and legend boxes, every data slot and the first legend
  // text, but leaves the experiment list and its selection untouched.
  d.Click(IDC_TP_INITIALIZE);
  for (ControlId id : {IDC_TP_DATA, IDC_TP_TITLE, IDC_TP_LEGEND_TEXT}) EXPECT_EQ(d.Text(id), "");
  for (const std::string& slot : g_PlotDataText) EXPECT_EQ(slot, "");
  EXPECT_EQ(g_TernaryLegendTexts[0][0], '\0');
  EXPECT_EQ(d.Items(IDC_TP_EXPERIMENTS), (Strings{"Granite", "Basalt"}));
  EXPECT_EQ(d.Selection(IDC_TP_EXPERIMENTS), 1);
}

TEST_F(TernaryFixture, FillColorModeListsTheColoursOfTheCurrentSet) {
  // This setting keeps fill-colour mode off at the start, so the first click turns it on.
  WriteSettings({{69, "0"}});
  DialogDriver& d = Open();
  // The set's fill colour is given before the click, so the combo opening in fill-colour mode
  // shows it as item 7.
  g_TernarySetFillColor[0] = 7;
  d.Click(IDC_TP_FILL_COLOR_MODE);
  EXPECT_EQ(g_TernaryFillColorMode, 1);
  // In fill-colour mode the style combo lists the colour table instead, and a pick writes the
  // current set's fill colour.
  ASSERT_EQ(d.Count(IDC_TP_SET_STYLE), PLOT_COLOR_COUNT);
  EXPECT_EQ(d.Selection(IDC_TP_SET_STYLE), 7);
  d.Select(IDC_TP_SET_STYLE, 9);
  EXPECT_EQ(g_TernarySetFillColor[0], 9);
  d.Click(IDC_TP_FILL_COLOR_MODE);
  // Leaving the mode brings back the six style items, with the first selected.
  EXPECT_EQ(d.Count(IDC_TP_SET_STYLE), 6);
  EXPECT_EQ(d.Selection(IDC_TP_SET_STYLE), 0);
}

TEST_F(TernaryFixture, EnterCalculatesAndCtrlEnterBreaksTheDataLine) {
  DialogDriver& d = Open();
  // The opening paint consumes any request left over, so the count starts at 0.
  d.Paint();
  EXPECT_EQ(g_TernaryCalculateRequested, 0);
  d.SetText(IDC_TP_DATA, "10 20");
  // The caret goes to the end of "10 20" (5 characters), so Ctrl+Enter appends CR LF there and
  // requests no Calculate.
  d.Control(IDC_TP_DATA)->SetSel(5, 5);
  d.Control(IDC_TP_DATA)->UserKey(VK_RETURN, MK_CONTROL);
  EXPECT_EQ(d.Text(IDC_TP_DATA), "10 20\r\n");
  EXPECT_EQ(g_TernaryCalculateRequested, 0);
  d.Control(IDC_TP_DATA)->UserKey(VK_RETURN);
  EXPECT_EQ(g_TernaryCalculateRequested, 1);
  // A request set by Enter lasts only until the next paint.
  d.Paint();  // the paint consumes the request
  EXPECT_EQ(g_TernaryCalculateRequested, 0);
  d.Escape();
  EXPECT_TRUE(d.Ended());
}

// One caption for the window's boxes, "VALDRO" in both languages: the
// normalisation question, the too-many-values warning, the list's missing
// highlight and the question before closing with unsaved work (the help box
// alone says "VALDRO Studio").
TEST_F(TernaryFixture, TheWindowsBoxesSayVALDROInBothLanguages) {
  std::string many;
  // The line holds 2004 numbers in 1002 pairs, enough to raise the too-many-values warning.
  for (int i = 0; i < 1002; ++i) many += "10 10 ";
  const struct {
    const char* box;
    std::function<void(DialogDriver&)> raise;
  } boxes[] = {
      {"normalisation",
       [](DialogDriver& d) {
         d.SetText(IDC_TP_DATA, "1 2 3");
         // Cancel answers the normalisation question, so the click ends with that single box.
         d.AnswerMessageBoxes({IDCANCEL});
         d.Click(IDC_TP_NORMALIZE);
       }},
      {"too many values",
       [&](DialogDriver& d) {
         d.SetText(IDC_TP_DATA, many);
         d.Click(IDC_TP_CALCULATE);
         // The warning appears on the paint after Calculate, so without the paint there would be
         // no box to count.
         d.Paint();
       }},
      {"missing highlight",
       [](DialogDriver& d) {
         // Clearing the selection gives After no highlighted experiment, which raises the
         // missing-highlight box.
         d.Select(IDC_TP_EXPERIMENTS, -1);
         d.SetText(IDC_TP_EXPERIMENT_NAME, "Mine");
         d.Click(IDC_TP_AFTER);
       }},
      {"unsaved work",
       [](DialogDriver& d) {
         d.SetText(IDC_TP_DATA, "10 20 70 Granite");
         // No keeps the dialog open after the question.
         d.AnswerMessageBoxes({IDNO});
         d.Escape();
       }},
  };
  WriteExperiments("entrplot.dat", kTwoRecords);
  WriteExperiments("notrplot.dat", kTwoRecords);
  // Each language gets its own settings file and every box is raised in a fresh dialog, so one box
  // cannot hide another.
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    WriteSettings({});
    for (const auto& b : boxes) {
      SCOPED_TRACE(std::string(b.box) + (language == kLanguageEnglish ? " (English)" : " (Norwegian)"));
      DialogDriver& d = Open();
      // The list is required to be non-empty, so the missing-highlight box comes from the cleared
      // selection and not from an empty list.
      ASSERT_GT(d.Count(IDC_TP_EXPERIMENTS), 0);
      b.raise(d);
      ASSERT_EQ(d.MessageBoxes().size(), 1u);
      EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
    }
  }
}

TEST_F(TernaryFixture, EscWithTypedWorkAsksAndASavedOrLoadedExperimentDoesNot) {
  DialogDriver* d = &Open();
  // With nothing typed, Escape ends the dialog without asking.
  d->Escape();  // nothing typed: closes at once
  EXPECT_TRUE(d->Ended());
  EXPECT_TRUE(d->MessageBoxes().empty());

  d = &Open();
  d->SetText(IDC_TP_DATA, "10 20 70 Granite");
  // Both Escape and the close box ask the same question, and No keeps the dialog and its data.
  for (bool closeBox : {false, true}) {
    d->AnswerMessageBoxes({IDNO});
    if (closeBox)
      d->CloseBox();
    else
      d->Escape();
    EXPECT_FALSE(d->Ended());
  }
  ASSERT_EQ(d->MessageBoxes().size(), 2u);
  EXPECT_EQ(d->MessageBoxes()[1].text, UnsavedWorkQuestion(true));
  EXPECT_EQ(d->Text(IDC_TP_DATA), "10 20 70 Granite");
  d->SetText(IDC_TP_EXPERIMENT_NAME, "Mine");
  // After saves the work under the typed name. After that, Escape closes without asking.
  d->Click(IDC_TP_AFTER);  // saved
  d->ClearMessageBoxes();
  d->Escape();
  EXPECT_TRUE(d->MessageBoxes().empty());
  EXPECT_TRUE(d->Ended());

  // Loaded and drawn: nothing to lose until the title changes.
  d = &Open();
  // A new dialog finds "Mine" in its list, so the save reached the experiments file.
  ASSERT_TRUE(d->SelectText(IDC_TP_EXPERIMENTS, "Mine"));
  // A double-click loads the experiment into the data box. Loaded and painted, the work counts as
  // saved.
  d->DoubleClick(IDC_TP_EXPERIMENTS, d->Selection(IDC_TP_EXPERIMENTS));
  EXPECT_EQ(d->Text(IDC_TP_DATA), "10 20 70 Granite");
  d->Paint();
  d->AnswerMessageBoxes({IDNO});
  d->Escape();
  EXPECT_TRUE(d->MessageBoxes().empty());
  d = &Open();
  ASSERT_TRUE(d->SelectText(IDC_TP_EXPERIMENTS, "Mine"));
  d->DoubleClick(IDC_TP_EXPERIMENTS, d->Selection(IDC_TP_EXPERIMENTS));
  // Changing the title makes the loaded work unsaved again, so Escape asks and No keeps the dialog
  // open.
  d->SetText(IDC_TP_TITLE, "Igneous rocks");
  d->AnswerMessageBoxes({IDNO});
  d->Escape();
  EXPECT_EQ(d->MessageBoxes().size(), 1u);
  EXPECT_FALSE(d->Ended());
}

// A delete can take the only stored copy of the work on show: from then on
// that work counts as unsaved. A delete with nothing made loses nothing.
TEST_F(TernaryFixture, DeletingTheSavedExperimentMakesTheWorkOnShowUnsaved) {
  DialogDriver* d = &Open();
  d->SetText(IDC_TP_DATA, "10 20 70 Granite");
  d->SetText(IDC_TP_EXPERIMENT_NAME, "Mine");
  d->Click(IDC_TP_AFTER);  // saved and selected
  ASSERT_EQ(d->Items(IDC_TP_EXPERIMENTS).at(d->Selection(IDC_TP_EXPERIMENTS)), "Mine");
  // Delete removes the selected experiment from the list, and it can no longer be selected by
  // name.
  d->Click(IDC_TP_DELETE_EXPERIMENT);
  ASSERT_FALSE(d->SelectText(IDC_TP_EXPERIMENTS, "Mine"));
  d->ClearMessageBoxes();
  d->AnswerMessageBoxes({IDNO});
  d->Escape();
  ASSERT_EQ(d->MessageBoxes().size(), 1u);
  EXPECT_EQ(d->MessageBoxes()[0].text, UnsavedWorkQuestion(true));
  EXPECT_FALSE(d->Ended());
  EXPECT_EQ(d->Text(IDC_TP_DATA), "10 20 70 Granite");

  // Saved again under another name, loaded, and that one deleted: the same.
  d->SetText(IDC_TP_EXPERIMENT_NAME, "Again");
  d->Click(IDC_TP_AFTER);
  d = &Open();
  ASSERT_TRUE(d->SelectText(IDC_TP_EXPERIMENTS, "Again"));
  d->DoubleClick(IDC_TP_EXPERIMENTS, d->Selection(IDC_TP_EXPERIMENTS));
  d->Click(IDC_TP_DELETE_EXPERIMENT);
  d->AnswerMessageBoxes({IDNO});
  d->Escape();
  EXPECT_EQ(d->MessageBoxes().size(), 1u);
  EXPECT_FALSE(d->Ended());

  // In a fresh dialog nothing has been typed or loaded, so deleting the first entry leaves nothing
  // to lose and Escape closes at once.
  d = &Open();
  d->Select(IDC_TP_EXPERIMENTS, 0);
  d->Click(IDC_TP_DELETE_EXPERIMENT);
  d->Escape();
  EXPECT_TRUE(d->MessageBoxes().empty());
  EXPECT_TRUE(d->Ended());
}

// Calculate refuses a data line whose coordinate does not read, naming the
// set, line and column and the token as typed (a letter outside
// Windows-1252 too): read as 0 it drew point P 2 at A = 0 without a word.
// Nothing is requested, and the set draws no point.
TEST_F(TernaryFixture, CalculateRefusesACoordinateThatDoesNotRead) {
  const struct {
    const char* typed;  // UTF-8, as keys type it
    std::string box;    // as shown
  } cases[] = {
      {"1,5 30 P 2", "Data set 1, line 1, column 1: 1,5\nA decimal comma: write 1.5, not 1,5."},
      {"\xCE\xB1"
       "2 30 P 2",
       "Data set 1, line 1, column 1: \xCE\xB1"
       "2\nNot a number: \"\xCE\xB1"
       "2\"."},
      {"3.5E38 30 P 2",
       "Data set 1, line 1, column 1: 3.5E38\nOut of range: a number from -3.40282E+38 to 3.40282E+38."},
      // The token that does not read, not the good number before it.
      {"1 +5x P 2", "Data set 1, line 1, column 3: +5x\nNot a number: \"+5x\"."},
      // A point inside the exponent: no 10 to the 5.
      {"1e5.5 30 P 2", "Data set 1, line 1, column 1: 1e5.5\nNot a number: \"1e5.5\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogDriver& d = Open();
    // The text is typed key by key as UTF-8, so letters outside Windows-1252 reach the box as
    // typed.
    d.Control(IDC_TP_DATA)->UserTypeUtf8Keys(c.typed);
    // This paint consumes any pending request, and the boxes are cleared, so only Calculate's box
    // is counted.
    d.Paint();
    d.ClearMessageBoxes();
    d.Click(IDC_TP_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    // The box shown is the general illegal-number text, a blank line, and then the set, line,
    // column and token with the reason.
    EXPECT_EQ(d.MessageBoxes()[0].shown, Cp1252ToUtf8(IllegalNumberText(true)) + "\n\n" + c.box);
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
    EXPECT_EQ(g_TernaryCalculateRequested, 0);
    d.Paint();
    // After a refusal the next paint draws no point for set index 0.
    EXPECT_EQ(g_TernaryPoints.Count[0], 0);
  }
  // Nor a pair from two lines: named by the line that leaves its A waiting,
  // a word in the A place of the last line too.
  const std::pair<const char*, const char*> halves[] = {
      {"1 2\r\n3 NaN\r\n5 6\r\n7 8",
       "Data set 1, line 2: 3 NaN\nHalf a pair: each line holds whole pairs, and a pair never takes its second "
       "number from the next line."},
      {"10 20\r\n30 40\r\nx 50",
       "Data set 1, line 3: x 50\nHalf a pair: the 50 after \"x\" is read as an A, and its B is not on its "
       "line. A label holds a number in brackets: x [50]."},
  };
  for (const auto& [data, box] : halves) {
    SCOPED_TRACE(data);
    DialogDriver& d = Open();
    d.SetText(IDC_TP_DATA, data);
    d.Paint();
    d.ClearMessageBoxes();
    d.Click(IDC_TP_CALCULATE);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    EXPECT_EQ(d.MessageBoxes()[0].shown, Cp1252ToUtf8(IllegalNumberText(true)) + "\n\n" + box);
    EXPECT_EQ(g_TernaryCalculateRequested, 0);
    d.Paint();
    EXPECT_EQ(g_TernaryPoints.Count[0], 0);
  }
  // Mended, the point is drawn.
  DialogDriver& d = Open();
  // With the decimal point the same line reads: one point at A = 1.5, labelled "P 2".
  d.SetText(IDC_TP_DATA, "1.5 30 P 2");
  d.Click(IDC_TP_CALCULATE);
  EXPECT_TRUE(d.MessageBoxes().empty());
  EXPECT_EQ(g_TernaryCalculateRequested, 1);
  d.Paint();
  ASSERT_EQ(g_TernaryPoints.Count[0], 1);
  EXPECT_EQ(g_TernaryPoints.X[0][0], 1.5f);
  EXPECT_STREQ(g_TernaryPoints.Label[0][0], "P 2");
}

// Every value a float holds reads, however written, and signed numbers
// read: each point is in the table the paint draws from. (A small 'e'
// keeps a word in its label, so a label parts from an 'E' only.)
TEST_F(TernaryFixture, CalculateReadsEveryValueAFloatHolds) {
  const struct {
    const char* typed;
    float a, b;
  } cases[] = {
      {"1E37 9E37 P", 1e37f, 9e37f}, {"3.4E38 -1E36 P", 3.4e38f, -1e36f}, {"1E-307 20 P", 0, 20},
      {"+5 -.5E-3 P", 5, -0.0005f},  {"1.23457E31 1 P", 1.23457e31f, 1},  {"1e37 9e37", 1e37f, 9e37f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogDriver& d = Open();
    d.SetText(IDC_TP_DATA, c.typed);
    d.Click(IDC_TP_CALCULATE);
    EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
    d.Paint();
    ASSERT_EQ(g_TernaryPoints.Count[0], 1);
    EXPECT_EQ(g_TernaryPoints.X[0][0], c.a);
    EXPECT_EQ(g_TernaryPoints.Y[0][0], c.b);
  }
}

// Every shipped experiment holds its pairs line by line: each calculates
// without a box, and every set that holds numbers draws its points.
TEST_F(TernaryFixture, EveryShippedExperimentCalculatesWithoutABox) {
  // The shipped experiments files for both languages replace the test data.
  data_.CopyShippedAtomdata({"entrplot.dat", "notrplot.dat"});
  for (std::int32_t language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    WriteSettings({});
    DialogDriver& d = Open();
    const int experiments = d.Count(IDC_TP_EXPERIMENTS);
    EXPECT_GT(experiments, 0);
    for (int e = 0; e < experiments; ++e) {
      SCOPED_TRACE(std::to_string(language) + " " + std::to_string(e));
      // A double-click loads experiment e into the data slots before Calculate and the paint.
      d.DoubleClick(IDC_TP_EXPERIMENTS, e);
      d.ClearMessageBoxes();
      d.Click(IDC_TP_CALCULATE);
      d.Paint();
      EXPECT_TRUE(d.MessageBoxes().empty()) << d.MessageBoxes()[0].text;
      for (int s = 0; s < PLOT_SET_COUNT; ++s) {
        // Only a set whose text holds a digit is expected to draw points. An empty set may draw
        // none.
        if (g_PlotDataText[s].find_first_of("0123456789") != std::string::npos) {
          EXPECT_GT(g_TernaryPoints.Count[s], 0) << s;
        }
      }
    }
  }
}
