// Least-squares curve fits of the function plot.
//
// Every fit takes its sums about the data's means, in double: sums of raw
// readings with a large offset (times in seconds, pressures in pascal)
// cancel away otherwise. Each fit gives its function in double
// (FitFunction), whose residual sum and R^2 are the fit's quality figures;
// the coefficients and figures are kept in single precision, as the plot
// shows them. A value that is not finite anywhere makes that fit fail, so
// no "NAN" or "INF" ever reaches the window and such a fit never wins the
// best-fit comparison. The function text is checked by the expression
// evaluator itself: it is what the user types into f(x).
#include "funcplot/fitcurve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/expr.h"

namespace {

bool IsFinite(float v) { return std::isfinite(v); }

int CoefficientCount(int code) {
  return code == FIT_CUBIC ? 4 : (code == FIT_RATIONAL || code == FIT_QUADRATIC) ? 3 : 2;
}

// n as the fits use it: never more than a point row holds.
int ClampCount(int n) { return std::clamp(n, 0, SPLINE_STRIDE); }

double Mean(int n, const double* v) {
  if (n <= 0) return 0.0;
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += v[k];
  return sum / n;
}

// The sum of squares of y about its mean (n times it is n*sum(y^2) -
// (sum y)^2, without the cancellation).
double SquaresAboutMean(int n, const float* y) {
  std::vector<double> v(y, y + n);
  const double mean = Mean(n, v.data());
  double sum = 0.0;
  for (double value : v) sum += (value - mean) * (value - mean);
  return sum;
}

// R^2 = 1 - SSE/sum((y - mean)^2) over the raw y values. Returns false
// (rSquared untouched) when the y values are all equal.
bool RawRSquared(int n, const float* y, float sse, float& rSquared) {
  const double squares = SquaresAboutMean(n, y);
  if (squares == 0.0) return false;
  rSquared = sse == 0.0f ? 1.0f : static_cast<float>(1.0 - sse / squares);
  return true;
}

bool IsPolynomial(int code) { return code == FIT_QUADRATIC || code == FIT_CUBIC; }

// A double in single precision; beyond its range infinite, as the hardware
// would make it, not an undefined conversion.
float ToFloat(double v) {
  if (std::fabs(v) > FLT_MAX) return static_cast<float>(std::copysign(HUGE_VAL, v));
  return static_cast<float>(v);
}

// Whether the evaluator reads the number text whole: its sign aside, no
// longer than the longest number it takes.
bool ReadableLength(const char* text) {
  return std::strlen(text) - (text[0] == '-' ? 1 : 0) <= EXPR_LONGEST_NUMBER;
}

// The number text with the fewest decimals, or else significant digits,
// that the expression evaluator reads as a number within tolerance of v
// (a centre the function text writes as "2020.5", not "2.0205E+03"); empty
// when there is none.
std::string ShortText(double v, double tolerance) {
  char buffer[400];
  const auto fits = [&buffer, v, tolerance] {
    return ReadableLength(buffer) && std::fabs(std::strtod(buffer, nullptr) - v) <= tolerance;
  };
  for (int decimals = 0; decimals <= 15; ++decimals) {
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    if (fits()) return buffer;
  }
  for (int digits = 1; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, v);
    if (fits()) return buffer;
  }
  return "";
}

// The number of ShortText, or v itself where it has none.
double ShortNumber(double v, double tolerance) {
  const std::string text = ShortText(v, tolerance);
  return text.empty() ? v : std::strtod(text.c_str(), nullptr);
}

// The centre of the polynomials and the exponential: near the mean of the
// x values, within a hundredth of their spread about it.
double ShortCentre(int n, const double* x, double& spread) {
  const double mean = Mean(n, x);
  spread = 0.0;
  for (int k = 0; k < n; ++k) spread = std::max(spread, std::fabs(x[k] - mean));
  return ShortNumber(mean, spread / 100.0);
}

}  // namespace

double FitFunctionValue(const FitFunction& f, double x) {
  const double a = f.c[0];
  const double b = f.c[1];
  const double c = f.c[2];
  switch (f.code) {
    case FIT_LINE: return a + b * x;
    case FIT_EXPONENTIAL: return a * std::exp(b * (x - f.centre));
    case FIT_POWER: return a * std::pow(x / f.scale, b);
    case FIT_LOGARITHM: return a + b * std::log(x);
    case FIT_RECIPROCAL: return a + b / x;
    case FIT_RATIONAL: return (a + b * x) / (1.0 + c * x);
    case FIT_QUADRATIC:
    case FIT_CUBIC: {
      const double t = (x - f.centre) / f.scale;
      double value = 0.0;
      for (int j = CoefficientCount(f.code) - 1; j >= 0; --j) value = value * t + f.c[j];
      return value;
    }
    default: return 0.0;
  }
}

std::array<double, 4> FitModelCoefficients(const FitFunction& f) {
  std::array<double, 4> own = f.c;
  switch (f.code) {
    case FIT_EXPONENTIAL: own[0] = f.c[0] * std::exp(-f.c[1] * f.centre); break;
    case FIT_POWER: own[0] = f.c[0] * std::pow(f.scale, -f.c[1]); break;
    case FIT_QUADRATIC:
    case FIT_CUBIC:
      // sum c_j t^j with t = (X - centre)/scale, expanded in powers of X.
      own = {};
      for (int j = 0; j < CoefficientCount(f.code); ++j) {
        const double cj = f.c[j] / std::pow(f.scale, j);
        double binomial = 1.0;  // j over i
        for (int i = j; i >= 0; --i) {
          own[i] += cj * binomial * std::pow(-f.centre, j - i);
          binomial = binomial * i / (j - i + 1);
        }
      }
      break;
    default: break;
  }
  return own;
}

namespace {

// The points of residual sums of one model about one centre and scale,
// with what the sums need worked out once per point set instead of once per
// point and sum: the exponent's variable of every point (X - centre for the
// exponential, ln(X/scale) for the power model, whose (X/scale)^B is
// exp(B ln(X/scale)) there) and the points that decide the models' domains.
class ResidualPoints {
 public:
  ResidualPoints(const FitFunction& shape, int n, const float* x, const float* y)
      : shape_(shape), n_(ClampCount(n)), x_(x), y_(y) {
    const int code = shape.code;
    if (code == FIT_EXPONENTIAL || code == FIT_POWER) w_.resize(static_cast<size_t>(n_));
    for (int k = 0; k < n_; ++k) {
      const double xk = x[k];
      if (code == FIT_EXPONENTIAL) {
        w_[k] = xk - shape.centre;
        largestAbsW_ = std::max(largestAbsW_, std::fabs(w_[k]));
      } else if (code == FIT_POWER) {
        const double q = xk / shape.scale;
        // |q| or 1/|q|, whichever is at most 1.
        smallestT_ = std::min(smallestT_, std::fabs(std::fabs(q) <= 1.0 ? q : 1.0 / q));
        if (q > 0.0) w_[k] = std::log(q);
      }
      if (xk == 0.0) zeroX_ = true;
    }
  }

  // The residual sum of the shape's model with coefficients c, or -1 when a
  // model value or residual cannot be evaluated.
  double Sum(const std::array<double, 4>& c) const {
    const int code = shape_.code;
    if (code < FIT_LINE || code > FIT_CUBIC) return -1.0;
    const double a = c[0];
    const double b = c[1];
    switch (code) {
      case FIT_EXPONENTIAL:
        // exp overflows or underflows past |B w| = 705 somewhere.
        if (std::fabs(b * largestAbsW_) >= 705.0) return -1.0;
        break;
      case FIT_POWER:
        // (X/scale)^B underflows to 0 for a small |X/scale| with a large B,
        // or for a large one with a large negative B; neither gives a
        // usable model value.
        if (std::pow(smallestT_, std::fabs(b)) == 0.0) return -1.0;
        break;
      case FIT_LOGARITHM:
      case FIT_RECIPROCAL:
        if (zeroX_) return -1.0;
        break;
      default: break;
    }
    FitFunction f = shape_;
    f.c = c;
    // A whole B keeps pow, which is exact where X^B is (y = 2x fits with a
    // residual sum of exactly 0).
    const bool byLogarithm = code == FIT_POWER && b != std::trunc(b);
    double sum = 0.0;
    for (int k = 0; k < n_; ++k) {
      const double xk = x_[k];
      double value;
      if (code == FIT_EXPONENTIAL || (byLogarithm && xk > 0.0)) {
        value = a * std::exp(b * w_[k]);
      } else {
        if (code == FIT_RATIONAL && 1.0 + c[2] * xk == 0.0) return -1.0;
        value = FitFunctionValue(f, xk);
      }
      const double r = y_[k] - value;
      if (!std::isfinite(r) || std::fabs(r) >= 1e153) return -1.0;
      sum += r * r;
    }
    return sum >= 0.0 && std::isfinite(sum) ? sum : -1.0;
  }

  // The residual sum in single precision, or FIT_SSE_FAILED.
  float SumAsFloat(const FitCoefficients& coef) const {
    const double sum = Sum({coef[0], coef[1], coef[2], coef[3]});
    if (sum < 0.0) return FIT_SSE_FAILED;
    const float sse = static_cast<float>(sum);
    return IsFinite(sse) ? sse : FIT_SSE_FAILED;
  }

  // From A and B of the exponential or power model in c, the least-squares
  // optimum nearby, by damped Gauss-Newton steps in double: the search
  // works on single-precision pairs and stops short of it. A step is taken
  // only where it lowers the residual sum.
  void Descend(std::array<double, 4>& c) const {
    double sse = Sum(c);
    if (sse < 0.0) return;
    double damping = 1e-3;
    for (int iteration = 0; iteration < 200 && damping < 1e20 && sse > 0.0; ++iteration) {
      // The normal equations of the linearised step: J'J d = J'r, with J the
      // derivatives of A exp(B w) by A and by B.
      double aa = 0.0, ab = 0.0, bb = 0.0, ra = 0.0, rb = 0.0;
      for (int k = 0; k < n_; ++k) {
        const double e = std::exp(c[1] * w_[k]);
        const double r = y_[k] - c[0] * e;
        const double da = e;
        const double db = c[0] * w_[k] * e;
        aa += da * da;
        ab += da * db;
        bb += db * db;
        ra += da * r;
        rb += db * r;
      }
      const double daa = aa * (1.0 + damping);
      const double dbb = bb * (1.0 + damping);
      const double det = daa * dbb - ab * ab;
      if (!(det > 0.0) || !std::isfinite(det)) break;
      std::array<double, 4> trial = c;
      trial[0] += (ra * dbb - rb * ab) / det;
      trial[1] += (rb * daa - ra * ab) / det;
      const double s = Sum(trial);
      if (s >= 0.0 && s < sse) {
        const bool settled = sse - s <= 1e-14 * sse;
        c = trial;
        sse = s;
        damping *= 0.1;
        if (settled) break;
      } else {
        damping *= 10.0;
      }
    }
  }

 private:
  FitFunction shape_;
  int n_;
  const float* x_;
  const float* y_;
  std::vector<double> w_;
  double largestAbsW_ = 0.0;
  double smallestT_ = 1.0;
  bool zeroX_ = false;
};

// SSE and R^2 = 1 - SSE/sum((y - mean)^2) of f over the points, and the
// model's own coefficients of f rounded to single precision. False when the
// residual sum cannot be evaluated or the y values are all equal.
bool MeasureFitAndRoundCoefficients(const FitFunction& f, int n, const float* x, const float* y,
                                    FitCoefficients& coef, FitQuality& quality) {
  const std::array<double, 4> own = FitModelCoefficients(f);
  for (int i = 0; i < CoefficientCount(f.code); ++i) coef[i] = ToFloat(own[i]);
  const double sse = ResidualPoints(f, n, x, y).Sum(f.c);
  if (sse < 0.0) return false;
  quality.sse = ToFloat(sse);
  return RawRSquared(n, y, quality.sse, quality.rSquared);
}

// RefineFitBySearch over the points' model and shape.
int SearchPair(const ResidualPoints& points, int n, const float* y, FitCoefficients& coef,
               FitQuality& quality) {
  constexpr int kGridSteps = 50;
  constexpr float kStepMultiplier = 8.0f;
  constexpr int kIterations = 200;
  const double exponent = 9.16711 / 200.0 + 0.00520684;
  const double scale = std::pow(200.0, exponent);

  const float a0 = coef[0];
  const float b0 = coef[1];
  const float stepA = a0 / kGridSteps;
  const float stepB = b0 / kGridSteps;
  float best = points.SumAsFloat(coef);
  bool searchFailed = best == FIT_SSE_FAILED;

  // Grid from the linearised values down to 0 in each coefficient; a row is
  // left as soon as the sum starts to grow again.
  float bestA = a0;
  float bestB = b0;
  float a = a0 + stepA;
  for (int i = 0; i <= kGridSteps && !searchFailed; ++i) {
    a -= stepA;
    float b = b0 + stepB;
    float previous = 0.0f;
    for (int k = 0; k <= kGridSteps; ++k) {
      b -= stepB;
      FitCoefficients trial = coef;
      trial[0] = a;
      trial[1] = b;
      float s = points.SumAsFloat(trial);
      if (s == FIT_SSE_FAILED) {
        searchFailed = true;
        break;
      }
      if (s < best) {
        best = s;
        bestA = a;
        bestB = b;
      } else if (k > 0 && s > previous) {
        break;
      }
      previous = s;
    }
  }

  if (searchFailed) {
    best = FLT_MAX;
  } else {
    // Shrinking steps around the best grid point, A then B in each round.
    coef[0] = bestA;
    coef[1] = bestB;
    float delta[2] = {kStepMultiplier * stepA, kStepMultiplier * stepB};
    bool stop = false;
    for (int j = 1; j <= kIterations && !stop && best != 0.0f; ++j) {
      const double shrink = 2.0 - std::pow(static_cast<double>(j), exponent) / scale;
      for (int which = 0; which < 2 && !stop; ++which) {
        delta[which] = static_cast<float>(delta[which] / shrink);
        if (delta[which] == 0.0f) continue;
        const float keep = coef[which];
        coef[which] = static_cast<float>(static_cast<double>(keep) + delta[which]);
        const float plus = points.SumAsFloat(coef);
        coef[which] = static_cast<float>(static_cast<double>(keep) - delta[which]);
        const float minus = points.SumAsFloat(coef);
        coef[which] = keep;
        if (plus < minus && plus < best && plus != FIT_SSE_FAILED) {
          coef[which] = static_cast<float>(static_cast<double>(keep) + delta[which]);
          best = plus;
        } else if (minus < best && minus != FIT_SSE_FAILED) {
          coef[which] = static_cast<float>(static_cast<double>(keep) - delta[which]);
          best = minus;
        }
        if (plus == FIT_SSE_FAILED || minus == FIT_SSE_FAILED) stop = true;
      }
    }
  }

  int result = best < quality.sse ? 1 : 0;
  quality.sse = best;
  if (!RawRSquared(n, y, best, quality.rSquared)) result = -1;
  if (result != 1) {
    coef[0] = a0;
    coef[1] = b0;
  }
  return result;
}

}  // namespace

float SumSquaredResiduals(int code, int n, const float* x, const float* y, const FitCoefficients& coef) {
  return ResidualPoints(FitFunction{code}, n, x, y).SumAsFloat(coef);
}

int RefineFitBySearch(int n, int code, const float* x, const float* y, FitCoefficients& coef,
                      FitQuality& quality) {
  n = ClampCount(n);
  return SearchPair(ResidualPoints(FitFunction{code}, n, x, y), n, y, coef, quality);
}

int FitRationalModel(int n, const float* x, const float* y, FitCoefficients& coef, FitQuality& quality,
                     FitFunction* function) {
  n = ClampCount(n);
  if (n < 2) return -1;
  // Y = A + B*X + E*W with W = X*Y and E = -C: a plane through the centred
  // points (X, W, Y), whose two slopes come from a 2 x 2 system.
  std::vector<double> xd(x, x + n), yd(y, y + n), wd(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) wd[k] = xd[k] * yd[k];
  const double mx = Mean(n, xd.data());
  const double my = Mean(n, yd.data());
  const double mw = Mean(n, wd.data());
  double sxx = 0, sww = 0, sxw = 0, sxy = 0, swy = 0;
  for (int k = 0; k < n; ++k) {
    const double u = xd[k] - mx, w = wd[k] - mw, v = yd[k] - my;
    sxx += u * u;
    sww += w * w;
    sxw += u * w;
    sxy += u * v;
    swy += w * v;
  }
  const double det = sxx * sww - sxw * sxw;
  if (det == 0.0) return -1;
  const double b = (sxy * sww - swy * sxw) / det;
  const double e = (sxx * swy - sxw * sxy) / det;
  const double a = my - b * mx - e * mw;
  const FitFunction fit{FIT_RATIONAL, {a, b, -e, 0.0}};
  if (function) *function = fit;
  // A point on the pole leaves no residual sum.
  if (!MeasureFitAndRoundCoefficients(fit, n, x, y, coef, quality) || quality.rSquared < 0.0f) return -1;
  return 0;
}

int FitPolynomialModel(int degree, int n, const float* x, const float* y, FitCoefficients& coef,
                       FitQuality& quality, FitFunction* function) {
  n = ClampCount(n);
  degree = std::clamp(degree, 2, 3);
  if (n < 2) return -1;
  const int size = degree + 1;
  // The normal equations in t = (X - centre)/spread, where the powers of X
  // itself would lose every digit to a large offset; the fit stays in t.
  std::vector<double> xd(x, x + n);
  double spread = 0.0;
  const double centre = ShortCentre(n, xd.data(), spread);
  if (spread == 0.0) spread = 1.0;
  std::vector<double> t(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) t[k] = (xd[k] - centre) / spread;
  double a[4][4] = {};
  double rhs[4] = {};
  for (int k = 0; k < n; ++k) {
    double power[7];
    power[0] = 1.0;
    for (int p = 1; p < 2 * size - 1; ++p) power[p] = power[p - 1] * t[k];
    for (int i = 0; i < size; ++i) {
      for (int j = 0; j < size; ++j) a[i][j] += power[i + j];
      rhs[i] += power[i] * y[k];
    }
  }

  // Fewer distinct X values than coefficients make the system singular,
  // which rounding in the elimination can hide.
  std::vector<double> distinct = xd;
  std::sort(distinct.begin(), distinct.end());
  bool singular = std::unique(distinct.begin(), distinct.end()) - distinct.begin() < size;

  // Gauss-Jordan elimination with full pivoting; on a later element of equal
  // size the later one is taken.
  int pivotFlag[4] = {};
  int rowOf[4] = {};
  int columnOf[4] = {};
  for (int pass = 0; pass < size; ++pass) {
    double big = 0.0;
    int row = 0;
    int column = 0;
    for (int j = 0; j < size; ++j) {
      if (pivotFlag[j] == 1) continue;
      for (int k = 0; k < size; ++k) {
        if (pivotFlag[k] == 0) {
          if (std::fabs(a[j][k]) >= big) {
            big = std::fabs(a[j][k]);
            row = j;
            column = k;
          }
        } else if (pivotFlag[k] > 1) {
          singular = true;
        }
      }
    }
    ++pivotFlag[column];
    if (row != column) {
      for (int l = 0; l < size; ++l) std::swap(a[row][l], a[column][l]);
      std::swap(rhs[row], rhs[column]);
    }
    rowOf[pass] = row;
    columnOf[pass] = column;
    if (a[column][column] == 0.0) {
      // The result is refused; going on would only divide by zero.
      singular = true;
      continue;
    }
    const double inverse = 1.0 / a[column][column];
    a[column][column] = 1.0;
    for (int l = 0; l < size; ++l) a[column][l] *= inverse;
    rhs[column] *= inverse;
    for (int r = 0; r < size; ++r) {
      if (r == column) continue;
      const double factor = a[r][column];
      a[r][column] = 0.0;
      for (int l = 0; l < size; ++l) a[r][l] -= a[column][l] * factor;
      rhs[r] -= rhs[column] * factor;
    }
  }
  for (int l = size - 1; l >= 0; --l) {
    if (rowOf[l] == columnOf[l]) continue;
    for (int k = 0; k < size; ++k) std::swap(a[k][rowOf[l]], a[k][columnOf[l]]);
  }

  FitFunction fit{degree == 2 ? FIT_QUADRATIC : FIT_CUBIC, {}, centre, spread};
  for (int j = 0; j < size; ++j) fit.c[j] = rhs[j];
  if (function) *function = fit;
  return MeasureFitAndRoundCoefficients(fit, n, x, y, coef, quality) && !singular ? 0 : -1;
}

int FitCurveModel(const PointList& points, int n, int code, FitCoefficients& coef, FitQuality& quality,
                  FitFunction* function) {
  n = ClampCount(n);
  const float* xs = points.data();
  const float* ys = points.data() + SPLINE_STRIDE;
  bool allXEqual = true;
  for (int k = 1; k < n; ++k) {
    if (xs[k] != xs[0]) {
      allXEqual = false;
      break;
    }
  }
  if (n < 2 || allXEqual) return 1;

  int result = 1;
  FitFunction fit;
  if (code == FIT_RATIONAL) {
    result = FitRationalModel(n, xs, ys, coef, quality, &fit) == 0 ? 0 : 1;
  } else if (code == FIT_QUADRATIC || code == FIT_CUBIC) {
    result = FitPolynomialModel(code == FIT_QUADRATIC ? 2 : 3, n, xs, ys, coef, quality, &fit) == 0 ? 0 : 1;
  } else if (code >= FIT_LINE && code <= FIT_RECIPROCAL) {
    // The exponential and the power model are fitted about a shift, where
    // their A stays in range whatever the offset of X (A*exp(B*X) by
    // calendar year has A = 1E-119).
    fit = FitFunction{code};
    std::vector<double> tx(xs, xs + n), ty(ys, ys + n);
    if (code == FIT_EXPONENTIAL) {
      double spread = 0.0;
      fit.centre = ShortCentre(n, tx.data(), spread);
    } else if (code == FIT_POWER) {
      const double mean = Mean(n, tx.data());
      if (mean > 0.0) fit.scale = ShortNumber(mean, mean / 1000.0);
    }
    // Straight line through the transformed points.
    bool failed = false;
    for (int k = 0; k < n; ++k) {
      double& x = tx[k];
      double& y = ty[k];
      switch (code) {
        case FIT_EXPONENTIAL:
          x -= fit.centre;
          if (y <= 0.0)
            failed = true;
          else
            y = std::log(y);
          break;
        case FIT_POWER:
          if (x <= 0.0 || y <= 0.0) {
            failed = true;
          } else {
            x = std::log(x / fit.scale);
            y = std::log(y);
          }
          break;
        case FIT_LOGARITHM:
          if (x <= 0.0)
            failed = true;
          else
            x = std::log(x);
          break;
        case FIT_RECIPROCAL:
          if (x == 0.0)
            failed = true;
          else
            x = 1.0 / x;
          break;
        default: break;
      }
    }
    const double mx = Mean(n, tx.data());
    const double my = Mean(n, ty.data());
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int k = 0; k < n; ++k) {
      sxx += (tx[k] - mx) * (tx[k] - mx);
      syy += (ty[k] - my) * (ty[k] - my);
      sxy += (tx[k] - mx) * (ty[k] - my);
    }
    double b = 0.0;
    if (sxx != 0.0 && !failed) b = sxy / sxx;
    double a = my - b * mx;
    if (syy == 0.0) failed = true;
    if (!failed && (code == FIT_EXPONENTIAL || code == FIT_POWER)) {
      // From about 88.7 on exp overflows in single precision.
      if (a >= 100.0) {
        failed = true;
      } else {
        // The search works on the single-precision pair, the descent then
        // takes it to the least-squares fit.
        const ResidualPoints shifted(fit, n, xs, ys);
        FitCoefficients pair{static_cast<float>(std::exp(a)), static_cast<float>(b), 0.0f, 0.0f};
        FitQuality searched{shifted.SumAsFloat(pair), 0.0f};
        if (searched.sse == FIT_SSE_FAILED) {
          failed = true;
        } else {
          SearchPair(shifted, n, ys, pair, searched);
          fit.c = {pair[0], pair[1], 0.0, 0.0};
          shifted.Descend(fit.c);
        }
      }
    } else {
      fit.c = {a, b, 0.0, 0.0};
    }
    if (!failed && !MeasureFitAndRoundCoefficients(fit, n, xs, ys, coef, quality)) failed = true;
    result = failed ? 1 : 0;
  }
  if (result == 0) {
    for (int i = 0; i < CoefficientCount(code); ++i) {
      if (!std::isfinite(fit.c[i])) result = 1;
    }
    if (!IsFinite(quality.sse) || !IsFinite(quality.rSquared)) result = 1;
  }
  if (function) *function = fit;
  return result;
}

int FitBestModel(const PointList& points, int n, FitCoefficients& coef, FitQuality& quality,
                 FitFunction* function) {
  int best = 0;
  float bestSse = 0.0f;
  for (int code = FIT_LINE; code <= FIT_CUBIC; ++code) {
    FitCoefficients trialCoef{};
    FitQuality trialQuality;
    FitFunction trialFunction;
    if (FitCurveModel(points, n, code, trialCoef, trialQuality, &trialFunction) != 0) continue;
    if (best == 0 || trialQuality.sse < bestSse) {
      best = code;
      bestSse = trialQuality.sse;
      coef = trialCoef;
      quality = trialQuality;
      if (function) *function = trialFunction;
    }
  }
  return best;
}

namespace {

// "%G" with the given significant digits, fewer where the number would grow
// too long for the evaluator to read back (a fitted function is also typed
// into f(x) and integrated).
std::string NumberText(double value, int digits) {
  char buffer[48];
  for (;; --digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    if (digits <= 1 || ReadableLength(buffer)) break;
  }
  return buffer;
}

// A double to its last bit in numbers the evaluator reads: the sum of its
// nine leading digits and the rest, bracketed so that its sign joins no
// operator.
std::string ExactNumber(double value) {
  const std::string high = NumberText(value, 9);
  const double rest = value - std::strtod(high.c_str(), nullptr);
  return "(" + high + (rest == 0.0 ? "" : "+" + NumberText(rest, 9)) + ")";
}

// A centre or scale as the evaluator reads it back exactly: the few digits
// it was chosen with where they hold it.
std::string ShiftText(double value) {
  const std::string text = ShortText(value, 0.0);
  return text.empty() ? ExactNumber(value) : text;
}

void AppendG(std::string& text, double value, int digits = 6) {
  text += digits == 0 ? ExactNumber(value) : NumberText(value, digits);
}

bool IsShifted(const FitFunction& f) { return f.centre != 0.0 || f.scale != 1.0; }

// The coefficients a text of the form writes: the model's own, or, about the
// centre, those of the powers of X - centre, and A and B of
// A*exp(B*(X - centre)) and A*(X/scale)^B.
std::array<double, 4> WrittenCoefficients(const FitFunction& f, bool aboutCentre) {
  if (!aboutCentre) return FitModelCoefficients(f);
  std::array<double, 4> written = f.c;
  if (IsPolynomial(f.code)) {
    for (int j = 1; j < CoefficientCount(f.code); ++j) written[j] = f.c[j] / std::pow(f.scale, j);
  }
  return written;
}

// The function in the form, each coefficient with the form's significant
// digits (0: to its last bit).
std::string WriteFunction(const FitFunction& f, FitTextForm form) {
  const int code = f.code;
  const int digits = form.digits;
  const std::array<double, 4> k = WrittenCoefficients(f, form.aboutCentre);
  const double a = k[0];
  const double b = k[1];
  const double c = k[2];
  const double d = k[3];
  // The variable of the exponential and the polynomials, X - centre about
  // the centre, and the power model's base, X/scale.
  std::string u = "X";
  std::string base = "X";
  if (form.aboutCentre && f.centre != 0.0) {
    u = std::string("(X") + (f.centre < 0.0 ? "+" : "-") + ShiftText(std::fabs(f.centre)) + ")";
  }
  if (form.aboutCentre && f.scale != 1.0) base = "(X/" + ShiftText(f.scale) + ")";
  // A bracketed number takes its sign inside: a plus joins it to the term
  // before, which it would multiply otherwise.
  const bool exact = digits == 0;
  std::string text;
  switch (code) {
    case FIT_LINE:
    case FIT_LOGARITHM:
      AppendG(text, a, digits);
      text += b < 0.0 ? " - " : " + ";
      AppendG(text, std::fabs(b), digits);
      text += code == FIT_LINE ? " * X" : "*ln(X)";
      break;
    case FIT_EXPONENTIAL:
      AppendG(text, a, digits);
      text += " * exp(";
      AppendG(text, b, digits);
      text += "*" + u + ")";
      break;
    case FIT_POWER:
      AppendG(text, a, digits);
      text += " * " + base + "^";
      AppendG(text, b, digits);
      break;
    case FIT_RECIPROCAL:
      AppendG(text, b, digits);
      text += a < 0.0 ? "/X - " : "/X + ";
      AppendG(text, std::fabs(a), digits);
      break;
    case FIT_RATIONAL:
      text += "(";
      AppendG(text, a, digits);
      if (b >= 0.0 || exact) text += "+";
      AppendG(text, b, digits);
      text += c < 0.0 && !exact ? "*X)/(1" : "*X)/(1+";
      AppendG(text, c, digits);
      text += "*X)";
      break;
    default:  // the polynomials
      AppendG(text, a, digits);
      if (b >= 0.0 || exact) text += "+";
      AppendG(text, b, digits);
      text += "*" + u;
      if (c >= 0.0 || exact) text += "+";
      AppendG(text, c, digits);
      text += "*" + u + "^2";
      if (code == FIT_CUBIC) {
        if (d >= 0.0 || exact) text += "+";
        AppendG(text, d, digits);
        text += "*" + u + "^3";
      }
      break;
  }
  return text;
}

// A text as the expression evaluator reads it, over the n points: the sum
// of its squared departures from the fit's values there and its residual
// sum. read is false where the evaluator cannot read or evaluate it.
struct WrittenSums {
  bool read = false;
  double departure = 0.0;
  double residual = 0.0;
};

WrittenSums SumsOfWritten(const std::string& text, int n, const float* x, const float* y,
                          const std::vector<double>& values) {
  WrittenSums sums;
  std::string work;
  if (ExprPrepare(text, 1, 0, work) != 0) return sums;
  ExprProgram program(work, false);
  for (int k = 0; k < n; ++k) {
    double value = 0.0;
    if (program.Evaluate(x[k], 0.0, value) != 0) return sums;
    sums.departure += (value - values[k]) * (value - values[k]);
    sums.residual += (y[k] - value) * (y[k] - value);
  }
  sums.read = std::isfinite(sums.departure) && std::isfinite(sums.residual);
  return sums;
}

}  // namespace

FitTextForm ChooseFitTextForm(const FitFunction& f, int n, const float* x, const float* y) {
  n = ClampCount(n);
  constexpr int kMostDigits = 17;  // enough for every double
  const double sse = ResidualPoints(f, n, x, y).Sum(f.c);
  if (sse < 0.0) return {kMostDigits, IsShifted(f)};
  std::vector<double> values(static_cast<size_t>(n));
  double rounding = 0.0;  // the most residual sum that rounding the readings leaves
  double largestY = 0.0;
  for (int k = 0; k < n; ++k) {
    values[k] = FitFunctionValue(f, x[k]);
    const float size = std::fabs(y[k]);
    const double halfStep = (static_cast<double>(std::nextafter(size, FLT_MAX)) - size) / 2.0;
    rounding += halfStep * halfStep;
    largestY = std::max(largestY, static_cast<double>(size));
  }
  // A fit that leaves no more than rounding the readings to single
  // precision would has no residuals of its own: its text need only keep to
  // that precision. Any other keeps its residual sum's shown digits, run
  // through the evaluator, and stays on its curve.
  const bool withResiduals = sse > rounding;
  const double resolution = FLT_EPSILON * largestY;
  const double allowed = withResiduals ? 1e-6 * sse : n * resolution * resolution;
  for (bool aboutCentre : {false, true}) {
    if (aboutCentre && !IsShifted(f)) break;
    const std::array<double, 4> written = WrittenCoefficients(f, aboutCentre);
    bool writable = true;
    for (int i = 0; i < CoefficientCount(f.code); ++i) writable = writable && std::isfinite(written[i]);
    std::string previous;
    for (int digits = 6; writable && digits <= kMostDigits; ++digits) {
      const FitTextForm form{digits, aboutCentre};
      std::string text = WriteFunction(f, form);
      // A digit more writes the same text where every number is already
      // written to its end or as long as the evaluator reads one: the same
      // text would fail again.
      if (text == previous) continue;
      const WrittenSums sums = SumsOfWritten(text, n, x, y, values);
      // The evaluator cannot read it or meets a range error: more digits
      // will not change that.
      if (!sums.read) break;
      if (sums.departure <= allowed && (!withResiduals || std::fabs(sums.residual - sse) <= allowed))
        return form;
      previous = std::move(text);
    }
  }
  return {kMostDigits, IsShifted(f)};
}

std::string FitFunctionExpression(const FitFunction& f) { return WriteFunction(f, {0, IsShifted(f)}); }

FitTexts FormatFitTexts(bool succeeded, const FitFunction& f, const FitQuality& quality, FitTextForm form) {
  FitTexts texts;
  const int code = f.code;
  if (!succeeded || code < FIT_LINE || code > FIT_CUBIC) return texts;
  const std::array<double, 4> written = WrittenCoefficients(f, form.aboutCentre);
  for (int i = 0; i < CoefficientCount(code); ++i) {
    if (!std::isfinite(written[i])) return texts;
  }
  if (!IsFinite(quality.sse) || !IsFinite(quality.rSquared)) return texts;
  texts.function = WriteFunction(f, form);
  const double rSquared = quality.rSquared;
  if (std::fabs(rSquared) <= 1e-6) {
    texts.rSquared = "0";
  } else if (rSquared > 0.0) {
    AppendG(texts.rSquared, quality.rSquared);
  }
  AppendG(texts.sse, quality.sse);
  return texts;
}
