// The ternary plot's mouse editing, Normalize and help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/recordeditor.h"
#include "ternaryfixture.h"
#include "ternaryplot/tripaint.h"
#include "ternaryplot/trinormalize.h"

using namespace ternary;

namespace {

// Drives the ternary plot dialog through a DialogDriver and checks how mouse presses, drags,
// releases and right clicks add, move and delete curve points and fill seeds, and how legend and
// cross-plot box drags take precedence over a point. The fixture writes a settings file, opens the
// dialog, and the tests then read the plot's global state (curves, seeds, pick and button state,
// held indices) after each mouse event. Internal coordinates map to pixels by multiplying x by
// 0.1592² and y by 0.148², so a click at pixel x is stored as x / 0.1592². The Normalize tests
// exercise NormalizeAbcText directly and through the dialog's button, and the last test checks the
// help text for two language codes.
class TernaryMouseTest : public TernaryFixture {
 protected:
  DialogDriver& OpenWith(std::map<int, std::string> lines) {
    // Baseline settings for every mouse test; WriteSettings must run before Open, so the overrides
    // are merged here first and a test's own lines replace the defaults key by key.
    std::map<int, std::string> all = {{74, "0"}, {75, "0"}, {76, "0"}, {81, "1"},
                                      {82, "1"}, {92, "0"}, {96, "0"}};
    for (auto& kv : lines) all[kv.first] = kv.second;
    WriteSettings(all);
    return Open();
  }
  // A curve point or seed at internal (18300, 20000): pixel (463.81, 438.08).
  static void OnePoint(int curve, int x = 18300, int y = 20000) {
    // Appends without a bounds check, so callers must keep Count below the curve's capacity.
    PlotCurve& c = g_TernaryCurves[curve];
    c.X[c.Count] = x;
    c.Y[c.Count] = y;
    ++c.Count;
  }
};

}  // namespace

TEST_F(TernaryMouseTest, HitSquaresOfPointsAndSeeds) {
  DialogDriver& d = OpenWith({});
  // The point's square reaches 7.96 and 7.40 pixels, edges included:
  // x 455.85 .. 471.77, y 430.68 .. 445.48.
  struct Case {
    int x, y;
    bool hit;
  };
  // Each pair straddles one edge of the square: 456 is inside 455.85 and 455 outside, 471 inside
  // 471.77 and 472 outside, and likewise 431/430 and 445/446 on y.
  const Case pointCases[] = {{456, 438, true}, {455, 438, false}, {471, 438, true}, {472, 438, false},
                             {463, 431, true}, {463, 430, false}, {463, 445, true}, {463, 446, false}};
  for (const Case& c : pointCases) {
    // Reset to a single point each time, because a hit deletes it and a miss would otherwise leave
    // extra points that shift the next case.
    g_TernaryCurves[0].Count = 0;
    OnePoint(0);
    d.RightClickAt(c.x, c.y);
    EXPECT_EQ(g_TernaryCurves[0].Count, c.hit ? 0 : 1) << c.x << " " << c.y;
  }
  // A seed's square is strict at 6: x 457.81 .. 469.81.
  d.Select(IDC_TP_MODE, 1);
  const Case seedCases[] = {{458, 438, true}, {457, 438, false}, {469, 438, true}, {470, 438, false}};
  for (const Case& c : seedCases) {
    // Re-placed on every case because a hit clears the seed's X to -1.
    g_TernaryFillSeeds[3] = {18300, 20000, 0};
    d.RightClickAt(c.x, c.y);
    EXPECT_EQ(g_TernaryFillSeeds[3].X, c.hit ? -1 : 18300) << c.x;
  }
}

TEST_F(TernaryMouseTest, LeftButtonWithoutMarkersOrLegend) {
  DialogDriver& d = OpenWith({{81, "0"}, {92, "0"}});
  d.Paint();
  // Clicks at exactly the point's pixel, so the count staying 0 shows the click added nothing
  // rather than missing the square.
  d.LeftClickAt(463, 438);
  EXPECT_EQ(g_TernaryCurves[0].Count, 0);
  EXPECT_TRUE(d.Invalidated().empty());
  driver_.reset();

  DialogDriver& e = OpenWith({{81, "0"}, {92, "1"}});
  e.Paint();
  // A press in this configuration sets the button state to 1, and the release then repaints
  // without adding a point.
  e.Press(463, 438);
  EXPECT_EQ(g_TernaryButtonState, 1);
  e.Release(463, 438);
  EXPECT_EQ(g_TernaryCurves[0].Count, 0);
  EXPECT_FALSE(e.Invalidated().empty());
  // Fill mode places the current seed whatever the markers.
  e.Select(IDC_TP_MODE, 1);
  e.Select(IDC_TP_CURVE, 4);
  e.LeftClickAt(463, 438);
  // 463 / 0.02534464 truncates to 18268, the internal x of the placed seed.
  EXPECT_EQ(g_TernaryFillSeeds[4].X, static_cast<int>(463 / (0.1592f * 0.1592f)));
  EXPECT_EQ(g_TernaryFillSeeds[4].Y, static_cast<int>(438 / (0.148f * 0.148f)));
  // Placing a seed marks its list entry with the trailing IU, and the selection stays on the seed
  // that was placed.
  EXPECT_EQ(e.Items(IDC_TP_CURVE)[4], "5   fill      IU");
  EXPECT_EQ(e.Selection(IDC_TP_CURVE), 4);
}

TEST_F(TernaryMouseTest, ClicksAddPointsAndDragsMoveThem) {
  DialogDriver& d = OpenWith({});
  d.Select(IDC_TP_CURVE, 1);
  d.LeftClickAt(463, 438);
  d.LeftClickAt(500, 500);
  ASSERT_EQ(g_TernaryCurves[1].Count, 2);
  // The second click's pixel x 500 is stored as 500 / 0.02534464, truncated to 19728.
  EXPECT_EQ(g_TernaryCurves[1].X[1], static_cast<int>(500 / (0.1592f * 0.1592f)));
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[1], "2 spline/poly IU");
  // Pick the first point and drag it; a drag towards the left side stops 2
  // pixels inside it, measured at the mouse height.
  d.MouseMove(463, 438);
  d.Press(463, 438);
  EXPECT_EQ(g_TernaryPickState, 2);
  d.Drag(470, 430);
  EXPECT_EQ(g_TernaryCurves[1].X[0], static_cast<int>(470 / (0.1592f * 0.1592f)));
  EXPECT_EQ(g_TernaryCurves[1].Y[0], static_cast<int>(430 / (0.148f * 0.148f)));
  // For y 430 the left edge sits at 210.36 + 152.65 × 0.578 ≈ 298.59, truncated to 298, so x 300
  // is only 2 inside and is rejected, while 301 moves the point.
  const float left = g_TernaryFrame.xL + (g_TernaryFrame.yB - 430) * 0.578f;  // 298.5
  d.Drag(static_cast<int>(left) + 2, 430);                                    // not more than 2 inside: stays
  EXPECT_EQ(g_TernaryCurves[1].X[0], static_cast<int>(470 / (0.1592f * 0.1592f)));
  d.Drag(static_cast<int>(left) + 3, 430);
  EXPECT_EQ(g_TernaryCurves[1].X[0], static_cast<int>((static_cast<int>(left) + 3) / (0.1592f * 0.1592f)));
  // Releasing anywhere ends the drag and returns the pick state to 0.
  d.Release(0, 0);
  EXPECT_EQ(g_TernaryPickState, 0);

  // A full curve keeps 49 points.
  g_TernaryCurves[1].Count = 49;
  d.LeftClickAt(480, 480);
  EXPECT_EQ(g_TernaryCurves[1].Count, 49);
}

TEST_F(TernaryMouseTest, LowerCurveThenLowerIndexAndLowerSeedWin) {
  DialogDriver& d = OpenWith({});
  OnePoint(3);
  // Both curve 2 points lie inside the square at (463, 438); point 0 sits 10 units right, point 1
  // exactly on the click.
  OnePoint(2, 18310);
  OnePoint(2, 18300);
  d.Press(463, 438);
  // Curve 2 beats curve 3, and point 0 beats the nearer point 1, so the lower index wins over
  // distance.
  EXPECT_EQ(g_TernaryHeldIndex, 2);
  EXPECT_EQ(g_TernaryHeldPoint, 0);
  d.Release(463, 438);
  // The right click deletes curve 2's point 0, and point 1 moves into slot 0; curve 3 keeps its
  // point.
  d.RightClickAt(463, 438);
  EXPECT_EQ(g_TernaryCurves[2].Count, 1);
  EXPECT_EQ(g_TernaryCurves[2].X[0], 18300);  // the later point moved down
  EXPECT_EQ(g_TernaryCurves[3].Count, 1);

  d.Select(IDC_TP_MODE, 1);
  g_TernaryFillSeeds[7] = {18300, 20000, 0};
  g_TernaryFillSeeds[9] = {18310, 20000, 0};
  d.Press(463, 438);
  // Seed 7 lies exactly on the click and seed 9 ten units off; both are hit and the lower seed
  // index is held.
  EXPECT_EQ(g_TernaryHeldIndex, 7);
  d.Release(463, 438);
}

TEST_F(TernaryMouseTest, RightClickEmptiesEntries) {
  DialogDriver& d = OpenWith({});
  d.LeftClickAt(463, 438);
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[0], "1 spline/poly IU");
  d.RightClickAt(463, 438);
  EXPECT_EQ(g_TernaryCurves[0].Count, 0);
  // After a right-click delete the pick state is 3, and the entry loses its IU mark once the curve
  // is empty.
  EXPECT_EQ(g_TernaryPickState, 3);
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[0], "1 spline/poly");
  EXPECT_EQ(d.Selection(IDC_TP_CURVE), 0);

  d.Select(IDC_TP_MODE, 1);
  // In fill mode with entry 0 selected, the click places seed 0.
  d.LeftClickAt(463, 438);
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[0], "1   fill      IU");
  d.Select(IDC_TP_CURVE, 5);
  d.RightClickAt(463, 438);
  // Both coordinates of the deleted seed are reset to -1.
  EXPECT_EQ(g_TernaryFillSeeds[0].X, -1);
  EXPECT_EQ(g_TernaryFillSeeds[0].Y, -1);
  EXPECT_EQ(d.Items(IDC_TP_CURVE)[0], "1   fill");
  EXPECT_EQ(d.Selection(IDC_TP_CURVE), 5);  // not the current seed: the selection stays
}

TEST_F(TernaryMouseTest, LegendAndBoxDragsComeBeforeThePoint) {
  DialogDriver& d = OpenWith({{92, "1"}});
  d.SetText(IDC_TP_LEGEND_TEXT, "Samples");
  g_TernaryLegendX = 440;
  g_TernaryLegendY = 400;
  d.Paint();
  // The legend's row band: y 418 .. 436 at size 1 with two rows.
  OnePoint(0, 18300, 19400);  // pixel (463.8, 424.9)
  d.MouseMove(463, 425);
  EXPECT_EQ(g_TernarySizeCursor, 1);
  EXPECT_EQ(CurrentCursorShape(), VCursor::SizeAll);
  d.Press(463, 425);
  EXPECT_EQ(g_TernaryLegendDrag, 1);
  EXPECT_EQ(g_TernaryPickState, 2);
  d.Drag(473, 445);
  // The mouse moved by (10, 20); the expected legend position also carries one extra pixel on each
  // axis, and the point underneath is left unmoved.
  EXPECT_EQ(g_TernaryLegendX, 440 + 10 + 1);
  EXPECT_EQ(g_TernaryLegendY, 400 + 20 + 1);
  EXPECT_EQ(g_TernaryCurves[0].X[0], 18300);
  d.Release(473, 445);
  EXPECT_EQ(g_TernaryLegendDrag, 0);

  // A shown cross-plot box lying over the triangle.
  g_TernaryCrossPlotAB = 1;
  // A box at (420, 480) and 90 × 90 pixels covers the press at (430, 500).
  g_TernaryCrossBoxes[0] = {420, 480, 90, 90};
  d.MouseMove(430, 500);
  d.Press(430, 500);
  EXPECT_EQ(g_TernaryBoxDrag, 1);
  EXPECT_EQ(g_TernaryPickState, 0);
  // The drag moves the box by the mouse offset (10, 5), so Left 420 becomes 430 and Top 480
  // becomes 485; the pick state stays 0 and the point count is unchanged.
  d.Drag(440, 505);
  EXPECT_EQ(g_TernaryCrossBoxes[0].Left, 430);
  EXPECT_EQ(g_TernaryCrossBoxes[0].Top, 485);
  d.Release(440, 505);
  EXPECT_EQ(g_TernaryCurves[0].Count, 1);
}

TEST_F(TernaryMouseTest, LeavingTheClientAreaEndsDragsAndReadoutRepaints) {
  DialogDriver& d = OpenWith({{96, "1"}});
  d.Paint();
  d.Press(463, 438);
  // Calculate is clicked while the button is still down, so whether it runs is decided when the
  // mouse leaves.
  d.Click(IDC_TP_CALCULATE);
  EXPECT_EQ(g_TernaryButtonState, 1);
  // Leaving the client area clears the button and pick state, and the pending Calculate is not
  // requested.
  d.NcMouseMove();
  EXPECT_EQ(g_TernaryButtonState, 0);
  EXPECT_EQ(g_TernaryPickState, 0);
  EXPECT_EQ(g_TernaryCalculateRequested, 0);
  d.Paint();
  // Repaints with the readout on even though (100, 100) is outside the triangle, while recording
  // the mouse position and the outside flag.
  d.MouseMove(100, 100);  // outside the triangle: with the readout on, still a repaint
  EXPECT_FALSE(d.Invalidated().empty());
  EXPECT_EQ(g_TernaryMouseX, 100);
  EXPECT_EQ(g_TernaryInsideTriangle, 0);
}

TEST(TernaryNormalize, TriplesBecomePercentPairs) {
  struct Case {
    const char* text;
    NormalizeResult result;
    const char* out;
  };
  // Each triple becomes its A and B as percentages of A + B + C: 1 2 3 totals 6, giving 16.67 and
  // 33.33; -1 2 3 totals 4, giving -25.00 and 50.00; empty text succeeds with empty output.
  const Case cases[] = {
      {"1 2 3 4 5 6", NormalizeResult::Done, "16.67 33.33\r\n26.67 33.33\r\n"},
      {"-1 2 3", NormalizeResult::Done, "-25.00 50.00\r\n"},
      {"2.3   9.1   7.3\r\n4.1   6.0   3.11", NormalizeResult::Done, "12.30 48.66\r\n31.04 45.42\r\n"},
      {"8.2 7.5 1.3\t1.4 4.6 3.2", NormalizeResult::Done, "48.24 44.12\r\n15.22 50.00\r\n"},
      {"", NormalizeResult::Done, ""},
      {"1 2", NormalizeResult::NotTriples, ""},
      {"1,2,3", NormalizeResult::Illegal, ""},
      {"1 2 x", NormalizeResult::Illegal, ""},
      {"1 2 3e", NormalizeResult::Illegal, ""},
      {"1 -2 1", NormalizeResult::Illegal, ""},  // no total
      {"1 2 1234567890123456789012345678901234567890", NormalizeResult::Illegal, ""},
      {"1\xE6"
       "2\xF8"
       "3",
       NormalizeResult::Done, "16.67 33.33\r\n"},  // bytes above 127 separate
  };
  for (const Case& c : cases) {
    // Pre-filled so that a Done result with empty output shows the function overwrote it.
    std::string out = "stale";
    EXPECT_EQ(NormalizeAbcText(c.text, out), c.result) << c.text;
    if (c.result == NormalizeResult::Done) {
      EXPECT_EQ(out, c.out) << c.text;
    }
  }
  std::string many;
  // 1002 triples exceed the limit of 1001, so the result is TooMany.
  for (int i = 0; i < 1002; ++i) many += "1 1 1 ";
  std::string out;
  EXPECT_EQ(NormalizeAbcText(many, out), NormalizeResult::TooMany);
  // Where an illegal text is at fault: the character, or the token that is
  // no value; no place for a triple without a total.
  const std::pair<const char*, std::size_t> faults[] = {
      {"1 2 3\r\n4 5,5 6", 10}, {"1 2 3e", 4}, {"1 2 x", 4}, {"1 -2 1", std::string::npos}};
  for (const auto& [text, at] : faults) {
    std::size_t illegalAt = 0;
    EXPECT_EQ(NormalizeAbcText(text, out, &illegalAt), NormalizeResult::Illegal) << text;
    EXPECT_EQ(illegalAt, at) << text;
  }
}

TEST_F(TernaryMouseTest, NormalizeButtonMessagesAndCancel) {
  DialogDriver& d = OpenWith({});
  d.SetText(IDC_TP_DATA, "1 2 3 4 5 6");
  // The single queued answer cancels the first confirmation box, so the text stays unchanged; the
  // next click is not cancelled and normalizes.
  d.AnswerMessageBoxes({IDCANCEL});
  d.Click(IDC_TP_NORMALIZE);
  EXPECT_EQ(d.Text(IDC_TP_DATA), "1 2 3 4 5 6");
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO");
  EXPECT_EQ(d.MessageBoxes()[0].text.rfind("Before normalization make sure", 0), 0u);

  d.Click(IDC_TP_NORMALIZE);
  EXPECT_EQ(d.Text(IDC_TP_DATA), "16.67 33.33\r\n26.67 33.33\r\n");
  // A successful normalize writes the result to both the edit control and data set 0's text, and
  // requests Calculate.
  EXPECT_EQ(g_PlotDataText[0], "16.67 33.33\r\n26.67 33.33\r\n");
  EXPECT_EQ(g_TernaryCalculateRequested, 1);

  struct Case {
    std::string text, message;
  };
  std::string many;
  for (int i = 0; i < 1002; ++i) many += "1 1 1\r\n";
  const Case cases[] = {
      {"1 2",
       "Normalization need 3 values (A B C) for each point.\nNumber of values must be multiples of 3: "
       "3,6,9,12,15.."},
      {"1,2,3",
       IllegalNumberText(true) + "\n\nData set 1, line 1, column 1: 1,2,3\nNot a number: \"1,2,3\"."},
      {"1 2 3\r\n4 5,5 6", IllegalNumberText(true) +
                               "\n\nData set 1, line 2, column 3: 5,5\nA decimal comma: write 5.5, not 5,5."},
      {"1 2 x", IllegalNumberText(true) + "\n\nData set 1, line 1, column 5: x\nNot a number: \"x\"."},
      {"1 2 3e", IllegalNumberText(true) + "\n\nData set 1, line 1, column 5: 3e\nNot a number: \"3e\"."},
      {"1 -2 1", "Illegal value."},  // no total: no value is at fault
      {many, "TOO MANY VALUES!\n\n     Max = (A B C)*1001 "},
  };
  for (const Case& c : cases) {
    d.SetText(IDC_TP_DATA, c.text);
    d.ClearMessageBoxes();
    d.Click(IDC_TP_NORMALIZE);
    // Every failure shows two boxes, the confirmation and then the error, and leaves the edit text
    // and the stored data text unchanged.
    ASSERT_EQ(d.MessageBoxes().size(), 2u);
    EXPECT_EQ(d.MessageBoxes()[1].text, c.message);
    EXPECT_EQ(d.Text(IDC_TP_DATA), c.text);
    EXPECT_EQ(g_PlotDataText[0], c.text);
  }
}

TEST_F(TernaryMouseTest, HelpTextsInBothLanguages) {
  struct Case {
    int language;
    std::size_t length;
    const char* start;
    const char* end;
  };
  const Case cases[] = {
      {44, 2184, "MOUSE\nSPLINES: (Spline mode)\n", "100 20 BlackText outside frame [il][hf]\n"},
      {47, 1100, "                MUSBRUK\nSPLINER: (Spline-modus\n",
       "8 80 Tallet er[123]\n9 90 Tekst[-s][bf][_180]"}};
  for (const Case& c : cases) {
    // The language code is set before WriteSettings and Open, so the opened dialog picks up that
    // help text.
    g_LanguageCode = c.language;
    WriteSettings({});
    DialogDriver& d = Open();
    d.Click(IDC_TP_HELP);
    ASSERT_EQ(d.MessageBoxes().size(), 1u);
    const std::string& text = d.MessageBoxes()[0].text;
    EXPECT_EQ(d.MessageBoxes()[0].caption, "VALDRO Studio");
    EXPECT_EQ(text.size(), c.length);
    EXPECT_EQ(text.rfind(c.start, 0), 0u);
    // Checks the exact length, the opening and the closing text, which pins the help text without
    // repeating all of it.
    EXPECT_EQ(text.substr(text.size() - std::string(c.end).size()), c.end);
  }
}
