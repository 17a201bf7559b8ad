// The binary plot on screen: the view box and its limit edits, the frame,
// ticks, linear and logarithmic scales, grid, titles and the error texts,
// read from the recording context.
#include <cmath>
#include <set>
#include <string>

#include "binaryfixture.h"

using namespace binaryplot;

using BinaryRender = BinaryPlotFixture;

namespace {

// The lines drawn, as (from, to) pairs of MoveTo and the LineTo after it.
struct Line {
  // The start is the pen position before the LineTo, the end is the LineTo's own arguments.
  int x1, y1, x2, y2;
};
// Walks the recorded calls, keeping the pen position: MoveTo sets it, and each LineTo records a
// segment from it and then moves it. A frame drawn as MoveTo(130,600) followed by LineTo(130,80)
// and LineTo(880,80) yields (130,600)-(130,80) and then (130,80)-(880,80). Every other call is
// skipped.
std::vector<Line> Lines(const VRecordingDC& dc) {
  std::vector<Line> out;
  // A LineTo that comes before any MoveTo is taken to start at (0,0).
  int x = 0, y = 0;
  for (const DrawCall& c : dc.Calls()) {
    if (c.op == "MoveTo") {
      x = static_cast<int>(c.args[0]);
      y = static_cast<int>(c.args[1]);
    } else if (c.op == "LineTo") {
      out.push_back({x, y, static_cast<int>(c.args[0]), static_cast<int>(c.args[1])});
      // The pen stays at the LineTo's end, so a chain of LineTo calls after one MoveTo gives
      // connected segments.
      x = static_cast<int>(c.args[0]);
      y = static_cast<int>(c.args[1]);
    }
  }
  return out;
}

// Returns X-min, Y-min, X-max, Y-max, the same order as the indexes of g_BinaryViewBox, so an
// expected vector reads {1, -7, 3, 13} as X 1 to 3 and Y -7 to 13.
std::vector<std::string> Limits(DialogDriver& d) {
  return {d.Text(IDC_BP_XMIN), d.Text(IDC_BP_YMIN), d.Text(IDC_BP_XMAX), d.Text(IDC_BP_YMAX)};
}

// Index of the first call with that text, -1 when none.
int IndexOf(const VRecordingDC& dc, const std::string& text) {
  const auto& calls = dc.Calls();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].ToString() == text) return static_cast<int>(i);
  return -1;
}

}  // namespace

TEST_F(BinaryRender, SinglePointScalesAndFramesThePlot) {
  WriteSettings({{118, 0}, {104, 1}, {125, 1}});
  DialogDriver d("BINARY");
  d.SetText(IDC_BP_DATA, "2 3");
  d.Click(IDC_BP_CALCULATE);
  const VRecordingDC& dc = d.Paint();
  // One point at (2,3) still gets a range: X is written as 1 to 3 and Y as -7 to 13 around it.
  EXPECT_EQ(Limits(d), (std::vector<std::string>{"1", "-7", "3", "13"}));
  // The frame starts at its bottom-left corner (130,600), runs up, right and down, and closes at
  // its start. Y grows downward, so 80 is the top edge.
  int frame = IndexOf(dc, "MoveTo(130,600)");
  ASSERT_GE(frame, 0);
  const auto& calls = dc.Calls();
  EXPECT_EQ(calls[frame + 1].ToString(), "LineTo(130,80)");
  EXPECT_EQ(calls[frame + 2].ToString(), "LineTo(880,80)");
  EXPECT_EQ(calls[frame + 3].ToString(), "LineTo(880,600)");
  EXPECT_EQ(calls[frame + 4].ToString(), "LineTo(130,600)");
  EXPECT_FLOAT_EQ(g_BinaryViewBox[2], 3.0f);
}

// Each margin widens the data box by its share of the range on every side;
// 0 % leaves the bounds exactly as they are, with no tiny number beside 0.
TEST_F(BinaryRender, MarginsWidenTheDataBoxAndNoneLeavesIt) {
  DialogDriver d("BINARY");
  const struct {
    ControlId radio;
    std::vector<std::string> limits;
  } cases[] = {
      {IDC_BP_MARGIN_0, {"0", "0", "10", "25"}},
      {IDC_BP_MARGIN_2, {"-0.1", "-0.25", "10.1", "25.25"}},      // range / 100
      {IDC_BP_MARGIN_5, {"-0.25", "-0.625", "10.25", "25.625"}},  // range / 40
      {IDC_BP_MARGIN_10, {"-0.5", "-1.25", "10.5", "26.25"}},     // range / 20
  };
  // One dialog is reused, so each case sets its margin radio before it plots again.
  for (const auto& c : cases) {
    d.Click(c.radio);
    Plot(d, "0 0 10 25");
    EXPECT_EQ(Limits(d), c.limits) << c.radio;
  }
  // Back at 0 %, the float view box itself is compared, not only the written text, so no rounding
  // is left beside the bounds.
  d.Click(IDC_BP_MARGIN_0);
  Plot(d, "0 0 10 25");
  EXPECT_EQ(std::vector<float>(g_BinaryViewBox, g_BinaryViewBox + 4), (std::vector<float>{0, 0, 10, 25}));
}

TEST_F(BinaryRender, ReversedLimitsAreExchanged) {
  struct Case {
    int logMode;
    const char* min;
    const char* max;
    const char* newMin;
    const char* newMax;
  } cases[] = {{0, "5", "1", "1", "5"}, {1, "100", "10", "10", "100"}};
  for (const Case& c : cases) {
    WriteSettings({{124, c.logMode}});
    DialogDriver d("BINARY");
    Plot(d, "20 2 30 3");
    d.SetText(IDC_BP_XMIN, c.min);
    d.SetText(IDC_BP_XMAX, c.max);
    d.Click(IDC_BP_CALCULATE);
    d.Paint();
    EXPECT_EQ(d.Text(IDC_BP_XMIN), c.newMin);
    EXPECT_EQ(d.Text(IDC_BP_XMAX), c.newMax);
  }
}

TEST_F(BinaryRender, LogarithmOfANegativeValueShowsOnlyTheError) {
  WriteSettings({{124, 2}});
  DialogDriver d("BINARY");
  d.SetText(IDC_BP_TITLE, "Title");
  d.SetText(IDC_BP_XMIN, "0");
  d.SetText(IDC_BP_DATA, "1 -2");
  d.Click(IDC_BP_CALCULATE);
  const VRecordingDC& dc = d.Paint();
  // Y = -2 has no logarithm, so the error text is the only TextOut: the title "Title" is not drawn
  // and no line is drawn either.
  EXPECT_EQ(CallTexts(dc, "TextOut"), (std::vector<std::string>{"TextOut(465,345,\"log <=0 Error\")"}));
  EXPECT_TRUE(Lines(dc).empty());
  EXPECT_EQ(dc.CallsNamed("SelectFont").at(0).args[0], 50);
  EXPECT_TRUE(HasCall(dc, "SetTextColor(255)"));
  // The typed X-min is not overwritten, and the calculated and edited flags stay set.
  EXPECT_EQ(d.Text(IDC_BP_XMIN), "0");
  EXPECT_EQ(g_BinaryCalculated, 1);
  EXPECT_EQ(g_BinaryEditedText, 1);
}

TEST_F(BinaryRender, FrameStylesWhitenTheHiddenSides) {
  // Which sides are drawn over in white after the black frame.
  struct Case {
    int style;
    std::vector<std::string> white;
  } cases[] = {{0, {"LineTo(130,80)", "LineTo(880,80)", "LineTo(880,600)", "LineTo(130,600)"}},
               {1, {}},
               {2, {"LineTo(880,80)", "LineTo(880,600)"}},
               {3, {"LineTo(130,80)", "LineTo(880,80)", "LineTo(880,600)"}}};
  for (const Case& c : cases) {
    WriteSettings({{104, c.style}, {125, 1}});
    DialogDriver d("BINARY");
    const VRecordingDC& dc = [&]() -> const VRecordingDC& {
      d.SetText(IDC_BP_DATA, "1 1 2 2");
      d.Click(IDC_BP_CALCULATE);
      return d.Paint();
    }();
    const auto& calls = dc.Calls();
    // 16777215 is the white pen of width 1. Every LineTo between it and the next SelectPen is a
    // frame side drawn over in white.
    int white = IndexOf(dc, "SelectPen(0,1,16777215)");
    std::vector<std::string> drawn;
    int strips = -1;
    // When no thin white pen is found, the loop starts at the end, so drawn stays empty, as style
    // 1 expects.
    for (std::size_t i = white < 0 ? calls.size() : white + 1; i < calls.size(); ++i) {
      if (calls[i].op == "SelectPen") {
        strips = static_cast<int>(i);
        break;
      }
      if (calls[i].op == "LineTo") drawn.push_back(calls[i].ToString());
    }
    EXPECT_EQ(drawn, c.white) << c.style;
    // Then the four white strips, 30 wide, against the frame's outer edges.
    if (strips < 0) strips = IndexOf(dc, "SelectPen(0,30,16777215)");
    ASSERT_GE(strips, 0);
    EXPECT_EQ(calls[strips].ToString(), "SelectPen(0,30,16777215)");
    EXPECT_EQ(calls[strips + 1].ToString(), "MoveTo(130,65)");   // 80 - 0.505 - 14
    EXPECT_EQ(calls[strips + 3].ToString(), "MoveTo(880,616)");  // 600 + 0.505 + 15.5
    EXPECT_EQ(calls[strips + 5].ToString(), "MoveTo(115,80)");
    EXPECT_EQ(calls[strips + 7].ToString(), "MoveTo(896,80)");
  }
}

TEST_F(BinaryRender, LogarithmicScaleHasRaisedExponentsAndMinorMarks) {
  // Log X over 1..1000, ticks forced to entry 1, scale on, grid off.
  WriteSettings({{124, 1}, {107, 1}, {105, 0}, {121, 1}, {125, 2}, {118, 0}});
  DialogDriver d("BINARY");
  d.Select(IDC_BP_XTICKS, 1);
  d.SetText(IDC_BP_DATA, "1 1 1000 2");
  d.Click(IDC_BP_CALCULATE);
  const VRecordingDC& dc = d.Paint();
  std::vector<std::string> texts;
  for (const DrawCall& c : dc.CallsNamed("TextOut")) texts.push_back(c.text);
  std::vector<std::string> x(texts.begin(), texts.begin() + 8);
  // Each label is drawn as two texts, base 10 and then its raised exponent, for 10^0 to 10^3.
  EXPECT_EQ(x, (std::vector<std::string>{"10", "0", "10", "1", "10", "2", "10", "3"}));
  // Minor marks: 2..9 times each power of ten, inside the frame only
  // (f = 16: from 601 - 2 * 0.535 to 600 + 16 / 3).
  std::set<int> marks;
  for (const Line& l : Lines(dc))
    if (l.y1 == 599 && l.y2 == 605 && l.x1 == l.x2) marks.insert(l.x1);
  std::set<int> expected;
  // The three decades span 750 pixels, so each takes 250. The case m = 1 gives the decade start
  // itself, and 2 at k = 0 gives 130 + 250 * 0.30103, which truncates to 205. That makes 27 marks.
  for (int k = 0; k < 3; ++k)
    for (int m = 1; m <= 9; ++m) expected.insert(static_cast<int>(130 + 250 * (k + std::log10(m))));
  ASSERT_EQ(marks.size(), expected.size());
  auto e = expected.begin();
  // Allows one pixel between the plot's rounding and the truncating cast above.
  for (int m : marks) EXPECT_NEAR(m, *e++, 1);
  EXPECT_GE(*marks.begin(), 130);
  // 1000 sits on the right edge at 880, so no mark is drawn there.
  EXPECT_LT(*marks.rbegin(), 880);
}

TEST_F(BinaryRender, GridOfALogarithmicAxisNeedsTheScale) {
  for (int logMode : {0, 1}) {
    WriteSettings({{124, logMode}, {107, 0}, {105, 1}, {118, 0}});
    DialogDriver d("BINARY");
    Plot(d, "1 1 100 2");
    int inside = 0;
    for (const Line& l : Lines(d.Paint()))
      if (l.x1 == l.x2 && l.y1 == 80 && l.y2 == 600 && l.x1 > 130 && l.x1 < 880) ++inside;
    if (logMode == 1)
      EXPECT_EQ(inside, 0);
    else
      EXPECT_GT(inside, 0);
  }
}

TEST_F(BinaryRender, YAxisTextMovesLeftOfLongLabels) {
  // Axis text height 24; scale text 16, or 32 beside the long labels.
  struct Case {
    const char* data;
    int textSize, f;
    bool atThirty;
  } cases[] = {{"0 0 1 10", 1, 16, true}, {"0 0.000123 1 0.000456", 4, 32, false}};
  for (const Case& c : cases) {
    WriteSettings({{123, 1}, {121, c.textSize}, {107, 1}, {118, 0}});
    DialogDriver d("BINARY");
    d.SetText(IDC_BP_YTEXT, "Axis");
    Plot(d, c.data);
    const VRecordingDC& dc = d.Paint();
    int x = -1;
    std::size_t longest = 0;
    for (const DrawCall& t : dc.CallsNamed("TextOut")) {
      // The axis text is found by its content. Any other text left of the frame at 130 is a Y
      // label, and only the longest one's length is kept.
      if (t.text == "Axis")
        x = static_cast<int>(t.args[0]);
      else if (t.args[0] < 130)
        longest = std::max(longest, t.text.size());
    }
    if (c.atThirty) {
      EXPECT_EQ(x, 30);
    } else {
      // For example, with an 8-character label and f = 32: 130 - 111.3 - 19.2 = -0.5, and -0.5 -
      // 24 casts to -24.
      double m = 130 - longest * c.f / 2.3 - 0.6 * c.f;
      EXPECT_LT(x, 30);
      EXPECT_EQ(x, static_cast<int>(m - 24));
    }
  }
}

TEST_F(BinaryRender, TooManyPointsAreToldOncePerCalculate) {
  WriteSettings({{117, 1}, {109, 0}, {118, 0}});
  DialogDriver d("BINARY");
  std::string data;
  // Each point is "i i%7 ", which gives 1002 pairs, one past the 1001 that the box names.
  for (int i = 0; i < 1002; ++i) data += std::to_string(i) + " " + std::to_string(i % 7) + " ";
  d.SetText(IDC_BP_DATA, data);
  d.Click(IDC_BP_CALCULATE);
  const VRecordingDC& dc = d.Paint();
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].text, "TOO MANY X,Y-points\n\nMax 1001 X,Y-points!");
  EXPECT_FALSE(IsPainting());
  // Three blits a symbol: every point is drawn.
  EXPECT_EQ(dc.CallsNamed("BitBlt").size(), 3u * 1002);
  // A repaint without a new Calculate adds no second box.
  d.Paint();
  EXPECT_EQ(d.MessageBoxes().size(), 1u);
}

// A limit beyond single precision is no number and is refused (see
// binary_numbers_test.cpp); a number without a logarithm counts as none.
TEST_F(BinaryRender, UnusableLimitsAreTakenAsNotTyped) {
  struct Case {
    int logMode;
    ControlId edit;
    const char* text;
  } cases[] = {{1, IDC_BP_XMIN, "-5"}, {3, IDC_BP_YMAX, "0"}};
  for (const Case& c : cases) {
    WriteSettings({{124, c.logMode}, {118, 0}});
    DialogDriver d("BINARY");
    Plot(d, "2 3 4 5");
    d.SetText(c.edit, c.text);
    d.Click(IDC_BP_CALCULATE);
    EXPECT_EQ(g_BinaryAutoScale, 0);
    d.Paint();
    // The data runs from X 2 to 4 and Y 3 to 5, and these bounds are written exactly, with no
    // margin.
    EXPECT_EQ(Limits(d), (std::vector<std::string>{"2", "3", "4", "5"}));
  }
}

TEST_F(BinaryRender, EqualHugeValuesStillGiveAFiniteMapping) {
  WriteSettings({{118, 0}});
  DialogDriver d("BINARY");
  // Both points share X = 1E20, yet X-min stays below X-max and the frame is still drawn.
  Plot(d, "1E20 1 1E20 2");
  EXPECT_LT(g_BinaryViewBox[0], g_BinaryViewBox[2]);
  EXPECT_TRUE(HasCall(d.Paint(), "MoveTo(130,600)"));
}
