// Whether the point labels and the legend of a painted plot read clear: a
// drawing context that records where lines, pictures and texts land, and
// the check of each label's cell and of the legend's box against them. The
// binary and the ternary plot tests paint their shipped experiments through
// it.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/dc.h"
#include "platform/window.h"
#include "plots/plotdata.h"

// Records where lines, pictures and texts land.
class LabelPlacesDC : public VRecordingDC {
 public:
  explicit LabelPlacesDC(VSize size) : VRecordingDC(nullptr, size) {}
  struct Segment {
    VPoint from, to;
    int width;
  };
  struct Text {
    std::string text;
    VRect cell;  // the bounds of its cell, turned as the text is
  };
  std::vector<Segment> segments;
  std::vector<VRect> pictures;
  std::vector<Text> texts;

  // A white pen (the erase ring around the frame) leaves nothing to read
  // against.
  void SelectPen(int style, int width, ColorRef color) override {
    pen_ = style == PS_NULL || color == MakeRgb(255, 255, 255) ? 0 : std::max(width, 1);
    VRecordingDC::SelectPen(style, width, color);
  }
  void SelectFont(const VFontSpec& font) override {
    escapement_ = font.escapement;
    VRecordingDC::SelectFont(font);
  }
  void MoveTo(int x, int y) override {
    at_ = {x, y};
    VRecordingDC::MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    Add(at_, {x, y});
    at_ = {x, y};
    VRecordingDC::LineTo(x, y);
  }
  void Polyline(const VPoint* pts, int count) override {
    for (int i = 1; i < count; ++i) Add(pts[i - 1], pts[i]);
    VRecordingDC::Polyline(pts, count);
  }
  void Rectangle(int left, int top, int right, int bottom) override {
    Add({left, top}, {right - 1, top});
    Add({right - 1, top}, {right - 1, bottom - 1});
    Add({right - 1, bottom - 1}, {left, bottom - 1});
    Add({left, bottom - 1}, {left, top});
    VRecordingDC::Rectangle(left, top, right, bottom);
  }
  void BitBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy,
              uint32_t rop) override {
    pictures.push_back({x, y, x + width, y + height});
    VRecordingDC::BitBlt(x, y, width, height, src, sx, sy, rop);
  }
  void StretchBlt(int x, int y, int width, int height, const VBitmap& src, int sx, int sy, int sw, int sh,
                  uint32_t rop) override {
    pictures.push_back({x, y, x + width, y + height});
    VRecordingDC::StretchBlt(x, y, width, height, src, sx, sy, sw, sh, rop);
  }
  void TextOut(int x, int y, const std::string& text) override {
    const VSize size = GetTextExtent(text);
    // The cell turns about its top-left corner, counter-clockwise.
    const double a = escapement_ * 3.14159265358979 / 1800.0;
    const double c = std::cos(a), s = std::sin(a);
    const double cx[4] = {0, size.cx * c, size.cx * c + size.cy * s, size.cy * s};
    const double cy[4] = {0, -size.cx * s, -size.cx * s + size.cy * c, size.cy * c};
    const auto [xl, xh] = std::minmax_element(cx, cx + 4);
    const auto [yl, yh] = std::minmax_element(cy, cy + 4);
    texts.push_back({text,
                     {x + static_cast<int>(std::floor(*xl)), y + static_cast<int>(std::floor(*yl)),
                      x + static_cast<int>(std::ceil(*xh)), y + static_cast<int>(std::ceil(*yh))}});
    VRecordingDC::TextOut(x, y, text);
  }

 private:
  void Add(VPoint from, VPoint to) {
    if (pen_ > 0) segments.push_back({from, to, pen_});
  }
  VPoint at_{0, 0};
  int pen_ = 1;
  int escapement_ = 0;
};

inline bool CellsOverlap(const VRect& a, const VRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A segment of a pen of that width meets the rectangle: sampled every half
// pixel, each sample a square of the pen's width.
inline bool SegmentCrosses(const LabelPlacesDC::Segment& s, const VRect& r) {
  const double dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
  const int steps = static_cast<int>(std::ceil(2 * std::max(std::fabs(dx), std::fabs(dy)))) + 1;
  const int half = s.width / 2;
  for (int i = 0; i <= steps; ++i) {
    const int x = static_cast<int>(std::lround(s.from.x + dx * i / steps));
    const int y = static_cast<int>(std::lround(s.from.y + dy * i / steps));
    if (CellsOverlap({x - half, y - half, x + half + 1, y + half + 1}, r)) return true;
  }
  return false;
}

// What a stored point label shows: the text before its first style tag
// ("[" a letter, digit or "-", a letter, "]").
inline std::string ShownPointLabel(const std::string& label) {
  for (std::size_t i = 0; i + 3 < label.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(label[i + 1]);
    const unsigned char b = static_cast<unsigned char>(label[i + 2]);
    if (label[i] == '[' && label[i + 3] == ']' && std::isalpha(b) && (std::isalnum(a) || a == '-'))
      return label.substr(0, i);
  }
  return label;
}

// The labels a plot of these points paints, set by set and point by point:
// each as shown, less the empty ones and those "[-t]" hides.
inline std::vector<std::string> ShownPointLabels(const PlotPointTable& points) {
  std::vector<std::string> labels;
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    for (int p = 0; p < points.Count[s]; ++p) {
      const std::string label = points.Label[s][p];
      const std::string shown = ShownPointLabel(label);
      if (label.find("[-t]") == std::string::npos && !shown.empty()) labels.push_back(shown);
    }
  }
  return labels;
}

// Where the side panel begins: the left edge of the leftmost control shown,
// or the client area's right edge.
inline int SidePanelLeft(const VDialog& dialog) {
  int panel = dialog.GetClientRect().right;
  for (VControl* c : dialog.Controls())
    if (c->IsWindowVisible()) panel = std::min(panel, c->RectInDialog().left);
  return panel;
}

// A rectangle as the faults word it: "left,top - right,bottom".
inline std::string PlacesText(const VRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// The faults of one painted thing (named for the message): the first line
// of the paint that crosses its rectangle and the first symbol (a picture
// narrower than 100 pixels; wider ones are layers) it lies under.
inline void AddCrossingFaults(std::vector<std::string>& faults, const std::string& name, const VRect& r,
                              const LabelPlacesDC& dc) {
  for (const LabelPlacesDC::Segment& s : dc.segments) {
    if (SegmentCrosses(s, r)) {
      faults.push_back(name + " is crossed by the line " + PlacesText({s.from.x, s.from.y, s.to.x, s.to.y}));
      break;
    }
  }
  for (const VRect& p : dc.pictures) {
    if (p.right - p.left < 100 && CellsOverlap(p, r)) {
      faults.push_back(name + " lies under the symbol at " + PlacesText(p));
      break;
    }
  }
}

// Each fault of the labels, worded: labels not painted one after the other
// in the order given (the renderers draw them in a row, set by set and
// point by point, so a label is told from a scale number or corner name of
// the same text), or a label whose cell leaves the area (the plot, short of
// the side panel), is crossed by a line, lies under a symbol (a picture
// narrower than 100 pixels; wider ones are layers) or runs into another
// painted text.
inline std::vector<std::string> LabelFaults(const LabelPlacesDC& dc, const std::vector<std::string>& labels,
                                            const VRect& area) {
  std::vector<std::string> faults;
  std::size_t first = 0;
  auto paintedFrom = [&](std::size_t k) {
    for (std::size_t j = 0; j < labels.size(); ++j)
      if (k + j >= dc.texts.size() || dc.texts[k + j].text != labels[j]) return false;
    return true;
  };
  while (first < dc.texts.size() && !paintedFrom(first)) ++first;
  if (!labels.empty() && first == dc.texts.size()) {
    std::string all;
    for (const std::string& label : labels) all += " \"" + label + "\"";
    return {"the labels are not painted one after the other:" + all};
  }
  for (std::size_t k = first; k < first + labels.size(); ++k) {
    const VRect& cell = dc.texts[k].cell;
    const std::string name = "\"" + dc.texts[k].text + "\" at " + PlacesText(cell);
    if (cell.left < area.left || cell.right > area.right || cell.top < area.top || cell.bottom > area.bottom)
      faults.push_back(name + " leaves the plot " + PlacesText(area));
    AddCrossingFaults(faults, name, cell, dc);
    for (std::size_t j = 0; j < dc.texts.size(); ++j) {
      if (j != k && CellsOverlap(dc.texts[j].cell, cell)) {
        faults.push_back(name + " runs into \"" + dc.texts[j].text + "\" at " + PlacesText(dc.texts[j].cell));
        break;
      }
    }
  }
  return faults;
}

// What the legend writes and shows: the texts and pictures (its sample
// symbols and swatches) of a paint with the legend that the same paint
// without it lacks, item by item; its frame and line samples are left out.
struct LegendParts {
  std::vector<LabelPlacesDC::Text> texts;
  std::vector<VRect> symbols;
};
inline LegendParts LegendPartsOf(const LabelPlacesDC& withLegend, const LabelPlacesDC& without) {
  // Each item of the plain paint matches one of the other's, at most once.
  auto added = [](const auto& all, const auto& plain, auto same) {
    std::vector<bool> used(plain.size(), false);
    std::remove_const_t<std::remove_reference_t<decltype(all)>> out;
    for (const auto& item : all) {
      std::size_t j = 0;
      while (j < plain.size() && (used[j] || !same(item, plain[j]))) ++j;
      if (j < plain.size())
        used[j] = true;
      else
        out.push_back(item);
    }
    return out;
  };
  auto sameRect = [](const VRect& a, const VRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  return {added(withLegend.texts, without.texts,
                [&](const auto& a, const auto& b) { return a.text == b.text && sameRect(a.cell, b.cell); }),
          added(withLegend.pictures, without.pictures, sameRect)};
}

// Each fault of the legend, worded: one of its texts or symbols crossed by
// a line of the plot (a curve, a grid line, the frame) or lying under a
// symbol of the plot. The plot is the paint without the legend.
inline std::vector<std::string> LegendFaults(const LegendParts& legend, const LabelPlacesDC& plot) {
  std::vector<std::string> faults;
  for (const LabelPlacesDC::Text& t : legend.texts)
    AddCrossingFaults(faults, "the legend's \"" + t.text + "\" at " + PlacesText(t.cell), t.cell, plot);
  for (const VRect& p : legend.symbols)
    if (p.right - p.left < 100) AddCrossingFaults(faults, "the legend's symbol at " + PlacesText(p), p, plot);
  return faults;
}

// The legend's faults in a plot window as it paints now: painted as it is,
// and once more with its legend size (the global given) at 0 for the plot
// without the legend. A paint that shows no legend is a fault as well.
inline std::vector<std::string> PaintedLegendFaults(VDialog& dialog, int& legendSize) {
  const VRect client = dialog.GetClientRect();
  LabelPlacesDC withLegend({client.right, client.bottom}), plot({client.right, client.bottom});
  dialog.PaintInto(withLegend);
  const int size = legendSize;
  legendSize = 0;
  dialog.PaintInto(plot);
  legendSize = size;
  const LegendParts legend = LegendPartsOf(withLegend, plot);
  if (legend.texts.empty()) return {"no legend is painted"};
  return LegendFaults(legend, plot);
}
