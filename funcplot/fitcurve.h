// The function plot's least-squares curve fits: eight models, the best-fit
// choice and the three result texts. No window and no state of its own.
//
// Points, coefficients and quality figures are single precision; every fit
// and every residual sum works in double, the fits' sums about the data's
// means.
#pragma once

#include <array>
#include <string>

#include "core/numeric.h"

// Curve model codes (the plot's model list). Codes 4 to 11 are fitted.
constexpr int FIT_BEST = 1;         // the best of codes 4 to 11
constexpr int FIT_NONE = 2;         // no curve
constexpr int FIT_LINE = 4;         // Y = A + B*X
constexpr int FIT_EXPONENTIAL = 5;  // Y = A*exp(B*X)
constexpr int FIT_POWER = 6;        // Y = A*X^B
constexpr int FIT_LOGARITHM = 7;    // Y = A + B*ln(X)
constexpr int FIT_RECIPROCAL = 8;   // Y = A + B/X
constexpr int FIT_RATIONAL = 9;     // Y = (A + B*X)/(1 + C*X)
constexpr int FIT_QUADRATIC = 10;   // Y = A + B*X + C*X^2
constexpr int FIT_CUBIC = 11;       // Y = A + B*X + C*X^2 + D*X^3
constexpr int FIT_POLYLINE = 1001;  // straight segments through the points
constexpr int FIT_NATURAL_SPLINE = 1002;
constexpr int FIT_VERTICAL_LINES = 1003;

// A, B, C, D.
using FitCoefficients = std::array<float, 4>;
// Sum of squared residuals and the coefficient of determination.
struct FitQuality {
  float sse = 0.0f;
  float rSquared = 0.0f;
};

// The residual sum's failure value.
constexpr float FIT_SSE_FAILED = -1.0f;

// Fits model code 4..11 to the n points (x at [k], y at [SPLINE_STRIDE + k]).
// Returns 0 on success, 1 on failure (then the outputs are not to be used).
// The points are left as they are.
int FitCurveModel(const PointList& points, int n, int code, FitCoefficients& coef, FitQuality& quality);

// The value of model code 4..11 at x, in double from the float coefficients,
// without domain checks (the callers test the domains their own way).
double FitModelValue(int code, const FitCoefficients& coef, double x);

// The residual sum of model code over the n points x[k], y[k], or
// FIT_SSE_FAILED when a model value or residual cannot be evaluated.
float SumSquaredResiduals(int code, int n, const float* x, const float* y, const FitCoefficients& coef);

// Improves A and B of the exponential or power model by a grid and a
// shrinking-step search. Returns 1 when a strictly smaller residual sum was
// found (new A and B kept), 0 when not (A and B restored) and -1 when the
// y values are all equal. quality.sse becomes the search's best sum.
int RefineFitBySearch(int n, int code, const float* x, const float* y, FitCoefficients& coef,
                      FitQuality& quality);

// Y = (A + B*X)/(1 + C*X) by linear least squares on Y = A + B*X - C*X*Y.
// Returns 0 or -1.
int FitRationalModel(int n, const float* x, const float* y, FitCoefficients& coef, FitQuality& quality);

// Polynomial of degree 2 or 3 by the normal equations (Gauss-Jordan with
// full pivoting). Returns 0 or -1.
int FitPolynomialModel(int degree, int n, const float* x, const float* y, FitCoefficients& coef,
                       FitQuality& quality);

// Fits codes 4 to 11 and keeps the smallest residual sum (the lower code on a
// tie); coef and quality hold the winner's fit. Returns its code, or 0 when
// no model fits.
int FitBestModel(const PointList& points, int n, FitCoefficients& coef, FitQuality& quality);

struct FitTexts {
  std::string function;  // the fitted function, e.g. "1.5 + 2 * X"
  std::string rSquared;
  std::string sse;
};

// The three result texts; all empty unless code is 4..11 and the fit
// succeeded with finite numbers.
FitTexts FormatFitTexts(int code, bool succeeded, const FitCoefficients& coef, const FitQuality& quality);
