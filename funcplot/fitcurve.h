// The function plot's least-squares curve fits: eight models, the best-fit
// choice and the three result texts. No window and no state of its own.
//
// Points, coefficients and quality figures are single precision; every fit
// and every residual sum works in double, the fits' sums about the data's
// means. A fit is also handed out whole, in double (FitFunction): the plot
// draws, measures, integrates and writes that one function, since the
// rounded coefficients cannot carry a polynomial, an exponential or a power
// far from X = 0.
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

// A fitted function in double, about a shift where the data lie far from
// X = 0: expanded in powers of X a polynomial loses every digit there, and
// A*exp(B*X) or A*X^B leaves the range of the numbers (A = 1E-119 by
// calendar year). The form by model:
// - polynomials (codes 10, 11): sum of c[j]*t^j with t = (X - centre)/scale;
// - exponential: c[0]*exp(c[1]*(X - centre));
// - power: c[0]*(X/scale)^c[1];
// - the others: their own A, B, C in c[0..2].
// centre 0 and scale 1 make it the model's own form. The quality figures of
// a fit are those of this function.
struct FitFunction {
  int code = 0;
  std::array<double, 4> c{};
  double centre = 0.0;
  double scale = 1.0;
};

// Fits model code 4..11 to the n points (x at [k], y at [SPLINE_STRIDE + k]).
// Returns 0 on success, 1 on failure (then the outputs are not to be used).
// function, when given, receives the fit; coef is its own A..D rounded to
// single precision, where an own A out of that range (the exponential by
// calendar year) comes out 0 or infinite. The points are left as they are.
int FitCurveModel(const PointList& points, int n, int code, FitCoefficients& coef, FitQuality& quality,
                  FitFunction* function = nullptr);

// The fitted function's value at x, without domain checks (the callers test
// the domains their own way).
double FitFunctionValue(const FitFunction& f, double x);
// Its coefficients A..D in the model's own form, as the own-form text writes
// them (an own A may leave the range of the numbers where f has a shift).
std::array<double, 4> FitModelCoefficients(const FitFunction& f);
// An expression the evaluator reads that holds the function to double
// precision (about its centre or scale where it has one), for integrating it.
std::string FitFunctionExpression(const FitFunction& f);

// The residual sum of model code with its own coefficients over the n points
// x[k], y[k], or FIT_SSE_FAILED when a model value or residual cannot be
// evaluated. The one residual sum of the fits: the SSE shown is this sum of
// the fitted function, in double, rounded to single precision.
float SumSquaredResiduals(int code, int n, const float* x, const float* y, const FitCoefficients& coef);

// Improves the own A and B of the exponential or power model by a grid and a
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

// How the function text is written: the model's own form (powers of X,
// A*exp(B*X), A*X^B) or about the fit's centre (powers of X - centre,
// A*exp(B*(X - centre)), A*(X/scale)^B), with the given significant digits.
struct FitTextForm {
  int digits = 6;
  bool aboutCentre = false;
};

// The form whose text the expression evaluator reads back as the fit over
// the n points: the own form where it can hold the fit, with "%G"'s six
// digits or more (up to 17), else the form about the centre. Held means that
// the written function's residual sum and the sum of its squared departures
// from the fit are within a millionth of the fit's residual sum, or, for a
// fit that leaves no more than rounding the readings to single precision
// would, that it departs from the fit by no more than the readings'
// precision.
FitTextForm ChooseFitTextForm(const FitFunction& f, int n, const float* x, const float* y);

// The three result texts; all empty unless the code is 4..11 and the fit
// succeeded with finite numbers.
FitTexts FormatFitTexts(bool succeeded, const FitFunction& f, const FitQuality& quality,
                        FitTextForm form = {});
