/*
 * Geometry for drawing the plots: a colour table, cutting segments to a rectangle, sampling
 * cubic-spline curves, the data box of a point table, and axis ticks with their labels.
 * SampleCubicSpline solves one spline system per coordinate with SolveSplineSystem and evaluates
 * its pieces. PlotAxisTicks clears both label arrays and then AxisTicks fills each axis.
 * PlotDeviceCoord bounds a value before it becomes an int.
 */
#include "plots/plotgeom.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

const PlotColor g_PlotColorTable[PLOT_COLOR_COUNT] = {
    {"Black", 0, 0, 1},
    {"Red", 255, 0, 0},
    {"Green", 0, 255, 0},
    {"Blue", 0, 0, 255},
    {"Fuchsia", 255, 0, 255},
    {"Cyan", 0, 255, 255},
    {"Yellow", 255, 255, 0},
    {"Gray", 192, 192, 192},
    {"Light gray", 211, 211, 211},
    {"Purple", 128, 0, 128},
    {"Deep blue sky", 0, 191, 255},
    {"Sky blue", 135, 206, 235},
    {"Pale green", 152, 251, 152},
    {"Green yellow", 173, 255, 47},
    {"Pink", 255, 192, 203},
    {"Coral", 255, 127, 80},
    {"Plum", 221, 160, 221},
    {"Orange", 255, 165, 0},
    {"Lavender", 230, 230, 250},
    {"Gold", 255, 215, 0},
    {"Antique white", 250, 235, 215},
    {"Dark gold", 184, 134, 11},
    {"Brownish", 188, 143, 143},
};

// ---------------------------------------------------------------------------
// Segments
// ---------------------------------------------------------------------------

namespace {

// Brings one coordinate's two ends into [lo, hi] case by case. With lo 0 and hi 10: a 12, b 5
// gives a 10; a 12, b -3 gives a 10, b 0. Two ends both below lo stay as they are, and so does a
// pair where one end lies exactly on a limit and the other is outside.
void Clamp(float& a, float& b, float lo, float hi) {
  // a is the first end, b the second; nothing moves unless one lies outside.
  if (!(a < lo || a > hi || b < lo || b > hi)) return;
  if (lo < b && b < hi) {
    a = std::min(a, hi);
    a = std::max(a, lo);
  } else if (b < lo && a > hi) {
    b = lo;
    a = hi;
  } else if (b > hi && a < lo) {
    b = hi;
    a = lo;
  } else if (b > hi && lo < a && a < hi) {
    b = hi;
  } else if (b < lo && lo < a && a < hi) {
    b = lo;
  }
}

}  // namespace

int ClipSegmentToRect(int mode, float segment[4], const float rect[4]) {
  const float xmin = rect[0], ymin = rect[1], xmax = rect[2], ymax = rect[3];
  // Mode 0 clamps y and then x, each on its own, so a moved end can leave the segment's line; this
  // mode always returns -1.
  if (mode == 0) {
    Clamp(segment[1], segment[3], ymin, ymax);
    Clamp(segment[0], segment[2], xmin, xmax);
    return -1;
  }
  // A is made the end with the smaller x, and writeBack stores the ends back in the caller's
  // order. The result is 1 when an end moved, 0 when both ends lie inside (edges included), and -1
  // otherwise.
  const bool swapped = segment[0] > segment[2];
  float xA = swapped ? segment[2] : segment[0], yA = swapped ? segment[3] : segment[1];
  float xB = swapped ? segment[0] : segment[2], yB = swapped ? segment[1] : segment[3];
  auto writeBack = [&]() {
    segment[swapped ? 2 : 0] = xA;
    segment[swapped ? 3 : 1] = yA;
    segment[swapped ? 0 : 2] = xB;
    segment[swapped ? 1 : 3] = yB;
  };
  auto inside = [&](float x, float y) { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; };
  auto strictlyInside = [&](float x, float y) { return xmin < x && x < xmax && ymin < y && y < ymax; };

  if ((xA < xmin && xB < xmin) || (xA > xmax && xB > xmax) || (yA < ymin && yB < ymin) ||
      (yA > ymax && yB > ymax))
    return -1;
  if (inside(xA, yA) && inside(xB, yB)) return 0;

  if (xA == xB && xmin < xA && xA < xmax) {
    bool cut = true;
    if (yA < ymin && yB > ymax) {
      yA = ymin;
      yB = ymax;
    } else if (yA > ymax && ymin <= yB && yB <= ymax) {
      yA = ymax;
    } else if (yB > ymax && ymin <= yA && yA <= ymax) {
      yB = ymax;
    } else if (yA < ymin && ymin <= yB && yB <= ymax) {
      yA = ymin;
    } else if (yB < ymin && ymin <= yA && yA <= ymax) {
      yB = ymin;
    } else {
      cut = false;  // from above to below: the general line
    }
    if (cut) {
      writeBack();
      return 1;
    }
  }
  if (yA == yB && ymin < yA && yA < ymax) {
    for (float* x : {&xA, &xB}) {
      if (*x < xmin) *x = xmin;
      if (*x > xmax) *x = xmax;
    }
    writeBack();
    return 1;
  }

  const float original[4] = {segment[0], segment[1], segment[2], segment[3]};
  // A vertical or horizontal segment is nudged by a ten-thousandth of the rectangle's width or
  // height, which keeps m finite and non-zero; onEdge divides by m.
  if (xA == xB) xB += (xmax - xmin) / 10000.0f;
  if (yA == yB) yB += (ymax - ymin) / 10000.0f;
  const float m = (yB - yA) / (xB - xA);
  const float c = yA - m * xA;
  const bool aOutside = xA < xmin || yA < ymin || yA > ymax;
  const bool bOutside = xB > xmax || yB < ymin || yB > ymax;
  // Moves an end to where the line crosses edgeX. If that point is above or below the band, the
  // end goes to where the line crosses that y limit instead. Rect 0..10, segment (-5,0) to (5,5):
  // m 0.5, c 2.5, so A becomes (0, 2.5).
  auto onEdge = [&](float& x, float& y, float edgeX) {
    x = edgeX;
    y = m * edgeX + c;
    if (y < ymin) {
      x = (ymin - c) / m;
      y = ymin;
    } else if (y > ymax) {
      x = (ymax - c) / m;
      y = ymax;
    }
  };
  if (xA < xB && aOutside && strictlyInside(xB, yB)) {
    onEdge(xA, yA, xmin);
    writeBack();
    return 1;
  }
  if (xA < xB && bOutside && strictlyInside(xA, yA)) {
    onEdge(xB, yB, xmax);
    writeBack();
    return 1;
  }
  if (xA < xB && xB > xmin && aOutside) {
    const bool meetsBand = (yA > ymax && yB < ymax) || (yA < ymin && yB > ymin) ||
                           (ymin < yA && yA < ymax && ymin < yB && yB < ymax) || (yA < ymax && yB > ymax) ||
                           (yA > ymin && yB < ymin);
    if (meetsBand) {
      onEdge(xA, yA, xmin);
      onEdge(xB, yB, xmax);
    }
    const float tx = (xmax - xmin) / 10000.0f, ty = (ymax - ymin) / 10000.0f;
    auto beyond = [&](float x, float y) {
      return x <= xmin - tx || x >= xmax + tx || y <= ymin - ty || y >= ymax + ty;
    };
    // A line can cross the band outside the rectangle. Rect 0..10, (-10,15) to (20,9): m -0.2, c
    // 13, and both ends land at (15,10). That is past xmax by more than the tolerance, so the
    // segment is restored.
    if (beyond(xA, yA) || beyond(xB, yB)) {
      std::memcpy(segment, original, sizeof original);
      return -1;
    }
    writeBack();
    return 1;
  }
  writeBack();  // the nudge stays
  return -1;
}

// ---------------------------------------------------------------------------
// Free curves
// ---------------------------------------------------------------------------

void SolveSplineSystem(int n, float startSlope, float endSlope, const float* P, float* C, float* M,
                       float* B) {
  if (n < 1) return;
  // D shares C's storage: the right-hand side is built in C and then overwritten by the
  // coefficients. C, M and B need n + 1 entries, and P is read from index 0 to n.
  float* D = C;
  D[0] = (P[1] - P[0] - startSlope) * 6.0f;
  for (int k = 1; k <= n - 1; ++k) D[k] = (P[k + 1] - 2.0f * P[k] + P[k - 1]) * 3.0f;
  D[n] = (P[n - 1] - P[n] + endSlope) * 6.0f;

  // Forward elimination of the rows (2, 1), (0.5, 2, 0.5) and (1, 2), with p as the running pivot;
  // row 1 gets 2 - 0.25 = 1.75.
  M[0] = D[0] * 0.5f;
  D[1] = D[1] - D[0] * 0.25f;
  float p = 1.75f;
  M[1] = D[1] / 1.75f;
  for (int k = 2; k <= n - 1; ++k) {
    const float f = -0.5f / p;
    D[k] = D[k] + D[k - 1] * f;
    p = f * 0.5f + 2.0f;
    M[k] = D[k] / p;
  }
  const float f = -1.0f / p;
  D[n] = D[n] + D[n - 1] * f;
  M[n] = D[n] / (f * 0.5f + 2.0f);

  // M[k]/D[k] is 1/p for row k, so this takes half of M[k+1] over the pivot away from M[k]. The
  // 1e-9 stands in for a zero D[k] so the division is defined.
  for (int k = n - 1; k >= 1; --k) {
    const float d = D[k] != 0.0f ? D[k] : 1e-9f;
    M[k] = (1.0f - M[k + 1] / d * 0.5f) * M[k];
  }
  const float d0 = D[0] != 0.0f ? D[0] : 1e-9f;
  M[0] = (1.0f - M[1] / d0) * M[0];

  // Piece k is ((B t + M) t + C) t + P[k], with t from -1 to 0 and M halved below. Tracing t = -1
  // gives P[k-1], and t = 0 gives P[k].
  for (int k = 1; k <= n; ++k) {
    C[k] = (P[k] - P[k - 1]) + (M[k] * 2.0f + M[k - 1]) / 6.0f;
    B[k] = (M[k] - M[k - 1]) / 6.0f;
  }
  for (int k = 1; k <= n; ++k) M[k] = M[k] * 0.5f;
}

void SampleCubicSpline(int n, int steps, int closed, float* x, float* y, float* outX, float* outY) {
  if (n < 1 || steps < 1) {
    outX[0] = x[0];
    outY[0] = y[0];
    return;
  }
  float sx = 0.0f, sy = 0.0f;
  if (closed == 1) {
    // A closed curve writes its first point again as P[n], so x and y need n + 1 entries. Both end
    // slopes are half the difference of the neighbours x[1] and x[n-1]; an open curve keeps slope
    // 0.
    x[n] = x[0];
    y[n] = y[0];
    sx = (x[1] - x[n - 1]) * 0.5f;
    sy = (y[1] - y[n - 1]) * 0.5f;
  }
  // Sized to the curve, kept between calls: the paint samples every curve.
  static std::vector<float> C, M, B;
  // Each piece gives steps samples, starting at t = -1 and rising by h, and P[n] closes the run.
  // For n 3 and steps 4 that is 13 samples, outX[0] to outX[12].
  const float h = 1.0f / static_cast<float>(steps);
  auto sample = [&](const float* P, float slope, float* out) {
    C.assign(static_cast<std::size_t>(n) + 1, 0.0f);
    M.assign(C.size(), 0.0f);
    B.assign(C.size(), 0.0f);
    // With steps 1 or 2 the system is not solved, so C, M and B stay zero and every sample of
    // piece i is P[i].
    if (steps > 2) SolveSplineSystem(n, slope, slope, P, C.data(), M.data(), B.data());
    int k = 0;
    for (int i = 1; i <= n; ++i) {
      float t = -1.0f;
      for (int s = 0; s < steps; ++s) {
        out[k++] = ((B[i] * t + M[i]) * t + C[i]) * t + P[i];
        t = t + h;
      }
    }
    out[n * steps] = P[n];
  };
  sample(x, sx, outX);
  sample(y, sy, outY);
  if (steps < 3) {
    if (closed == 1) {
      outX[n * steps] = outX[0];
      outY[n * steps] = outY[0];
    } else {
      outX[0] = x[0];
      outY[0] = y[0];
    }
  }
}

// ---------------------------------------------------------------------------
// Box and ticks
// ---------------------------------------------------------------------------

int PlotBoundingBox(const PlotPointTable& table, float box[4]) {
  float& xmin = box[0];
  float& ymin = box[1];
  float& xmax = box[2];
  float& ymax = box[3];
  // With no points the box stays inverted (min FLT_MAX, max -FLT_MAX), and the count returned is
  // 0.
  xmin = ymin = FLT_MAX;
  xmax = ymax = -FLT_MAX;
  int counted = 0;
  bool first = true;
  for (int set = 0; set < PLOT_SET_COUNT; ++set) {
    for (int i = 0; i < table.Count[set] && i < PLOT_POINT_SLOTS; ++i) {
      const float x = table.X[set][i], y = table.Y[set][i];
      if (first) {
        xmin = xmax = x;
        ymin = ymax = y;
        first = false;
      }
      // Because of <= and >=, a point on an edge counts as widening, so an [il] point there is
      // skipped, the first point included. For (1,1), (5,5)[il], (3,0): the box is 1,0 to 3,1 and
      // the count is 2.
      const bool widens = x <= xmin || y <= ymin || x >= xmax || y >= ymax;
      if (widens && LabelHasTag(table.Label[set][i], "[il]")) continue;
      if (x <= xmin) xmin = x;
      if (y <= ymin) ymin = y;
      if (x >= xmax) xmax = x;
      if (y >= ymax) ymax = y;
      ++counted;
    }
  }
  return counted;
}

namespace {

// "%G" with the leading zeros of the exponent dropped and its sign kept.
void TickLabel(float value, char* out) {
  char text[64];
  std::snprintf(text, sizeof text, "%G", static_cast<double>(value));
  std::string s = text;
  const std::size_t e = s.find('E');
  // %G always writes a sign after E, so the exponent digits begin at e + 2. Zeros are dropped
  // while at least one digit is left: 1E+05 becomes 1E+5.
  if (e != std::string::npos && e + 2 < s.size()) {
    std::size_t digits = e + 2;
    while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
  }
  std::snprintf(out, PLOT_TICK_LABEL_SIZE, "%s", s.c_str());
}

void AxisTicks(int mode, char labels[PLOT_MAX_TICKS][PLOT_TICK_LABEL_SIZE], float values[PLOT_MAX_TICKS],
               float min, float max, float& stepOut) {
  stepOut = 0.0f;
  const float hi = max + (max - min) * 0.00001f;
  const float lo = min - (max - min) * 0.00001f;
  const float R = hi - lo;
  if (!(R > 0.0f) || !std::isfinite(R) || !std::isfinite(lo) || !std::isfinite(hi)) return;
  const float logR = std::log10(R);
  const float k = std::trunc(logR - 0.5f);
  // a lowers the power one decade when R is at most twice 10^k. For min 0, max 7: R is about
  // 7.00014, p 0, power 1, ratio 7, step 1, and the ticks run 0 to 7. For min 0, max 1: p -1,
  // power 0.1, step 0.1.
  const float a = R <= 2.0f * std::pow(10.0f, k) ? 1.00001f : 0.0f;
  const float p = std::trunc(logR - a);
  const float power = std::pow(10.0f, p);
  const float ratio = R / power;
  float factor = 1.0f;
  // Mode 0 picks the factor from the ratio. Modes 4, 3 and 2 force 0.2, 0.25 and 0.5; any other
  // mode keeps 1.
  if ((ratio <= 2.0f && mode == 0) || mode == 4)
    factor = 0.2f;
  else if ((ratio <= 2.5f && mode == 0) || mode == 3)
    factor = 0.25f;
  else if ((ratio <= 5.0f && mode == 0) || mode == 2)
    factor = 0.5f;
  const float step = factor * power;
  if (!(step > 0.0f) || !std::isfinite(step)) return;

  float first = lo < 0.0f ? lo + std::fabs(std::fmod(lo, step)) : lo + step - std::fabs(std::fmod(lo, step));
  if (first - power == lo) first = lo;
  int stored = 0;
  for (int i = 0; i < PLOT_MAX_TICKS && first <= hi + R / 1000.0f; ++i) {
    if (first >= lo && stored < PLOT_MAX_TICKS) {
      char label[PLOT_TICK_LABEL_SIZE];
      // A value within a hundredth of a step of zero is printed as 0. values gets the label read
      // back, so each tick's value matches its text.
      TickLabel((-step / 100.0f < first && first < step / 100.0f) ? 0.0f : first, label);
      std::memcpy(labels[stored], label, PLOT_TICK_LABEL_SIZE);
      values[stored] = static_cast<float>(std::atof(label));
      ++stored;
    }
    first = first + step;
  }
  stepOut = step;
}

}  // namespace

int PlotAxisTicks(int xMode, int yMode, char labels[2][PLOT_MAX_TICKS][PLOT_TICK_LABEL_SIZE],
                  float values[2][PLOT_MAX_TICKS], float xmin, float ymin, float xmax, float ymax,
                  float steps[2]) {
  // All labels are cleared first, because AxisTicks writes none for an axis it cannot step; values
  // are not cleared.
  for (int axis = 0; axis < 2; ++axis)
    for (int i = 0; i < PLOT_MAX_TICKS; ++i) labels[axis][i][0] = '\0';
  AxisTicks(xMode, labels[0], values[0], xmin, xmax, steps[0]);
  AxisTicks(yMode, labels[1], values[1], ymin, ymax, steps[1]);
  return 0;
}

int PlotDeviceCoord(double v) {
  constexpr double kLimit = 1e6;
  // NaN is the only value that is unequal to itself, and it maps to 0. Clamping to ±1e6 keeps the
  // conversion to int defined; the conversion then truncates toward zero.
  if (!(v == v)) return 0;
  if (v > kLimit) v = kLimit;
  if (v < -kLimit) v = -kLimit;
  return static_cast<int>(v);
}
