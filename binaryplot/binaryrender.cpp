// The binary plot's one renderer: the screen paint draws it into the
// window's context at magnification 1, the print and copy export into an
// off-screen bitmap at about two or three times that, with the export's own
// pen widths, fonts and offsets.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "binaryplot/binary.h"
#include "plots/plotpictures.h"
#include "core/elements.h"
#include "core/numeric.h"
#include "core/settings.h"
#include "core/textutil.h"
#include "platform/app.h"

using namespace binaryplot;

namespace {

constexpr ColorRef kBlack = 0x000000;
constexpr ColorRef kWhite = 0xFFFFFF;
// Blue used for both the crosshair lines and the X= and Y= readout texts in DrawReadout.
constexpr ColorRef kReadoutColour = MakeRgb(0, 128, 255);

// Every device coordinate in this file passes through T, so all rounding to pixels happens in one
// place.
int T(double v) { return PlotDeviceCoord(v); }

// g_BinaryLogMode 1 means log X only, 2 log Y only, and 3 both; any other value leaves both axes
// linear.
bool IsLogX() { return g_BinaryLogMode == 1 || g_BinaryLogMode == 3; }
bool IsLogY() { return g_BinaryLogMode == 2 || g_BinaryLogMode == 3; }

// Uses the %G format, so large or small values come out in exponent form. Both the coordinate
// readout and the limit fields rewritten after a swap go through here.
std::string FormatG(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%G", v);
  return b;
}

// Everything one drawing needs: the view box, the mapping and the scale.
struct View {
  // View box in data units, or in exponents on a log axis. RenderBinaryPlot fills it from the
  // chosen limits; it stays zero when there are no points.
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  // sx and sy are plot units per data unit; ox and oy are the plot positions of data zero. PlotY
  // subtracts, so larger y lies higher on screen. Example: with a view of 0 to 10, sx = 75, and x
  // = 10 lands 750 units right of ox.
  float sx = 0, sy = 0, ox = 0, oy = 0;
  // Magnification from plot units to device pixels. It is taken from the print-scale globals, and
  // the screen paint reads them too.
  float SX = 1, SY = 1;
  // Selects the export's pen widths, font factors and pixel offsets wherever the two paths differ.
  bool exportMode = false;
  double PlotX(double x) const { return sx * x + ox; }
  double PlotY(double y) const { return oy - sy * y; }
  int DevX(double x) const { return T(PlotX(x) * SX); }
  int DevY(double y) const { return T(PlotY(y) * SY); }
  // Bounds are inclusive and in data units, so a point exactly on a limit counts as inside.
  bool Inside(float x, float y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
};

// Layer 0 draws everything black so that FloodFill, which stops at black, sees it as a border;
// layer 1 redraws the same lines in their table colour.
ColorRef LayerColour(int index, int layer) { return layer ? PlotTableColour(index) : kBlack; }

// The text a point label shows: cut before its first tag, a group
// "[" c1 c2 "]" with c2 a letter and c1 a letter, a digit or "-".
std::string ShownLabel(const char* label) {
  // Example: "Quartz[ms]" gives "Quartz", and "A[1s]" gives "A" because '1' is a digit and 's' is
  // a letter. "B[x" has no closing bracket and stays whole. A label that starts with a tag gives
  // an empty string.
  std::string s = label;
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // The bound i + 3 < size keeps s[i + 3] inside the string, so strings shorter than four
  // characters are returned unchanged.
  for (std::size_t i = 0; i + 3 < s.size(); ++i) {
    char c1 = s[i + 1], c2 = s[i + 2];
    if (s[i] == '[' && s[i + 3] == ']' && letter(c2) && (letter(c1) || (c1 >= '0' && c1 <= '9') || c1 == '-'))
      return s.substr(0, i);
  }
  return s;
}

bool Has(const char* label, const char* tag) { return LabelHasTag(label, tag); }

// ---- Data layers ----

void DrawUserCurves(VDC& dc, const View& v, int layer) {
  // Holds up to 49 samples for each of kCurvePoints segments, plus the end point. The buffers are
  // static and shared by every curve and every call.
  static float outX[kCurvePoints * 49 + 1], outY[kCurvePoints * 49 + 1];
  for (const PlotCurve& c : g_BinaryCurves) {
    // The width is scaled by SY plus 0.01, so the same stored width gives a wider pen in the
    // magnified export.
    dc.SelectPen(PS_SOLID, T(c.width * (v.SY + 0.01)), LayerColour(c.colour, layer));
    // A curve needs at least two points; longer ones than kCurveMaxPoints are skipped, not cut.
    if (c.count < 2 || c.count > kCurveMaxPoints) continue;
    float x[kCurvePoints + 1], y[kCurvePoints + 1];
    std::copy(c.x, c.x + c.count, x);
    std::copy(c.y, c.y + c.count, y);
    // n is the segment count: count - 1 for an open curve, one more when closed so that the last
    // segment returns to the start. A two-point curve is forced closed, so it gives n = 2.
    int n = c.count - 1;
    int closed = c.count == 2 ? 1 : c.connect;
    if (closed == 1) n += 1;
    // With poly 1 each segment gets only 2 samples, which draws near-straight pieces; otherwise 49
    // samples give a smooth spline.
    int steps = c.poly == 1 ? 2 : 49;
    SampleCubicSpline(n, steps, closed, x, y, outX, outY);
    const float box[4] = {v.xmin, v.ymin, v.xmax, v.ymax};
    int dx = v.exportMode ? -2 : 0, dy = v.exportMode ? -1 : 0;
    for (int k = 0; k < n * steps; ++k) {
      float seg[4] = {outX[k], outY[k], outX[k + 1], outY[k + 1]};
      // After clipping, pieces whose ends still fall outside the box, such as ones lying wholly
      // outside it, are dropped by the Inside test.
      ClipSegmentToRect(1, seg, box);
      if (!v.Inside(seg[0], seg[1]) || !v.Inside(seg[2], seg[3])) continue;
      if (v.exportMode) {
        // The offset is added after magnification, so it is in device pixels whatever SX and SY
        // are.
        dc.MoveTo(T(v.PlotX(seg[0]) * v.SX + dx), T(v.PlotY(seg[1]) * v.SY + dy));
        dc.LineTo(T(v.PlotX(seg[2]) * v.SX + dx), T(v.PlotY(seg[3]) * v.SY + dy));
      } else {
        dc.MoveTo(v.DevX(seg[0]), v.DevY(seg[1]));
        dc.LineTo(v.DevX(seg[2]), v.DevY(seg[3]));
      }
    }
  }
}

void DrawFills(VDC& dc, const View& v) {
  // A fill is made only for a placed seed whose plot position lies strictly inside the frame, so a
  // seed on or beyond the frame edge is ignored.
  for (const FillSeed& s : g_BinaryFillSeeds) {
    if (s.placed != 1) continue;
    double px = v.PlotX(s.x), py = v.PlotY(s.y);
    if (!(g_BinaryFrameX[0] < px && px < g_BinaryFrameX[2] && g_BinaryFrameY[0] < py &&
          py < g_BinaryFrameY[2]))
      continue;
    dc.SelectSolidBrush(PlotTableColour(s.colour));
    // The fill spreads until it meets black pixels, which is why every boundary line must have
    // been drawn in black before this call.
    dc.FloodFill(T(px * v.SX), T(py * v.SY), kBlack);
  }
  // Leaves no brush selected, so later Rectangle calls and other shapes are not filled by
  // accident.
  dc.SelectNullBrush();
}

// One set's interpolation line in one layer. colourIndex is the table entry.
void DrawInterpolation(VDC& dc, const View& v, int set, int layer, int colourIndex, int xShift) {
  // Modes 1 and 2 draw splines of two kinds, 3 joins points in typed order, and 4 draws bars. Any
  // other mode, or a set with no points, draws nothing.
  int m = g_BinaryInterpolationModes[set];
  // Points beyond PLOT_MAX_POINTS are ignored even if the set's count is larger.
  int count = std::min(g_BinaryPoints.Count[set], PLOT_MAX_POINTS);
  if (m < 1 || m > 4 || count < 1) return;
  ColorRef colour = LayerColour(colourIndex, layer);
  int width = g_BinaryInterpolationWidths[set];
  // Bars get a 1-pixel outline; lines get the set's width, scaled like the curve pens.
  dc.SelectPen(PS_SOLID, m == 4 ? 1 : T(width * (v.SY + 0.01)), colour);
  static float X[PLOT_POINT_SLOTS], Y[PLOT_POINT_SLOTS];
  std::copy(g_BinaryPoints.X[set], g_BinaryPoints.X[set] + count, X);
  std::copy(g_BinaryPoints.Y[set], g_BinaryPoints.Y[set] + count, Y);
  // Every mode except 3 sorts the points by X, because the spline code needs rising abscissas.
  // Mode 3 keeps the typed order.
  if (m != 3) SortByKey(X, Y, 0, count - 1);
  static PointList work;
  int N = 0;
  for (int i = 0; i < count; ++i) {
    // Drops a point equal in both X and Y to the one kept before it. Example: (1,2), (1,2), (1,3)
    // becomes (1,2), (1,3). X is held from index 0 and Y from SPLINE_STRIDE.
    if (N > 0 && work[N - 1] == X[i] && work[SPLINE_STRIDE + N - 1] == Y[i]) continue;
    work[N] = X[i];
    work[SPLINE_STRIDE + N] = Y[i];
    ++N;
  }
  if (m != 3) {
    // Equal abscissas are pulled apart, the earlier to the left; points
    // whose X single precision cannot tell apart even so are merged.
    for (int i = 1; i < N; ++i) {
      // Example: with a view of 0 to 10 and a tie at i = 1, work[0] moves left by 10/1001, about
      // 0.00999. The shift shrinks as i grows, so later ties move less.
      if (work[i - 1] == work[i]) work[i - 1] = work[i - 1] - (v.xmax - v.xmin) / (i + 1000);
    }
    int kept = 0;
    for (int i = 0; i < N; ++i) {
      // Keeps only strictly rising X, so ties the shift could not separate, and NaN values, are
      // dropped.
      if (kept > 0 && !(work[i] > work[kept - 1])) continue;
      work[kept] = work[i];
      work[SPLINE_STRIDE + kept] = work[SPLINE_STRIDE + i];
      ++kept;
    }
    N = kept;
  }
  // Bars use the sorted copy X and Y, not the deduplicated work list, so repeated points each get
  // a bar.
  if (m == 4) {
    dc.SelectSolidBrush(colour);
    double hw = width * (v.SY + 0.01) * 0.5;
    for (int i = 0; i < count; ++i) {
      // Points outside the X range or below ymin get no bar.
      if (!(v.xmin <= X[i] && X[i] <= v.xmax && Y[i] >= v.ymin && v.ymax >= 0)) continue;
      double c = T(v.PlotX(X[i]) * v.SX);
      // A bar taller than the view is cut at the top edge.
      int top = Y[i] > v.ymax ? v.DevY(v.ymax) : v.DevY(Y[i]);
      // The bar base is at ymin when ymin is positive, otherwise at data y = 0, whose plot
      // position is oy.
      double base = v.ymin > 0 ? v.PlotY(v.ymin) * v.SY : v.oy * v.SY;
      dc.Rectangle(T(c - hw), top, T(c + hw), T(base));
    }
    dc.SelectNullBrush();
    return;
  }
  const float box[4] = {v.xmin, v.ymin, v.xmax, v.ymax};
  // xShift is added in device pixels after magnification; only the spline path uses this mapping.
  auto dev = [&](float x, float y) { return VPoint{T(v.PlotX(x) * v.SX + xShift), v.DevY(y)}; };
  if (m == 1 || m == 2) {
    if (N < 2) return;
    static SplineCoefficients co;
    CubicSplineCoefficients(m == 1 ? SPLINE_NATURAL : SPLINE_STRAIGHT, work, co, N, work[0], work[N - 1]);
    // The view width maps to 750 plot units, so d gives about one sample per plot unit. Example: a
    // view of 0 to 15 gives d = 0.02.
    float d = (v.xmax - v.xmin) / 750.0f;
    // A zero, NaN or infinite step would never advance, so the spline is not drawn at all.
    if (!(d > 0) || !std::isfinite(d)) return;
    // state 0 means no sample yet, 1 means a previous sample exists to draw from, and 2 means
    // sampling has ended.
    int state = 0;
    float x = 0, px = 0, py = 0;
    for (int i = 0; i < N - 1 && state < 2; ++i) {
      float xi = work[i], xn = work[i + 1];
      // Intervals that end left of the view are skipped without being evaluated.
      if (xn < v.xmin) continue;
      // The first visible interval starts at its own left end, or one step inside xmin when it
      // begins left of the view. Later intervals keep x from the one before.
      if (state == 0) x = xi >= v.xmin ? xi : v.xmin + d;
      int t = 0;
      // t counts how often x was clamped to xn. The right end is evaluated once; the second clamp
      // ends the loop, and x = xn carries on as the start of the next interval.
      while (t < 2 && x <= xn && state < 2) {
        float u = x - xi;
        // Cubic in the local offset u = x - xi, with its four coefficients stored SPLINE_STRIDE
        // apart.
        float y = co[i] + co[SPLINE_STRIDE + i] * u + co[2 * SPLINE_STRIDE + i] * u * u +
                  co[3 * SPLINE_STRIDE + i] * u * u * u;
        if (state == 1) {
          // When either sample lies outside the y range, the pair is clipped to the box and the
          // clipped values replace the samples.
          if (y < v.ymin || y > v.ymax || py < v.ymin || py > v.ymax) {
            float seg[4] = {x, y, px, py};
            ClipSegmentToRect(0, seg, box);
            x = seg[0];
            y = seg[1];
            px = seg[2];
            py = seg[3];
          }
          // The piece is drawn only when both ends lie within the y range and the earlier end is
          // not left of xmin.
          if (px >= v.xmin && v.ymin <= y && y <= v.ymax && v.ymin <= py && py <= v.ymax) {
            VPoint a = dev(px, py), b = dev(x, y);
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
          }
        }
        state = 1;
        px = x;
        py = y;
        // Move on by at least one representable step, so that sampling ends
        // also where d is below the spacing of floats near x.
        float next = x + d;
        if (!(next > x)) next = std::nextafter(x, FLT_MAX);
        if (!(next > x)) {
          state = 2;
          break;
        }
        x = next;
        if (x > xn) {
          x = xn;
          ++t;
        }
        // Once x passes xmax the whole curve ends, not just this interval.
        if (x > v.xmax) state = 2;
      }
    }
    return;
  }
  // Mode 3: typed order.
  for (int i = 0; i + 1 < count; ++i) {
    float x1 = X[i], y1 = Y[i], x2 = X[i + 1], y2 = Y[i + 1];
    double q1 = v.PlotX(x1) * v.SX, q2 = v.PlotX(x2) * v.SX;
    // Pairs at most 2 device pixels apart horizontally are treated as vertical and drawn as one
    // line clipped to the y range.
    if (std::fabs(q2 - q1) <= 2.0) {
      // After the swap, point 1 is the higher one, with y1 >= y2, which the four cases below rely
      // on.
      if (y1 < y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      if (!(v.xmin <= x1 && x1 <= v.xmax && v.xmin <= x2 && x2 <= v.xmax)) continue;
      bool in1 = v.ymin <= y1 && y1 <= v.ymax, in2 = v.ymin <= y2 && y2 <= v.ymax;
      auto dev = [&](float x, float y) { return VPoint{T(v.PlotX(x) * v.SX), v.DevY(y)}; };
      VPoint a, b;
      // Cases: both ends inside; upper end above the top and lower end inside; upper end inside
      // and lower end below the bottom; span across the whole height. Pairs wholly above or wholly
      // below are skipped.
      if (in1 && in2) {
        a = dev(x1, y1);
        b = dev(x2, y2);
      } else if (y1 >= v.ymax && in2) {
        a = dev(x2, y2);
        b = dev(x1, v.ymax);
      } else if (in1 && y2 < v.ymin) {
        a = dev(x2, v.ymin);
        b = dev(x1, y1);
      } else if (y1 > v.ymax && y2 < v.ymin) {
        a = dev(x2, v.ymin);
        b = dev(x1, v.ymax);
      } else {
        continue;
      }
      dc.MoveTo(a.x, a.y);
      dc.LineTo(b.x, b.y);
      continue;
    }
    // Other pairs are walked in x steps of 1/1500 of the view width, with a matching y step.
    // Example: a view of 0 to 15 gives dx = 0.01; a pair from (0,0) to (1,2) gives dy = 0.02 and
    // 100 steps.
    double dx = (static_cast<double>(v.xmax) - v.xmin) / 1500.0;
    if (!(dx > 0)) continue;
    double dy = std::fabs((static_cast<double>(y2) - y1) * dx / (static_cast<double>(x2) - x1));
    int dirX = x2 >= x1 ? 1 : -1, dirY = y2 >= y1 ? 1 : -1;
    // Only whole steps are walked, with j from 0 to steps - 1.
    double steps = std::floor(std::fabs(static_cast<double>(x2) - x1) / dx);
    // Only the steps whose x lies in the view box are walked.
    double lo = dirX > 0 ? (v.xmin - x1) / dx : (x1 - v.xmax) / dx;
    double hi = dirX > 0 ? (v.xmax - x1) / dx : (x1 - v.xmin) / dx;
    double j0 = std::max(0.0, std::floor(lo) - 1), j1 = std::min(steps - 1, std::ceil(hi) + 1);
    for (double j = j0; j <= j1; j += 1) {
      double ax = x1 + j * dx * dirX, ay = y1 + j * dy * dirY;
      double bx = x1 + (j + 1) * dx * dirX, by = y1 + (j + 1) * dy * dirY;
      // A piece is drawn only when both of its ends lie inside the box, so the line stops within
      // one step of the boundary.
      if (!v.Inside(static_cast<float>(ax), static_cast<float>(ay)) ||
          !v.Inside(static_cast<float>(bx), static_cast<float>(by)))
        continue;
      dc.MoveTo(T(v.PlotX(ax) * v.SX), v.DevY(ay));
      dc.LineTo(T(v.PlotX(bx) * v.SX), v.DevY(by));
    }
  }
}

// The corners are joined as 3, 0, 1, 2, 3. Corner 3 is where (xmin, ymin) maps, by the ox and oy
// that RenderBinaryPlot sets.
void DrawFrame(VDC& dc, const View& v, double scale) {
  int w = T(g_BinaryFrameWidth * (scale + 0.01));
  VPoint c[4];
  for (int i = 0; i < 4; ++i) c[i] = {T(g_BinaryFrameX[i] * v.SX), T(g_BinaryFrameY[i] * v.SY)};
  dc.SelectPen(PS_SOLID, w, kBlack);
  dc.MoveTo(c[3].x, c[3].y);
  for (int i : {0, 1, 2, 3}) dc.LineTo(c[i].x, c[i].y);
}

void DrawHiddenFrameSides(VDC& dc, const View& v, double scale) {
  int w = T(g_BinaryFrameWidth * (scale + 0.01));
  VPoint c[4];
  for (int i = 0; i < 4; ++i) c[i] = {T(g_BinaryFrameX[i] * v.SX), T(g_BinaryFrameY[i] * v.SY)};
  dc.SelectPen(PS_SOLID, w, kWhite);
  // Paints chosen sides white after the fills: style 0 clears all four, style 3 clears the sides
  // from corner 3 through 0 and 1 to 2, and style 2 clears those from 0 through 1 to 2. Other
  // styles keep the whole frame.
  switch (g_BinaryFrameStyle) {
    case 0:
      dc.MoveTo(c[3].x, c[3].y);
      for (int i : {0, 1, 2, 3}) dc.LineTo(c[i].x, c[i].y);
      break;
    case 3:
      dc.MoveTo(c[3].x, c[3].y);
      for (int i : {0, 1, 2}) dc.LineTo(c[i].x, c[i].y);
      break;
    case 2:
      dc.MoveTo(c[0].x, c[0].y);
      for (int i : {1, 2}) dc.LineTo(c[i].x, c[i].y);
      break;
    default: break;
  }
}

void DrawWhiteStrips(VDC& dc, const View& v) {
  const float* FX = g_BinaryFrameX;
  const float* FY = g_BinaryFrameY;
  double s = v.SY;
  // h is half the frame pen width, so each strip starts just outside the frame's outer edge.
  double h = g_BinaryFrameWidth * (s + 0.01) * 0.5;
  // The export's strips are as wide as the magnified ones, and sit at
  // slightly other offsets.
  double above = 14, below = v.exportMode ? 15 : 15.5, left = v.exportMode ? 15 : 14,
         right = v.exportMode ? 14.5 : 15.5;
  // The export scales the strip width by SY, so the strips stay as wide as on screen relative to
  // the picture.
  dc.SelectPen(PS_SOLID, v.exportMode ? T(30 * s) : 30, kWhite);
  dc.MoveTo(T(FX[0] * v.SX), T(FY[0] * v.SY - h - above * v.SY));
  dc.LineTo(T(FX[1] * v.SX), T(FY[1] * v.SY - h - above * v.SY));
  dc.MoveTo(T(FX[2] * v.SX), T(FY[2] * v.SY + h + below * v.SY));
  dc.LineTo(T(FX[3] * v.SX), T(FY[3] * v.SY + h + below * v.SY));
  dc.MoveTo(T(FX[0] * v.SX - h - left * v.SX), T(FY[0] * v.SY));
  dc.LineTo(T(FX[3] * v.SX - h - left * v.SX), T(FY[3] * v.SY));
  dc.MoveTo(T(FX[1] * v.SX + h + right * v.SX), T(FY[1] * v.SY));
  dc.LineTo(T(FX[2] * v.SX + h + right * v.SX), T(FY[2] * v.SY));
}

// Called only on the screen path, so most of the marker geometry here is not multiplied by SX or
// SY.
void DrawMarkers(VDC& dc, const View& v) {
  const float* FX = g_BinaryFrameX;
  const float* FY = g_BinaryFrameY;
  dc.SelectFont(PlotFont(T(20 * v.SY)));
  dc.SetTextColor(kBinaryMarkColor);
  auto inFrame = [&](double px, double py) {
    return FX[0] <= px && px <= FX[2] && FY[0] <= py && py <= FY[2];
  };
  // In curve editing (edit mode 0) each curve point inside the frame gets a 16-unit square. The
  // current curve gets a second square one pixel inside, and the number is written beside its
  // first point.
  if (g_BinaryEditMode == 0 && g_BinaryShowCurvePoints == 1 && g_BinaryShowCurves == 1) {
    dc.SelectPen(PS_SOLID, 1, kBinaryMarkColor);
    for (int c = 0; c < kCurveCount; ++c) {
      const PlotCurve& curve = g_BinaryCurves[c];
      for (int i = 0; i < std::min(curve.count, kCurveMaxPoints); ++i) {
        double px = v.PlotX(curve.x[i]), py = v.PlotY(curve.y[i]);
        if (!inFrame(px, py)) continue;
        for (int inset = 0; inset < (c == g_BinaryCurrentCurve ? 2 : 1); ++inset) {
          int l = T(px - 8) + inset, t = T(py - 8) + inset, r = T(px + 8) - inset, b = T(py + 8) - inset;
          dc.MoveTo(l, t);
          dc.LineTo(r, t);
          dc.LineTo(r, b);
          dc.LineTo(l, b);
          dc.LineTo(l, t);
        }
        if (i == 0) dc.TextOut(T((px + 8 + 2) * v.SX), T((py - 8 * 1.2) * v.SY), std::to_string(c + 1));
      }
    }
  }
  // In seed editing (edit mode 1) each placed seed gets an X-shaped cross and its number; the
  // current seed also gets a square.
  if (g_BinaryEditMode == 1 && g_BinaryShowCurvePoints == 1) {
    dc.SelectPen(PS_SOLID, 2, kBinaryMarkColor);
    for (int s = 0; s < kSeedCount; ++s) {
      const FillSeed& seed = g_BinaryFillSeeds[s];
      if (seed.placed != 1) continue;
      double px = v.PlotX(seed.x), py = v.PlotY(seed.y);
      if (!inFrame(px, py)) continue;
      dc.TextOut(T(px + 6 + 4), T(py - 6 - 1), std::to_string(s + 1));
      if (s == g_BinaryCurrentSeed) {
        dc.MoveTo(T(px - 7), T(py - 7));
        dc.LineTo(T(px + 8), T(py - 7));
        dc.LineTo(T(px + 8), T(py + 8));
        dc.LineTo(T(px - 7), T(py + 8));
        dc.LineTo(T(px - 7), T(py - 7));
      }
      for (int corner = 0; corner < 4; ++corner) {
        dc.MoveTo(T(px), T(py));
        dc.LineTo(T(px + (corner == 1 || corner == 2 ? 6 : -6)), T(py + (corner >= 2 ? 6 : -6)));
      }
    }
  }
}

void DrawReadout(VDC& dc, const View& v) {
  const float* FX = g_BinaryFrameX;
  const float* FY = g_BinaryFrameY;
  int mx = g_BinaryMouseX, my = g_BinaryMouseY;
  // Inverts the mapping with the frame corners. Example: mx at FX[3] gives xmin and mx at FX[2]
  // gives xmax. On a log axis the view holds exponents, so the value is raised to a power of 10.
  double X = v.xmin + (mx - FX[3]) * (static_cast<double>(v.xmax) - v.xmin) / (FX[2] - FX[3]);
  double Y = v.ymin + (FY[3] - my) * (static_cast<double>(v.ymax) - v.ymin) / (FY[2] - FY[1]);
  if (IsLogX()) X = std::pow(10.0, X);
  if (IsLogY()) Y = std::pow(10.0, Y);
  // The crosshair is drawn only while the mouse lies within the frame; the coordinate texts are
  // written wherever it is.
  if (FX[0] <= mx && mx <= FX[1] && FY[0] <= my && my <= FY[3]) {
    dc.SelectPen(PS_SOLID, 2, kReadoutColour);
    dc.MoveTo(T(FX[0]), my);
    dc.LineTo(T(FX[1]), my);
    dc.MoveTo(mx, T(FY[0]));
    dc.LineTo(mx, T(FY[3]));
  }
  dc.SelectFont(PlotFont(30));
  dc.SetTextColor(kReadoutColour);
  // The two readout rows sit at the bottom of the plot rectangle, 32 and 64 pixels above its lower
  // edge, matching the 30-pixel font.
  int b = g_BinaryPlotRect[3];
  dc.TextOut(1, b - 2 * 30 - 4, "X=" + FormatG(X));
  dc.TextOut(1, b - 30 - 2, "Y=" + FormatG(Y));
}

void DrawSymbols(VDC& dc, const View& v) {
  static const char* const kShapes[] = {"[1s]", "[2s]", "[3s]", "[4s]", "[5s]", "[6s]"};
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    int count = std::min(g_BinaryPoints.Count[s], PLOT_MAX_POINTS);
    for (int i = 0; i < count; ++i) {
      const char* label = g_BinaryPoints.Label[s][i];
      float x = g_BinaryPoints.X[s][i], y = g_BinaryPoints.Y[s][i];
      // The [il] tag draws a symbol even when its point lies outside the view; "-s" anywhere in
      // the label suppresses the symbol.
      bool il = Has(label, "[il]");
      if (!il && !v.Inside(x, y)) continue;
      if (std::strstr(label, "-s")) continue;
      bool ih = Has(label, "[ih]");
      // With symbol size 0, only points tagged [ih] get a symbol.
      if (g_BinarySymbolSize == 0 && !ih) continue;
      // The shape defaults to the set index; the first of the [1s] to [6s] tags found in the label
      // overrides it.
      int shape = s;
      for (int k = 0; k < 6; ++k) {
        if (Has(label, kShapes[k])) {
          shape = k;
          break;
        }
      }
      int size;
      // [ss], [ms] and [bs] give units 1, 2 and 3, each 7 pixels. Example: [ms] on screen gives a
      // 14-pixel symbol.
      int unit = Has(label, "[ss]") ? 1 : Has(label, "[ms]") ? 2 : Has(label, "[bs]") ? 3 : 0;
      if (v.exportMode) {
        // In the export, an untagged symbol takes the global size clamped to 1 through 3, and the
        // size is magnified. Example: [bs] with SX = 3 gives T(63).
        if (unit == 0) unit = g_BinarySymbolSize <= 1 ? 1 : std::min(g_BinarySymbolSize, 3);
        size = T(7 * unit * v.SX);
      } else {
        if (unit == 0 && g_BinarySymbolSize >= 1 && g_BinarySymbolSize <= 3) unit = g_BinarySymbolSize;
        // On screen an untagged symbol with a global size outside 1 to 3 uses g_BinarySymbolPixels
        // directly.
        size = unit ? 7 * unit : g_BinarySymbolPixels;
      }
      const PlotPicture* pic = FindPlotPicture(PlotSymbolName(shape, v.exportMode ? 64 : size));
      if (!pic || size <= 0) continue;
      const ColorRef* tag = SymbolTagColour(label);
      double px = v.PlotX(x), py = v.PlotY(y);
      // half is in plot units. The export's size is in device pixels, so it is divided by SX to
      // keep the symbol centred on its point after magnification.
      double half = v.exportMode ? size / v.SX * 0.5 : size * 0.5;
      DrawPlotPicture(dc, *pic, T((px - half) * v.SX), T((py - half) * v.SY), size, size, tag);
    }
  }
}

void DrawLabels(VDC& dc, const View& v) {
  static const char* const kSizeTags[] = {"[sf]", "[mf]", "[bf]", "[hf]", "[gf]"};
  static const int kSteps[] = {0, 1, 2, 4, 8};
  static const double kExportFactors[] = {0.93, 1.04, 1.06, 0.9, 0.9};
  dc.SetBkMode(TRANSPARENT);
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    int count = std::min(g_BinaryPoints.Count[s], PLOT_MAX_POINTS);
    for (int i = 0; i < count; ++i) {
      const char* label = g_BinaryPoints.Label[s][i];
      float x = g_BinaryPoints.X[s][i], y = g_BinaryPoints.Y[s][i];
      bool il = Has(label, "[il]"), ih = Has(label, "[ih]");
      if (!il && !v.Inside(x, y)) continue;
      if (g_BinaryLabelSize == 0 && !ih) continue;
      if (Has(label, "[-t]")) continue;
      std::string shown = ShownLabel(label);
      int place = -1;
      for (int k = 0; k < 5; ++k) {
        if (Has(label, kSizeTags[k])) {
          place = k;
          break;
        }
      }
      // A size tag wins, then the global label size 1 to 5 maps to places 0 to 4; otherwise place
      // 1 is used.
      if (place < 0 && g_BinaryLabelSize >= 1 && g_BinaryLabelSize <= 5) place = g_BinaryLabelSize - 1;
      if (place < 0) place = 1;
      int step = kSteps[place];
      // Base heights by place are 12, 17, 22, 32 and 52. The export instead uses 12 times a
      // per-place factor plus the same step, all times SY.
      int h = 5 * step + 12;
      int fontHeight = v.exportMode ? T((12 * kExportFactors[place] + 5 * step) * v.SY) : T(h * v.SY);
      double angle = g_BinaryPoints.Angle[s][i];
      VFontSpec font = PlotFont(fontHeight, T(angle), Has(label, "[tf]") ? 800 : 400);
      font.italic = Has(label, "[if]");
      font.underline = Has(label, "[uf]");
      const ColorRef* tagColour = TextTagColour(label);
      const ColorRef colour = tagColour ? *tagColour : kBlack;
      // The stored angle divided by 10 is in degrees; 0.01745 converts it to radians. The same
      // stored value passes through T as the font angle.
      double r = angle * 0.01745 / 10;
      // Moves the text up by half its height at right angles to its own direction. Example: angle
      // 0 and h = 17 give dx = 0 and dy = -8.5.
      double dx = -std::sin(r) * h * 0.5, dy = -std::cos(r) * h * 0.5;
      // When a symbol is drawn at the point, the text also moves 7 units per size unit along its
      // direction. Example: [ms] at angle 0 adds 14 to dx.
      if (!std::strstr(label, "-s") && (g_BinarySymbolSize > 0 || ih)) {
        int k = g_BinarySymbolSize;
        if (Has(label, "[ss]"))
          k = 1;
        else if (Has(label, "[ms]"))
          k = 2;
        else if (Has(label, "[bs]"))
          k = 3;
        dx += 7 * k * std::cos(r);
        dy -= 7 * k * std::sin(r);
      }
      // A label whose text starts with a tag shows nothing and is skipped here, after the offsets
      // have been computed.
      if (shown.empty()) continue;
      dc.SelectFont(font);
      dc.SetTextColor(colour);
      dc.TextOut(T((v.PlotX(x) + dx) * v.SX), T((v.PlotY(y) + dy) * v.SY), shown);
    }
  }
}

// Minor marks and grid lines of logarithmic axes: nine lines a decade.
void DrawLogMinorLines(VDC& dc, const View& v, int xTicks, int yTicks, const float ticks[2][PLOT_MAX_TICKS],
                       const float steps[2], int f) {
  // Fractions of one tick step, measured back from a tick, at which the minor lines are placed.
  static const double kT[9] = {1.0, 0.699, 0.523, 0.398, 0.301, 0.222, 0.155, 0.097, 0.046};
  const float* FX = g_BinaryFrameX;
  const float* FY = g_BinaryFrameY;
  int pen = v.exportMode ? 1 : T(1 * v.SY);
  int dotted = g_BinaryDottedGrid == 1 ? PS_DOT : PS_SOLID;
  // The export draws the decade below a tick three pixels wide.
  int spread = v.exportMode ? 1 : 0;
  if (IsLogX()) {
    double s = steps[0];
    for (int k = 0; k < xTicks; ++k) {
      double val = ticks[0][k];
      // Layer 0 draws the minor ticks, which need a scale style that shows this axis; layer 1
      // draws the grid lines, which need a grid style that shows it.
      for (int layer = 0; layer < 2; ++layer) {
        int y1, y2;
        if (layer == 0) {
          if (!(g_BinaryScaleStyle == 1 || g_BinaryScaleStyle == 2)) continue;
          dc.SelectPen(PS_SOLID, pen, kBlack);
          // X minor ticks run from just inside the bottom frame edge down by a third of the scale
          // text height.
          y1 = T(FY[2] * v.SY + 1 - g_BinaryFrameWidth * v.SY * 0.535);
          y2 = T((FY[2] + f / 3.0) * v.SY);
        } else {
          if (!(g_BinaryGridStyle == 1 || g_BinaryGridStyle == 3)) continue;
          dc.SelectPen(dotted, pen, kBlack);
          y1 = T(FY[1] * v.SY);
          y2 = T(FY[2] * v.SY);
        }
        for (int j = 0; j < 9; ++j) {
          // Example: with 100 device pixels per step and a tick at 400, lines fall at 300, about
          // 330, and so on up to about 395. The first fraction, 1.0, lands on the step below, not
          // on the tick.
          double x = (v.sx * val + v.ox) * v.SX - v.sx * s * v.SX * kT[j];
          if (!(x > FX[0] * v.SX)) continue;
          for (int o = -spread; o <= spread; ++o) {
            dc.MoveTo(T(x + o), y1);
            dc.LineTo(T(x + o), y2);
          }
        }
        for (int j = 0; j < 9; ++j) {
          // The same fractions measured from the next tick, so the step above the last tick is
          // filled too; lines right of the frame are skipped.
          double x = (v.sx * val + v.ox + v.sx * s) * v.SX - v.sx * s * v.SX * kT[j];
          if (!(x < FX[1] * v.SX)) continue;
          dc.MoveTo(T(x), y1);
          dc.LineTo(T(x), y2);
        }
      }
    }
  }
  if (IsLogY()) {
    double s = steps[1];
    for (int k = 0; k < yTicks; ++k) {
      double val = ticks[1][k];
      for (int layer = 0; layer < 2; ++layer) {
        int x1, x2;
        if (layer == 0) {
          if (!(g_BinaryScaleStyle == 1 || g_BinaryScaleStyle == 3)) continue;
          dc.SelectPen(PS_SOLID, pen, kBlack);
          x1 = v.exportMode ? T(FX[0] * v.SX + g_BinaryFrameWidth * v.SX / 2.7)
                            : T(FX[0] * v.SX + g_BinaryFrameWidth * v.SY * 0.37);
          // Y minor ticks run from just inside the left frame edge outward by a third of the scale
          // text height.
          x2 = T((FX[0] - f / 3.0) * v.SX);
        } else {
          if (!(g_BinaryGridStyle == 1 || g_BinaryGridStyle == 2)) continue;
          dc.SelectPen(dotted, pen, kBlack);
          x1 = T(FX[3] * v.SX);
          x2 = T(FX[2] * v.SX);
        }
        for (int j = 0; j < 9; ++j) {
          // Mirrors the x case with y growing downward, and skips lines below the frame bottom.
          double y = (v.oy - v.sy * val) * v.SY + v.sy * s * v.SY * kT[j];
          if (!(y < FY[3] * v.SY)) continue;
          for (int o = -spread; o <= spread; ++o) {
            dc.MoveTo(x1, T(y + o));
            dc.LineTo(x2, T(y + o));
          }
        }
        for (int j = 0; j < 9; ++j) {
          double y = (v.oy - v.sy * val - v.sy * s) * v.SY + v.sy * s * v.SY * kT[j];
          if (!(y > FY[0] * v.SY)) continue;
          dc.MoveTo(x1, T(y));
          dc.LineTo(x2, T(y));
        }
      }
    }
  }
}

// The export's layers up to the strips: the fills made at screen size in a
// layer of their own, their black borders taken away and the layer
// stretched under the rest; then curves, frame and interpolation once, in
// colour.
void DrawExportLayers(VDC& dc, const View& v) {
  // The fill layer is built only when at least one seed is placed.
  bool anySeed = false;
  for (const FillSeed& s : g_BinaryFillSeeds) anySeed = anySeed || s.placed == 1;
  if (anySeed) {
    // The layer's fixed size is also the source rectangle of the stretch below. It is drawn at
    // magnification 1, so the flood fill works on screen-sized borders.
    VBitmap layer(930, 691, kWhite);
    VImageDC ldc(layer);
    View screen = v;
    screen.SX = screen.SY = 1.0f;
    screen.exportMode = false;
    DrawFrame(ldc, screen, 1.0);
    if (g_BinaryStopFillAtLines == 1) {
      // With stop-at-lines on, the interpolation lines are drawn black first so that they bound
      // the fill.
      for (int s = 0; s < PLOT_SET_COUNT; ++s) DrawInterpolation(ldc, screen, s, 0, 0, 0);
    }
    if (g_BinaryShowCurves == 1) DrawUserCurves(ldc, screen, 0);
    if (g_BinaryShowFills == 1) DrawFills(ldc, screen);
    // The frame's box widened by 4 on each side.
    RemoveFillBorders(layer, T(g_BinaryFrameX[0]) - 4, T(g_BinaryFrameY[0]) - 4, T(g_BinaryFrameX[1]) + 4,
                      T(g_BinaryFrameY[2]) + 4);
    VSize size = dc.SurfaceSize();
    // The layer is stretched over the whole surface, which puts it beneath everything drawn after
    // it.
    dc.StretchBlt(0, 0, size.cx, size.cy, layer, 0, 0, 930, 691, SRCCOPY);
  }
  if (g_BinaryShowCurves == 1) DrawUserCurves(dc, v, 1);
  DrawFrame(dc, v, v.SY);
  DrawHiddenFrameSides(dc, v, v.SY);
  // The colour pass takes each set's index as its table entry and a 2-pixel left shift.
  for (int s = 0; s < PLOT_SET_COUNT; ++s) DrawInterpolation(dc, v, s, 1, s, -2);
  DrawWhiteStrips(dc, v);
  int w = T(g_BinaryFrameWidth * (v.SY + 0.01));
  VPoint c[4];
  for (int i = 0; i < 4; ++i) c[i] = {T(g_BinaryFrameX[i] * v.SX), T(g_BinaryFrameY[i] * v.SY)};
  dc.SelectPen(PS_SOLID, w, kBlack);
  // The frame sides are redrawn after the white strips: style 1 all four, styles 2 and 3 only the
  // side from corner 3 to corner 2.
  if (g_BinaryFrameStyle == 1) {
    dc.MoveTo(c[3].x, c[3].y);
    for (int i : {0, 1, 2, 3}) dc.LineTo(c[i].x, c[i].y);
  } else if (g_BinaryFrameStyle == 2 || g_BinaryFrameStyle == 3) {
    dc.MoveTo(c[3].x, c[3].y);
    dc.LineTo(c[2].x, c[2].y);
  }
}

}  // namespace

// The legend; the current set's text comes from its edit.
static void DrawLegend(VDC& dc, const View& v) {
  int L = g_BinaryLegendSize;
  int F = g_BinaryFillColourMode;
  int LX = g_BinaryLegendX, LY = g_BinaryLegendY;
  int count = 0;
  // Only texts with a visible character count; the count is published for code outside this
  // function.
  for (auto& text : g_BinaryLegendTexts) count += HasVisibleChar(text) ? 1 : 0;
  g_BinaryLegendCount = count;
  if (count == 0) return;
  double s = v.SY;
  static const double kExportFont[] = {1.0, 0.92, 0.98, 1.0};
  // kExportFont is indexed by L from 1 to 3, so its first entry is unused.
  double g = v.exportMode && L >= 1 && L <= 3 ? kExportFont[L] : 1.0;
  dc.SelectFont(PlotFont(T(15 * g * s * L)));
  dc.SetTextColor(kBlack);
  dc.SetBkMode(TRANSPARENT);
  int W = 0;
  for (auto& text : g_BinaryLegendTexts) W = std::max(W, dc.GetTextExtent(text).cx);
  // Row heights for sizes 1 to 3; any other size keeps the row height left from earlier.
  if (L == 1) g_BinaryLegendRowHeight = 20;
  if (L == 2) g_BinaryLegendRowHeight = 32;
  if (L == 3) g_BinaryLegendRowHeight = 45;
  int R = g_BinaryLegendRowHeight;
  // The width is in plot units. Example: L = 1, F = 0 and a widest text of 100 on screen give
  // T(100 + 21 + 7) = 128.
  g_BinaryLegendWidth = T(W / v.SX + 21 * L + 7 * L + 8 * F * L);
  // e counts drawn rows only, so empty texts leave no gaps.
  int e = 0;
  for (int r = 0; r < PLOT_SET_COUNT; ++r) {
    if (!HasVisibleChar(g_BinaryLegendTexts[r])) continue;
    int x0 = T((7 * L + LX + 2) * v.SX);
    int y0 = T(((e + 1) * R + LY + 7.5) * v.SY);
    // With F = 1 a colour swatch is drawn (entries past PLOT_COLOR_COUNT fall back to 0).
    // Otherwise symbol modes 0 and 1 draw a symbol; modes 1 and up also draw a line.
    if (g_BinarySymbolModes[r] < 2 || F == 1) {
      if (F == 1) {
        int k = g_BinaryFillColours[r];
        if (k >= 0) {
          if (const PlotPicture* p = FindPlotPicture(PlotSwatchName(k < PLOT_COLOR_COUNT ? k : 0))) {
            if (v.exportMode)
              DrawPlotPicture(dc, *p, x0, y0, T(16 * L * s), T(9 * L * s));
            else
              DrawPlotPicture(dc, *p, x0, y0 - L, 16 * L, 9 * L);
          }
        }
      } else {
        int pixels = v.exportMode || v.SX >= 1.1 ? 64 : (L >= 1 && L <= 3 ? 7 * L : 0);
        int side = v.exportMode ? T(7 * L * (1 + s)) : 7 * L;
        if (const PlotPicture* p = FindPlotPicture(PlotSymbolName(r, pixels)))
          if (side > 0) DrawPlotPicture(dc, *p, x0, y0, side, side);
      }
    }
    if (g_BinarySymbolModes[r] > 0 && F == 0) {
      if (v.exportMode) {
        dc.SelectPen(PS_SOLID, T(L * (s + 0.01)), PlotTableColour(r));
        int y = T(((e + 1) * R + LY + 7.5 + 4.55 * L) * s);
        dc.MoveTo(x0 - T(3.5 * L * s), y);
        dc.LineTo(x0 + T(11.9 * L * s), y);
      } else {
        dc.SelectPen(PS_SOLID, T(L * s), PlotTableColour(r));
        dc.MoveTo(x0 - T(3.5 * L), y0 + T(3.5 * L));
        dc.LineTo(x0 + T(10.5 * L), y0 + T(3.5 * L));
      }
    }
    // Text rows shift up a little for each size step above 1, by 2.8 in the export and 3.5 on
    // screen.
    double ty =
        v.exportMode ? ((e + 1) * R + LY + 5 - 2.8 * (L - 1)) : ((e + 1) * R + LY + 2 - 3.5 * (L - 1));
    dc.TextOut(T((LX + 2 + 21 * L + 8 * F * L) * v.SX), T(ty * v.SY), g_BinaryLegendTexts[r]);
    ++e;
  }
  // The extra row moves the bottom line one row below the last text; the top sits 0.2 of a row
  // above the first row's baseline.
  if (g_BinaryLegendFrame == 1) {
    ++e;
    dc.SelectPen(PS_SOLID, T(1 * s), kBlack);
    int xl = T(LX * v.SX), xr = T((g_BinaryLegendWidth + LX) * v.SX);
    int yt = T((LY + R) * v.SY - 0.2 * R * v.SY), yb = T((LY + R * e) * v.SY);
    dc.MoveTo(xl, yt);
    dc.LineTo(xr, yt);
    dc.MoveTo(xl, yb);
    dc.LineTo(xr, yb);
    dc.MoveTo(xl, yt);
    dc.LineTo(xl, yb);
    dc.MoveTo(xr, yt);
    dc.LineTo(xr, yb);
  }
}

void Cwm_binaryDlg::OnPaint(VDC& dc, const VRect& update) {
  // The plot is painted before the base dialog paint, which then draws over it.
  RenderBinaryPlot(dc, false);
  CSimModalDlg::OnPaint(dc, update);
}

void Cwm_binaryDlg::RenderBinaryPlot(VDC& dc, bool exportMode) {
  View v;
  // Both paths take their magnification from these globals, so the screen draws at 1 only while
  // they hold 1.
  v.SX = g_BinaryPrintScaleX;
  v.SY = g_BinaryPrintScaleY;
  v.exportMode = exportMode;
  const float* FX = g_BinaryFrameX;
  const float* FY = g_BinaryFrameY;
  dc.SetBkMode(TRANSPARENT);
  // 1. Texts.
  auto copy = [](char* out, const std::string& t) {
    // Cuts to 251 characters plus the terminator, so each target buffer must hold 252 bytes.
    std::string c = t.substr(0, 251);
    std::memcpy(out, c.c_str(), c.size() + 1);
  };
  copy(g_BinaryTitleText, GetDlgItemText(IDC_BP_TITLE));
  copy(g_BinaryXAxisText, GetDlgItemText(IDC_BP_XTEXT));
  copy(g_BinaryYAxisText, GetDlgItemText(IDC_BP_YTEXT));
  // 2. and 3. Typed limits; one that is no usable number counts as none.
  // A field that holds no number (refused, or typed since) keeps its text:
  // the picture keeps the range it was drawn with, and no field is written.
  float lim[4];
  bool unread = false;
  int typed = ReadBinaryLimits(lim, &unread);
  float lastView[4];
  std::memcpy(lastView, g_BinaryViewBox, sizeof lastView);
  // The last view is reused only when a limit field could not be read and the previous draw left a
  // box with positive width and height.
  const bool keepLastView = unread && lastView[2] > lastView[0] && lastView[3] > lastView[1];
  bool usable = true;
  for (float l : lim) usable = usable && std::isfinite(l);
  // With no usable typed limits the plot scales itself; the export then also drops its margin.
  if ((typed == 0 || !usable) && !keepLastView) {
    g_BinaryAutoScale = 1;
    if (exportMode) g_BinaryMarginDivisor = BINARY_NO_MARGIN;
  }
  if (usable) {
    bool logX = IsLogX(), logY = IsLogY();
    for (int axis = 0; axis < 2; ++axis) {
      // Reversed limits are swapped and both fields rewritten. On a log axis they show as 10 to
      // the power, since lim holds exponents. Example: 5 and 1 become "1" and "5", or "10" and
      // "100000".
      if (lim[axis] > lim[axis + 2]) {
        std::swap(lim[axis], lim[axis + 2]);
        bool lg = axis == 0 ? logX : logY;
        SetDlgItemText(BinaryLimitField(axis), FormatG(lg ? std::pow(10.0, lim[axis]) : lim[axis]));
        SetDlgItemText(BinaryLimitField(axis + 2),
                       FormatG(lg ? std::pow(10.0, lim[axis + 2]) : lim[axis + 2]));
      }
    }
  }
  // 4. to 7.
  std::memset(g_BinaryViewBox, 0, sizeof g_BinaryViewBox);
  int set = BinaryCurrentSetIndex();
  if (!exportMode) {
    // Only the screen re-reads and re-parses the current set's data; the export draws the points
    // already parsed. A parse error shows a message and returns before the flags at the end are
    // cleared.
    g_PlotDataText[set] = GetDlgItemText(IDC_BP_DATA).substr(0, PLOT_TEXT_READ);
    if (ParsePlotTable(1, g_BinaryLogMode, g_BinaryPoints) != 0) {
      dc.SelectFont(PlotFont(50));
      dc.SetTextColor(MakeRgb(255, 0, 0));
      dc.TextOut((g_BinaryPlotRect[0] + g_BinaryPlotRect[2]) / 2,
                 (g_BinaryPlotRect[1] + g_BinaryPlotRect[3]) / 2, "log <=0 Error");
      return;
    }
  }
  // 8.
  float box[4];
  int n = PlotBoundingBox(g_BinaryPoints, box);
  // 9.
  if (!exportMode && g_BinaryCalculated && g_BinaryPoints.Count[set] > 1001) {
    char text[80];
    std::snprintf(text, sizeof text,
                  g_LanguageCode == kLanguageNorwegian ? "FOR MANGE X,Y-punkter\n\nMax %d X,Y-punkter!"
                                                       : "TOO MANY X,Y-points\n\nMax %d X,Y-points!",
                  1001);
    ShowMessageBox(this, text, EditionCaption(true), MB_OK);
  }
  // 10. and 11.
  if (n < 1) {
    // With no points, the limit fields are cleared unless one could not be read.
    if (!unread)
      for (int i = 0; i < 4; ++i) SetDlgItemText(BinaryLimitField(i), "");
  } else {
    // A flat y range gets 10 on each side. Example: 3 to 3 becomes -7 to 13.
    if (box[1] == box[3]) {
      box[1] = box[3] - 10;
      box[3] = box[3] + 10;
    }
    float view[4];
    // No margin leaves the bounds exactly as they are: a span divided by
    // the 0 % divisor is no 0, and would show as a tiny number.
    const bool margin = g_BinaryMarginDivisor < BINARY_NO_MARGIN;
    // Example: x from 0 to 100 with a divisor of 20 gives a view from -5 to 105.
    float wx = margin ? (box[2] - box[0]) / g_BinaryMarginDivisor : 0.0f;
    float wy = margin ? (box[3] - box[1]) / g_BinaryMarginDivisor : 0.0f;
    view[0] = box[0] - wx;
    view[2] = box[2] + wx;
    view[1] = box[1] - wy;
    view[3] = box[3] + wy;
    // Limits just computed from generated data are the ones drawn with;
    // otherwise typed limits stand unless the plot scales itself.
    if (keepLastView)
      std::memcpy(view, lastView, sizeof view);
    else if (g_BinaryLimitsFromData == 1)
      std::memcpy(view, box, sizeof view);
    else if (g_BinaryAutoScale == 0)
      std::memcpy(view, lim, sizeof view);
    for (int axis = 0; axis < 2; ++axis) {
      float& lo = view[axis];
      float& hi = view[axis + 2];
      if (lo == hi) {
        hi = hi + 1;
        lo = lo - 1;
      }
      // Equal huge values stay equal after +-1 in single precision: widen
      // relative to their size so that the mapping stays finite.
      if (!(hi - lo > 0)) {
        float d = std::max(std::fabs(lo), std::fabs(hi)) * 1e-5f;
        lo -= d;
        hi += d;
      }
      // The limits are written into fields that read back only what a
      // float holds: a widening past the largest float would write "INF"
      // and refuse every Calculate after it. Held inside, a point at the
      // largest float keeps the span widened on its other side.
      lo = std::clamp(lo, -FLT_MAX, FLT_MAX);
      hi = std::clamp(hi, -FLT_MAX, FLT_MAX);
    }
    // The limits are not written while a field holds unread text, so that text stays as typed.
    if (!unread) WriteBinaryLimits(view);
    v.xmin = view[0];
    v.ymin = view[1];
    v.xmax = view[2];
    v.ymax = view[3];
  }
  char labels[2][PLOT_MAX_TICKS][PLOT_TICK_LABEL_SIZE] = {};
  float ticks[2][PLOT_MAX_TICKS] = {};
  float steps[2] = {0, 0};
  int f = g_BinaryScaleTextHeight;
  auto tickCount = [&](int axis) {
    int k = 0;
    while (k < PLOT_MAX_TICKS && labels[axis][k][0]) ++k;
    return k;
  };
  if (n >= 1) {
    // 13.
    v.sx = 750.0f / (v.xmax - v.xmin);
    v.sy = 520.0f / (v.ymax - v.ymin);
    v.ox = FX[3] - v.sx * v.xmin;
    v.oy = FY[3] + v.sy * v.ymin;
    g_BinaryViewBox[0] = v.xmin;
    g_BinaryViewBox[1] = v.ymin;
    g_BinaryViewBox[2] = v.xmax;
    g_BinaryViewBox[3] = v.ymax;
    // A self-scaled view becomes the original view, and zoom is reset to it.
    if (g_BinaryAutoScale == 1) {
      std::memcpy(g_BinaryOriginalView, g_BinaryViewBox, sizeof g_BinaryViewBox);
      g_BinaryZoomX = g_BinaryZoomY = 1.0f;
      g_BinaryZoomDrag = 0;
    }
    if (exportMode) {
      DrawExportLayers(dc, v);
    } else {
      // 14. to 16.
      DrawFrame(dc, v, v.SY);
      // Layer 0 draws black borders, with fills placed before the interpolation lines or after
      // them depending on whether lines should stop the fill; layer 1 recolours the same lines.
      for (int layer = 0; layer < 2; ++layer) {
        if (g_BinaryShowCurves == 1) DrawUserCurves(dc, v, layer);
        if (layer == 0 && g_BinaryShowFills == 1 && g_BinaryStopFillAtLines == 0) DrawFills(dc, v);
        for (int s = 0; s < PLOT_SET_COUNT; ++s)
          DrawInterpolation(dc, v, s, layer, g_BinaryInterpolationColours[s], 0);
        if (layer == 0 && g_BinaryShowFills == 1 && g_BinaryStopFillAtLines == 1) DrawFills(dc, v);
      }
      // Redrawn so the frame lies on top of any line that crossed it, before the hidden sides are
      // painted white.
      DrawFrame(dc, v, v.SY);
      DrawHiddenFrameSides(dc, v, v.SY);
      DrawWhiteStrips(dc, v);
      // 17.
      DrawMarkers(dc, v);
    }
    // 18.
    if (g_BinaryGridStyle > 0 || g_BinaryScaleStyle > 0)
      PlotAxisTicks(g_BinaryTickModeX, g_BinaryTickModeY, labels, ticks, v.xmin, v.ymin, v.xmax, v.ymax,
                    steps);
    // 19.
    if (g_BinaryScaleStyle > 0) {
      static const int kHeights[] = {16, 16, 22, 28, 32};
      // Scale text size 0 to 4 picks a height; any other value keeps the previous height.
      if (g_BinaryScaleTextSize >= 0 && g_BinaryScaleTextSize <= 4)
        g_BinaryScaleTextHeight = kHeights[g_BinaryScaleTextSize];
      f = g_BinaryScaleTextHeight;
      dc.SetTextColor(kBlack);
      if (g_BinaryScaleStyle == 1 || g_BinaryScaleStyle == 2) {
        for (int k = 0; k < tickCount(0); ++k) {
          double px = v.PlotX(ticks[0][k]);
          int len = static_cast<int>(std::strlen(labels[0][k]));
          // X labels sit 0.6 of the text height below the frame, pulled left by about a fifth of
          // the height per character to centre them. A log axis writes "10" with the label as a
          // smaller exponent.
          double base = (FY[2] + 0.6 * f) * v.SY;
          if (IsLogX()) {
            dc.SelectFont(PlotFont(T(f * v.SY)));
            dc.TextOut(T((px - len * f / 5.0 - 0.3 * f) * v.SX), T(base + 0.2 * f * v.SX), "10");
            dc.SelectFont(PlotFont(T(0.66 * f * v.SY)));
            dc.TextOut(T((px - len * f / 5.0 + 0.7 * f) * v.SX), T(base), labels[0][k]);
          } else {
            dc.SelectFont(PlotFont(T(f * v.SY)));
            dc.TextOut(T((px - len * f / 5.0) * v.SX), T(base), labels[0][k]);
          }
        }
      }
      if (g_BinaryScaleStyle == 1 || g_BinaryScaleStyle == 3) {
        for (int k = 0; k < tickCount(1); ++k) {
          double py = v.PlotY(ticks[1][k]);
          int len = static_cast<int>(std::strlen(labels[1][k]));
          if (IsLogY()) {
            // Shifts log y labels so that "10" and its exponent together end near the axis.
            double w = 0.396 * len * f - f;
            dc.SelectFont(PlotFont(T(f * v.SY)));
            dc.TextOut(T((FX[3] - len * f / 2.3 - 1.6 * f + 0.35 * f + w) * v.SX),
                       T((py - 0.5 * f) * v.SY + 0.05 * f * v.SX), "10");
            dc.SelectFont(PlotFont(T(0.66 * f * v.SY)));
            dc.TextOut(T((FX[3] - len * f / 2.3 - 0.6 * f + 0.35 * f + w) * v.SX), T((py - 0.65 * f) * v.SY),
                       labels[1][k]);
          } else {
            dc.SelectFont(PlotFont(T(f * v.SY)));
            dc.TextOut(T((FX[3] - len * f / 2.3 - 0.6 * f) * v.SX), T((py - 0.5 * f) * v.SY), labels[1][k]);
          }
        }
      }
      DrawLogMinorLines(dc, v, tickCount(0), tickCount(1), ticks, steps, f);
    }
    // 20.
    if (!exportMode && g_BinaryViewCoordinates == 1 && g_BinaryMouseX < g_BinaryPlotRect[2])
      DrawReadout(dc, v);
    // 21. and 22. (the export draws its grid first)
    auto majorTicks = [&] {
      // Major ticks stick out of the frame by half the scale text height, below it for X and left
      // of it for Y.
      dc.SelectPen(PS_SOLID, exportMode ? T(1 * v.SY + 1) : T(1 * v.SY), kBlack);
      if (g_BinaryScaleStyle == 1 || g_BinaryScaleStyle == 2) {
        for (int k = 0; k < tickCount(0); ++k) {
          int x = T(v.PlotX(ticks[0][k]) * v.SX);
          dc.MoveTo(x, T(FY[2] * v.SY));
          dc.LineTo(x, T((FY[2] + 0.5 * f) * v.SY));
        }
      }
      if (g_BinaryScaleStyle == 1 || g_BinaryScaleStyle == 3) {
        for (int k = 0; k < tickCount(1); ++k) {
          int y = T(v.PlotY(ticks[1][k]) * v.SY);
          dc.MoveTo(T(FX[3] * v.SX), y);
          dc.LineTo(T((FX[3] - 0.5 * f) * v.SX), y);
        }
      }
    };
    auto grid = [&] {
      if (g_BinaryGridStyle <= 0) return;
      dc.SelectPen(g_BinaryDottedGrid == 1 ? PS_DOT : PS_SOLID, 1, kBlack);
      // The export draws each line as parallel 1-pixel lines.
      int first = 0, last = 0;
      // In the export each grid line becomes parallel 1-pixel lines. Example: SY = 2 draws offsets
      // -1 and 0, and SY = 3 draws -1 through 1.
      if (exportMode) {
        first = v.SY > 0.98 ? -1 : 0;
        last = v.SY > 2.98 ? 1 : (v.SY > 1.98 ? 0 : -1);
      }
      // Log axes get their grid from DrawLogMinorLines instead.
      if (!IsLogX() && (g_BinaryGridStyle == 1 || g_BinaryGridStyle == 3)) {
        for (int k = 0; k < tickCount(0); ++k) {
          int x = T(v.PlotX(ticks[0][k]) * v.SX);
          for (int o = first; o <= last; ++o) {
            dc.MoveTo(x + o, T(FY[1] * v.SY));
            dc.LineTo(x + o, T(FY[2] * v.SY));
          }
        }
      }
      if (!IsLogY() && (g_BinaryGridStyle == 1 || g_BinaryGridStyle == 2)) {
        for (int k = 0; k < tickCount(1); ++k) {
          int y = T(v.PlotY(ticks[1][k]) * v.SY);
          for (int o = first; o <= last; ++o) {
            dc.MoveTo(T(FX[1] * v.SX), y + o);
            dc.LineTo(T(FX[3] * v.SX), y + o);
          }
        }
      }
    };
    // The export puts its grid under the major ticks; the screen draws ticks first.
    if (exportMode) {
      grid();
      majorTicks();
    } else {
      majorTicks();
      grid();
    }
    // 23.
    DrawSymbols(dc, v);
    DrawLabels(dc, v);
  }
  // 24. Title and axis texts.
  static const int kTitleHeights[] = {24, 24, 34, 44, 54};
  static const int kAxisHeights[] = {24, 24, 30, 36, 42};
  // Only the screen updates the heights, so the export uses those from the last screen paint.
  if (!exportMode) {
    if (g_BinaryTitleSize >= 0 && g_BinaryTitleSize <= 4)
      g_BinaryTitleHeight = kTitleHeights[g_BinaryTitleSize];
    if (g_BinaryAxisTextSize >= 0 && g_BinaryAxisTextSize <= 4)
      g_BinaryAxisTextHeight = kAxisHeights[g_BinaryAxisTextSize];
  }
  int A = g_BinaryAxisTextHeight;
  dc.SetTextColor(kBlack);
  dc.SetBkMode(TRANSPARENT);
  // Dividing by SX turns the export's magnified text width back into plot units, so centring works
  // in both paths.
  double widthScale = exportMode ? v.SX : 1.0;  // the export measures in its own font
  std::string title = GetDlgItemText(IDC_BP_TITLE).substr(0, 253);
  dc.SelectFont(PlotFont(T(g_BinaryTitleHeight * v.SY)));
  double cx = dc.GetTextExtent(title).cx / widthScale;
  // The title is centred over the frame's width at the top of the surface.
  dc.TextOut(T(T(FX[0] + (FX[1] - FX[0]) * 0.5 - cx * 0.5) * v.SX), 0, title);
  dc.SelectFont(PlotFont(exportMode ? T(0.9 * A * v.SY) : T(A * v.SY)));
  cx = dc.GetTextExtent(g_BinaryXAxisText).cx / widthScale;
  dc.TextOut(T(T(FX[0] + (FX[1] - FX[0]) * 0.5 - cx * 0.5) * v.SX),
             T((FY[2] + 1.5 * f + 22 - 0.5 * A) * v.SY), g_BinaryXAxisText);
  // 900 passes the same angle argument that labels pass as T(angle), so the Y axis text turns 90
  // degrees.
  dc.SelectFont(PlotFont(exportMode ? T(1.05 * A * v.SY) : T(A * v.SY), 900));
  cx = dc.GetTextExtent(g_BinaryYAxisText).cx / widthScale;
  // Rotated text runs upward from its start point, so it starts half its width below the frame's
  // vertical centre.
  int yy = T(T(FY[0] + (FY[3] - FY[0]) * 0.5 + cx * 0.5) * v.SY);
  int xx;
  if (IsLogY()) {
    xx = T((110 - A - 2 * f) * v.SX);
  } else {
    double m = FX[3];
    // m is the leftmost start of any y tick label; the axis text goes at 30 unless m - A leaves
    // less room than that.
    for (int k = 0; k < tickCount(1); ++k)
      m = std::min(m, FX[3] - std::strlen(labels[1][k]) * f / 2.3 - 0.6 * f);
    xx = m - A > 30 ? T(30 * v.SX) : T((m - A) * v.SX);
  }
  dc.TextOut(xx, yy, g_BinaryYAxisText);
  // 25. Legend.
  {
    // The current set's legend text comes from its edit box, cut to 251 characters, before the
    // legend is drawn.
    int k = BinaryCurrentSetIndex();
    std::string t = GetDlgItemText(IDC_BP_LEGEND_TEXT).substr(0, 251);
    std::memcpy(g_BinaryLegendTexts[k], t.c_str(), t.size() + 1);
  }
  if (g_BinaryLegendSize > 0) DrawLegend(dc, v);
  // 26.
  if (!exportMode) g_BinaryCalculated = 0;
  g_BinaryLimitsFromData = 0;
  g_BinaryLimitsEdited = 0;
  g_BinaryEditedText = 0;
  g_BinaryZoomDrag = 0;
  g_BinaryAutoScale = 0;
}
