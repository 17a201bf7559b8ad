// The point labels of the shipped Pb-Sn experiment read clear: painted as
// the window paints them after a double click on its list entry, each label
// stays off every line drawn (the curves, the eutectic line, the grid, the
// frame and the squares around the curve points), off every symbol, and
// inside the plot frame, so none runs into the side panel. In both
// languages, since the labels differ in length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "binaryfixture.h"
#include "binaryplot/binarystate.h"

namespace {

// Records where lines, pictures and texts land.
class PlacesDC : public VRecordingDC {
 public:
  explicit PlacesDC(VSize size) : VRecordingDC(nullptr, size) {}
  struct Segment {
    VPoint from, to;
    int width;
  };
  struct Text {
    std::string text;
    VRect cell;
  };
  std::vector<Segment> segments;
  std::vector<VRect> pictures;
  std::vector<Text> texts;

  void SelectPen(int style, int width, ColorRef color) override {
    pen_ = std::max(width, 1);
    VRecordingDC::SelectPen(style, width, color);
  }
  void MoveTo(int x, int y) override {
    at_ = {x, y};
    VRecordingDC::MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    segments.push_back({at_, {x, y}, pen_});
    at_ = {x, y};
    VRecordingDC::LineTo(x, y);
  }
  void Polyline(const VPoint* pts, int count) override {
    for (int i = 1; i < count; ++i) segments.push_back({pts[i - 1], pts[i], pen_});
    VRecordingDC::Polyline(pts, count);
  }
  void BitBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy,
              uint32_t rop) override {
    pictures.push_back({x, y, x + width, y + height});
    VRecordingDC::BitBlt(x, y, width, height, src, sx, sy, rop);
  }
  void TextOut(int x, int y, const std::string& text) override {
    const VSize size = GetTextExtent(text);
    texts.push_back({text, {x, y, x + size.cx, y + size.cy}});
    VRecordingDC::TextOut(x, y, text);
  }

 private:
  VPoint at_{0, 0};
  int pen_ = 1;
};

bool Overlap(const VRect& a, const VRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A segment of a pen of that width meets the rectangle: sampled every
// half pixel, each sample a square of the pen's width.
bool Crosses(const PlacesDC::Segment& s, const VRect& r) {
  const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
  const int steps = static_cast<int>(std::ceil(2 * std::max(std::fabs(dx), std::fabs(dy)))) + 1;
  const int half = s.width / 2;
  for (int i = 0; i <= steps; ++i) {
    const int x = static_cast<int>(std::lround(s.from.x + dx * i / steps));
    const int y = static_cast<int>(std::lround(s.from.y + dy * i / steps));
    if (Overlap({x - half, y - half, x + half + 1, y + half + 1}, r)) return true;
  }
  return false;
}

TEST_F(BinaryPlotFixture, ShippedPbSnLabelsStayClearOfLinesSymbolsAndThePanel) {
  const struct {
    std::int32_t language;
    const char* experiment;
    std::vector<std::string> labels;
  } faces[] = {
      {kLanguageEnglish,
       "Pb-Sn phase diagram",
       {"Pb 327.5\xB0"
        "C",
        "Sn 231.9\xB0"
        "C",
        "Eutectic 183\xB0"
        "C",
        "18.3%", "97.8%"}},
      {kLanguageNorwegian,
       "Fasediagram for Pb-Sn",
       {"Pb 327.5\xB0"
        "C",
        "Sn 231.9\xB0"
        "C",
        "Eutektikum 183\xB0"
        "C",
        "18.3%", "97.8%"}},
  };
  data_.CopyShippedAtomdata({"enbiplot.dat", "nobiplot.dat"});
  for (const auto& face : faces) {
    SCOPED_TRACE(face.experiment);
    g_LanguageCode = face.language;
    WriteSettings({});
    DialogDriver d("BINARY");
    ASSERT_TRUE(d.Ok());
    ASSERT_TRUE(d.SelectText(IDC_BP_EXPERIMENTS, face.experiment));
    d.DoubleClick(IDC_BP_EXPERIMENTS, d.Selection(IDC_BP_EXPERIMENTS));
    const VRect client = d.Dialog().GetClientRect();
    PlacesDC dc({client.right, client.bottom});
    d.Dialog().PaintInto(dc);

    using binaryplot::g_BinaryFrameX, binaryplot::g_BinaryFrameY;
    const VRect frame{static_cast<int>(g_BinaryFrameX[0]), static_cast<int>(g_BinaryFrameY[0]),
                      static_cast<int>(g_BinaryFrameX[2]), static_cast<int>(g_BinaryFrameY[2])};
    int panel = client.right;
    for (VControl* c : d.Dialog().Controls())
      if (c->IsWindowVisible()) panel = std::min(panel, c->RectInDialog().left);
    ASSERT_LT(frame.right, panel);
    ASSERT_GT(dc.pictures.size(), 0u);  // the symbols

    for (const std::string& label : face.labels) {
      SCOPED_TRACE(label);
      const auto found = std::find_if(dc.texts.begin(), dc.texts.end(),
                                      [&](const PlacesDC::Text& t) { return t.text == label; });
      ASSERT_NE(found, dc.texts.end());
      const VRect& cell = found->cell;
      EXPECT_TRUE(cell.left >= frame.left && cell.right <= frame.right && cell.top >= frame.top &&
                  cell.bottom <= frame.bottom)
          << "the label's cell " << cell.left << "," << cell.top << " - " << cell.right << "," << cell.bottom;
      for (const PlacesDC::Segment& s : dc.segments)
        EXPECT_FALSE(Crosses(s, cell))
            << "crossed by the line " << s.from.x << "," << s.from.y << " - " << s.to.x << "," << s.to.y;
      for (const VRect& p : dc.pictures) {
        if (p.right - p.left >= 100) continue;  // a layer, not a symbol
        EXPECT_FALSE(Overlap(p, cell)) << "under the symbol at " << p.left << "," << p.top;
      }
    }
  }
}

}  // namespace
