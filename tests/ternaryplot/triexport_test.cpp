// Printing and copying the ternary plot: sizes, targets, the state given
// back on every way out, and the export's own widths, order and layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plots/plotgeom.h"
#include "core/settings.h"
#include "platform/app.h"
#include "shell/plotexport.h"
#include "ternaryfixture.h"
#include "ternaryplot/tripaint.h"

using namespace ternary;

namespace {

class TernaryExportTest : public TernaryFixture {
 protected:
  // The print hook is a lambda that captures locals of the test body. It is cleared here so no
  // later test calls into a finished frame.
  ~TernaryExportTest() override { SetPrintHook(nullptr); }
  DialogDriver& OpenWith(std::map<int, std::string> lines) {
    // Default settings keyed by settings-file line number. The overrides replace entries with the
    // same key, and the merged file is written before Open reads it.
    std::map<int, std::string> all = {{74, "0"}, {75, "0"}, {76, "0"}, {85, "0"}, {91, "0"},
                                      {92, "0"}, {96, "0"}, {98, "0"}, {88, "1"}, {81, "1"},
                                      {82, "1"}, {83, "1"}, {97, "2"}};
    for (auto& kv : lines) all[kv.first] = kv.second;
    WriteSettings(all);
    return Open();
  }
  // The export's drawing at scale s into a recording context over an image.
  std::vector<DrawCall> ExportCalls(float s, VBitmap* image = nullptr) {
    // The picture is 930 x 691 times s. At s = 1.99 that is 1850 x 1375 (930 * 1.99 = 1850.7), and
    // at 2.99 it is 2780 x 2066. These are the clipboard sizes checked below.
    VBitmap picture(static_cast<int>(930 * static_cast<double>(s)),
                    static_cast<int>(691 * static_cast<double>(s)));
    VImageDC dc(picture);
    // The recording context passes calls on to the image context, so one run yields both the call
    // list and the rendered pixels.
    VRecordingDC rec(&dc);
    // The screen scales are read before PrepareTernaryExport and passed to the drawing. The saved
    // values live only for the preparation and the drawing.
    const float sx = g_TernaryScaleX, sy = g_TernaryScaleY;
    {
      ExportSavedValues saved;
      PrepareTernaryExport(saved, s);
      DrawTernaryExport(rec, s, sx, sy);
    }
    if (image) *image = picture;
    return rec.Calls();
  }
  // Sets curve i to the given points, width and palette colour with Connect 0. Poly defaults to 0.
  static void Curve(int i, std::vector<std::pair<int, int>> points, int width, int colour, int poly = 0) {
    PlotCurve& c = g_TernaryCurves[i];
    c.Count = static_cast<int>(points.size());
    for (int k = 0; k < c.Count; ++k) {
      c.X[k] = points[k].first;
      c.Y[k] = points[k].second;
    }
    c.Width = width;
    c.Color = colour;
    c.Poly = poly;
    c.Connect = 0;
  }
  // Keeps g_PrintQuality at 0 for each test of this fixture.
  GlobalGuard<int> quality_{g_PrintQuality, 0};
};

// A palette entry as a ColorRef, the form in which pen colours appear in the recorded calls.
ColorRef TableRgb(int i) {
  return MakeRgb(g_PlotColorTable[i].r, g_PlotColorTable[i].g, g_PlotColorTable[i].b);
}

}  // namespace

TEST_F(TernaryExportTest, CancelledPrintThenCopyAndTheTwoSizes) {
  DialogDriver& d = OpenWith({});
  d.Paint();
  d.AnswerMessageBoxes({IDCANCEL});
  d.Click(IDC_TP_PRINT);
  ASSERT_EQ(d.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.MessageBoxes()[0].caption, "Printer");
  EXPECT_EQ(g_TernaryPrintMode, 0);
  // Quality 0 copies at scale 1.99 (1850 x 1375) and quality 3 at 2.99 (2780 x 2066).
  for (int quality : {0, 3}) {
    g_PrintQuality = quality;
    d.Click(IDC_TP_COPY);
    EXPECT_EQ(d.MessageBoxes().back().caption, "Clipboard");
    VBitmap copied;
    ASSERT_TRUE(GetClipboardImage(&copied));
    EXPECT_EQ(copied.Width(), quality == 3 ? 2780 : 1850);
    EXPECT_EQ(copied.Height(), quality == 3 ? 2066 : 1375);
  }
}

TEST_F(TernaryExportTest, StateComesBackOnEveryWayOut) {
  DialogDriver& d = OpenWith({{92, "2"}, {96, "1"}, {74, "1"}});
  d.SetText(IDC_TP_DATA, "20 30 a 40 40 b");
  d.SetText(IDC_TP_LEGEND_TEXT, "Samples");
  g_TernaryLegendX = 880;  // clamped by the screen paint
  d.Paint();
  std::vector<std::string> before;
  // The paint above has already clamped the legend, so this call list is the steady screen picture
  // that every way out must give back.
  for (const DrawCall& c : d.Paint().Calls()) before.push_back(c.ToString());
  struct Way {
    ControlId button;
    int answer;
    PrintOutcome outcome;
    const char* lastBox;
  };
  const Way ways[] = {
      {IDC_TP_COPY, IDOK, PrintOutcome::Printed, "Copy a high-quality image to the clipboard?"},
      {IDC_TP_PRINT, IDOK, PrintOutcome::Printed, "Print image?"},
      {IDC_TP_PRINT, IDOK, PrintOutcome::NoPrinter, "No printer found!"},
      {IDC_TP_PRINT, IDOK, PrintOutcome::Failed, "The image could not be printed."},
      {IDC_TP_PRINT, IDCANCEL, PrintOutcome::Printed, "Print image?"}};
  for (const Way& w : ways) {
    int printed = 0;
    // The hook stands in for the printer. It counts calls, checks the document name and image
    // width, and returns the outcome under test.
    SetPrintHook([&](const VBitmap& image, const std::string& doc) {
      ++printed;
      EXPECT_EQ(doc, "VALDRO.IMG");
      EXPECT_EQ(image.Width(), 1850);
      return w.outcome;
    });
    d.ClearMessageBoxes();
    d.AnswerMessageBoxes({w.answer});
    d.Click(w.button);
    ASSERT_FALSE(d.MessageBoxes().empty());
    EXPECT_EQ(d.MessageBoxes().back().text, w.lastBox);
    // Only a print that the user confirmed reaches the hook. A copy or a cancelled print never
    // calls it.
    EXPECT_EQ(printed, w.button == IDC_TP_PRINT && w.answer == IDOK ? 1 : 0);
    EXPECT_EQ(g_TernaryScaleX, 0.1592f);
    EXPECT_EQ(g_TernaryScaleY, 0.148f);
    EXPECT_EQ(g_TernarySymbolUnit, 7);
    EXPECT_EQ(g_TernarySymbolBitmapSize, 7);
    EXPECT_EQ(g_TernaryPrintScaleX, 1.0f);
    EXPECT_EQ(g_TernaryPrintScaleY, 1.0f);
    EXPECT_EQ(g_TernaryPrintMode, 0);
    std::vector<std::string> after;
    for (const DrawCall& c : d.Paint().Calls()) after.push_back(c.ToString());
    EXPECT_EQ(after, before);
  }
}

TEST_F(TernaryExportTest, CurvePensGridWidthAndFrameAfterTicks) {
  OpenWith({{85, "2"}});
  driver_->Paint();
  // Curves of widths 1..6, each its own colour, across the middle.
  for (int w = 1; w <= 6; ++w) Curve(w - 1, {{14000, 14000 + 1000 * w}, {22000, 14000 + 1000 * w}}, w, w);
  std::vector<DrawCall> calls = ExportCalls(1.99f);
  std::vector<long long> widths;
  for (int w = 1; w <= 6; ++w) {
    long long width = 0;
    for (const DrawCall& c : calls) {
      // The last pen selected in colour w's palette entry gives the width curve w was exported
      // with.
      if (c.op == "SelectPen" && c.args[2] == static_cast<long long>(TableRgb(w))) width = c.args[1];
    }
    widths.push_back(width);
  }
  EXPECT_EQ(widths, (std::vector<long long>{2, 4, 5, 7, 8, 10}));

  // The constant-A line of 50 %: parallel lines, 2 at 1.99 and 3 at 2.99.
  for (float s : {1.99f, 2.99f}) {
    calls = ExportCalls(s);
    std::vector<long long> ys;
    long long x = 0, y = 0;
    // Model X maps to pixels through the squared screen scale, then the export scale. 18300 *
    // 0.1592^2 = 463.8, times 1.99 gives a middle column of 922.
    const long long mid = static_cast<long long>(18300 * 0.1592f * 0.1592f * s);
    for (const DrawCall& c : calls) {
      if (c.op == "MoveTo") {
        x = c.args[0];
        y = c.args[1];
      } else if (c.op == "LineTo") {
        // Keeps horizontal pieces 150 to 400 pixels long centred within 1 pixel of that column,
        // recording each y only once.
        if (c.args[1] == y && (x + c.args[0]) / 2 >= mid - 1 && (x + c.args[0]) / 2 <= mid + 1 &&
            c.args[0] - x > 150 && c.args[0] - x < 400 && std::find(ys.begin(), ys.end(), y) == ys.end()) {
          ys.push_back(y);
        }
        x = c.args[0];
        y = c.args[1];
      }
    }
    // j = 5: the line half way down; the line pairs of other j are farther apart.
    std::sort(ys.begin(), ys.end());
    // The longest run of adjacent y values is how many 1-pixel lines lie side by side, which is
    // the line's drawn thickness.
    int run = 1, best = 1;
    for (std::size_t i = 1; i < ys.size(); ++i) {
      run = ys[i] == ys[i - 1] + 1 ? run + 1 : 1;
      best = std::max(best, run);
    }
    EXPECT_EQ(best, s > 2.5f ? 3 : 2) << s;
  }

  // The frame (pen 2 x 2 = 4) comes after the ticks (pen 1 at 1.99).
  calls = ExportCalls(1.99f);
  int tickPen = -1, framePen = -1;
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    // The first black pen of width 1 is taken as the ticks' pen, and the last black pen of width 4
    // as the frame's.
    if (calls[i].ToString() == "SelectPen(0,1,0)" && tickPen < 0) tickPen = i;
    if (calls[i].ToString() == "SelectPen(0,4,0)") framePen = i;
  }
  ASSERT_GE(tickPen, 0);
  EXPECT_GT(framePen, tickPen);
}

TEST_F(TernaryExportTest, SymbolsFromTheLargePictures) {
  OpenWith({{88, "0"}});
  driver_->SetText(IDC_TP_DATA, "20 30 big[bs][ih] 30 30 hidden[ih]");
  driver_->Paint();
  std::vector<long long> sizes;
  for (const DrawCall& c : ExportCalls(2.99f)) {
    if (c.op == "StretchBlt" && c.args.back() == SRCAND) {  // the mask: one per symbol
      sizes.push_back(c.args[2]);
      EXPECT_EQ(c.args[6], 64);  // from the 64-pixel picture
    }
  }
  EXPECT_EQ(sizes, (std::vector<long long>{62}));
}

TEST_F(TernaryExportTest, FillLayerOnlyWithSeedsAndNoBlackBetweenFills) {
  OpenWith({});
  driver_->Paint();
  auto layerBlits = [](const std::vector<DrawCall>& calls) {
    return std::count_if(calls.begin(), calls.end(), [](const DrawCall& c) {
      // A stretch from a 929 x 690 source is the fill layer being laid onto the picture.
      return c.op == "StretchBlt" && c.args[6] == 929 && c.args[7] == 690;
    });
  };
  // A straight red line 1 pixel wide across both sides.
  Curve(0, {{10000, 22000}, {27000, 22000}}, 1, 1, 1);
  VBitmap withFills, withoutFills;
  EXPECT_EQ(layerBlits(ExportCalls(1.99f, &withFills)), 0);
  g_TernaryShowFillColors = 0;
  ExportCalls(1.99f, &withoutFills);
  g_TernaryShowFillColors = 1;
  // With no seeds there is no layer blit, and every third pixel matches an export with fill
  // colours switched off.
  bool same = withFills.Width() == withoutFills.Width();
  for (int y = 0; same && y < withFills.Height(); y += 3) {
    for (int x = 0; x < withFills.Width(); x += 3)
      same = same && withFills.GetPixel(x, y) == withoutFills.GetPixel(x, y);
  }
  EXPECT_TRUE(same);

  // Seeds above and below the line.
  g_TernaryFillSeeds[0] = {18300, 20000, 5};
  g_TernaryFillSeeds[1] = {18300, 24000, 8};
  VBitmap image;
  EXPECT_EQ(layerBlits(ExportCalls(1.99f, &image)), 1);
  // Down the middle column: cyan, then the red line, then the other colour;
  // never pure black between them.
  const int x = static_cast<int>(18300 * 0.1592f * 0.1592f * 1.99f);
  std::vector<ColorRef> runs;
  for (int y = static_cast<int>(19000 * 0.148f * 0.148f * 1.99f);
       y < static_cast<int>(25000 * 0.148f * 0.148f * 1.99f); ++y) {
    const ColorRef c = image.GetPixel(x, y);
    if (runs.empty() || runs.back() != c) runs.push_back(c);
  }
  EXPECT_EQ(runs, (std::vector<ColorRef>{TableRgb(5), TableRgb(1), TableRgb(8)}));
}

TEST_F(TernaryExportTest, NoMarkersNoReadout) {
  OpenWith({{96, "1"}, {81, "1"}});
  Curve(0, {{18300, 20000}, {20000, 22000}}, 1, 0);
  // The mouse is inside the triangle and the readout is switched on, so the screen paint shows the
  // marker pens and the "Fraction" readout. The export must show neither.
  g_TernaryInsideTriangle = 1;
  g_TernaryMouseX = 463;
  g_TernaryMouseY = 438;
  const std::vector<DrawCall> screen = driver_->Paint().Calls();
  auto markerPens = [](const std::vector<DrawCall>& calls) {
    return std::count_if(calls.begin(), calls.end(), [](const DrawCall& c) {
      return c.op == "SelectPen" && c.args[2] == static_cast<long long>(MakeRgb(100, 150, 100));
    });
  };
  auto readout = [](const std::vector<DrawCall>& calls) {
    return std::count_if(calls.begin(), calls.end(),
                         [](const DrawCall& c) { return c.op == "TextOut" && c.text == "Fraction"; });
  };
  EXPECT_GT(markerPens(screen), 0);
  EXPECT_EQ(readout(screen), 1);
  const std::vector<DrawCall> exported = ExportCalls(1.99f);
  EXPECT_EQ(markerPens(exported), 0);
  EXPECT_EQ(readout(exported), 0);
}
