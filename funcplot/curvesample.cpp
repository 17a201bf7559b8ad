/*
 * Fills a curve store (row 0 pixel x, row 1 pixel y, the last sample number at slot 1, samples
 * from slot 2) for a fitted model or for an interpolation through the points. SampleFittedCurve
 * takes one x per pixel column and turns the domain gaps and poles of the power, logarithm,
 * reciprocal and rational models into values one span beyond the frame, plus breaks.
 * SampleInterpolation evaluates polyline or spline coefficients inside the data range, snapping to
 * each data point, and also integrates the interpolation exactly. Both send every sample through
 * StoreCurveSample, which adds to the trapezoid sums, clamps y to the frame and advances the
 * number. Both then finish with TrimCurveEdgeRuns.
 */
#include "funcplot/curvesample.h"

#include <algorithm>
#include <cmath>

namespace funcplot {

namespace {

// Last usable sample number: slot 2 + number must lie inside the row.
constexpr int kLastSample = PLOT_CURVE_CAPACITY - 3;

// Writes PLOT_NOT_SET to both rows at the current slot and records it as the last sample. Once the
// store is full it writes nothing and the break is lost.
void AppendBreak(CurveRows curve, int& sampleNumber) {
  if (sampleNumber > kLastSample) return;
  curve[0][2 + sampleNumber] = PLOT_NOT_SET;
  curve[1][2 + sampleNumber] = PLOT_NOT_SET;
  curve[0][1] = static_cast<float>(sampleNumber);
  ++sampleNumber;
}

}  // namespace

FrameMapping::FrameMapping(const int frame[4], const PlotView& v)
    : left(static_cast<float>(frame[FRAME_LEFT])),
      bottom(static_cast<float>(frame[FRAME_BOTTOM])),
      width(static_cast<float>(frame[FRAME_WIDTH])),
      height(static_cast<float>(frame[FRAME_HEIGHT])),
      dx(v.xmax - v.xmin),
      dy(v.ymax - v.ymin),
      view(v) {}

void StoreCurveSample(double pixelOffset, double x, double y, double prevX, double prevY, bool skip,
                      CurveSums& sums, const int frame[4], const PlotView& view, CurveRows curve,
                      int& sampleNumber) {
  // Slot 2 + kLastSample is PLOT_CURVE_CAPACITY - 1, the last slot of a row.
  if (sampleNumber < 0 || sampleNumber > kLastSample) return;
  const float left = static_cast<float>(frame[FRAME_LEFT]);
  const float bottom = static_cast<float>(frame[FRAME_BOTTOM]);
  const float height = static_cast<float>(frame[FRAME_HEIGHT]);
  // A skipped sample changes neither the sums nor row 0.
  if (skip) {
    curve[1][2 + sampleNumber] = bottom - height;
    return;
  }
  // Every sample stored while the number is still 0 resets the sums. After that, each adds a
  // trapezoid: x from 1 to 2 with y 3 and 5 adds 4 to sum and 4 to absSum.
  if (sampleNumber == 0) {
    sums = CurveSums();
  } else {
    const double piece = (x - prevX) * (y + prevY) * 0.5;
    sums.sum += piece;
    sums.absSum += std::fabs(piece);
  }
  // hh is the height above the bottom edge in pixels. Inside the frame y maps to bottom - hh; hh
  // of 0 or less, or not a number, maps to bottom; hh of height or more maps to the top. With ymin
  // 0, ymax 10 and height 200, y 12.5 gives hh 250 and lands on the top edge.
  const double hh = (y - view.ymin) * height / (view.ymax - view.ymin);
  float pixelY = bottom - height;
  if (hh > 0.0 && hh < height)
    pixelY = static_cast<float>(bottom - hh);
  else if (!(hh > 0.0))
    pixelY = bottom;
  const float pixelX = static_cast<float>(left + pixelOffset);
  curve[0][2 + sampleNumber] = pixelX;
  curve[1][2 + sampleNumber] = pixelY;
  curve[0][1] = static_cast<float>(sampleNumber);
  // A sample at or left of the left edge stays in slot 2 and the next sample overwrites it.
  if (pixelX > left) ++sampleNumber;
}

void SampleFittedCurve(const FitFunction& fit, const PlotView& view, const int frame[4], CurveRows curve,
                       CurveSums& sums) {
  const int width = frame[FRAME_WIDTH];
  // With no width nothing is written, and the store keeps what it held.
  if (width <= 0) return;
  const int code = fit.code;
  const double b = fit.c[1];
  const double c = fit.c[2];
  const double dy = static_cast<double>(view.ymax) - view.ymin;
  const double ylo = view.ymin - dy;  // one span beyond the frame
  const double yhi = view.ymax + dy;
  const double h = (static_cast<double>(view.xmax) - view.xmin) / width;
  // With h one column, sample i falls at xmin + (i - 1)·h, so the loop's width + 2 samples end
  // exactly at xmax.
  double x = view.xmin - 2.0 * h;
  double y = 0.0;
  int sampleNumber = 0;
  int pendingEdge = 0;  // model 9: 1 enter from the top, 2 from the bottom
  int tally = 0;        // model 9: rising minus falling samples so far
  // Seeded with the denominator at the first sample's x, so that sample cannot count as a
  // crossing.
  double previousDen = 1.0 + c * (x + h);
  for (int i = 0; i <= width + 1; ++i) {
    const double prevX = x;
    const double prevY = y;
    x += h;
    bool skip = false;
    switch (code) {
      case FIT_LINE:
      case FIT_EXPONENTIAL:
      case FIT_QUADRATIC:
      case FIT_CUBIC: y = FitFunctionValue(fit, x); break;
      case FIT_POWER:
        if (x > 0.0)
          y = FitFunctionValue(fit, x);
        else
          skip = true;
        break;
      case FIT_LOGARITHM:
        if (x > 0.0)
          y = FitFunctionValue(fit, x);
        else
          y = b > 0.0 ? ylo : yhi;
        break;
      case FIT_RECIPROCAL:
        // The column just left of 0 goes to the edge picked by b's sign. The column holding 0
        // writes two breaks and then starts at the other edge, so the pen never joins the two
        // branches.
        if (x < 0.0 && 0.0 <= x + h) {
          y = b < 0.0 ? yhi : ylo;
        } else if (0.0 <= x && x < h) {
          AppendBreak(curve, sampleNumber);
          AppendBreak(curve, sampleNumber);
          y = b >= 0.0 ? yhi : ylo;
        } else {
          y = FitFunctionValue(fit, x);
        }
        break;
      case FIT_RATIONAL: {
        const double den = 1.0 + c * x;
        if (pendingEdge != 0) {
          AppendBreak(curve, sampleNumber);
          AppendBreak(curve, sampleNumber);
          y = pendingEdge == 2 ? ylo : yhi;
          pendingEdge = 0;
        } else {
          if (den == 0.0) {
            // A zero denominator repeats the last y.
            y = prevY;
          } else {
            y = FitFunctionValue(fit, x);
            const bool crossed = (previousDen <= 0.0 && den > 0.0) || (previousDen >= 0.0 && den < 0.0);
            if (crossed) {
              // A rising branch leaves through the top and the next one
              // comes in from the bottom; a falling one the other way round.
              if (tally >= 0) {
                y = yhi;
                pendingEdge = 2;
              } else {
                y = ylo;
                pendingEdge = 1;
              }
            }
            // The tally also counts the crossing sample, which sits at an edge.
            tally += prevY < y ? 1 : -1;
          }
        }
        previousDen = den;
        break;
      }
      // Any other code returns on the first column, before anything is written or trimmed.
      default: return;
    }
    StoreCurveSample(i, x, y, prevX, prevY, skip, sums, frame, view, curve, sampleNumber);
  }
  TrimCurveEdgeRuns(curve, frame);
}

namespace {

// Integral of the spline over [u0, u1] clipped to the data range, summed
// segment by segment in single precision (Real float), or in double.
template <class Real>
Real SplineIntegral(const SplineCoefficients& s, const float* xs, int n, float u0, float u1) {
  Real total = 0;
  for (int p = 0; p + 1 < n; ++p) {
    const float from = std::max(u0, xs[p]);
    const float to = std::min(u1, xs[p + 1]);
    if (!(to > from)) continue;
    auto antiderivative = [&](Real t) {
      return s[p] * t + s[SPLINE_STRIDE + p] * t * t / Real(2) +
             s[2 * SPLINE_STRIDE + p] * t * t * t / Real(3) +
             s[3 * SPLINE_STRIDE + p] * t * t * t * t / Real(4);
    };
    // Each segment's polynomial is in t = x - xs[p], so both ends are taken relative to the
    // segment start.
    total += antiderivative(Real(to) - xs[p]) - antiderivative(Real(from) - xs[p]);
  }
  return total;
}

// The integral of the spline over [u0, u1] less what lies outside the
// data's [xs[0], xs[n - 1]], in single precision; in double where that
// passes the largest float (points beside it), whose sums would make it
// no number.
template <class Real>
Real InterpolationIntegral(const SplineCoefficients& s, const float* xs, int n, float u0, float u1) {
  const Real whole = SplineIntegral<Real>(s, xs, n, xs[0], xs[n - 1]);
  // With data from 0 to 10, u0 2 and u1 7, this is [2,10] + [0,7] - [0,10] = [2,7]. Ends outside
  // the data range contribute nothing.
  return SplineIntegral<Real>(s, xs, n, u0, xs[n - 1]) + SplineIntegral<Real>(s, xs, n, xs[0], u1) - whole;
}

}  // namespace

void SampleInterpolation(int code, const PointList& points, int n, float plotXmin, float plotXmax,
                         const PlotView& view, const int frame[4], CurveRows curve, CurveSums& sums,
                         double& splineIntegral) {
  n = std::min(n, NUMBER_LIST_MAX_PAIRS);
  // Nothing is written here, so splineIntegral and the store keep their old values.
  if (n < 2 || (code != FIT_POLYLINE && code != FIT_NATURAL_SPLINE)) return;
  const float* xs = points.data();
  const float* ys = points.data() + SPLINE_STRIDE;
  if (code == FIT_NATURAL_SPLINE) {
    for (int k = 0; k + 1 < n; ++k) {
      // The natural spline needs distinct X between neighbours; any equal pair ends the call
      // without a curve.
      if (xs[k] == xs[k + 1]) return;
    }
  }
  // Static storage reused on every call, zeroed first so that no coefficients are left over from a
  // longer list.
  static SplineCoefficients spline;
  spline.fill(0.0f);
  CubicSplineCoefficients(code == FIT_POLYLINE ? SPLINE_STRAIGHT : SPLINE_NATURAL, points, spline, n, xs[0],
                          xs[n - 1]);

  float xs0 = plotXmin;
  if (xs[0] >= xs0) xs0 = xs[0];
  float xe = plotXmax;
  if (xs[n - 1] <= xe) xe = xs[n - 1];
  // The sampled range is the overlap of the plot limits and the data range. When they do not
  // overlap, the whole view is sampled.
  if (xs0 >= xe) {
    xs0 = view.xmin;
    xe = view.xmax;
  }
  const double pixelsPerUnit = frame[FRAME_WIDTH] / (static_cast<double>(view.xmax) - view.xmin);
  // 797 steps span the sampled range; the iteration and sample limits in the loop cap the work.
  const double normalStep = (static_cast<double>(xe) - xs0) / 797.0;
  double x = xs0 - normalStep;
  double y = 0.0;
  double offset = (static_cast<double>(xs0) - plotXmin) * pixelsPerUnit;
  double prevX = x;
  double prevY = 0.0;
  int p = 0;
  int next = 0;
  bool equalXPending = false;
  int sampleNumber = 0;
  // equalXPending keeps the loop going at xe, so the second of two points sharing an X is still
  // taken.
  for (int iteration = 0; iteration < 1006 && (x < xe || equalXPending) && sampleNumber <= 1005;
       ++iteration) {
    // The very first sample lies left of the data or on the frame's edge.
    const double h = iteration == 0 ? 0.0 : normalStep;
    const double before = x;
    bool snapped = false;
    equalXPending = false;
    // A data point inside the next step becomes the sample itself, with its own y. A second point
    // at the same X snaps on the following turn, which draws a vertical step.
    if (next < n && x <= xs[next] && xs[next] < x + h) {
      x = xs[next];
      y = ys[next];
      equalXPending = next + 1 < n && xs[next + 1] == xs[next];
      ++next;
      snapped = true;
    } else {
      x = std::min(x + h, static_cast<double>(xe));
    }
    offset += (x - before) * pixelsPerUnit;
    // Samples outside the data range are not stored, but offset has already advanced past them.
    if (x < xs[0] || x > xs[n - 1]) continue;
    if (!snapped) {
      while (p < n - 2 && xs[p + 1] <= x) ++p;
      const double u = x - xs[p];
      y = spline[p] + spline[SPLINE_STRIDE + p] * u + spline[2 * SPLINE_STRIDE + p] * u * u +
          spline[3 * SPLINE_STRIDE + p] * u * u * u;
    }
    StoreCurveSample(offset, x, y, prevX, prevY, false, sums, frame, view, curve, sampleNumber);
    prevX = x;
    prevY = y;
  }
  TrimCurveEdgeRuns(curve, frame);

  splineIntegral = InterpolationIntegral<float>(spline, xs, n, xs0, xe);
  // The float result turns infinite near the largest float; double holds those sums.
  if (!std::isfinite(splineIntegral)) splineIntegral = InterpolationIntegral<double>(spline, xs, n, xs0, xe);
}

void TrimCurveEdgeRuns(CurveRows curve, const int frame[4]) {
  const float bottom = static_cast<float>(frame[FRAME_BOTTOM]);
  const float top = bottom - static_cast<float>(frame[FRAME_HEIGHT]);
  // The count comes from slot 1 and is clamped so that k + 1 never leaves the store.
  const int last = std::min(static_cast<int>(curve[0][1]), kLastSample);
  auto inside = [&](int k) {
    const float y = curve[1][2 + k];
    return y > top && y < bottom;
  };
  auto onEdge = [&](int k) {
    const float y = curve[1][2 + k];
    return y == top || y == bottom;
  };
  bool crossing = false;
  for (int k = 0; k + 1 <= last; ++k) {
    // An inside sample beside an edge sample marks where the curve reaches or leaves the edge.
    if ((inside(k) && onEdge(k + 1)) || (onEdge(k) && inside(k + 1))) {
      crossing = true;
      continue;
    }
    if (inside(k) || inside(k + 1)) continue;
    // The first edge sample after a crossing is kept by stepping past it.
    if (crossing) {
      // Keep the sample where the curve reached the edge.
      ++k;
      crossing = false;
      if (k + 1 > last) break;
    }
    // An edge sample followed by the same edge y becomes a break, so an edge run keeps only its
    // first and last samples.
    if (onEdge(k) && curve[1][2 + k] == curve[1][2 + k + 1]) {
      curve[0][2 + k] = PLOT_NOT_SET;
      curve[1][2 + k] = PLOT_NOT_SET;
    }
  }
}

}  // namespace funcplot
