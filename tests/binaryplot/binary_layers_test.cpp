// The binary plot's data layers: user curves, flood fills, interpolation,
// symbols and labels by their tags, the legend and the coordinate readout.
// Axes run 0..10 on both sides unless said otherwise, so x = 130 + 75 X and
// y = 600 - 52 Y.
#include <cmath>
#include <string>

#include "binaryfixture.h"

using namespace binaryplot;

namespace {

class BinaryLayers : public BinaryPlotFixture {
 protected:
  // Margin 0, symbols and labels off unless a test turns them on, frame 1.
  void Open(std::map<int, int> lines = {}) {
    std::map<int, int> all = {{118, 0}, {117, 0}, {109, 0}, {125, 1}, {104, 1}, {105, 0},
                              {107, 0}, {108, 0}, {101, 1}, {110, 1}, {113, 0}, {99, 0}};
    for (auto& [k, v] : lines) all[k] = v;
    WriteSettings(all);
    d_.reset();  // its hooks go before the next driver sets them
    d_ = std::make_unique<DialogDriver>("BINARY");
  }
  const VRecordingDC& Show(const std::string& data) {
    d_->SetText(IDC_BP_DATA, data);
    d_->Click(IDC_BP_CALCULATE);
    return d_->Paint();
  }
  // Both axes typed from lo to hi.
  void TypeLimits(const char* lo, const char* hi) {
    d_->SetText(IDC_BP_XMIN, lo);
    d_->SetText(IDC_BP_XMAX, hi);
    d_->SetText(IDC_BP_YMIN, lo);
    d_->SetText(IDC_BP_YMAX, hi);
  }
  static void Curve(int index, std::vector<std::pair<float, float>> points, int colour, int width = 1) {
    PlotCurve& c = g_BinaryCurves[index];
    c.count = static_cast<int>(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      c.x[i] = points[i].first;
      c.y[i] = points[i].second;
    }
    c.colour = colour;
    c.width = width;
  }
  static void Seed(int index, float x, float y, int colour) { g_BinaryFillSeeds[index] = {x, y, colour, 1}; }
  ColorRef Pixel(float x, float y) {
    return d_->PaintedImage().GetPixel(static_cast<int>(130 + 75 * x), static_cast<int>(600 - 52 * y));
  }
  std::unique_ptr<DialogDriver> d_;
};

const ColorRef kRed = MakeRgb(255, 0, 0);
const ColorRef kBlue = MakeRgb(0, 0, 255);
const ColorRef kYellow = MakeRgb(255, 255, 0);
const ColorRef kWhite = 0xFFFFFF;

std::vector<std::pair<int, int>> LineEnds(const VRecordingDC& dc, ColorRef colour) {
  std::vector<std::pair<int, int>> out;
  bool pen = false;
  for (const DrawCall& c : dc.Calls()) {
    if (c.op == "SelectPen") pen = static_cast<ColorRef>(c.args[2]) == colour;
    if (pen && (c.op == "MoveTo" || c.op == "LineTo")) out.push_back({int(c.args[0]), int(c.args[1])});
  }
  return out;
}

}  // namespace

TEST_F(BinaryLayers, FillStaysBetweenCurvesAndInsideTheFrame) {
  for (int stop : {0, 1}) {
    Open({{99, stop}});
    Curve(0, {{3, -5}, {3, 15}}, 1);
    Curve(1, {{6, -5}, {6, 15}}, 3);
    Seed(0, 4.5f, 2, 6);
    g_BinaryInterpolationModes[0] = 2;  // the diagonal 0,0 to 10,10
    Show("0 0 10 10");
    EXPECT_EQ(Pixel(4.5f, 2), kYellow);
    EXPECT_EQ(Pixel(4.5f, 8), stop ? kWhite : kYellow) << stop;
    EXPECT_EQ(Pixel(8, 2), kWhite);
    EXPECT_EQ(Pixel(1, 2), kWhite);
    // Outside the frame, above the seed.
    EXPECT_EQ(d_->PaintedImage().GetPixel(467, 60), kWhite);
    // The curves lie over the fill in their own colours.
    EXPECT_EQ(Pixel(3, 2), kRed);
    EXPECT_EQ(Pixel(6, 2), kBlue);
  }
}

TEST_F(BinaryLayers, TwoPointCurveIsSampledThereAndBack) {
  Open();
  Curve(0, {{2, 2}, {8, 8}}, 1);
  const VRecordingDC& dc = Show("0 0 10 10");
  EXPECT_EQ(g_BinaryCurves[0].connect, 0);
  auto ends = LineEnds(dc, kRed);
  // 2 segments of 49 steps, one MoveTo and one LineTo each.
  ASSERT_EQ(ends.size(), 2u * 98);
  EXPECT_EQ(ends.front(), std::make_pair(280, 496));
  EXPECT_EQ(ends[97], std::make_pair(730, 184));
  EXPECT_EQ(ends.back(), std::make_pair(280, 496));
}

TEST_F(BinaryLayers, SplineMergesDuplicatesAndPassesThroughItsPoints) {
  Open();
  g_BinaryInterpolationModes[0] = 1;
  g_BinaryInterpolationColours[0] = 1;
  TypeLimits("0", "10");
  auto ends = LineEnds(Show("1 1 2 2 2 2 3 1"), kRed);
  for (auto knot : {std::make_pair(205, 548), std::make_pair(280, 496), std::make_pair(355, 548)})
    EXPECT_NE(std::find(ends.begin(), ends.end(), knot), ends.end()) << knot.first;
}

TEST_F(BinaryLayers, EqualAbscissasArePulledApart) {
  Open();
  g_BinaryInterpolationModes[0] = 2;
  g_BinaryInterpolationColours[0] = 1;
  TypeLimits("0", "3");
  auto ends = LineEnds(Show("1 1 1 2 2 3"), kRed);
  ASSERT_FALSE(ends.empty());
  // The first point at X = 1 - 3/1001 = 0.997003: x = 130 + 250 * 0.997003.
  EXPECT_EQ(ends.front(), std::make_pair(379, 426));
}

TEST_F(BinaryLayers, UnsortedPolylineKeepsTypedOrderAndIsCutAtTheBox) {
  Open();
  g_BinaryInterpolationModes[0] = 3;
  g_BinaryInterpolationColours[0] = 1;
  TypeLimits("0", "10");
  auto ends = LineEnds(Show("9 1 5 5 7 50"), kRed);
  ASSERT_FALSE(ends.empty());
  EXPECT_EQ(ends.front().first, 805);  // starts at 9, walking left
  int top = 1000;
  for (auto e : ends) top = std::min(top, e.second);
  // Steps of 1/1500 of the range in X, 0.15 in Y: the last one inside.
  EXPECT_GE(top, 80);
  EXPECT_LE(top, 88);
}

TEST_F(BinaryLayers, DropLinesReachDownToZero) {
  Open();
  g_BinaryInterpolationModes[0] = 4;
  g_BinaryInterpolationWidths[0] = 10;
  TypeLimits("0", "10");
  const VRecordingDC& dc = Show("2 3 5 7");
  // Two layers, one bar a point each; half width 10 * 1.01 / 2.
  EXPECT_EQ(CallTexts(dc, "Rectangle"),
            (std::vector<std::string>{"Rectangle(274,444,285,600)", "Rectangle(499,236,510,600)",
                                      "Rectangle(274,444,285,600)", "Rectangle(499,236,510,600)"}));
}

TEST_F(BinaryLayers, SymbolTagsChooseShapeSizeAndColourInTheirOrder) {
  Open({{117, 2}});
  // Ring before square in the text, yet [2s] is found first; [ss] before
  // [bs]; [Rs] before [Gs].
  Show("0 0 10 10 5 5 [6s][2s][bs][ss][Gs][Rs]");
  EXPECT_EQ(Pixel(5, 5), kRed);  // a square has no hole
  int cx = 130 + 375, cy = 600 - 260;
  EXPECT_EQ(d_->PaintedImage().GetPixel(cx + 5, cy), kWhite);  // 7 pixels wide
  EXPECT_EQ(d_->PaintedImage().GetPixel(cx + 1, cy), kRed);
}

TEST_F(BinaryLayers, LabelsFollowTheirTags) {
  Open({{117, 1}, {109, 1}});
  const VRecordingDC& dc = Show("0 0 10 10 2 2 hyphen-s 4 4 Turned[Rf][bf][_90] 6 6 Salt[Na]x");
  auto texts = dc.CallsNamed("TextOut");
  auto find = [&](const std::string& t) -> const DrawCall* {
    for (const DrawCall& c : texts)
      if (c.text == t) return &c;
    return nullptr;
  };
  // "-s": no symbol offset, height 12 centred.
  const DrawCall* hyphen = find("hyphen-s");
  ASSERT_NE(hyphen, nullptr);
  EXPECT_EQ(hyphen->args, (std::vector<long long>{280, 496 - 6}));
  // Red, 22 high, reading upward: 11 left of the point, 7 up (0.01745 for
  // a degree leaves the corner a hair above 385, so it truncates to 384).
  const DrawCall* turned = find("Turned");
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->args[0], 430 - 11);
  EXPECT_EQ(turned->args[1], 392 - 7 - 1);
  EXPECT_TRUE(HasCall(dc, "SelectFont(22,400,900,0,0,0,\"Times New Roman\")"));
  // A bracketed element symbol cuts the label there.
  EXPECT_NE(find("Salt"), nullptr);
  EXPECT_EQ(dc.CallsNamed("BitBlt").size(), 3u * 4);  // no symbol for "-s"
}

TEST_F(BinaryLayers, LegendRowsOfTheSetsWithTexts) {
  Open({{108, 1}, {112, 1}, {100, 0}});
  g_BinaryLegendX = 100;
  g_BinaryLegendY = 100;
  Show("0 0 10 10");
  d_->Click(BinarySetRadio(2));
  d_->SetText(IDC_BP_LEGEND_TEXT, "third");
  d_->Click(BinarySetRadio(5));
  d_->SetText(IDC_BP_LEGEND_TEXT, "sixth");
  const VRecordingDC& dc = d_->Paint();
  EXPECT_EQ(g_BinaryLegendCount, 2);
  EXPECT_EQ(g_BinaryLegendRowHeight, 20);
  const VBitmap& img = d_->PaintedImage();
  // Row 1 at y0 = 20 + 100 + 7.5, row 2 at 147; x0 = 7 + 100 + 2.
  EXPECT_EQ(img.GetPixel(109 + 3, 127 + 3), MakeRgb(0, 255, 0));  // diamond's middle
  EXPECT_EQ(img.GetPixel(109 + 3, 147 + 3), kWhite);              // ring's hole
  EXPECT_EQ(img.GetPixel(109 + 3, 147), MakeRgb(0, 255, 255));    // ring's top
  // The frame's top a fifth of a row above row 1: 100 + 20 - 4.
  EXPECT_TRUE(HasCall(dc, "MoveTo(100,116)"));
}

TEST_F(BinaryLayers, ReadoutShowsTheValueUnderTheMouse) {
  struct Case {
    int logMode;
    const char* data;
    const char* x;
  } cases[] = {{0, "0 0 10 10", "X=5"}, {1, "1 0 100 10", "X=10"}};
  for (const Case& c : cases) {
    Open({{128, 1}, {124, c.logMode}});
    Show(c.data);
    g_BinaryMouseX = 505;
    g_BinaryMouseY = 340;
    const VRecordingDC& dc = d_->Paint();
    EXPECT_TRUE(HasCall(dc, std::string("TextOut(1,627,\"") + c.x + "\")")) << c.logMode;
    EXPECT_TRUE(HasCall(dc, "TextOut(1,659,\"Y=5\")"));
  }
}

TEST_F(BinaryLayers, HugeAbscissasWithASmallRangeStillEnd) {
  for (int mode : {1, 3}) {
    Open();
    g_BinaryInterpolationModes[0] = mode;
    Show("1700000000 1 1700000050 3 1700000100 2");
    EXPECT_GT(g_BinaryViewBox[2], g_BinaryViewBox[0]);
  }
}
