/*
 * Paints the ternary plot onto a VDC from the g_Ternary globals: curves, fills, grid, scale,
 * texts, point symbols, labels, legend and mouse readout. DrawTernaryPlot fills a Painter with the
 * frame corners, squared scales, font heights and scale flags, then calls its members in a fixed
 * order. The order matters because later layers draw over earlier ones, and the flood fills need
 * the black lines of pass 0 in place first. A positive export scale takes a second route that
 * makes the fills on a screen-resolution layer and widens pens and offsets. Curves and
 * Interpolation keep static buffers between calls, and Legend writes its measured size and clamped
 * position back into globals.
 */
#include "ternaryplot/tripaint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "plots/plotdata.h"
#include "plots/plotgeom.h"
#include "plots/plotpictures.h"
#include "core/elements.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "ternaryplot/tristate.h"

namespace ternary {

// Written by ComputeTernaryFrame; TernaryPixelX and TernaryPixelY read it, so they follow the last
// frame computed.
TernaryFrame g_TernaryFrame;
// The six scale factors start at 1 until SetTernarySizeLevels copies a row of kUprightRows or
// kAngledRows.
TernaryPlacement g_TernaryPlacement = {{1, 1, 1, 1, 1, 1}, 1.0f, 1.0f, 0, 0};

namespace {

constexpr ColorRef kBlack = 0;
constexpr ColorRef kWhite = 0xFFFFFF;
const ColorRef kMarkColor = MakeRgb(100, 150, 100);
const ColorRef kReadoutColor = MakeRgb(0, 128, 255);

// Conversions to pixels truncate toward zero. Values far outside any
// surface (a point typed with "[il]" miles away) are held where the
// conversion is defined.
int Px(float v) {
  // NaN also fails this test and maps to -10000000. In range, 2.9 gives 2 and -2.9 gives -2.
  if (!(std::fabs(v) < 1.0e7f)) return v > 0 ? 10000000 : -10000000;
  return static_cast<int>(v);
}

// pass multiplies each channel, so pass 0 gives black whatever the table colour; that is how pass
// 0 lays down the black borders.
ColorRef TableColor(int index, int pass = 1) {
  const PlotColor& c = g_PlotColorTable[TernaryColorIndex(index)];
  return MakeRgb(c.r * pass, c.g * pass, c.b * pass);
}

void Line(VDC& dc, float x1, float y1, float x2, float y2) {
  dc.MoveTo(Px(x1), Px(y1));
  dc.LineTo(Px(x2), Px(y2));
}

bool Has(const char* label, const char* tag) { return LabelHasTag(label, tag); }

// A seed counts as placed when its X is not negative.
bool AnySeedPlaced() {
  for (const FillSeed& seed : g_TernaryFillSeeds)
    if (seed.X >= 0) return true;
  return false;
}

// Whether the paint runs flood fills (pass 0 of step 6).
bool FillsRun() { return g_TernaryShowFillColors == 1 && AnySeedPlaced(); }

// The pieces of one sampled curve in one pen, drawn as a polyline: a piece
// that starts where the last one ended goes on from there, and one that
// repeats the last piece is left out. At 49 samples an interval many pieces
// fall on the same pixels, and a piece drawn again in the same pen changes
// none of them.
class PieceChain {
 public:
  void Add(float x1, float y1, float x2, float y2) {
    const int piece[4] = {Px(x1), Px(y1), Px(x2), Px(y2)};
    if (!steps_.empty() && std::equal(piece, piece + 4, last_)) return;
    if (steps_.empty() || piece[0] != last_[2] || piece[1] != last_[3])
      steps_.push_back({true, piece[0], piece[1]});
    steps_.push_back({false, piece[2], piece[3]});
    std::copy(piece, piece + 4, last_);
  }
  void Draw(VDC& dc) const {
    for (const Step& s : steps_) {
      if (s.move)
        dc.MoveTo(s.x, s.y);
      else
        dc.LineTo(s.x, s.y);
    }
  }
  void Clear() { steps_.clear(); }

 private:
  struct Step {
    bool move;
    int x, y;
  };
  std::vector<Step> steps_;
  // The last piece added, in pixels; it is read only once steps_ holds something.
  int last_[4] = {};
};

// A set's interpolation curve as its chain, with what it was made from:
// sampling a long set at 49 points an interval costs more than drawing it,
// and the next paint (the readout follows the mouse) or pass mostly draws
// the same curve again.
struct InterpolationCurve {
  std::vector<float> a, b;       // the set's points
  std::array<float, 5> mapping;  // xL, yB, h, sx2, sy2
  // The pixel path built from a and b under mapping. The pen is selected per call, so pass 0 and
  // pass 1 share the same chain.
  PieceChain chain;
};

// Upright scale numbers: placement rows by level (right x, right y, base x,
// base y, left x, left y); the angled table differs in the base and left
// columns.
const float kUprightRows[4][6] = {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                                  {0.75f, 1.0f, 0.7f, 0.8f, 0.9f, 0.9f},
                                  {0.6f, 1.0f, 0.8f, 0.7f, 0.9f, 0.9f},
                                  {0.6f, 1.0f, 0.8f, 0.7f, 0.9f, 0.9f}};
const float kAngledRows[4][6] = {{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
                                 {0.75f, 1.0f, 0.9f, 0.95f, 0.5f, 0.9f},
                                 {0.6f, 1.0f, 0.9f, 0.85f, 0.05f, 0.85f},
                                 {0.6f, 1.0f, 0.9f, 0.85f, 0.05f, 0.85f}};
const float kCornerNameRows[4] = {1.0f, 1.0f, 0.95f, 1.0f};
// These tables are indexed by size level 0..3; SetTernarySizeLevels checks the range before
// indexing.
const int kScaleBase[4] = {14, 18, 22, 26};
const float kTitleBase[4] = {26.0f, 31.0f, 36.0f, 41.0f};
const int kNameBase[4] = {19, 24, 29, 34};

// The frame of step 4: apex, left, right, apex.
void DrawFrame(VDC& dc, const TernaryFrame& f, int width, ColorRef colour) {
  dc.SelectPen(PS_SOLID, width, colour);
  dc.MoveTo(Px(f.xA), Px(f.yA));
  dc.LineTo(Px(f.xL), Px(f.yB));
  dc.LineTo(Px(f.xR), Px(f.yB));
  dc.LineTo(Px(f.xA), Px(f.yA));
}

// One paint's frame and factors: sx2 and sy2 are the squared scales applied to stored coordinates,
// h is the half size, and zX and zY are the print scales. fS, fC and fT are the font heights of
// the scale numbers, corner names and axis texts.
struct Painter {
  VDC& dc;
  TernaryFrame f;
  float sx2, sy2, h, zX, zY, fS, fC, fT;
  bool percent, percentSign, angled;
  float scale = 0.0f;              // the export scale; 0 on the screen
  float interpWidthFactor = 0.0f;  // export: interpolation pens w * factor

  // Composition (A, B) in percent to pixels of this painter's corners.
  float CompX(float a, float b) const { return f.xL + (2.0f * b + a) * (h / 100.0f) * sx2; }
  // A = 100 gives yB - 2h sy2, which is yA of a frame built by ComputeTernaryFrame.
  float CompY(float a) const { return f.yB - 2.0f * a * (h / 100.0f) * sy2; }
  // The x of the left and right edges at height y, moved inward by g_TernaryEdgeSlope for each
  // pixel above the base.
  float EdgeLeft(float y) const { return f.xL + (f.yB - y) * g_TernaryEdgeSlope; }
  float EdgeRight(float y) const { return f.xR - (f.yB - y) * g_TernaryEdgeSlope; }

  void Curves(int pass);
  void Interpolation(int pass);
  void EraseRing();
  void ExportEraseRing();
  void FillLayer(float screenScaleX, float screenScaleY);
  void Fills();
  void CrossBoxes();
  void Markers();
  void Grid();
  void Ticks(bool numbers);
  void Arrows();
  void Texts();
  void Symbols();
  void Labels();
  void Legend();
  void Readout();
};

void Painter::Curves(int pass) {
  if (g_TernaryShowSplines != 1) return;
  float inX[CURVE_SLOTS + 1], inY[CURVE_SLOTS + 1];
  // Static so that the large sample buffers stay off the stack; they hold CURVE_SLOTS intervals of
  // 49 samples plus the end point.
  static float outX[CURVE_SLOTS * 49 + 1], outY[CURVE_SLOTS * 49 + 1];
  for (const PlotCurve& c : g_TernaryCurves) {
    // The export widens the pens: trunc((a w + 1.5) 0.75) with a = trunc(1.35 s).
    const int width = scale > 0 ? Px((Px(1.35f * scale) * c.Width + 1.5f) * 0.75f) : c.Width;
    // Example of the widening at export scale 3 and width 2: a = 4, and (4·2 + 1.5)·0.75 = 7.125,
    // so the pen is 7 pixels.
    dc.SelectPen(PS_SOLID, width, TableColor(c.Color, pass));
    // Points beyond CURVE_MAX_POINTS are ignored. A curve with fewer than two points draws nothing
    // but leaves its pen selected.
    const int count = c.Count < CURVE_MAX_POINTS ? c.Count : CURVE_MAX_POINTS;
    if (count < 2) continue;
    for (int i = 0; i < count; ++i) {
      inX[i] = static_cast<float>(c.X[i]);
      inY[i] = static_cast<float>(c.Y[i]);
    }
    // A closed curve has one interval more, from the last point back to the first: 4 points give n
    // = 3 open and 4 closed.
    const int closed = c.Connect == 1 ? 1 : 0;
    const int n = count - 1 + closed;
    // Poly 1 takes 2 steps per interval and draws them directly. Any other value takes 49 and goes
    // through clipping and the chain.
    const int steps = c.Poly == 1 ? 2 : 49;
    SampleCubicSpline(n, steps, closed, inX, inY, outX, outY);
    if (steps == 49) {
      PieceChain chain;
      for (int i = 0; i < n * 49; ++i) {
        // Curve points are stored unscaled; multiplying by sx2 and sy2 puts them in this painter's
        // pixels.
        float seg[4] = {outX[i] * sx2, outY[i] * sy2, outX[i + 1] * sx2, outY[i + 1] * sy2};
        // The clip box spans the triangle's height. Across, it runs between the edge positions
        // averaged over the piece's two ends, widened by 2 pixels on each side.
        const float rect[4] = {(EdgeLeft(seg[1]) + EdgeLeft(seg[3])) / 2.0f - 2.0f, f.yA,
                               (EdgeRight(seg[1]) + EdgeRight(seg[3])) / 2.0f + 2.0f, f.yB};
        // The export draws the pieces one pixel lower.
        const float down = scale > 0 ? 1.0f : 0.0f;
        // A piece for which ClipSegmentToRect returns a negative value is dropped.
        if (ClipSegmentToRect(1, seg, rect) >= 0) chain.Add(seg[0], seg[1] + down, seg[2], seg[3] + down);
      }
      chain.Draw(dc);
    } else {
      dc.MoveTo(Px(outX[0] * sx2), Px(outY[0] * sy2));
      for (int i = 0; i < 2 * n; ++i) dc.LineTo(Px(outX[i] * sx2), Px(outY[i] * sy2));
      // Connect 1 or more closes the 2-step form with a line back to its first sample.
      if (c.Connect >= 1) dc.LineTo(Px(outX[0] * sx2), Px(outY[0] * sy2));
    }
  }
}

void Painter::Interpolation(int pass) {
  // Sized to the set: a set of any length is interpolated as a whole.
  static std::vector<float> outA, outB;
  // Kept between paints, one per set, so a set whose points and mapping are unchanged reuses its
  // chain.
  static InterpolationCurve curves[PLOT_SET_COUNT];
  // The corner, half size and squared scales fix the pixel path. The export's moved frame and the
  // fill layer's screen frame both differ from the plain one, so switching between them rebuilds
  // the chain.
  const std::array<float, 5> mapping = {f.xL, f.yB, h, sx2, sy2};
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    const int count = g_TernaryPoints.Count[s];
    if (g_TernarySetInterpolation[s] < 1 || count < 2) continue;
    const int w = g_TernarySetInterpWidth[s];
    // In the export the width is w times the factor set by the caller: 0.34 s on the fill layer
    // and 0.66 s for pass 1.
    dc.SelectPen(PS_SOLID, interpWidthFactor > 0 ? Px(w * interpWidthFactor) : w,
                 TableColor(g_TernarySetInterpColor[s], pass));
    InterpolationCurve& curve = curves[s];
    const float* A = g_TernaryPoints.X[s];
    const float* B = g_TernaryPoints.Y[s];
    // The size test comes first, so std::equal reads the cached vectors only when they hold count
    // values.
    if (curve.mapping != mapping || curve.a.size() != static_cast<std::size_t>(count) ||
        !std::equal(A, A + count, curve.a.begin()) || !std::equal(B, B + count, curve.b.begin())) {
      curve.mapping = mapping;
      curve.a.assign(A, A + count);
      curve.b.assign(B, B + count);
      // count points give count - 1 intervals of 49 samples each.
      const int n = count - 1;
      outA.resize(static_cast<std::size_t>(n) * 49 + 1);
      outB.resize(outA.size());
      // The sampler writes into its points only to close a curve.
      SampleCubicSpline(n, 49, 0, curve.a.data(), curve.b.data(), outA.data(), outB.data());
      curve.chain.Clear();
      for (int i = 0; i < n * 49 - 1; ++i) {
        const float a = outA[i], b = outB[i];
        // A sample outside the triangle (A or B outside 0..100, or A + B over 100) drops the piece
        // that starts there.
        if (b < 0 || b > 100 || a < 0 || a > 100 || std::fabs(a) + std::fabs(b) > 100) continue;
        curve.chain.Add(CompX(a, b), CompY(a), CompX(outA[i + 1], outB[i + 1]), CompY(outA[i + 1]));
      }
    }
    curve.chain.Draw(dc);
  }
}

// Two white triangles, about 3 and 7.5 pixels outside the frame, cover whatever lies in that band.
// The black frame is drawn again last, so it stays on top for the flood fills of pass 0.
void Painter::EraseRing() {
  TernaryFrame ring = {f.xL - 3.0f, f.xR + 3.0f, f.xA, f.yB + 2.0f, f.yA - 4.0f};
  DrawFrame(dc, ring, g_TernaryFrameWidth + 1, kWhite);
  ring = {f.xL - 7.5f, f.xR + 7.5f, f.xA + 0.5f, f.yB + 4.5f, f.yA - 8.5f};
  DrawFrame(dc, ring, 9, kWhite);
  DrawFrame(dc, f, g_TernaryFrameWidth, kBlack);
}

void Painter::ExportEraseRing() {
  // m is the integer part of scale + 0.02, so 2.99 gives 3. r is 1 at scale 2.99 and grows with
  // the scale.
  const int m = Px(scale + 0.02f);
  const float r = scale / 2.99f;
  TernaryFrame ring = {f.xL - 15 * r + 7, f.xR + 20 * r - 7, f.xA + 3 * r, f.yB + 15 * r - 5,
                       f.yA - 15 * r + 6};
  DrawFrame(dc, ring, m * g_TernaryFrameWidth + 3, kWhite);
  // A 27-pixel white pen covers a band about 13.5 pixels out along the left and base sides. A
  // further line runs from beside the apex to past the right corner.
  dc.SelectPen(PS_SOLID, 27, kWhite);
  const float lx = f.xL - 7 - 13.5f, rx = f.xR + 3 + 13.5f, y = f.yB + 13.5f;
  const float ax = f.xA - 14 + 13.5f, ay = f.yA - 6 - 13.5f;
  dc.MoveTo(Px(ax), Px(ay));
  dc.LineTo(Px(lx), Px(y));
  dc.LineTo(Px(rx), Px(y));
  Line(dc, ax + 6, ay, rx + 6, y);
}

// The fills of the export, made at screen resolution: the black borders of
// pass 0 and the seeds' flood fills on a plot-sized layer, the borders
// swept away so that neighbouring fills meet, stretched under the picture.
void Painter::FillLayer(float screenScaleX, float screenScaleY) {
  // With no seed placed the layer is skipped and the export has no fills.
  if (!AnySeedPlaced()) return;
  // The layer is the size of the plot rectangle at screen resolution and starts white.
  VBitmap layer(PLOT_RECT_RIGHT, PLOT_RECT_BOTTOM, kWhite);
  {
    VImageDC ldc(layer);
    const float sx2Screen = screenScaleX * screenScaleX, sy2Screen = screenScaleY * screenScaleY;
    const float cx = g_TernaryCentreX, cy = g_TernaryCentreY;
    // A second painter in screen pixels, with zX and zY of 1 and scale left at 0, so its Curves
    // uses each curve's own width.
    Painter screen{ldc,
                   {(cx - h) * sx2Screen, (cx + h) * sx2Screen, cx * sx2Screen, (cy + h) * sy2Screen,
                    (cy - h) * sy2Screen},
                   sx2Screen,
                   sy2Screen,
                   h,
                   1.0f,
                   1.0f,
                   fS,
                   fC,
                   fT,
                   percent,
                   percentSign,
                   angled};
    // Interpolation widths are still widened, by 0.34 times the export scale.
    screen.interpWidthFactor = scale * 0.34f;
    DrawFrame(ldc, screen.f, 2, kBlack);
    // Pass 0 draws every curve and interpolation in black, giving the flood fills their borders.
    screen.Curves(0);
    screen.Interpolation(0);
    screen.Fills();
    // The black borders go from the layer over the triangle's box widened by 4.
    RemoveFillBorders(layer, Px(screen.f.xL) - 4, Px(screen.f.yA) - 4, Px(screen.f.xR) + 4,
                      Px(screen.f.yB) + 4);
  }
  const VSize size = dc.SurfaceSize();
  // The layer's top-left area, size divided by scale, is stretched over the whole surface. A
  // 3000-pixel-wide surface at scale 3 takes 1000 layer pixels.
  dc.StretchBlt(0, 0, size.cx, size.cy, layer, 0, 0, Px(size.cx / scale), Px(size.cy / scale), SRCCOPY);
}

void Painter::Fills() {
  if (g_TernaryShowFillColors != 1) return;
  for (const FillSeed& s : g_TernaryFillSeeds) {
    if (s.X < 0) continue;
    dc.SelectSolidBrush(TableColor(s.Color));
    // Each fill floods outward from its seed until it meets black, so a region is bounded only by
    // black lines.
    dc.FloodFill(Px(s.X * sx2), Px(s.Y * sy2), kBlack);
  }
}

// The three options in the order AB, AC, BC, matching kCrossLetters and the value pairs in
// Symbols.
const int* CrossBoxOptions[3] = {&g_TernaryCrossPlotAB, &g_TernaryCrossPlotAC, &g_TernaryCrossPlotBC};
const char* const kCrossLetters[3][2] = {{"A", "B"}, {"A", "C"}, {"B", "C"}};

// A cross-plot box in pixels of the picture: the export multiplies it by s.
TernaryCrossPlotBox ScaledBox(int i, float s) {
  TernaryCrossPlotBox b = g_TernaryCrossBoxes[i];
  // An s of 0 or below keeps the screen box.
  if (s > 0) b = {Px(b.Left * s), Px(b.Top * s), Px(b.Width * s), Px(b.Height * s)};
  return b;
}

void Painter::CrossBoxes() {
  for (int i = 0; i < CROSS_BOX_COUNT; ++i) {
    if (*CrossBoxOptions[i] != 1) continue;
    const TernaryCrossPlotBox b = ScaledBox(i, scale);
    dc.SelectPen(PS_SOLID, g_TernaryCrossPenWidth, kBlack);
    dc.MoveTo(b.Left, b.Top);
    dc.LineTo(b.Left, b.Top + b.Height);
    dc.LineTo(b.Left + b.Width, b.Top + b.Height);
    dc.LineTo(b.Left + b.Width, b.Top);
    dc.LineTo(b.Left, b.Top);
    // Nine lines each way split the box into a 10 by 10 grid.
    for (int j = 1; j <= 9; ++j) {
      const int yj = Px(j * b.Height / 10.0f + b.Top);
      dc.MoveTo(b.Left, yj);
      dc.LineTo(b.Left + b.Width, yj);
      const int xj = Px(j * b.Width / 10.0f + b.Left);
      dc.MoveTo(xj, b.Top);
      dc.LineTo(xj, b.Top + b.Height);
    }
  }
  // The letters come in a second loop, after every box and its grid.
  for (int i = 0; i < CROSS_BOX_COUNT; ++i) {
    if (*CrossBoxOptions[i] != 1) continue;
    const TernaryCrossPlotBox b = ScaledBox(i, scale);
    // The letter height is scaled in the export. The first letter sits above the top-left corner
    // and the second beside the lower right.
    const float m = g_TernaryCrossLabelHeight * (scale > 0 ? scale : 1.0f);
    dc.SelectFont(PlotFont(Px(m)));
    dc.SetTextColor(kBlack);
    dc.TextOut(b.Left, Px(b.Top - m * 0.9f), kCrossLetters[i][0]);
    dc.TextOut(Px(b.Left + b.Width + m * 0.1f), Px(b.Top + b.Height - m * 0.75f), kCrossLetters[i][1]);
  }
}

void Painter::Markers() {
  const float r = g_TernaryFontRefScale;
  const float sx = g_TernaryScaleX, sy = g_TernaryScaleY;
  char number[16];
  // Edit mode 0 shows curve control points and mode 1 shows fill seeds; both need
  // g_TernaryShowSplinePoints.
  if (g_TernaryEditMode == 0 && g_TernaryShowSplinePoints == 1 && g_TernaryShowSplines == 1) {
    dc.SelectPen(PS_SOLID, 1, kMarkColor);
    dc.SelectFont(PlotFont(Px(g_TernaryMarkFontHeight * 1.63f * sy / r)));
    dc.SetTextColor(kMarkColor);
    const float hx = g_TernaryPointMarkSize * sx, hy = g_TernaryPointMarkSize * sy;
    for (int c = 0; c < CURVE_COUNT; ++c) {
      const PlotCurve& curve = g_TernaryCurves[c];
      const int count = curve.Count < CURVE_MAX_POINTS ? curve.Count : CURVE_MAX_POINTS;
      for (int i = 0; i < count; ++i) {
        const int x1 = Px(curve.X[i] * sx2 - hx), x2 = Px(curve.X[i] * sx2 + hx);
        const int y1 = Px(curve.Y[i] * sy2 - hy), y2 = Px(curve.Y[i] * sy2 + hy);
        // The current curve's box is drawn twice, the second inset by one pixel, making it two
        // pixels thick.
        const int insets = c == g_TernaryCurrentCurve ? 2 : 1;
        for (int k = 0; k < insets; ++k) {
          dc.MoveTo(x1 + k, y1 + k);
          dc.LineTo(x2 - k, y1 + k);
          dc.LineTo(x2 - k, y2 - k);
          dc.LineTo(x1 + k, y2 - k);
          dc.LineTo(x1 + k, y1 + k);
        }
        // Each curve is numbered from 1 beside its first point.
        if (i == 0) {
          std::snprintf(number, sizeof number, "%d", c + 1);
          dc.TextOut(x2 + 2, y1 - 3, number);
        }
      }
    }
  }
  if (g_TernaryEditMode == 1 && g_TernaryShowSplinePoints == 1) {
    dc.SelectPen(PS_SOLID, 2, kMarkColor);
    dc.SelectFont(PlotFont(Px(g_TernaryMarkFontHeight * 1.63f * sy / r)));
    dc.SetTextColor(kMarkColor);
    const float a = static_cast<float>(g_TernarySeedMarkSize);
    for (int i = 0; i < SEED_COUNT; ++i) {
      const FillSeed& s = g_TernaryFillSeeds[i];
      if (s.X < 0) continue;
      const float px = s.X * sx2, py = s.Y * sy2;
      // The current seed also gets a 15-pixel square around it.
      if (i == g_TernaryCurrentSeed) {
        dc.MoveTo(Px(px - 7), Px(py - 7));
        dc.LineTo(Px(px + 8), Px(py - 7));
        dc.LineTo(Px(px + 8), Px(py + 8));
        dc.LineTo(Px(px - 7), Px(py + 8));
        dc.LineTo(Px(px - 7), Px(py - 7));
      }
      // Four diagonals reach a pixels along each axis from the seed's truncated pixel.
      const float ends[4][2] = {{-a, -a}, {a, -a}, {a, a}, {-a, a}};
      for (const auto& e : ends)
        Line(dc, static_cast<float>(Px(px)), static_cast<float>(Px(py)), px + e[0], py + e[1]);
      std::snprintf(number, sizeof number, "%d", i + 1);
      dc.TextOut(Px(px + 10), Px(py - 11), number);
    }
  }
}

void Painter::Grid() {
  // Modes 1 and 2 draw the grid, and Ticks(false) draws for modes 2 and 3, so mode 2 has both.
  if (g_TernaryGridScaleMode != 1 && g_TernaryGridScaleMode != 2) return;
  // A coarse grid steps j by 2, giving lines at 2, 4, 6 and 8 tenths; otherwise j runs from 1 to
  // 9.
  const int n = g_TernaryCoarseGrid == 1 ? 2 : 1;
  dc.SelectPen(g_TernaryDottedGrid == 1 ? PS_DOT : PS_SOLID, 1, kBlack);
  // The export draws each line as parallel 1-pixel lines, 2 or 3 wide.
  const int first = scale > 0 ? -1 : 0, last = scale > 2.5f ? 1 : 0;
  for (int j = n; j < 10; j += n) {
    // Each step in j moves a line h/10 sx2 across and 2h/10 sy2 down from the apex. The three
    // lines hold A, B and C constant in turn.
    const float d = j * h;
    for (int o = first; o <= last; ++o) {
      Line(dc, f.xA - (d / 10) * sx2, f.yA + (2 * d / 10) * sy2 + o, f.xA + (d / 10) * sx2,
           f.yA + (2 * d / 10) * sy2 + o);
      Line(dc, f.xL + (d / 5) * sx2 + o, f.yB, f.xA + (d / 10) * sx2 + o, f.yA + (2 * d / 10) * sy2);
      Line(dc, f.xL + (d / 5) * sx2 + o, f.yB, f.xL + (d / 10) * sx2 + o, f.yB - (d / 5) * sy2);
    }
  }
}

void Painter::Ticks(bool numbers) {
  const int n = g_TernaryCoarseGrid == 1 ? 2 : 1;
  // Ticks run j = 1..9 by default. The extended scale takes 0..10, and a coarse grid without it
  // takes 2, 4, 6, 8; extended and coarse together give 0, 2, …, 10.
  int j0 = 1, j1 = 10;
  if (g_TernaryExtendedScale == 1) {
    j0 = 0;
    j1 = 11;
  } else if (g_TernaryCoarseGrid == 1) {
    j0 = 2;
    j1 = 9;
  }
  if (!numbers) {
    if (g_TernaryGridScaleMode != 2 && g_TernaryGridScaleMode != 3) return;
    // k is the integer part of the export scale, found through the plot height: scale 2.5 at
    // height 600 gives 1500 / 600 = 2.
    const int k = scale > 0 ? Px(scale * PLOT_RECT_BOTTOM) / PLOT_RECT_BOTTOM : 0;
    dc.SelectPen(PS_SOLID, scale > 0 ? Px(0.9f * k + 1) : 1, kBlack);
    // Tick lengths scale with H, half the base width in pixels.
    const float H = h * sx2;
    const float leftX = scale > 0 ? 0.017f : 0.02f, leftY = scale > 0 ? 0.03f : 0.036f;
    for (int j = j0; j < j1; j += n) {
      const float d = j * h;
      const float rx = f.xA + (d / 10) * sx2, ry = f.yA + (2 * d / 10) * sy2;
      Line(dc, rx, ry, rx + 0.042f * H, ry);
      const float bx = f.xL + (d / 5) * sx2;
      Line(dc, bx - 0.021f * H, f.yB + 0.035f * H, bx, f.yB);
      const float lx = f.xL + (d / 10) * sx2, ly = f.yB - (d / 5) * sy2;
      Line(dc, lx, ly, lx - leftX * H, ly - leftY * H);
    }
    return;
  }
  if (g_TernaryScaleNumbers != 1) return;
  // Without percent the numbers print as fractions: 70 prints as 0.7.
  const float q = percent ? 1.0f : 0.01f;
  const float* F = g_TernaryPlacement.scale;
  const float Rx = F[0], Ry = F[1], Bx = F[2], By = F[3], Lx = F[4], Ly = F[5];
  const int level = g_TernaryPlacement.scaleLevel;
  auto text = [&](int value) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, percentSign ? "%G%%" : "%G", value * q);
    return std::string(buffer);
  };
  // The upright font is selected for the right-edge number on every step, so the angled branch's
  // fonts do not carry into the next step.
  const VFontSpec upright = PlotFont(Px(fS));
  dc.SetTextColor(kBlack);
  for (int j = j0; j < j1; j += n) {
    const float d = j * h;
    // Example j = 3: 70 on the right edge, 30 on the base and 70 on the left.
    const int a = 100 - 10 * j, b = 10 * j, c = 100 - 10 * j;
    // Right edge (A): the same upright and angled.
    {
      const float k = percentSign ? 1.3f : 1.0f;
      dc.SelectFont(upright);
      dc.TextOut(Px(f.xA + (d / 10) * sx2 + Rx * k * 0.75f * fS),
                 Px(f.yA + (2 * d / 10) * sy2 - Ry * 0.5f * fS), text(a));
    }
    if (!angled) {
      float k = 1.0f, m = 1.0f;
      if (percentSign) {
        k = b == 100 ? 1.1f : b == 0 ? 1.8f : 1.2f;
        m = 1.5f;
      }
      // Per-value nudges of the base numbers; the end values 0 and 100 get their own factors.
      const float fj = j == 0 ? 0.8f : j == 10 ? (percent ? 1.6f : 0.8f) : 1.3f;
      dc.TextOut(Px(f.xL + (d / 5) * sx2 - k * 0.86f * fS * fj * Bx), Px(f.yB + By * m * 0.5f * fS), text(b));
      k = m = 1.0f;
      if (percentSign) {
        k = c == 0 || c == 100 ? 1.5f : 1.6f;
        m = 1.2f;
      }
      const float fl = j == 0 ? (percent ? 1.3f : 0.7f) : j == 10 ? 0.7f : 1.0f;
      const float g = j == 10 ? 0.9f : 1.0f;
      dc.TextOut(Px(f.xL + (d / 10) * sx2 - k * 0.95f * fS * fl * Lx),
                 Px(f.yB - (d / 5) * sy2 - m * 1.4f * fS * g * Ly), text(c));
    } else {
      const float e = percent ? 0.0f : 0.2f * fS;
      float k = 1.0f, m = 1.0f, u = 0.0f, v = 0.0f;
      if (percentSign) {
        k = b == 100 ? 1.2f : 1.3f;
        m = b == 100 ? 1.6f : 1.7f;
      }
      if (g_TernaryExtendedScale == 1 && j == 0) {
        u = percent ? -0.4f * fS : -0.5f * fS;
        v = -0.2f * fS;
      } else if (g_TernaryExtendedScale == 1 && j == 10) {
        u = percent ? 0.4f * fS : -0.5f * fS;
        v = percent ? 0.2f * fS : -0.3f * fS;
      }
      // The angled form passes 650 and -650 as PlotFont's second argument, for the base and left
      // numbers.
      dc.SelectFont(PlotFont(Px(fS), 650));
      dc.TextOut(Px(f.xL + (d / 5) * sx2 - Bx * k * 0.86f * fS * 1.6f - 0.5f * e - u + v),
                 Px(f.yB + By * m * 0.5f * fS * 2.4f + e + u), text(b));
      // Rows are chosen by value and columns by scale level 0..3 from g_TernaryPlacement; each
      // cell holds k and m.
      static const float kKm[3][4][2] = {
          {{1.8f, 1.3f}, {3.0f, 1.4f}, {30.0f, 1.4f}, {30.0f, 1.4f}},   // value 100
          {{1.93f, 1.4f}, {3.2f, 1.5f}, {31.0f, 1.5f}, {31.0f, 1.5f}},  // value 0
          {{3.0f, 1.4f}, {4.0f, 1.4f}, {40.8f, 1.4f}, {40.8f, 1.4f}}};  // the others
      k = m = 1.0f;
      if (percentSign) {
        const int row = c == 100 ? 0 : c == 0 ? 1 : 2;
        k = kKm[row][level][0];
        m = kKm[row][level][1];
      }
      u = v = 0.0f;
      if (g_TernaryExtendedScale == 1 && j == 0) {
        u = percent ? -0.3f * fS : 0.5f * fS;
        v = percent ? 0.0f : -0.3f * fS;
      } else if (g_TernaryExtendedScale == 1 && j == 10) {
        u = percent ? 0.5f * fS : 0.64f * fS;
        v = -0.3f * fS;
      }
      const float t = percent ? 1.0f : 1.2f;
      dc.SelectFont(PlotFont(Px(fS), -650));
      dc.TextOut(Px(f.xL + (d / 10) * sx2 - k * fS * 0.95f * t * 0.24f * Lx - 0.2f * e + u + v),
                 Px(f.yB - (d / 5) * sy2 - Ly * m * 1.4f * fS * 1.28f - e + u), text(c));
    }
  }
}

void Painter::Arrows() {
  // A width below 1 hides all three arrows; the width and offsets scale with zX and zY.
  if (g_TernaryArrowWidth < 1) return;
  dc.SelectPen(PS_SOLID, Px(g_TernaryArrowWidth * zY), kBlack);
  // The base arrow moves down for angled numbers and for the percent sign, to clear the scale
  // numbers.
  float o = -2.0f * zY;
  if (angled) o += 0.25f * fS * zY;
  if (percentSign) o += 0.55f * fS * zY;
  const float y0 = f.yB + 8.0f * zY + o + 1.3f * fS;
  // The base shaft runs from 14 % to 85 % of the base width, with the head at its right end.
  const float tip = f.xR - 0.15f * (f.xR - f.xL);
  Line(dc, f.xL + 0.14f * (f.xR - f.xL), y0, tip, y0);
  Line(dc, tip, y0, tip - 20.0f * zX, y0 + 5.0f * zY);
  Line(dc, tip, y0, tip - 20.0f * zX, y0 - 6.0f * zY);

  o = !percent ? 0.2f * fS * zY : percentSign ? 1.0f * fS * zY : 0.0f;
  // The right arrow rises beside the right edge, with its head near the apex. The left arrow
  // starts near the left corner, with its head at that lower end.
  const float rx = f.xA + 1.4f * fS + 40.0f * zX + o, ry = f.yA + 50.0f * zY;
  Line(dc, f.xR + 1.4f * fS - 30.0f * zX + o, f.yB - 70.0f * zY, rx, ry);
  Line(dc, rx, ry, f.xA + 1.4f * fS + 44.0f * zX + o, f.yA + 68.0f * zY);
  Line(dc, rx, ry, f.xA + 1.4f * fS + 53.0f * zX + o, f.yA + 62.0f * zY);

  o = !percent ? 0.2f * fS * zY : percentSign ? 0.9f * fS * zY : 0.0f;
  const float px = f.xL - 1.4f * fS + 32.0f * zX - o, py = f.yB - 76.0f * zY;
  Line(dc, px, py, f.xA - 1.4f * fS - 40.0f * zX - o, f.yA + 50.0f * zY);
  Line(dc, px, py, f.xL - 1.4f * fS + 46.0f * zX - o, f.yB - 90.0f * zY);
  Line(dc, px, py, f.xL - 1.4f * fS + 37.0f * zX - o, f.yB - 94.0f * zY);
}

void Painter::Texts() {
  // The export places the texts as on the screen, at its scale: corners,
  // text widths and heights are taken in screen units and the results
  // multiplied by zX and zY (the corners already carry the scale).
  const float ux = scale > 0 ? zX : 1.0f, uy = scale > 0 ? zY : 1.0f;
  const TernaryFrame c0 = {f.xL / ux, f.xR / ux, f.xA / ux, f.yB / uy, f.yA / uy};
  const float fSs = fS / uy, fCs = fC / uy;
  auto width = [&](const std::string& text) { return dc.GetTextExtent(text).cx / ux; };

  dc.SetTextColor(kBlack);
  dc.SelectFont(PlotFont(Px(g_TernaryTitleHeight * zY)));
  std::string t = g_TernaryTitleText;
  float w = width(t);
  int w2 = Px(w * 0.5f);
  // On the screen the title top is scaled by zY; the export uses the stored value unchanged.
  const float titleTop = scale > 0 ? static_cast<float>(g_TernaryTitleTop) : g_TernaryTitleTop * zY;
  // The title is centred on the apex x; this text and each text below are skipped when empty.
  if (!t.empty()) dc.TextOut(Px((c0.xA - w2) * zX), Px(titleTop), t);

  const float s = static_cast<float>(g_TernaryScaleFontHeight);
  const float a = static_cast<float>(g_TernaryAxisFontHeight);
  const float E = static_cast<float>(g_TernaryExtendedScale);
  const float P = static_cast<float>(g_TernaryScalePercentSign);
  const float Q = static_cast<float>(g_TernaryPercentScale);
  const float L = static_cast<float>(g_TernaryPlacement.scaleLevel);
  dc.SelectFont(PlotFont(Px(fC)));
  t = g_TernaryCornerNames[0];
  w2 = Px(width(t) * 0.5f);
  // The distance of corner name 0 above the apex. Without the extended scale E is 0, so the
  // distance is 5 + fCs, e.g. 29 for a 24-pixel font.
  const int nA = Px(E * (0.1f * P * L * s + 0.5f * P * s + 0.1f * s * L) + 15.0f * E + 5.0f + fCs);
  if (!t.empty()) dc.TextOut(Px((c0.xA - w2) * zX), Px((c0.yA - nA) * zY), t);
  t = g_TernaryCornerNames[2];
  w = width(t);
  // Corner name 2 ends left of the left corner by its width plus 10 pixels and the scale
  // allowances. Name 1 starts the same allowances right of the right corner.
  int b = Px(0.6f * P * Q * s + w + s * E + 10.0f);
  if (!t.empty())
    dc.TextOut(Px((c0.xL - b) * zX), Px((c0.yB - g_TernaryPlacement.cornerLeft * 0.5f * fCs) * zY), t);
  t = g_TernaryCornerNames[1];
  b = Px(0.6f * P * Q * s + s * E + 10.0f);
  if (!t.empty())
    dc.TextOut(Px((c0.xR + b) * zX), Px((c0.yB - g_TernaryPlacement.cornerRight * 0.5f * fCs) * zX), t);

  // Angled numbers push the base axis text lower by 0.3 of the scale font.
  const float v = angled ? 0.3f * fSs : 0.0f;
  t = g_TernaryAxisTexts[0];
  // Axis text 0 goes beside the right edge with -600 as PlotFont's second argument, text 1 centred
  // below the base, and text 2 beside the left edge with 600.
  dc.SelectFont(PlotFont(Px(fT), -600));
  w2 = Px(width(t) * 0.5f);
  float X = 1.3f * c0.xA + 0.5f * a + 1.4f * s - 0.45f * w2;
  float c = percentSign ? 1.0508f : 1.018f;
  if (!t.empty())
    dc.TextOut(Px(X * c * zX), Px(((c0.yA - c0.yB) * 0.5f + c0.yB - 1.5f * a - 0.8f * w2) * zY), t);
  t = g_TernaryAxisTexts[1];
  dc.SelectFont(PlotFont(Px(fT)));
  w = width(t);
  c = percentSign ? 1.019f : 0.995f;
  if (!t.empty()) dc.TextOut(Px((c0.xA - w / 2.0f) * zX), Px((1.03f * c0.yB + s + v) * c * zY), t);
  t = g_TernaryAxisTexts[2];
  dc.SelectFont(PlotFont(Px(fT), 600));
  w2 = Px(width(t) * 0.5f);
  X = 0.995f * (1.5f * c0.xL - 0.6f * a - 1.4f * s - 0.8f * fSs - 0.55f * w2) + (percentSign ? 0.0f : 16.0f);
  if (!t.empty())
    dc.TextOut(Px(X * zX), Px(((c0.yA - c0.yB) * 0.5f + c0.yB - 1.5f * a + 0.96f * w2) * zY), t);
}

// Tag tables of the points, in test order.
const char* const kShapeTags[6] = {"[1s]", "[2s]", "[3s]", "[4s]", "[5s]", "[6s]"};

// Symbol size level of the size tags: 1, 2, 3, or 0 without one.
int SizeTagLevel(const char* label) {
  // The first tag found wins: [ss] before [ms] before [bs].
  if (Has(label, "[ss]")) return 1;
  if (Has(label, "[ms]")) return 2;
  if (Has(label, "[bs]")) return 3;
  return 0;
}

// A symbol picture at `size` pixels on the screen; the export draws its
// larger picture stretched to the size.
void DrawSymbol(VDC& dc, int shape, int size, int x, int y, const ColorRef* tag) {
  // A bitmap size setting of 7 picks a picture at the drawn size. Any other value picks that fixed
  // size and stretches it.
  const int pictureSize = g_TernarySymbolBitmapSize == 7 ? size : g_TernarySymbolBitmapSize;
  const PlotPicture* picture = FindPlotPicture(PlotSymbolName(shape, pictureSize));
  // When no picture has that name, nothing is drawn.
  if (!picture) return;
  DrawPlotPicture(dc, *picture, x, y, size, size, tag);
}

void Painter::Symbols() {
  for (int set = 0; set < PLOT_SET_COUNT; ++set) {
    for (int p = 0; p < g_TernaryPoints.Count[set]; ++p) {
      const float A = g_TernaryPoints.X[set][p], B = g_TernaryPoints.Y[set][p];
      const char* label = g_TernaryPoints.Label[set][p];
      // [il] lets a point outside the triangle through; Px bounds how far off it can land.
      if (!Has(label, "[il]") &&
          (B < 0 || B > 100 || A < 0 || A > 100 || std::fabs(A) + std::fabs(B) > 100)) {
        continue;
      }
      // Symbol size 0 hides symbols unless the label has [ih]; [-s] hides the point's symbol in
      // every case.
      if ((g_TernarySymbolSize == 0 && !Has(label, "[ih]")) || Has(label, "[-s]")) continue;
      // The default shape is the set index; the first matching shape tag overrides it, so [1s]
      // gives 0.
      int shape = set;
      for (int i = 0; i < 6; ++i) {
        if (Has(label, kShapeTags[i])) {
          shape = i;
          break;
        }
      }
      const int level = SizeTagLevel(label);
      // 7 pixels per level: [bs] gives 21, and at export scale 3 the size becomes 63.
      const int base = level ? 7 * level : 7 * g_TernarySymbolSize;
      // A symbol size of 0 or below, with no size tag, draws nothing.
      if (base <= 0) continue;
      const int size = scale > 0 ? Px(base * scale) : base;
      const ColorRef* tag = SymbolTagColour(label);
      const float x = CompX(A, B), y = CompY(A);
      // The screen draws only the 7, 14 and 21 pixel sizes; the export draws any size.
      if (scale > 0 || base == 7 || base == 14 || base == 21) {
        // The symbol is centred on the composition's pixel.
        DrawSymbol(dc, shape, size, Px(x - size * 0.5f), Px(y - size * 0.5f), tag);
      }
      const float C = 100 - (A + B);
      const float values[3][2] = {{B, A}, {C, A}, {C, B}};  // horizontal, vertical
      for (int i = 0; i < CROSS_BOX_COUNT; ++i) {
        if (*CrossBoxOptions[i] != 1) continue;
        const TernaryCrossPlotBox& b = g_TernaryCrossBoxes[i];
        // Position in the box in screen pixels, moved back 3 to centre the symbol; a value of 50
        // lands mid-box.
        const float bx = b.Left - 3 + b.Width * values[i][0] / 100;
        const float by = b.Top + b.Height - 3 - b.Height * values[i][1] / 100;
        if (scale > 0) {
          // The point's own symbol at the screen position times the scale.
          DrawSymbol(dc, shape, size, Px(bx * scale), Px(by * scale), tag);
        } else {
          // The screen's boxes use the set's shape at 7 pixels with no tag colour.
          DrawSymbol(dc, set, 7, Px(bx), Px(by), nullptr);
        }
      }
    }
  }
}

void Painter::Labels() {
  const float r = g_TernaryFontRefScale;
  const float u = static_cast<float>(g_TernarySymbolUnit);
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    for (int p = 0; p < g_TernaryPoints.Count[s]; ++p) {
      const char* label = g_TernaryPoints.Label[s][p];
      const bool ignoreHide = Has(label, "[ih]");
      // Label size 0 hides labels unless the label has [ih], and [-t] hides the label in every
      // case. Tags are stripped, and an empty remainder skips the point.
      if ((g_TernaryLabelSize == 0 && !ignoreHide) || Has(label, "[-t]")) continue;
      const std::string text = TernaryShownLabel(label);
      if (text.empty()) continue;
      const float A = g_TernaryPoints.X[s][p], B = g_TernaryPoints.Y[s][p];
      // Heights by option 1..5 and by tag, as indexes of the height table.
      static const int kByOption[6] = {0, 1, 0, 4, 2, 3};
      // An option outside 0..5 uses table index 0.
      int index = g_TernaryLabelSize >= 0 && g_TernaryLabelSize <= 5 ? kByOption[g_TernaryLabelSize] : 0;
      static const struct {
        const char* tag;
        int index;
      } kHeightTags[] = {{"[gf]", 3}, {"[hf]", 2}, {"[bf]", 4}, {"[sf]", 1}, {"[mf]", 0}};
      for (const auto& t : kHeightTags) {
        if (Has(label, t.tag)) {
          index = t.index;
          break;
        }
      }
      // Heights scale with sy2 over the reference scale.
      const int height = Px(g_TernaryLabelHeights[index] * sy2 / r);
      const float angle = g_TernaryPoints.Angle[s][p];
      VFontSpec font = PlotFont(height, Px(angle), Has(label, "[tf]") ? 800 : 400);
      font.italic = Has(label, "[if]");
      font.underline = Has(label, "[uf]");
      const ColorRef* tagColour = TextTagColour(label);
      const ColorRef colour = tagColour ? *tagColour : kBlack;
      // angle is in tenths of degrees: 900 gives about 1.5705 radians, a quarter turn.
      const float a = angle * 0.01745f / 10.0f;
      // Moves the text half a height (height / 1.9) across its own direction. A shown symbol adds
      // m·0.7·u along the text direction, so the text starts past the symbol.
      float dx = -std::sin(a) * height / 1.9f, dy = -std::cos(a) * height / 1.9f;
      if ((g_TernarySymbolSize >= 1 || ignoreHide) && !Has(label, "[-s]")) {
        const int level = SizeTagLevel(label);
        const float m = static_cast<float>(level ? level : g_TernarySymbolSize);
        dx += std::cos(a) * m * 0.7f * u;
        dy -= std::sin(a) * m * 0.7f * u;
      }
      dc.SelectFont(font);
      dc.SetTextColor(colour);
      dc.TextOut(Px(CompX(A, B) + dx), Px(CompY(A) + dy), text);
    }
  }
}

void Painter::Legend() {
  const int n = g_TernaryLegendSize;
  // Only legend sizes 1 to 3 draw; other values draw nothing and leave the legend globals alone.
  if (n < 1 || n > 3) return;
  const float exportScale = scale;
  const float R = static_cast<float>(g_TernaryLegendRowHeight);
  const bool fillMode = g_TernaryFillColorMode == 1;
  // The font height grows with the size: (n - 1)·0.8 R plus R·zY.
  const int F = Px((n - 1) * R * 0.8f + R * zY);
  dc.SelectFont(PlotFont(F));
  dc.SetTextColor(kBlack);
  int wmax = 0;
  for (const char* t : g_TernaryLegendTexts) {
    const int w = dc.GetTextExtent(t).cx;
    if (w > wmax) wmax = w;
  }
  const float u = static_cast<float>(g_TernarySymbolUnit);
  // The width is the sample space (growing as n squared), plus the widest text in screen units,
  // plus the margin. It is raised to at least the language's minimum and stored in
  // g_TernaryLegendWidth.
  int W = Px(u * 0.9f * n * n + wmax / zX + g_TernaryLegendMargin);
  const int minimum =
      g_LanguageCode == kLanguageEnglish ? g_TernaryLegendMinWidthEn : g_TernaryLegendMinWidthNo;
  if (W < minimum) W = minimum;
  g_TernaryLegendWidth = W;
  // Keeps the legend 2 pixels inside the plot's right edge, and below it inside the bottom, by
  // moving the stored position.
  if (PLOT_RECT_RIGHT < g_TernaryLegendX + W + 2) g_TernaryLegendX = PLOT_RECT_RIGHT - W - 2;
  int m = 1;
  // One header row plus one row per text with a visible character; only those texts get rows
  // below.
  for (const char* t : g_TernaryLegendTexts) m += HasVisibleChar(t) ? 1 : 0;
  g_TernaryLegendRows = m;
  if (m * R * 1.2f + g_TernaryLegendY > PLOT_RECT_BOTTOM - 1) {
    g_TernaryLegendY = Px(PLOT_RECT_BOTTOM - m * R * 1.2f - 1);
  }
  const float X = static_cast<float>(g_TernaryLegendX), Y = static_cast<float>(g_TernaryLegendY);
  // The row pitch. Row 0 is the header space, so the first text sits one pitch below Y.
  const float q = ((n - 1) * R * 0.5f + R) * 1.2f;
  static const int kTextX[3] = {27, 45, 70};
  static const int kSampleX[2][3] = {{10, 17, 27}, {6, 7, 13}};
  int row = 0;
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    if (!HasVisibleChar(g_TernaryLegendTexts[s])) continue;
    const float top = (row + 1) * q + Y + 0.1f * R;
    dc.SelectFont(PlotFont(F));
    dc.SetTextColor(kBlack);
    dc.TextOut(Px((X + kTextX[n - 1]) * zX), Px(top * zY), g_TernaryLegendTexts[s]);
    const int ax = Px((X + kSampleX[fillMode ? 1 : 0][n - 1]) * zX);
    const int ay = Px((top + 0.25f * F) * zY);
    const int mode = g_TernarySetSymbolMode[s];
    // Symbol modes 1 and 2 draw a line sample and modes 0 and 1 a symbol, so mode 1 draws both.
    // Fill mode replaces them with the set's colour swatch, if the set has one.
    if ((mode == 1 || mode == 2) && !fillMode) {
      dc.SelectPen(PS_SOLID, n, TableColor(s));
      dc.MoveTo(ax - 4 * n, Px(ay + 3.5f * n));
      dc.LineTo(Px(ax + 11.2f * n), Px(ay + 3.5f * n));
    }
    if (mode == 0 || mode == 1 || fillMode) {
      if (!fillMode) {
        DrawSymbol(dc, s, exportScale > 0 ? Px((exportScale + 1) * 7 * n) : 7 * n, ax, ay, nullptr);
      } else if (g_TernarySetFillColor[s] >= 0) {
        const PlotPicture* swatch =
            FindPlotPicture(PlotSwatchName(TernaryColorIndex(g_TernarySetFillColor[s])));
        const float z = exportScale > 0 ? exportScale : 1.0f;
        if (swatch) DrawPlotPicture(dc, *swatch, ax, ay - n, Px(16 * n * z), Px(9 * n * z));
      }
    }
    ++row;
  }
  // The frame needs at least one text row.
  if (m >= 2 && g_TernaryLegendFrame >= 1) {
    dc.SelectPen(PS_SOLID, exportScale > 0 ? Px(exportScale * PLOT_RECT_BOTTOM) / PLOT_RECT_BOTTOM + 1 : 1,
                 kBlack);
    const int x1 = Px(X * zX), x2 = Px((X + W) * zX);
    const int y1 = Px(((n - 1) * R * 0.7f + 1.2f * R + Y) * zY);
    const int y2 = Px(((n - 1) * m * R * 0.63f + 1.2f * m * R + Y) * zY);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y1);
    dc.MoveTo(x1, y2);
    dc.LineTo(x2, y2);
    dc.MoveTo(x1, y1);
    dc.LineTo(x1, y2);
    dc.MoveTo(x2, y1);
    dc.LineTo(x2, y2);
  }
}

void Painter::Readout() {
  if (g_TernaryViewCoordinates < 1) return;
  const float mx = static_cast<float>(g_TernaryMouseX), my = static_cast<float>(g_TernaryMouseY);
  // Inverts CompY and CompX for the mouse position: at the apex A = 100 and B = 0, and at the
  // right corner A = 0 and B = 100.
  const float A = (f.yB - my) / ((2 * h / 100) * sy2);
  const float B = (mx - f.xL - (h / 100) * A * sx2) / ((2 * h / 100) * sx2);
  const float C = 100 - A - B;
  dc.SetTextColor(kReadoutColor);
  if (g_TernaryInsideTriangle >= 1) {
    dc.SelectPen(PS_SOLID, 2, kReadoutColor);
    // The feet on the right edge (constant A), the base (constant B) and the left edge (constant
    // C), each joined to the mouse by a guide line.
    const float rx = f.xL + (2 * (B + C) + A) * (h / 100) * sx2;
    const float bx = f.xL + 2 * B * (h / 100) * sx2;
    const float lx = f.xL + (A + B) * (h / 100) * sx2, ly = f.yB - 2 * (A + B) * (h / 100) * sy2;
    const int x0 = g_TernaryMouseX, y0 = g_TernaryMouseY;
    dc.MoveTo(x0, y0);
    dc.LineTo(Px(rx), y0);
    dc.MoveTo(x0, y0);
    dc.LineTo(Px(bx), Px(f.yB));
    dc.MoveTo(x0, y0);
    dc.LineTo(Px(lx), Px(ly));
    dc.SelectFont(PlotFont(80));
    dc.TextOut(Px(f.xL + 0.3f * 80), Px(f.yB - 0.85f * 80), "C");
    dc.TextOut(Px(f.xR - 0.9f * 80), Px(f.yB - 0.85f * 80), "B");
    dc.TextOut(Px(f.xA - 0.31f * 80), Px(f.yA), "A");
    dc.SelectFont(PlotFont(30));
    dc.TextOut(Px(rx - 30), y0 - 30, "A");
    dc.TextOut(Px(bx - 15), Px(f.yB - 30), "B");
    dc.TextOut(Px(lx - 9), Px(ly + 12), "C");
  }
  dc.SelectFont(PlotFont(30));
  char line[4][64];
  // The percent scale shows one decimal; otherwise the values show as fractions with three.
  if (g_TernaryPercentScale == 1) {
    std::snprintf(line[0], sizeof line[0], "    %%");
    std::snprintf(line[1], sizeof line[1], "A=%0.1f", A);
    std::snprintf(line[2], sizeof line[2], "B=%0.1f", B);
    std::snprintf(line[3], sizeof line[3], "C=%0.1f", C);
  } else {
    std::snprintf(line[0], sizeof line[0], "Fraction");
    std::snprintf(line[1], sizeof line[1], "A=%0.3f", A * 0.01f);
    std::snprintf(line[2], sizeof line[2], "B=%0.3f", B * 0.01f);
    std::snprintf(line[3], sizeof line[3], "C=%0.3f", C * 0.01f);
  }
  // The readout text stays at a fixed place, 22 pixels per row.
  for (int i = 0; i < 4; ++i) dc.TextOut(780, 280 + 22 * i, line[i]);
}

}  // namespace

TernaryFrame ComputeTernaryFrame() {
  const float sx2 = g_TernaryScaleX * g_TernaryScaleX, sy2 = g_TernaryScaleY * g_TernaryScaleY;
  const float cx = g_TernaryCentreX, cy = g_TernaryCentreY, h = g_TernaryHalfSize;
  // Field order is xL, xR, xA, yB, yA. Example: centre x 500, half size 300 and scales 1 give xL
  // 200, xR 800 and xA 500, with yB = cy + 300 and yA = cy - 300.
  g_TernaryFrame = {(cx - h) * sx2, (cx + h) * sx2, cx * sx2, (cy + h) * sy2, (cy - h) * sy2};
  return g_TernaryFrame;
}

float TernaryPixelX(float a, float b) {
  const float sx2 = g_TernaryScaleX * g_TernaryScaleX;
  return g_TernaryFrame.xL + (2.0f * b + a) * (g_TernaryHalfSize / 100.0f) * sx2;
}

float TernaryPixelY(float a) {
  const float sy2 = g_TernaryScaleY * g_TernaryScaleY;
  return g_TernaryFrame.yB - 2.0f * a * (g_TernaryHalfSize / 100.0f) * sy2;
}

float TernaryFontFactor() {
  // Example: a Y scale 1.2 times the reference scale gives a factor of 1.44.
  const float q = g_TernaryScaleY / g_TernaryFontRefScale;
  const float factor = q * q;
  return factor;
}

void SetTernarySizeLevels() {
  const int scale = g_TernaryScaleTextSize;
  // A size outside 0..3 leaves the earlier heights and placement unchanged; the same holds for
  // each size below.
  if (scale >= 0 && scale <= 3) {
    g_TernaryScaleFontHeight = kScaleBase[scale];
    const float(&rows)[4][6] = g_TernaryAngledScale == 1 ? kAngledRows : kUprightRows;
    for (int i = 0; i < 6; ++i) g_TernaryPlacement.scale[i] = rows[scale][i];
    g_TernaryPlacement.scaleLevel = scale;
  }
  if (g_TernaryTitleSize >= 0 && g_TernaryTitleSize <= 3)
    g_TernaryTitleHeight = kTitleBase[g_TernaryTitleSize];
  const int corner = g_TernaryCornerNameSize;
  if (corner >= 0 && corner <= 3) {
    g_TernaryCornerFontHeight = kNameBase[corner];
    // Both corner names get the same factor.
    g_TernaryPlacement.cornerLeft = g_TernaryPlacement.cornerRight = kCornerNameRows[corner];
    g_TernaryPlacement.cornerLevel = corner;
  }
  if (g_TernaryAxisTextSize >= 0 && g_TernaryAxisTextSize <= 3) {
    g_TernaryAxisFontHeight = kNameBase[g_TernaryAxisTextSize];
  }
}

std::string TernaryShownLabel(const char* label) {
  const std::string text = label;
  // Cuts at the first four-character tag: '[', then a letter, digit or '-', then a letter, then
  // ']'. "Granite[1s][bs]" gives "Granite", while "[12]" is no tag.
  for (std::size_t i = 0; i + 3 < text.size(); ++i) {
    const unsigned char a = static_cast<unsigned char>(text[i + 1]);
    const unsigned char b = static_cast<unsigned char>(text[i + 2]);
    if (text[i] == '[' && text[i + 3] == ']' && std::isalpha(b) && (std::isalnum(a) || a == '-')) {
      return text.substr(0, i);
    }
  }
  return text;
}

bool DrawTernaryPlot(VDC& dc, const TernaryDrawOptions& options) {
  const float factor = TernaryFontFactor();
  Painter p{dc,
            ComputeTernaryFrame(),
            g_TernaryScaleX * g_TernaryScaleX,
            g_TernaryScaleY * g_TernaryScaleY,
            g_TernaryHalfSize,
            g_TernaryPrintScaleX,
            g_TernaryPrintScaleY,
            g_TernaryScaleFontHeight * factor,
            g_TernaryCornerFontHeight * factor,
            g_TernaryAxisFontHeight * factor,
            g_TernaryPercentScale == 1,
            g_TernaryPercentScale == 1 && g_TernaryScalePercentSign == 1,
            g_TernaryAngledScale == 1};
  // A transparent background keeps each text from painting a box over the lines beneath it.
  dc.SetBkMode(TRANSPARENT);
  // plain keeps the computed frame; the export switches p.f between it and a copy moved 2 pixels.
  const TernaryFrame plain = p.f;
  if (options.exportScale > 0) {
    // The export: fills from a screen-sized layer, then pass 1 with the
    // corners moved by 2 pixels, the export's ring, grid and ticks, the
    // frame after the ticks and the boxes over it.
    p.scale = options.exportScale;
    p.FillLayer(options.screenScaleX, options.screenScaleY);
    const TernaryFrame moved = {plain.xL + 2, plain.xR + 2, plain.xA + 2, plain.yB + 2, plain.yA + 2};
    p.f = moved;
    p.Curves(1);
    p.interpWidthFactor = p.scale * 0.66f;
    p.Interpolation(1);
    p.f = plain;
    p.ExportEraseRing();
    p.Grid();
    p.Ticks(false);
    // The frame pen here is the integer part of scale + 0.02, times the frame width.
    DrawFrame(dc, moved, Px(p.scale + 0.02f) * g_TernaryFrameWidth, kBlack);
    p.CrossBoxes();
    p.f = moved;
    p.Ticks(true);
    p.f = plain;
    p.Arrows();
    p.Texts();
    p.Symbols();
    p.Labels();
    p.Legend();
    // The export route returns false in every case.
    return false;
  }
  DrawFrame(dc, p.f, g_TernaryFrameWidth, kBlack);  // step 4
  // Pass 0 lays down the black borders that the fills run against; with no
  // fill to run, pass 1 draws the very same lines over them in colour.
  for (int pass = FillsRun() ? 0 : 1; pass < 2; ++pass) {  // step 6
    p.Curves(pass);
    p.Interpolation(pass);
    p.EraseRing();
    if (pass == 0) p.Fills();
  }
  p.CrossBoxes();  // steps 7, 8
  p.Markers();     // step 9
  p.Grid();        // step 10
  p.Ticks(false);  // step 11
  p.Ticks(true);   // step 12
  p.Arrows();      // step 13
  p.Texts();       // step 14
  // Measured before the symbols: true when a calculation is requested and the current set holds
  // PLOT_MAX_POINTS - 1 points or more.
  const int set = TernaryCurrentSetIndex();
  const bool tooMany = g_TernaryCalculateRequested >= 1 && g_TernaryPoints.Count[set] >= PLOT_MAX_POINTS - 1;
  p.Symbols();  // step 16
  p.Labels();   // step 17
  p.Legend();   // step 18
  p.Readout();  // step 19
  return tooMany;
}

}  // namespace ternary
