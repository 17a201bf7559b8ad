// Printing and copying the binary plot: the picture's size by print
// quality, the targets, the log error, and how the export picture differs
// from the screen (fill layer, curve offsets, symbols, frames, minor lines).
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "binaryfixture.h"
#include "platform/app.h"

using namespace binaryplot;

namespace {

// Fixture that opens the binary dialog with fixed settings and captures whatever reaches the print
// hook, so each test can inspect the printed picture and document name.
class BinaryExport : public BinaryPlotFixture {
 protected:
  BinaryExport() {
    // The hook stores the picture and document name and returns outcome_, so a test sets outcome_
    // before Print to make the print succeed, find no printer or fail.
    SetPrintHook([this](const VBitmap& image, const std::string& doc) {
      printed_ = image;
      document_ = doc;
      return outcome_;
    });
  }
  // Clearing the hook keeps a lambda that captures this from outliving the fixture.
  ~BinaryExport() override { SetPrintHook(nullptr); }
  void Open(std::map<int, int> lines = {}) {
    // Default settings lines written on every open; entries passed in lines replace these by key,
    // and keys absent from the defaults are added.
    std::map<int, int> all = {{118, 0}, {117, 0}, {109, 0}, {125, 1}, {104, 1}, {105, 0},
                              {107, 0}, {101, 1}, {110, 1}, {99, 0},  {108, 0}};
    for (auto& [k, v] : lines) all[k] = v;
    WriteSettings(all);
    // Resetting before constructing the new driver makes the old one drop its hooks first, so its
    // destruction cannot remove the hooks the new driver sets.
    d_.reset();  // its hooks go before the next driver sets them
    d_ = std::make_unique<DialogDriver>("BINARY");
  }
  // Prints the plot through the hook; the picture is printed_.
  void Print() {
    // printed_ is emptied first, so a print that never reaches the hook, such as a cancel or a log
    // error, leaves it null for IsNull to detect.
    printed_ = VBitmap();
    d_->Click(IDC_BP_PRINT);
  }
  // The export picture drawn into a recording context.
  std::vector<DrawCall> Record(const std::string& op = std::string()) {
    // The recording context has the export size 1850 by 1375, the same size
    // PictureSizeFollowsThePrintQuality expects for qualities 0 to 2.
    VRecordingDC rec(nullptr, {1850, 1375});
    // The pixel checks in these tests assume a magnification of 1.99, for example 355 * 1.99. The
    // scale goes back to 1.0 afterwards because other tests expect 1.0 outside an export.
    g_BinaryPrintScaleX = g_BinaryPrintScaleY = 1.99f;
    d_->As<Cwm_binaryDlg>().RenderBinaryPlot(rec, true);
    g_BinaryPrintScaleX = g_BinaryPrintScaleY = 1.0f;
    // An empty op returns every recorded call; otherwise only the calls of that name.
    return op.empty() ? rec.Calls() : rec.CallsNamed(op);
  }
  std::unique_ptr<DialogDriver> d_;
  VBitmap printed_;
  std::string document_;
  PrintOutcome outcome_ = PrintOutcome::Printed;
};

const ColorRef kBlack = 0;

}  // namespace

TEST_F(BinaryExport, PictureSizeFollowsThePrintQuality) {
  Open();
  Plot(*d_, "0 0 10 10");
  struct Case {
    int quality, width, height;
  } cases[] = {{0, 1850, 1375}, {1, 1850, 1375}, {2, 1850, 1375}, {3, 2780, 2066}};
  for (const Case& c : cases) {
    g_PrintQuality = c.quality;
    Print();
    EXPECT_EQ(printed_.Width(), c.width);
    EXPECT_EQ(printed_.Height(), c.height);
    EXPECT_EQ(document_, "VALDRO.IMG");
    EXPECT_EQ(g_BinaryPrintMode, 0);
    EXPECT_EQ(g_BinaryPrintScaleX, 1.0f);
  }
  g_PrintQuality = 0;
  d_->Click(IDC_BP_COPY);
  VBitmap copied;
  if (!GetClipboardImage(&copied)) GTEST_SKIP() << "no clipboard on this platform";
  EXPECT_EQ(copied.Width(), 1850);
  EXPECT_EQ(copied.Height(), 1375);
}

TEST_F(BinaryExport, CancelledPrintLeavesTheNextExportOnTheClipboard) {
  Open();
  Plot(*d_, "0 0 10 10");
  // Cancel answers the first message box, which stops the print before the hook runs, so printed_
  // stays null.
  d_->AnswerMessageBoxes({IDCANCEL});
  Print();
  EXPECT_TRUE(printed_.IsNull());
  d_->ClearMessageBoxes();
  d_->Click(IDC_BP_COPY);
  // After the cancelled print, a copy still raises a box captioned Clipboard and does not go
  // through the print hook.
  ASSERT_FALSE(d_->MessageBoxes().empty());
  EXPECT_EQ(d_->MessageBoxes()[0].caption, "Clipboard");
  EXPECT_TRUE(printed_.IsNull());
}

TEST_F(BinaryExport, LogarithmErrorEndsBeforeTheQuestion) {
  for (int language : {kLanguageEnglish, kLanguageNorwegian}) {
    g_LanguageCode = language;
    // Key 124 is the setting ReadoutShowsTheValueUnderTheMouse uses as the log mode; with it, the
    // y value -2 in the data produces the log error.
    Open({{124, 2}});
    d_->SetText(IDC_BP_DATA, "1 -2");
    Print();
    ASSERT_EQ(d_->MessageBoxes().size(), 1u);
    // The same text is expected in both languages, and it stops after the explanation.
    EXPECT_EQ(d_->MessageBoxes()[0].text,
              "log <=0 ERROR\n\nOnly positive logarithmic values(greater than zero) are allowed.");
    EXPECT_TRUE(printed_.IsNull());
    EXPECT_EQ(g_BinaryPrintMode, 0);
  }
  g_LanguageCode = kLanguageEnglish;
}

TEST_F(BinaryExport, NoPrinterIsSaidAndEverythingIsPutBack) {
  Open();
  Plot(*d_, "0 0 10 10");
  outcome_ = PrintOutcome::NoPrinter;
  Print();
  // With no printer, two boxes appear; the second names the cause.
  ASSERT_EQ(d_->MessageBoxes().size(), 2u);
  EXPECT_EQ(d_->MessageBoxes()[1].text, "No printer found!");
  outcome_ = PrintOutcome::Failed;
  Print();
  EXPECT_EQ(d_->MessageBoxes().back().text, "The image could not be printed.");
  EXPECT_EQ(g_BinaryPrintScaleX, 1.0f);
  EXPECT_EQ(g_BinaryPrintScaleY, 1.0f);
  EXPECT_EQ(g_BinaryPrintMode, 0);
}

TEST_F(BinaryExport, FillLayerOnlyWithAPlacedSeed) {
  Open();
  Plot(*d_, "0 0 10 10");
  auto layers = [this] {
    int n = 0;
    for (const DrawCall& c : Record("StretchBlt"))
      if (c.args[2] == 1850 && c.args[3] == 1375) ++n;
    return n;
  };
  EXPECT_EQ(layers(), 0);
  // The fourth field marks the seed as placed, as Seed does in the layers tests; only then is one
  // full-size layer blitted.
  g_BinaryFillSeeds[0] = {5, 5, 6, 1};
  EXPECT_EQ(layers(), 1);
}

TEST_F(BinaryExport, FillMeetsTheCurvesWithoutASeam) {
  Open();
  PlotCurve& left = g_BinaryCurves[0];
  left = {};
  left.count = 2;
  left.x[0] = left.x[1] = 3;
  left.y[0] = -5;
  left.y[1] = 15;
  left.width = 1;
  left.colour = 1;
  PlotCurve& right = g_BinaryCurves[1];
  right = left;
  right.x[0] = right.x[1] = 6;
  right.colour = 3;
  g_BinaryFillSeeds[0] = {4.5f, 5, 6, 1};
  Plot(*d_, "0 0 10 10");
  Print();
  ASSERT_FALSE(printed_.IsNull());
  // The left curve at x = 130 + 75 * 3 = 355 lies at trunc(355 * 1.99 - 2).
  int y = static_cast<int>((600 - 52 * 5) * 1.99) - 1;
  // 355 * 1.99 = 706.45, minus 2 is 704.45, which truncates to 704.
  int curveX = static_cast<int>(355 * 1.99f - 2.0f);
  EXPECT_EQ(printed_.GetPixel(curveX, y), MakeRgb(255, 0, 0));
  EXPECT_EQ(printed_.GetPixel(curveX + 12, y), MakeRgb(255, 255, 0));
  // No pixel between the curve and the fill is black, so no seam separates them.
  for (int x = curveX - 10; x < curveX + 12; ++x) EXPECT_NE(printed_.GetPixel(x, y), kBlack) << x;
}

TEST_F(BinaryExport, ForcedSymbolOfSizeZeroIsAThirteenPixelDisc) {
  Open({{117, 0}});
  Plot(*d_, "0 0 10 10 5 5 [ih]");
  Print();
  ASSERT_FALSE(printed_.IsNull());
  // (505, 340) magnified, less half of 13 pixels: 998..1010 by 670..682.
  int cy = static_cast<int>(340 * 1.99f - 6.5) + 6;
  EXPECT_EQ(printed_.GetPixel(1004, cy), MakeRgb(1, 0, 0));
  EXPECT_EQ(printed_.GetPixel(998 + 6, cy - 6), MakeRgb(1, 0, 0));
  // Columns 997 and 1011 lie just outside the disc's 998..1010 and stay white.
  EXPECT_EQ(printed_.GetPixel(997, cy), 0xFFFFFFu);
  EXPECT_EQ(printed_.GetPixel(1011, cy), 0xFFFFFFu);
}

TEST_F(BinaryExport, FrameStylesAsOnScreen) {
  struct Case {
    int style;
    bool left, bottom, right;
  } cases[] = {{0, false, false, false}, {2, true, true, false}, {3, false, true, false}};
  for (const Case& c : cases) {
    Open({{104, c.style}});
    Plot(*d_, "0 0 10 10");
    Print();
    ASSERT_FALSE(printed_.IsNull());
    // midY is 676 and midX is 1004.
    int midY = static_cast<int>(340 * 1.99), midX = static_cast<int>(505 * 1.99);
    EXPECT_EQ(printed_.GetPixel(static_cast<int>(130 * 1.99f), midY) == kBlack, c.left) << c.style;
    EXPECT_EQ(printed_.GetPixel(midX, static_cast<int>(600 * 1.99f)) == kBlack, c.bottom) << c.style;
    EXPECT_EQ(printed_.GetPixel(static_cast<int>(880 * 1.99f), midY) == kBlack, c.right) << c.style;
  }
}

TEST_F(BinaryExport, LogarithmicMinorLinesAreWiderBelowATick) {
  // Log X over 1..5000, grid of vertical lines, ticks forced to entry 1.
  Open({{124, 1}, {107, 1}, {105, 3}});
  d_->Select(IDC_BP_XTICKS, 1);
  Plot(*d_, "1 1 5000 2");
  std::set<int> x;
  // The frame's top is 80 * 1.99 = 159.2, so 159; its bottom is 1194.
  int top = static_cast<int>(80 * 1.99f), bottom = static_cast<int>(600 * 1.99f);
  int mx = 0, my = 0;
  for (const DrawCall& c : Record()) {
    if (c.op == "MoveTo") {
      mx = static_cast<int>(c.args[0]);
      my = static_cast<int>(c.args[1]);
    } else if (c.op == "LineTo" && c.args[0] == mx && my == top && c.args[1] == bottom) {
      x.insert(mx);
    }
  }
  // Pixels per decade: 750 / log10(5000) is about 202.8, and 202.8 * 1.99 is about 403.5.
  double sx = 750 / std::log10(5000.0) * 1.99;
  auto at = [&](double decades) { return static_cast<int>(130 * 1.99 + sx * decades); };
  // 200 lies below the tick at 1000: three pixels; 2000 above the last tick: one.
  int below = at(std::log10(200.0)), above = at(std::log10(2000.0));
  // The search allows two pixels either way for rounding, and returns -1000 when nothing matches
  // so the ASSERT_GT check fails.
  auto near = [&](int v) {
    for (int d = -2; d <= 2; ++d)
      if (x.count(v + d)) return v + d;
    return -1000;
  };
  int b = near(below), a = near(above);
  ASSERT_GT(b, 0);
  ASSERT_GT(a, 0);
  EXPECT_TRUE(x.count(b + 1) && x.count(b + 2));  // b is the lowest of three
  EXPECT_FALSE(x.count(a - 1) || x.count(a + 1));
}

TEST_F(BinaryExport, NoEditingAidsInTheExport) {
  Open({{128, 1}, {114, 1}});
  std::string data;
  for (int i = 0; i < 1002; ++i) data += std::to_string(i % 10) + " " + std::to_string(i % 7) + " ";
  d_->SetText(IDC_BP_DATA, data);
  d_->Click(IDC_BP_CALCULATE);
  d_->Paint();
  d_->ClearMessageBoxes();
  // The curve point, mouse position and calculated flag are set as if the screen would draw
  // editing aids. The export must still show no X= readout, no pen in kBinaryMarkColor and no
  // message box.
  g_BinaryCurves[0].count = 1;
  g_BinaryCurves[0].x[0] = g_BinaryCurves[0].y[0] = 5;
  g_BinaryMouseX = 500;
  g_BinaryMouseY = 300;
  g_BinaryCalculated = 1;
  for (const DrawCall& c : Record("TextOut")) EXPECT_NE(c.text.substr(0, 2), "X=");
  for (const DrawCall& c : Record("SelectPen")) EXPECT_NE(c.args[2], kBinaryMarkColor);
  EXPECT_TRUE(d_->MessageBoxes().empty());
}
