// Geometry both plots share: cutting a segment to the plot rectangle, the
// parametric spline of a free curve, the data's bounding box, axis ticks and
// the colour table of curves, fills and interpolation lines.
#pragma once

#include "plots/plotdata.h"

// ---- Segments ----

// segment {x1, y1, x2, y2}, rect {xmin, ymin, xmax, ymax}; only numbers are
// compared, so y may grow either way.
// Mode 1 (clip): -1 nothing of the segment is to be drawn (the segment is
// left as it was, or with the nudge of a vertical or horizontal segment),
// 0 inside and unchanged, 1 cut to the rectangle (its direction kept).
// Mode 0 (clamp): ends beyond an edge move straight onto it; returns -1.
int ClipSegmentToRect(int mode, float segment[4], const float rect[4]);

// ---- Free curves ----

// Samples the curve through x[0..n], y[0..n] into n*steps + 1 points of
// outX, outY: a parametric cubic spline (parameter step 1 per point, zero end
// slopes for an open curve) when steps > 2, else the polyline with each point
// doubled. closed 1 closes the curve through point 0 and writes x[n], y[n].
// The caller sizes x and y with n + 1 entries and the outputs with
// n*steps + 1; nothing else limits n.
void SampleCubicSpline(int n, int steps, int closed, float* x, float* y, float* outX, float* outY);

// One coordinate of the clamped spline through P[0..n] at unit spacing: C[k]
// the slope at point k, M[k] half the second derivative (M[0] unhalved), B[k]
// the cubic coefficient, for segments k = 1..n. C, M, B have n + 1 entries;
// C is also the working array of the right-hand sides.
void SolveSplineSystem(int n, float startSlope, float endSlope, const float* P, float* C, float* M, float* B);

// ---- Box and ticks ----

// The smallest box {xmin, ymin, xmax, ymax} round the parsed points; a point
// labelled "[il]" that would touch or widen it is passed over (the very first
// point still seeds it). Returns the points counted; with none the box is
// {FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX}.
int PlotBoundingBox(const PlotPointTable& table, float box[4]);

constexpr int PLOT_MAX_TICKS = 51;
constexpr int PLOT_TICK_LABEL_SIZE = 40;

// Ticks of the X axis (row 0) and the Y axis (row 1) over the visible range:
// a step of 1, 2, 2.5 or 5 times a power of ten (mode 0 automatic; 1..4 force
// the factor 1, 0.5, 0.25, 0.2; other values act as 1), labels in "%G" with
// the exponent's leading zeros dropped ("1E+6", "2E-5"), a rest near zero
// labelled "0", and each tick value the label read back. A list ends at its
// first empty label. A range that is empty, reversed or not finite gets no
// ticks and step 0. Returns 0.
int PlotAxisTicks(int xMode, int yMode, char labels[2][PLOT_MAX_TICKS][PLOT_TICK_LABEL_SIZE],
                  float values[2][PLOT_MAX_TICKS], float xmin, float ymin, float xmax, float ymax,
                  float steps[2]);

// ---- Colours ----

constexpr int PLOT_COLOR_COUNT = 23;

struct PlotColor {
  const char* name;
  unsigned char r, g, b;
};

// The 23 colours of curves, fills and interpolation lines, stored everywhere
// as an index. "Black" is RGB(0, 0, 1): pure black is the border at which
// flood fills stop, and no colour of the table may stop one.
extern const PlotColor g_PlotColorTable[PLOT_COLOR_COUNT];

// ---- Device coordinates ----

// A device pixel coordinate, width or height from a real value: held to
// +-1e6 pixels and then truncated toward zero, so that no huge or non-finite
// value reaches an integer conversion (NaN gives 0).
int PlotDeviceCoord(double v);
