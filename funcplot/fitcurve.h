// The function plot's least-squares curve fits: eight models, the best-fit
// choice and the three result texts. No window and no state of its own.
//
// Points, coefficients and quality figures are single precision; every fit
// and every residual sum works in double, the fits' sums about the data's
// means. A fit is also handed out whole, in double (FitFunction): the plot
// draws, measures and integrates that one function, since the rounded
// coefficients cannot carry a polynomial far from X = 0.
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

// A fitted function in double. The polynomials (codes 10 and 11) are kept
// in t = (X - centre)/scale, c[j] the coefficient of t^j: expanded in powers
// of X about a large offset they lose every digit. The other models keep
// their own A, B, C in c[0..2] (centre 0, scale 1). The quality figures of a
// fit are those of this function.
struct FitFunction {
  int code = 0;
  std::array<double, 4> c{};
  double centre = 0.0;
  double scale = 1.0;
};

// Fits model code 4..11 to the n points (x at [k], y at [SPLINE_STRIDE + k]).
// Returns 0 on success, 1 on failure (then the outputs are not to be used).
// coef is the fit rounded to single precision; function, when given,
// receives the fit itself. The points are left as they are.
int FitCurveModel(const PointList& points, int n, int code, FitCoefficients& coef, FitQuality& quality,
                  FitFunction* function = nullptr);

// The value of model code 4..11 at x from coefficients A..D of the model's
// own form (powers of X for the polynomials), without domain checks (the
// callers test the domains their own way).
double FitModelValue(int code, const std::array<double, 4>& coef, double x);
double FitModelValue(int code, const FitCoefficients& coef, double x);
// The fitted function's value at x, likewise without domain checks.
double FitFunctionValue(const FitFunction& f, double x);
// Its coefficients A..D in the model's own form, as the text writes them.
std::array<double, 4> FitModelCoefficients(const FitFunction& f);
// An expression the evaluator reads that holds the function to double
// precision (the polynomials about their centre), for integrating it.
std::string FitFunctionExpression(const FitFunction& f);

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
int FitRationalModel(int n, const float* x, const float* y, FitCoefficients& coef, FitQuality& quality,
                     FitFunction* function = nullptr);

// Polynomial of degree 2 or 3 by the normal equations (Gauss-Jordan with
// full pivoting) in the centred t of FitFunction. Returns 0 or -1.
int FitPolynomialModel(int degree, int n, const float* x, const float* y, FitCoefficients& coef,
                       FitQuality& quality, FitFunction* function = nullptr);

// Fits codes 4 to 11 and keeps the smallest residual sum (the lower code on a
// tie); coef, quality and function hold the winner's fit. Returns its code,
// or 0 when no model fits.
int FitBestModel(const PointList& points, int n, FitCoefficients& coef, FitQuality& quality,
                 FitFunction* function = nullptr);

struct FitTexts {
  std::string function;  // the fitted function, e.g. "1.5 + 2 * X"
  std::string rSquared;
  std::string sse;
};

// The significant digits the function text needs to hold f over the n
// points: "%G"'s six where they do, more (up to 17) where the rounded
// coefficients would make another curve. Held means that the written
// function's residual sum shows as the fit's (it exceeds it by the sum of
// the squared departures, kept within a millionth of it), or, for a fit
// without residuals, that it departs from the fit by no more than the
// readings' single precision.
int FitTextDigits(const FitFunction& f, int n, const float* x, const float* y);

// The three result texts; all empty unless the code is 4..11 and the fit
// succeeded with finite numbers. The coefficients are written with the
// given significant digits.
FitTexts FormatFitTexts(bool succeeded, const FitFunction& f, const FitQuality& quality, int digits = 6);
