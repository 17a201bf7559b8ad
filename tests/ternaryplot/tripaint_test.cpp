// The ternary plot's picture, read from the recording context: triangle,
// grid, ticks, scale numbers, arrows, texts and cross-plot boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ternaryfixture.h"
#include "ternaryplot/tripaint.h"

using namespace ternary;

namespace {

// Checks the ternary plot's painted picture by replaying the recorded draw calls of a DialogDriver
// paint. Segments turns MoveTo/LineTo chains into line segments and Texts pairs each TextOut with
// the height and escapement of the font selected before it, so tests can find frame, grid, tick,
// arrow and box lines and the scale and axis texts by position and size. The fixture writes
// settings that switch every optional layer off unless a test overrides a key, then opens the
// dialog and paints. Pixel positions follow from the frame's corners and the factors 0.1592² and
// 0.148² applied to internal coordinates.
struct Segment {
  long long x1, y1, x2, y2;
};

// Every MoveTo ... LineTo chain as single segments.
std::vector<Segment> Segments(const std::vector<DrawCall>& calls) {
  std::vector<Segment> out;
  // A LineTo before any MoveTo starts from (0, 0), and each LineTo becomes the start of the next
  // segment.
  long long x = 0, y = 0;
  for (const DrawCall& c : calls) {
    if (c.op == "MoveTo") {
      x = c.args[0];
      y = c.args[1];
    } else if (c.op == "LineTo") {
      out.push_back({x, y, c.args[0], c.args[1]});
      x = c.args[0];
      y = c.args[1];
    }
  }
  return out;
}

// The texts drawn, each with the height and escapement of its font.
struct Text {
  std::string text;
  long long x, y, height, escapement;
};
std::vector<Text> Texts(const std::vector<DrawCall>& calls) {
  std::vector<Text> out;
  // Texts drawn before any SelectFont report height and escapement 0.
  long long height = 0, escapement = 0;
  for (const DrawCall& c : calls) {
    if (c.op == "SelectFont") {
      height = c.args[0];
      escapement = c.args[2];
    } else if (c.op == "TextOut") {
      out.push_back({c.text, c.args[0], c.args[1], height, escapement});
    }
  }
  return out;
}

const Text* FindText(const std::vector<Text>& texts, const std::string& s) {
  for (const Text& t : texts) {
    // Returns the first match only, so a text drawn twice reports its first drawing.
    if (t.text == s) return &t;
  }
  return nullptr;
}

class TernaryPaintTest : public TernaryFixture {
 protected:
  // Opens with every optional layer off unless a test names it.
  DialogDriver& OpenWith(std::map<int, std::string> lines) {
    // All keys are set explicitly so the recorded calls depend only on what the test overrides; a
    // test's lines replace these by key.
    std::map<int, std::string> all = {{68, "0"}, {74, "0"}, {75, "0"}, {76, "0"}, {77, "0"},
                                      {78, "0"}, {79, "0"}, {85, "0"}, {87, "0"}, {88, "1"},
                                      {89, "2"}, {91, "0"}, {92, "0"}, {96, "0"}, {97, "2"},
                                      {98, "0"}, {70, "0"}, {71, "0"}, {72, "0"}, {73, "0"}};
    for (auto& kv : lines) all[kv.first] = kv.second;
    WriteSettings(all);
    return Open();
  }
  // Paints afresh on each call, so a test sees only the calls of the latest paint.
  std::vector<DrawCall> PaintCalls() { return driver_->Paint().Calls(); }
};

}  // namespace

TEST_F(TernaryPaintTest, TriangleAndCompositionsAfterInitialize) {
  OpenWith({});
  const std::vector<DrawCall> calls = PaintCalls();
  // Step 4: the black frame through the apex and the two bottom corners.
  ASSERT_GE(calls.size(), 5u);
  EXPECT_EQ(calls[1].ToString(), "SelectPen(0,2,0)");
  std::vector<std::string> frame;
  // Calls 2 to 5 are the closed frame: apex, left corner, right corner and back to the apex.
  for (int i = 2; i < 6; ++i) frame.push_back(calls[i].ToString());
  EXPECT_EQ(frame, (std::vector<std::string>{"MoveTo(463,144)", "LineTo(210,582)", "LineTo(717,582)",
                                             "LineTo(463,144)"}));
  // Compositions: C corner, B corner, apex, and half way up the middle.
  struct Case {
    float a, b;
    int x, y;
  };
  // xL 210.36, xA 463.81, xR 717.25, yB 582.65, yA 144.57; 100 h/100 sy^2 = 219.04.
  const Case cases[] = {{0, 0, 210, 582}, {0, 100, 717, 582}, {100, 0, 463, 144}, {50, 25, 463, 363}};
  for (const Case& c : cases) {
    EXPECT_EQ(static_cast<int>(TernaryPixelX(c.a, c.b)), c.x) << c.a << " " << c.b;
    EXPECT_EQ(static_cast<int>(TernaryPixelY(c.a)), c.y) << c.a;
  }
  EXPECT_EQ(static_cast<int>(TernaryPixelX(50, 25)), static_cast<int>(g_TernaryFrame.xA));
}

TEST_F(TernaryPaintTest, FrameEraseRingAndFrameAgainInEachPass) {
  // The black pass runs only for the fills: without a seed, or with the
  // fills hidden, only the coloured pass draws.
  for (const char* show : {"1", "0"}) {
    for (bool seed : {true, false}) {
      SCOPED_TRACE(std::string(show) + (seed ? " seed" : " no seed"));
      OpenWith({{97, "3"}, {83, show}});
      // Clears every seed so that only the seed set below decides whether the black pass runs.
      for (FillSeed& f : g_TernaryFillSeeds) f.X = -1;
      if (seed) g_TernaryFillSeeds[0] = {11000, 25000, 8};
      std::vector<std::string> pens;
      for (const DrawCall& c : PaintCalls()) {
        // Only the pen widths 3, 4 and 9 are kept, which are the ones the frame, erase and ring
        // passes select.
        if (c.op == "SelectPen" && (c.args[1] == 3 || c.args[1] == 4 || c.args[1] == 9))
          pens.push_back(c.ToString());
      }
      const std::vector<std::string> pass = {"SelectPen(0,4,16777215)", "SelectPen(0,9,16777215)",
                                             "SelectPen(0,3,0)"};
      std::vector<std::string> expected = {"SelectPen(0,3,0)"};
      // Two passes only when a seed exists and the fills are shown; otherwise one.
      const int passes = seed && show[0] == '1' ? 2 : 1;
      for (int p = 0; p < passes; ++p) expected.insert(expected.end(), pass.begin(), pass.end());
      EXPECT_EQ(pens, expected);
      // Cleared so the next iteration starts without a seed.
      g_TernaryFillSeeds[0].X = -1;
    }
  }
  // The rings run through the moved corners.
  const std::vector<Segment> s = Segments(driver_->Paint().Calls());
  auto has = [&](Segment e) {
    return std::any_of(s.begin(), s.end(), [&](const Segment& x) {
      return x.x1 == e.x1 && x.y1 == e.y1 && x.x2 == e.x2 && x.y2 == e.y2;
    });
  };
  EXPECT_TRUE(has({463, 140, 207, 584}));  // apex (0, -4) to left (-3, +2)
  EXPECT_TRUE(has({464, 136, 202, 587}));  // apex (+0.5, -8.5) to left (-7.5, +4.5)
}

TEST_F(TernaryPaintTest, TicksFollowCoarseGridAndExtendedScale) {
  struct Case {
    const char* coarse;
    const char* extended;
    std::vector<int> j;
  };
  const Case cases[] = {{"1", "1", {0, 2, 4, 6, 8, 10}},
                        {"1", "0", {2, 4, 6, 8}},
                        {"0", "0", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                        {"0", "1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.coarse) + c.extended);
    OpenWith({{77, c.coarse}, {78, c.extended}, {85, "3"}});
    const std::vector<Segment> segments = Segments(PaintCalls());
    // Right-edge ticks: 10.6 pixels to the right of the edge point of j.
    std::vector<int> found;
    for (int j = 0; j <= 10; ++j) {
      const float d = j * 10000.0f;
      // The right-edge point for j is xA + j × 25.34 and yA + j × 43.81; at j = 10 this reaches
      // the right corner 717.25.
      const long long x = static_cast<long long>(g_TernaryFrame.xA + (d / 10) * 0.1592f * 0.1592f);
      const long long y = static_cast<long long>(g_TernaryFrame.yA + (2 * d / 10) * 0.148f * 0.148f);
      for (const Segment& s : segments) {
        // A tick is a horizontal segment starting on the edge point and 10 to 11 pixels long; the
        // break counts each j once.
        if (s.x1 == x && s.y1 == y && s.y2 == y && s.x2 - x >= 10 && s.x2 - x <= 11) {
          found.push_back(j);
          break;
        }
      }
    }
    EXPECT_EQ(found, c.j);
  }
}

TEST_F(TernaryPaintTest, GridModesDrawGridLinesTicksOrNeither) {
  // Count the grid's constant-A lines (horizontal, centred on the apex) and
  // the right-edge ticks.
  struct Case {
    const char* mode;
    int gridLines, ticks;
  };
  const Case cases[] = {{"0", 0, 0}, {"1", 9, 0}, {"2", 9, 9}, {"3", 0, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    OpenWith({{85, c.mode}, {91, "1"}});
    const std::vector<DrawCall> calls = PaintCalls();
    int grid = 0, ticks = 0;
    for (const Segment& s : Segments(calls)) {
      // Only horizontal segments above the base are counted, so the base of the frame is ignored.
      if (s.y1 != s.y2 || s.y1 >= 582) continue;
      const long long mid = (s.x1 + s.x2) / 2;
      // A grid line is centred on the apex x and longer than 20 pixels; the length bands keep grid
      // lines and ticks apart.
      if (mid >= 462 && mid <= 464 && s.x2 - s.x1 > 20) ++grid;
      if (s.x2 - s.x1 >= 10 && s.x2 - s.x1 <= 11) ++ticks;
    }
    EXPECT_EQ(grid, c.gridLines);
    EXPECT_EQ(ticks, c.ticks);
    // The numbers follow their own switch only.
    EXPECT_NE(FindText(Texts(calls), "0.5"), nullptr);
  }
  // With the numbers' own switch off, no scale number is drawn even though ticks are on.
  OpenWith({{85, "2"}, {91, "0"}});
  EXPECT_EQ(FindText(Texts(PaintCalls()), "0.5"), nullptr);
}

TEST_F(TernaryPaintTest, ScaleNumbersInFractionsAndPercent) {
  struct Case {
    const char* percent;
    const char* sign;
    std::vector<std::string> right, base;
  };
  const Case cases[] = {
      {"0",
       "0",
       {"0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.1"},
       {"0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"}},
      {"1",
       "1",
       {"90%", "80%", "70%", "60%", "50%", "40%", "30%", "20%", "10%"},
       {"10%", "20%", "30%", "40%", "50%", "60%", "70%", "80%", "90%"}},
      {"1",
       "0",
       {"90", "80", "70", "60", "50", "40", "30", "20", "10"},
       {"10", "20", "30", "40", "50", "60", "70", "80", "90"}},
  };
  for (const Case& c : cases) {
    OpenWith({{87, c.percent}, {68, c.sign}, {91, "1"}});
    std::vector<Text> numbers;
    for (const Text& t : Texts(PaintCalls())) {
      // Height 14 picks the scale numbers at the smallest size level.
      if (t.height == 14) numbers.push_back(t);
    }
    // Nine numbers on each of the three edges, interleaved per j as right edge, base, left edge.
    ASSERT_EQ(numbers.size(), 27u);
    std::vector<std::string> right, base;
    for (int j = 0; j < 9; ++j) {
      right.push_back(numbers[3 * j].text);
      base.push_back(numbers[3 * j + 1].text);
      // Down the right edge and along the base.
      if (j) {
        // The right-edge numbers run downwards and the base numbers run rightwards.
        EXPECT_GT(numbers[3 * j].y, numbers[3 * j - 3].y);
        EXPECT_GT(numbers[3 * j + 1].x, numbers[3 * j - 2].x);
      }
    }
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(base, c.base);
  }
}

TEST_F(TernaryPaintTest, AngledNumbersAndAxisTextsAreRotated) {
  OpenWith({{79, "1"}, {91, "1"}});
  for (int i = 0; i < 3; ++i)
    driver_->SetText(TernaryAxisField(i), std::string(1, static_cast<char>('a' + i)));
  const std::vector<Text> texts = Texts(PaintCalls());
  ASSERT_NE(FindText(texts, "0.9"), nullptr);
  // For j = 1 the right edge reads 0.9, the base 0.1, the left edge 0.9.
  std::vector<long long> escapements;
  for (const Text& t : texts) {
    if (t.height == 14) escapements.push_back(t.escapement);
  }
  ASSERT_GE(escapements.size(), 3u);
  // The first three numbers (right edge, base, left edge for j = 1) have escapements 0, 650 and
  // −650.
  EXPECT_EQ(std::vector<long long>(escapements.begin(), escapements.begin() + 3),
            (std::vector<long long>{0, 650, -650}));
  // The three axis texts a, b and c are drawn with escapements −600, 0 and 600.
  EXPECT_EQ(FindText(texts, "a")->escapement, -600);
  EXPECT_EQ(FindText(texts, "b")->escapement, 0);
  EXPECT_EQ(FindText(texts, "c")->escapement, 600);
}

TEST_F(TernaryPaintTest, FontHeightsOfTheFourSizeLevels) {
  const int scale[4] = {14, 18, 22, 27}, names[4] = {19, 25, 30, 35}, title[4] = {26, 31, 36, 41};
  for (int level = 0; level < 4; ++level) {
    const std::string l = std::to_string(level);
    // All four font settings are set to the same level so each level's heights can be checked
    // together.
    OpenWith({{70, l}, {71, l}, {72, l}, {73, l}, {91, "1"}});
    driver_->SetText(IDC_TP_TITLE, "Title");
    driver_->SetText(IDC_TP_CORNER_A, "Apex");
    driver_->SetText(IDC_TP_AXIS_B, "Base");
    const std::vector<Text> texts = Texts(PaintCalls());
    EXPECT_EQ(FindText(texts, "0.5")->height, scale[level]);
    EXPECT_EQ(FindText(texts, "Apex")->height, names[level]);
    EXPECT_EQ(FindText(texts, "Base")->height, names[level]);
    EXPECT_EQ(FindText(texts, "Title")->height, title[level]);
  }
}

TEST_F(TernaryPaintTest, CrossPlotBoxesOnlyWhenShown) {
  OpenWith({{74, "1"}, {75, "0"}, {76, "0"}});
  const std::vector<DrawCall> calls = PaintCalls();
  // The AB box at (4, 14), 90 x 90: its frame, 9 + 9 divisions, "A" and "B".
  int frame = 0, divisions = 0;
  for (const Segment& s : Segments(calls)) {
    // Keeps segments within the AB box's area from (4, 14) to (94, 104).
    if (s.x1 >= 4 && s.x2 <= 94 && s.y1 >= 14 && s.y2 <= 104 && s.x1 < 100 && s.x2 < 100) {
      const bool horizontal = s.y1 == s.y2, vertical = s.x1 == s.x2;
      // Horizontal lines at y 14 or 104 and vertical lines at x 4 or 94 are the frame; any other
      // straight line inside is a division.
      if ((horizontal && (s.y1 == 14 || s.y1 == 104)) || (vertical && (s.x1 == 4 || s.x1 == 94))) {
        ++frame;
      } else if (horizontal || vertical) {
        ++divisions;
      }
    }
  }
  EXPECT_EQ(frame, 4);
  EXPECT_EQ(divisions, 18);
  const std::vector<Text> texts = Texts(calls);
  ASSERT_NE(FindText(texts, "A"), nullptr);
  EXPECT_EQ(FindText(texts, "A")->x, 4);
  // The A label sits above the box at (4, −4) and the B label at its right side (96, 89); no C
  // label is drawn for this box.
  EXPECT_EQ(FindText(texts, "A")->y, -4);
  EXPECT_EQ(FindText(texts, "B")->x, 96);
  EXPECT_EQ(FindText(texts, "B")->y, 89);
  EXPECT_EQ(FindText(texts, "C"), nullptr);

  // With the defaults, no segment may lie in the upper-left area where the boxes would be.
  OpenWith({});
  for (const Segment& s : Segments(PaintCalls()))
    EXPECT_FALSE(s.x1 < 100 && s.x2 < 100 && s.y1 < 330) << s.x1;
}

TEST_F(TernaryPaintTest, ArrowsWithThePenOfTheArrowWidth) {
  for (const char* width : {"0", "3"}) {
    OpenWith({{98, width}, {97, "1"}});
    int pens = 0, lines = 0;
    bool counting = false;
    for (const DrawCall& c : PaintCalls()) {
      // Each SelectPen decides whether the calls that follow count: only those drawn with the
      // width-3 pen of colour 0.
      if (c.op == "SelectPen") counting = c.args[1] == 3 && c.args[2] == 0;
      pens += c.op == "SelectPen" && counting;
      lines += c.op == "LineTo" && counting;
    }
    EXPECT_EQ(pens, width[0] == '3' ? 1 : 0);
    // Width 0 selects no such pen; width 3 selects it once and draws nine lines.
    EXPECT_EQ(lines, width[0] == '3' ? 9 : 0);  // three shafts, six head lines
  }
}
