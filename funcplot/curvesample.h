// Pixel samples of the function plot's curve 0: the fitted model over the
// whole view, or the polyline or natural spline through the points over the
// part of the data range in view, with the trapezoid sums and the exact
// integral of the interpolation. Samples are clamped to the frame; poles and
// edge runs become pen breaks.
#pragma once

#include <cfloat>
#include <cmath>

#include "core/numeric.h"
#include "funcplot/fitcurve.h"
#include "funcplot/plotstate.h"

namespace funcplot {

// The view the samples are mapped through (the axis limits as drawn).
struct PlotView {
  float xmin = 0.0f;
  float xmax = 0.0f;
  float ymin = 0.0f;
  float ymax = 0.0f;
};

// The frame's pixel mapping of a view, in single precision.
struct FrameMapping {
  FrameMapping(const int frame[4], const PlotView& view);
  float PixelX(float x) const { return left + Share(x - view.xmin, width, dx); }
  float PixelY(float y) const { return bottom - Share(y - view.ymin, height, dy); }
  // offset * size / span; in double where the product is beyond a float
  // while the quotient is not (a point beside the largest float), so that
  // the point lands on its pixel rather than infinitely far. A quotient
  // beyond a float too (a point far outside a zoomed view) stays infinite.
  static float Share(float offset, float size, float span) {
    const float product = offset * size;
    if (std::isfinite(product) || !std::isfinite(offset)) return product / span;
    const double share = static_cast<double>(offset) * size / span;
    return std::fabs(share) <= FLT_MAX ? static_cast<float>(share) : product / span;
  }
  float left, bottom, width, height, dx, dy;
  PlotView view;
};

// Signed trapezoid sum of the stored samples and the sum of its absolute
// pieces.
struct CurveSums {
  double sum = 0.0;
  double absSum = 0.0;
};

// A curve store: row 0 pixel x, row 1 pixel y (g_PlotCurves or g_PlotCurves + 2).
using CurveRows = float (*)[PLOT_CURVE_CAPACITY];

// Stores one sample at slot 2 + sampleNumber (or, with skip, only moves the
// slot's y to the top edge so that the slot is reused). The number advances
// only right of the frame's left edge. Nothing is written past the store.
void StoreCurveSample(double pixelOffset, double x, double y, double prevX, double prevY, bool skip,
                      CurveSums& sums, const int frame[4], const PlotView& view, CurveRows curve,
                      int& sampleNumber);

// Samples a fitted function (model code 4..11) at one x per pixel column.
void SampleFittedCurve(const FitFunction& fit, const PlotView& view, const int frame[4], CurveRows curve,
                       CurveSums& sums);

// Samples the polyline (FIT_POLYLINE) or natural spline (FIT_NATURAL_SPLINE)
// through the n sorted points between plotXmin..plotXmax (g_PlotLimits) and
// the data range; splineIntegral receives the exact integral of the
// interpolation over that range (left alone when no curve is made).
void SampleInterpolation(int code, const PointList& points, int n, float plotXmin, float plotXmax,
                         const PlotView& view, const int frame[4], CurveRows curve, CurveSums& sums,
                         double& splineIntegral);

// Turns the inner samples of every run along the top or bottom edge into
// breaks, keeping the samples where the curve leaves and re-enters.
void TrimCurveEdgeRuns(CurveRows curve, const int frame[4]);

}  // namespace funcplot
