// The ternary plot's data layers: symbols and labels with their tags,
// cross-plot entries, user curves, fills, markers, legend, readout and the
// too-many-values warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plots/plotgeom.h"
#include "ternaryfixture.h"
#include "ternaryplot/tripaint.h"

using namespace ternary;

namespace {

struct Text {
  std::string text;
  long long x, y, height, weight, escapement;
};
std::vector<Text> Texts(const std::vector<DrawCall>& calls) {
  std::vector<Text> out;
  long long height = 0, weight = 0, escapement = 0;
  for (const DrawCall& c : calls) {
    if (c.op == "SelectFont") {
      height = c.args[0];
      weight = c.args[1];
      escapement = c.args[2];
    } else if (c.op == "TextOut") {
      out.push_back({c.text, c.args[0], c.args[1], height, weight, escapement});
    }
  }
  return out;
}
const Text* FindText(const std::vector<Text>& texts, const std::string& s) {
  for (const Text& t : texts) {
    if (t.text == s) return &t;
  }
  return nullptr;
}

// Symbols: the first of the three blits of each picture (SRCINVERT).
struct Blit {
  long long x, y, size;
};
std::vector<Blit> Symbols(const std::vector<DrawCall>& calls) {
  std::vector<Blit> out;
  for (std::size_t i = 0; i + 2 < calls.size(); ++i) {
    const DrawCall& c = calls[i];
    if ((c.op == "BitBlt" || c.op == "StretchBlt") && c.args.back() == SRCINVERT &&
        calls[i + 1].args.back() == SRCAND) {
      out.push_back({c.args[0], c.args[1], c.args[2]});
    }
  }
  return out;
}

class TernaryLayersTest : public TernaryFixture {
 protected:
  DialogDriver& OpenWith(std::map<int, std::string> lines) {
    std::map<int, std::string> all = {{74, "0"}, {75, "0"}, {76, "0"}, {85, "0"}, {91, "0"},
                                      {92, "0"}, {96, "0"}, {98, "0"}, {88, "1"}, {89, "2"},
                                      {81, "1"}, {82, "1"}, {83, "1"}, {69, "0"}, {87, "1"}};
    for (auto& kv : lines) all[kv.first] = kv.second;
    WriteSettings(all);
    return Open();
  }
  std::vector<DrawCall> PaintData(const std::string& data) {
    driver_->SetText(IDC_TP_DATA, data);
    return driver_->Paint().Calls();
  }
  static int PxX(float a, float b) { return static_cast<int>(TernaryPixelX(a, b)); }
  static int PxY(float a) { return static_cast<int>(TernaryPixelY(a)); }
};

}  // namespace

TEST_F(TernaryLayersTest, PointsOutsideTheTriangleNeedIgnoreLimits) {
  OpenWith({});
  std::vector<DrawCall> calls = PaintData("60 50");
  EXPECT_TRUE(Symbols(calls).empty());
  EXPECT_EQ(g_TernaryPoints.Count[0], 1);
  EXPECT_STREQ(TernaryShownLabel(g_TernaryPoints.Label[0][0]).c_str(), "");
  calls = PaintData("60 50 x[il]");
  const std::vector<Blit> symbols = Symbols(calls);
  ASSERT_EQ(symbols.size(), 1u);
  // x = 210.36 + 160 * 100 * sx^2 = 615.9: right of the right edge at that height.
  EXPECT_EQ(symbols[0].x, static_cast<int>(TernaryPixelX(60, 50) - 3.5f));
  EXPECT_GT(symbols[0].x, g_TernaryFrame.xR - (g_TernaryFrame.yB - TernaryPixelY(60)) * 0.578f);
  EXPECT_NE(FindText(Texts(calls), "x"), nullptr);
  // Far away: positions held at a bound instead of an undefined conversion.
  calls = PaintData("1E30 -1E30 far[il]");
  ASSERT_EQ(Symbols(calls).size(), 1u);
  EXPECT_EQ(Symbols(calls)[0].x, -10000000);
  EXPECT_EQ(FindText(Texts(calls), "far")->y, -10000000);
}

TEST_F(TernaryLayersTest, StyleTagsOfSymbolAndLabel) {
  OpenWith({});
  std::vector<DrawCall> calls = PaintData("20 30 Water[Rs][bs][tf]");
  const float px = TernaryPixelX(20, 30), py = TernaryPixelY(20);
  std::vector<Blit> symbols = Symbols(calls);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(symbols[0].size, 21);
  EXPECT_EQ(symbols[0].x, static_cast<int>(px - 10.5f));
  std::vector<Text> texts = Texts(calls);
  const Text* water = FindText(texts, "Water");
  ASSERT_NE(water, nullptr);
  EXPECT_EQ(water->weight, 800);
  EXPECT_EQ(water->height, 15);  // label size 2: base 100
  EXPECT_EQ(water->x, static_cast<int>(px + 14.7f));
  EXPECT_EQ(water->y, static_cast<int>(py - 15 / 1.9f));
  // The symbol is red: the picture at its place in the image.
  const VBitmap& image = driver_->PaintedImage();
  EXPECT_EQ(image.GetPixel(static_cast<int>(px), static_cast<int>(py)), MakeRgb(255, 0, 0));

  calls = PaintData("20 30 Water[Rs][bs][tf][-s]");
  EXPECT_TRUE(Symbols(calls).empty());
  EXPECT_EQ(FindText(Texts(calls), "Water")->x, static_cast<int>(px));

  // An angle of 90 degrees: left by f/1.9 and, with a symbol of level 2, up by 9.8.
  calls = PaintData("20 30 [_90]Up[ms]");
  texts = Texts(calls);
  const Text* up = FindText(texts, "Up");
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->escapement, 900);
  const float a = 900 * 0.01745f / 10.0f;
  EXPECT_EQ(up->x, static_cast<int>(px - std::sin(a) * 15 / 1.9f + std::cos(a) * 2 * 0.7f * 7));
  EXPECT_EQ(up->y, static_cast<int>(py - std::cos(a) * 15 / 1.9f - std::sin(a) * 2 * 0.7f * 7));
}

TEST_F(TernaryLayersTest, SizeZeroHidesAllButForcedSymbolsAndLabels) {
  OpenWith({{88, "0"}, {89, "0"}, {74, "1"}});
  const std::vector<DrawCall> calls =
      PaintData("10 10 plain 20 20 forced[ih] 30 30 sized[ih][ms] 40 10 tall[ih][gf]");
  const std::vector<Blit> symbols = Symbols(calls);
  ASSERT_EQ(symbols.size(), 2u);  // the sized point and its AB entry
  EXPECT_EQ(symbols[0].size, 14);
  EXPECT_EQ(symbols[1].size, 7);
  const std::vector<Text> texts = Texts(calls);
  EXPECT_EQ(FindText(texts, "plain"), nullptr);
  ASSERT_NE(FindText(texts, "forced"), nullptr);
  EXPECT_EQ(FindText(texts, "forced")->height, 15);  // base 100
  EXPECT_EQ(FindText(texts, "tall")->height, 37);    // base 250
}

TEST_F(TernaryLayersTest, CrossPlotEntriesAtTheirPositions) {
  OpenWith({{74, "1"}, {75, "1"}, {76, "1"}});
  // A = 20, B = 30, C = 50; boxes at (4, 14), (4, 124), (4, 234), 90 x 90.
  const std::vector<Blit> symbols = Symbols(PaintData("20 30"));
  ASSERT_EQ(symbols.size(), 4u);
  const std::vector<std::vector<long long>> expected = {
      {4 - 3 + 27, 14 + 90 - 3 - 18}, {4 - 3 + 45, 124 + 90 - 3 - 18}, {4 - 3 + 45, 234 + 90 - 3 - 27}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ((std::vector<long long>{symbols[i + 1].x, symbols[i + 1].y}), expected[i]) << i;
    EXPECT_EQ(symbols[i + 1].size, 7);
  }
}

TEST_F(TernaryLayersTest, ClosedCurvesFillsAndMarkers) {
  OpenWith({});
  PlotCurve& c = g_TernaryCurves[0];
  c.Count = 3;
  c.Connect = 1;
  c.Color = 2;  // "Green"
  c.Width = 1;
  const int pts[3][2] = {{16000, 22000}, {18300, 16000}, {21000, 22000}};
  for (int i = 0; i < 3; ++i) {
    c.X[i] = pts[i][0];
    c.Y[i] = pts[i][1];
  }
  auto greenLines = [](const std::vector<DrawCall>& calls) {
    int n = 0;
    bool green = false;
    for (const DrawCall& d : calls) {
      if (d.op == "SelectPen") green = d.args[2] == static_cast<long long>(MakeRgb(0, 255, 0));
      n += green && d.op == "LineTo";
    }
    return n;
  };
  EXPECT_EQ(greenLines(driver_->Paint().Calls()), 3 * 49);  // a smooth loop of 147 pieces
  c.Poly = 1;
  EXPECT_EQ(greenLines(driver_->Paint().Calls()), 2 * 3 + 1);  // the triangle's doubled corners
  c.Poly = 0;

  // A seed inside fills with its colour; the curve lies over it; a seed
  // outside fills up to the frame.
  g_TernaryFillSeeds[0] = {18300, 20000, 5};  // "Cyan" inside
  g_TernaryFillSeeds[1] = {11000, 25000, 8};  // outside the loop
  driver_->Paint();
  const VBitmap& image = driver_->PaintedImage();
  const PlotColor cyan = g_PlotColorTable[5], other = g_PlotColorTable[8];
  EXPECT_EQ(image.GetPixel(463, 438), MakeRgb(cyan.r, cyan.g, cyan.b));
  EXPECT_EQ(image.GetPixel(280, 560), MakeRgb(other.r, other.g, other.b));
  EXPECT_EQ(image.GetPixel(700, 560), MakeRgb(other.r, other.g, other.b));
  EXPECT_EQ(image.GetPixel(100, 560), 0xFFFFFFu);  // outside the triangle
  // Along the seed's row: outside colour, the green curve, cyan, the green
  // curve again, outside colour; no black border is left.
  std::vector<ColorRef> runs;
  for (int x = 300; x < 620; ++x) {  // inside the frame (xl 293, xr 633)
    const ColorRef p = image.GetPixel(x, 438);
    if (runs.empty() || runs.back() != p) runs.push_back(p);
  }
  const ColorRef green = MakeRgb(0, 255, 0), out = MakeRgb(other.r, other.g, other.b);
  EXPECT_EQ(runs, (std::vector<ColorRef>{out, green, MakeRgb(cyan.r, cyan.g, cyan.b), green, out}));

  // Markers: the current curve's points are double squares.
  std::vector<DrawCall> calls = driver_->Paint().Calls();
  int squares = 0;
  for (std::size_t i = 0; i + 4 < calls.size(); ++i) {
    if (calls[i].op == "MoveTo" && calls[i + 4].op == "LineTo" && calls[i + 4].args == calls[i].args &&
        calls[i + 1].args[1] == calls[i].args[1]) {
      ++squares;
    }
  }
  EXPECT_EQ(squares, 6);  // three points, two squares each
  EXPECT_NE(FindText(Texts(calls), "1"), nullptr);
  // Fill mode: the current seed's square around its cross.
  driver_->Select(IDC_TP_MODE, 1);
  calls = driver_->Paint().Calls();
  const long long sx = static_cast<long long>(18300 * 0.1592f * 0.1592f);
  const long long sy = static_cast<long long>(20000 * 0.148f * 0.148f);
  bool square = false;
  for (std::size_t i = 0; i + 1 < calls.size(); ++i) {
    square |= calls[i].op == "MoveTo" && calls[i].args == std::vector<long long>{sx - 7, sy - 7} &&
              calls[i + 1].args == std::vector<long long>{sx + 8, sy - 7};
  }
  EXPECT_TRUE(square);
}

TEST_F(TernaryLayersTest, LegendWidthsClampAndRows) {
  struct Case {
    int language;
    int width;
  };
  for (const Case& c : {Case{44, 42}, Case{47, 94}}) {
    g_LanguageCode = c.language;
    OpenWith({{92, "1"}, {95, "1"}});
    driver_->SetText(IDC_TP_LEGEND_TEXT, "a");
    driver_->Paint();
    EXPECT_EQ(g_TernaryLegendWidth, c.width);
    EXPECT_EQ(g_TernaryLegendRows, 2);
  }
  g_TernaryLegendX = 900;
  driver_->Paint();
  EXPECT_EQ(g_TernaryLegendX + g_TernaryLegendWidth, 930 - 2);
  // No legend text: no rows, no frame.
  driver_->SetText(IDC_TP_LEGEND_TEXT, "");
  const std::vector<DrawCall> calls = driver_->Paint().Calls();
  EXPECT_EQ(g_TernaryLegendRows, 1);
  for (const DrawCall& d : calls) {
    EXPECT_FALSE(d.op == "LineTo" && d.args[0] == g_TernaryLegendX + g_TernaryLegendWidth) << d.ToString();
  }
}

TEST_F(TernaryLayersTest, ReadoutAtTheBottomLeftCorner) {
  for (const char* percent : {"1", "0"}) {
    OpenWith({{96, "1"}, {87, percent}});
    g_TernaryMouseX = 210;
    g_TernaryMouseY = 582;
    g_TernaryInsideTriangle = 0;
    std::vector<Text> texts = Texts(driver_->Paint().Calls());
    std::vector<std::string> lines;
    for (const Text& t : texts) {
      if (t.x == 780) lines.push_back(t.text);
    }
    ASSERT_EQ(lines.size(), 4u);
    // The pixel next to the corner (210.36, 582.65): A = 0.65 / 4.381 =
    // 0.148, B = (-0.36 - 0.374) / 5.069 = -0.146, C = 99.998.
    if (percent[0] == '1') {
      EXPECT_EQ(lines, (std::vector<std::string>{"    %", "A=0.1", "B=-0.1", "C=100.0"}));
    } else {
      EXPECT_EQ(lines, (std::vector<std::string>{"Fraction", "A=0.001", "B=-0.001", "C=1.000"}));
    }
    // Guide lines and letters only inside.
    EXPECT_EQ(FindText(texts, "C"), nullptr);
    g_TernaryInsideTriangle = 1;
    texts = Texts(driver_->Paint().Calls());
    ASSERT_NE(FindText(texts, "C"), nullptr);
    EXPECT_EQ(FindText(texts, "C")->height, 80);
  }
}

TEST_F(TernaryLayersTest, TooManyValuesWarnsOncePerCalculate) {
  OpenWith({});
  std::string data;
  for (int i = 0; i < 1002; ++i) data += "10 10 ";
  driver_->SetText(IDC_TP_DATA, data);
  driver_->Click(IDC_TP_CALCULATE);
  EXPECT_TRUE(driver_->MessageBoxes().empty());
  driver_->Paint();
  ASSERT_EQ(driver_->MessageBoxes().size(), 1u);
  EXPECT_EQ(driver_->MessageBoxes()[0].text, "TOO MANY VALUES!\n\n  Max = (A B)*1001");
  EXPECT_EQ(driver_->MessageBoxes()[0].caption, "VALDRO");
  EXPECT_EQ(g_TernaryPoints.Count[0], 1002);
  driver_->Paint();
  EXPECT_EQ(driver_->MessageBoxes().size(), 1u);
}

// The black pass lays down the fills' borders and the coloured pass draws
// the same lines over them: with a seed that fills nothing (it lies on
// black), the picture of both passes is the picture of the coloured one,
// which is all a paint without fills draws.
TEST_F(TernaryLayersTest, BlackPassLeavesNoTraceOfItsOwn) {
  OpenWith({});
  for (FillSeed& f : g_TernaryFillSeeds) f.X = -1;
  for (int k = 0; k < 2; ++k) {
    PlotCurve& c = g_TernaryCurves[k];
    c.Count = 3;
    c.Connect = k;
    c.Color = 2 + k;
    c.Width = 1 + 2 * k;
    const int pts[3][2] = {{16000, 22000}, {18300, 16000}, {21000, 22000}};
    for (int i = 0; i < 3; ++i) {
      c.X[i] = pts[i][0] + 1500 * k;
      c.Y[i] = pts[i][1] - 900 * k;
    }
  }
  std::string data;
  for (int i = 0; i < 40; ++i) data += std::to_string(10 + i) + " " + std::to_string(20 + (i * 7) % 13) + " ";
  driver_->SetText(IDC_TP_DATA, data);
  driver_->Select(IDC_TP_INTERPOLATION, 1);
  driver_->Paint();
  const VBitmap coloured = driver_->PaintedImage();
  // A seed on a black pixel of that picture.
  const float sx2 = g_TernaryScaleX * g_TernaryScaleX, sy2 = g_TernaryScaleY * g_TernaryScaleY;
  for (int y = 16000; y < 30000 && g_TernaryFillSeeds[0].X < 0; y += 10)
    for (int x = 10000; x < 27000; x += 10)
      if (coloured.GetPixel(static_cast<int>(x * sx2), static_cast<int>(y * sy2)) == 0) {
        g_TernaryFillSeeds[0] = {x, y, 5};
        break;
      }
  ASSERT_GE(g_TernaryFillSeeds[0].X, 0);
  const std::vector<DrawCall> calls = driver_->Paint().Calls();
  ASSERT_EQ(std::count_if(calls.begin(), calls.end(), [](const DrawCall& d) { return d.op == "FloodFill"; }),
            1);
  const VBitmap& both = driver_->PaintedImage();
  for (int y = 0; y < both.Height(); ++y)
    for (int x = 0; x < both.Width(); ++x)
      ASSERT_EQ(both.GetPixel(x, y), coloured.GetPixel(x, y)) << x << "," << y;
  g_TernaryFillSeeds[0].X = -1;
  for (int k = 0; k < 2; ++k) g_TernaryCurves[k].Count = 0;
}

// A repaint draws the curve of the data and the triangle of that paint,
// whatever curve the paint before it drew.
TEST_F(TernaryLayersTest, InterpolationFollowsTheDataAndTheTriangle) {
  OpenWith({});
  driver_->Select(IDC_TP_INTERPOLATION, 1);
  driver_->Select(IDC_TP_INTERP_COLOR, 4);
  const PlotColor& c = g_PlotColorTable[4];
  auto curve = [&](const std::string& data) {
    driver_->SetText(IDC_TP_DATA, data);
    std::vector<std::string> out;
    bool coloured = false;
    for (const DrawCall& d : driver_->Paint().Calls()) {
      if (d.op == "SelectPen")
        coloured = d.args[2] == static_cast<long long>(MakeRgb(c.r, c.g, c.b));
      else if (coloured && (d.op == "MoveTo" || d.op == "LineTo"))
        out.push_back(d.ToString());
    }
    return out;
  };
  const std::string first = "10 20 30 40 50 10", second = "10 20 30 40 50 11";
  const auto a = curve(first), b = curve(second);
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(curve(first), a);
  GlobalGuard<float> half{g_TernaryHalfSize, g_TernaryHalfSize * 0.8f};
  const auto smaller = curve(first);
  EXPECT_NE(smaller, a);
  EXPECT_EQ(smaller.front(), "MoveTo(" + std::to_string(PxX(10, 20)) + "," + std::to_string(PxY(10)) + ")");
}

TEST_F(TernaryLayersTest, LongSetIsInterpolatedWhole) {
  OpenWith({});
  std::string data;
  for (int i = 0; i < 200; ++i) data += std::to_string(10 + i * 0.2) + " 20 ";
  driver_->SetText(IDC_TP_DATA, data);
  driver_->Select(IDC_TP_INTERPOLATION, 1);
  driver_->Select(IDC_TP_INTERP_COLOR, 4);
  const PlotColor& c = g_PlotColorTable[4];
  // The coloured curve's calls, drawn again on their own.
  VBitmap drawn(1000, 700, 0xFFFFFF);
  VImageDC alone(drawn);
  int moves = 0;
  long long width = 0, lastY = 0;
  bool coloured = false;
  for (const DrawCall& d : driver_->Paint().Calls()) {
    if (d.op == "SelectPen") {
      coloured = d.args[2] == static_cast<long long>(MakeRgb(c.r, c.g, c.b));
      if (coloured) width = d.args[1];
    } else if (coloured && d.op == "MoveTo") {
      ++moves;
      alone.MoveTo(static_cast<int>(d.args[0]), static_cast<int>(d.args[1]));
    } else if (coloured && d.op == "LineTo") {
      alone.SelectPen(PS_SOLID, static_cast<int>(width), 0);
      alone.LineTo(static_cast<int>(d.args[0]), static_cast<int>(d.args[1]));
      lastY = d.args[1];
    }
  }
  // One polyline over the very pixels of the 199 * 49 - 1 pieces from each
  // sample to the next.
  EXPECT_EQ(moves, 1);
  std::vector<float> a(g_TernaryPoints.X[0], g_TernaryPoints.X[0] + 200),
      b(g_TernaryPoints.Y[0], g_TernaryPoints.Y[0] + 200);
  std::vector<float> outA(199 * 49 + 1), outB(199 * 49 + 1);
  SampleCubicSpline(199, 49, 0, a.data(), b.data(), outA.data(), outB.data());
  VBitmap pieces(1000, 700, 0xFFFFFF);
  VImageDC each(pieces);
  each.SelectPen(PS_SOLID, static_cast<int>(width), 0);
  for (int i = 0; i < 199 * 49 - 1; ++i) {
    each.MoveTo(PxX(outA[i], outB[i]), PxY(outA[i]));
    each.LineTo(PxX(outA[i + 1], outB[i + 1]), PxY(outA[i + 1]));
  }
  int ink = 0;
  for (int y = 0; y < 700; ++y)
    for (int x = 0; x < 1000; ++x) {
      ASSERT_EQ(drawn.GetPixel(x, y), pieces.GetPixel(x, y)) << x << "," << y;
      ink += pieces.GetPixel(x, y) == 0;
    }
  EXPECT_GT(ink, 100);
  // The curve reaches up to the last point, A = 49.8 %.
  EXPECT_NEAR(static_cast<double>(lastY), TernaryPixelY(49.8f), 1.0);
}
