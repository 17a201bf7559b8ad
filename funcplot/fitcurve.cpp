// Least-squares curve fits of the function plot.
//
// Every fit takes its sums about the data's means, in double: sums of raw
// readings with a large offset (times in seconds, pressures in pascal)
// cancel away otherwise. Each fit gives its function in double
// (FitFunction), whose residual sum and R^2 are the fit's quality figures;
// the coefficients and figures are kept in single precision, as the plot
// shows them. A value that is not finite anywhere makes that fit fail, so
// no "NAN" or "INF" ever reaches the window and such a fit never wins the
// best-fit comparison.
#include "funcplot/fitcurve.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace {

bool IsFinite(float v) { return std::isfinite(v); }

int CoefficientCount(int code) {
  return code == FIT_CUBIC ? 4 : (code == FIT_RATIONAL || code == FIT_QUADRATIC) ? 3 : 2;
}

bool CoefficientsFinite(int code, const FitCoefficients& coef) {
  for (int i = 0; i < CoefficientCount(code); ++i) {
    if (!IsFinite(coef[i])) return false;
  }
  return true;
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

// The residual sum of f over the points in double, or -1 when a model value
// or a residual cannot be evaluated (a domain left, an overflow).
double FunctionSse(const FitFunction& f, int n, const float* x, const float* y) {
  double sum = 0.0;
  for (int k = 0; k < n; ++k) {
    const double r = y[k] - FitFunctionValue(f, x[k]);
    if (!std::isfinite(r) || std::fabs(r) >= 1e153) return -1.0;
    sum += r * r;
  }
  return std::isfinite(sum) ? sum : -1.0;
}

// SSE and R^2 = 1 - SSE/sum((y - mean)^2) of f over the points, and the
// coefficients rounded to single precision. False when the residual sum
// cannot be evaluated or the y values are all equal.
bool MeasureFit(const FitFunction& f, int n, const float* x, const float* y, FitCoefficients& coef,
                FitQuality& quality) {
  const std::array<double, 4> own = FitModelCoefficients(f);
  for (int i = 0; i < CoefficientCount(f.code); ++i) coef[i] = ToFloat(own[i]);
  const double sse = FunctionSse(f, n, x, y);
  if (sse < 0.0) return false;
  quality.sse = ToFloat(sse);
  return RawRSquared(n, y, quality.sse, quality.rSquared);
}

}  // namespace

double FitModelValue(int code, const FitCoefficients& coef, double x) {
  return FitModelValue(code, std::array<double, 4>{coef[0], coef[1], coef[2], coef[3]}, x);
}

double FitModelValue(int code, const std::array<double, 4>& coef, double x) {
  const double a = coef[0];
  const double b = coef[1];
  const double c = coef[2];
  const double d = coef[3];
  switch (code) {
    case FIT_LINE: return a + b * x;
    case FIT_EXPONENTIAL: return a * std::exp(b * x);
    case FIT_POWER: return a * std::pow(x, b);
    case FIT_LOGARITHM: return a + b * std::log(x);
    case FIT_RECIPROCAL: return a + b / x;
    case FIT_RATIONAL: return (a + b * x) / (1.0 + c * x);
    case FIT_QUADRATIC: return a + b * x + c * x * x;
    case FIT_CUBIC: return a + b * x + c * x * x + d * x * x * x;
    default: return 0.0;
  }
}

double FitFunctionValue(const FitFunction& f, double x) {
  if (!IsPolynomial(f.code)) return FitModelValue(f.code, f.c, x);
  const double t = (x - f.centre) / f.scale;
  double value = 0.0;
  for (int j = CoefficientCount(f.code) - 1; j >= 0; --j) value = value * t + f.c[j];
  return value;
}

std::array<double, 4> FitModelCoefficients(const FitFunction& f) {
  if (!IsPolynomial(f.code)) return f.c;
  // sum c_j t^j with t = (X - centre)/scale, expanded in powers of X.
  std::array<double, 4> own{};
  for (int j = 0; j < CoefficientCount(f.code); ++j) {
    const double cj = f.c[j] / std::pow(f.scale, j);
    double binomial = 1.0;  // j over i
    for (int i = j; i >= 0; --i) {
      own[i] += cj * binomial * std::pow(-f.centre, j - i);
      binomial = binomial * i / (j - i + 1);
    }
  }
  return own;
}

namespace {

// The points of residual sums with what the sums need worked out once per
// point set instead of once per point and sum: the logarithm of every
// positive x (the power model's X^B is exp(B ln X) there) and the points
// that decide the models' domains.
class ResidualPoints {
 public:
  ResidualPoints(int code, int n, const float* x, const float* y) : n_(ClampCount(n)), x_(x), y_(y) {
    if (code == FIT_POWER) lnX_.resize(static_cast<size_t>(n_));
    for (int k = 0; k < n_; ++k) {
      const double xk = x[k];
      largestAbsX_ = std::max(largestAbsX_, std::fabs(xk));
      // |X| or 1/|X|, whichever is at most 1.
      smallestT_ = std::min(smallestT_, std::fabs(std::fabs(xk) <= 1.0 ? xk : 1.0 / xk));
      if (xk == 0.0) zeroX_ = true;
      if (code == FIT_POWER && xk > 0.0) lnX_[k] = std::log(xk);
    }
  }

  // The residual sum of model code at coef, or FIT_SSE_FAILED when a model
  // value or residual cannot be evaluated.
  float Sum(int code, const FitCoefficients& coef) const {
    if (code < FIT_LINE || code > FIT_CUBIC) return FIT_SSE_FAILED;
    const double b = coef[1];
    const double c = coef[2];
    switch (code) {
      case FIT_EXPONENTIAL:
        // exp overflows or underflows past |B X| = 705 somewhere.
        if (std::fabs(b * largestAbsX_) >= 705.0) return FIT_SSE_FAILED;
        break;
      case FIT_POWER:
        // X^B underflows to 0 for a small |X| with a large B, or for a large
        // |X| with a large negative B; neither gives a usable model value.
        if (std::pow(smallestT_, std::fabs(b)) == 0.0) return FIT_SSE_FAILED;
        break;
      case FIT_LOGARITHM:
      case FIT_RECIPROCAL:
        if (zeroX_) return FIT_SSE_FAILED;
        break;
      default: break;
    }
    const double a = coef[0];
    // A whole B keeps pow, which is exact where X^B is (y = 2x fits with a
    // residual sum of exactly 0).
    const bool byLogarithm = code == FIT_POWER && b != std::trunc(b);
    double sum = 0.0;
    for (int k = 0; k < n_; ++k) {
      const double xk = x_[k];
      double value;
      if (code == FIT_POWER) {
        value = a * (byLogarithm && xk > 0.0 ? std::exp(b * lnX_[k]) : std::pow(xk, b));
      } else {
        if (code == FIT_RATIONAL && 1.0 + c * xk == 0.0) return FIT_SSE_FAILED;
        value = FitModelValue(code, coef, xk);
      }
      const double r = y_[k] - value;
      if (!std::isfinite(r) || std::fabs(r) >= 1e153) return FIT_SSE_FAILED;
      sum += r * r;
    }
    if (!(sum >= 0.0)) return FIT_SSE_FAILED;
    const float sse = static_cast<float>(sum);
    return IsFinite(sse) ? sse : FIT_SSE_FAILED;
  }

 private:
  int n_;
  const float* x_;
  const float* y_;
  std::vector<double> lnX_;
  double largestAbsX_ = 0.0;
  double smallestT_ = 1.0;
  bool zeroX_ = false;
};

}  // namespace

float SumSquaredResiduals(int code, int n, const float* x, const float* y, const FitCoefficients& coef) {
  return ResidualPoints(code, n, x, y).Sum(code, coef);
}

int RefineFitBySearch(int n, int code, const float* x, const float* y, FitCoefficients& coef,
                      FitQuality& quality) {
  n = ClampCount(n);
  constexpr int kGridSteps = 50;
  constexpr float kStepMultiplier = 8.0f;
  constexpr int kIterations = 200;
  const double exponent = 9.16711 / 200.0 + 0.00520684;
  const double scale = std::pow(200.0, exponent);

  const float a0 = coef[0];
  const float b0 = coef[1];
  const float stepA = a0 / kGridSteps;
  const float stepB = b0 / kGridSteps;
  const ResidualPoints points(code, n, x, y);
  float best = points.Sum(code, coef);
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
      float s = points.Sum(code, trial);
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
        const float plus = points.Sum(code, coef);
        coef[which] = static_cast<float>(static_cast<double>(keep) - delta[which]);
        const float minus = points.Sum(code, coef);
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
  if (!MeasureFit(fit, n, x, y, coef, quality) || quality.rSquared < 0.0f) return -1;
  return 0;
}

int FitPolynomialModel(int degree, int n, const float* x, const float* y, FitCoefficients& coef,
                       FitQuality& quality, FitFunction* function) {
  n = ClampCount(n);
  degree = std::clamp(degree, 2, 3);
  if (n < 2) return -1;
  const int size = degree + 1;
  // The normal equations in t = (X - mean)/spread, where the powers of X
  // itself would lose every digit to a large offset; the fit stays in t.
  std::vector<double> xd(x, x + n);
  const double mean = Mean(n, xd.data());
  double spread = 0.0;
  for (double v : xd) spread = std::max(spread, std::fabs(v - mean));
  if (spread == 0.0) spread = 1.0;
  std::vector<double> t(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) t[k] = (xd[k] - mean) / spread;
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

  FitFunction fit{degree == 2 ? FIT_QUADRATIC : FIT_CUBIC, {}, mean, spread};
  for (int j = 0; j < size; ++j) fit.c[j] = rhs[j];
  if (function) *function = fit;
  return MeasureFit(fit, n, x, y, coef, quality) && !singular ? 0 : -1;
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
    // Straight line through the transformed points.
    bool failed = false;
    std::vector<double> tx(xs, xs + n), ty(ys, ys + n);
    for (int k = 0; k < n; ++k) {
      double& x = tx[k];
      double& y = ty[k];
      switch (code) {
        case FIT_EXPONENTIAL:
          if (y <= 0.0)
            failed = true;
          else
            y = std::log(y);
          break;
        case FIT_POWER:
          if (x <= 0.0 || y <= 0.0) {
            failed = true;
          } else {
            x = std::log(x);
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
        // The search works on the single-precision pair, which is then the
        // fitted function.
        coef[0] = static_cast<float>(std::exp(a));
        coef[1] = static_cast<float>(b);
        quality.sse = SumSquaredResiduals(code, n, xs, ys, coef);
        if (quality.sse == FIT_SSE_FAILED) {
          failed = true;
        } else {
          RefineFitBySearch(n, code, xs, ys, coef, quality);
          a = coef[0];
          b = coef[1];
        }
      }
    }
    fit = FitFunction{code, {a, b, 0.0, 0.0}};
    if (!failed && !MeasureFit(fit, n, xs, ys, coef, quality)) failed = true;
    result = failed ? 1 : 0;
  }
  if (result == 0 &&
      !(CoefficientsFinite(code, coef) && IsFinite(quality.sse) && IsFinite(quality.rSquared))) {
    result = 1;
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

// The expression evaluator reads numbers of at most this many characters.
constexpr std::size_t kLongestNumber = 19;

// "%G" with the given significant digits, fewer where the number would grow
// too long for the evaluator to read back (a fitted function is also typed
// into f(x) and integrated).
std::string NumberText(double value, int digits) {
  char buffer[48];
  for (;; --digits) {
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    if (digits <= 1 || std::strlen(buffer) - (buffer[0] == '-' ? 1 : 0) <= kLongestNumber) break;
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

void AppendG(std::string& text, double value, int digits = 6) {
  text += digits == 0 ? ExactNumber(value) : NumberText(value, digits);
}

// The function in the model's own form, each coefficient with the given
// significant digits (0: to its last bit).
std::string WriteFunction(int code, const std::array<double, 4>& own, int digits) {
  const double a = own[0];
  const double b = own[1];
  const double c = own[2];
  const double d = own[3];
  // A bracketed number takes its sign inside: a plus joins it to the term
  // before, which it would multiply otherwise.
  const bool exact = digits == 0;
  std::string f;
  switch (code) {
    case FIT_LINE:
    case FIT_LOGARITHM:
      AppendG(f, a, digits);
      f += b < 0.0 ? " - " : " + ";
      AppendG(f, std::fabs(b), digits);
      f += code == FIT_LINE ? " * X" : "*ln(X)";
      break;
    case FIT_EXPONENTIAL:
      AppendG(f, a, digits);
      f += " * exp(";
      AppendG(f, b, digits);
      f += "*X)";
      break;
    case FIT_POWER:
      AppendG(f, a, digits);
      f += " * X^";
      AppendG(f, b, digits);
      break;
    case FIT_RECIPROCAL:
      AppendG(f, b, digits);
      f += a < 0.0 ? "/X - " : "/X + ";
      AppendG(f, std::fabs(a), digits);
      break;
    case FIT_RATIONAL:
      f += "(";
      AppendG(f, a, digits);
      if (b >= 0.0 || exact) f += "+";
      AppendG(f, b, digits);
      f += c < 0.0 && !exact ? "*X)/(1" : "*X)/(1+";
      AppendG(f, c, digits);
      f += "*X)";
      break;
    default:  // the polynomials
      AppendG(f, a, digits);
      if (b >= 0.0 || exact) f += "+";
      AppendG(f, b, digits);
      f += "*X";
      if (c >= 0.0 || exact) f += "+";
      AppendG(f, c, digits);
      f += "*X^2";
      if (code == FIT_CUBIC) {
        if (d >= 0.0 || exact) f += "+";
        AppendG(f, d, digits);
        f += "*X^3";
      }
      break;
  }
  return f;
}

}  // namespace

int FitTextDigits(const FitFunction& f, int n, const float* x, const float* y) {
  n = ClampCount(n);
  const std::array<double, 4> own = FitModelCoefficients(f);
  std::vector<double> values(static_cast<size_t>(n));
  double sse = 0.0;
  double largestY = 0.0;
  for (int k = 0; k < n; ++k) {
    values[k] = FitFunctionValue(f, x[k]);
    sse += (y[k] - values[k]) * (y[k] - values[k]);
    largestY = std::max(largestY, std::fabs(static_cast<double>(y[k])));
  }
  const double resolution = FLT_EPSILON * largestY;
  const double allowed = std::max(1e-6 * sse, n * resolution * resolution);
  constexpr int kMostDigits = 17;  // enough for every double
  for (int digits = 6; digits < kMostDigits; ++digits) {
    std::array<double, 4> written{};
    for (int i = 0; i < CoefficientCount(f.code); ++i) {
      written[i] = std::strtod(NumberText(own[i], digits).c_str(), nullptr);
    }
    double departure = 0.0;
    for (int k = 0; k < n; ++k) {
      const double d = FitModelValue(f.code, written, x[k]) - values[k];
      departure += d * d;
    }
    if (departure <= allowed) return digits;
  }
  return kMostDigits;
}

std::string FitFunctionExpression(const FitFunction& f) {
  if (!IsPolynomial(f.code)) return WriteFunction(f.code, f.c, 0);
  // Horner in u = X - centre, with the coefficients of the powers of u.
  const std::string u = "(X-" + ExactNumber(f.centre) + ")";
  std::string text;
  const int count = CoefficientCount(f.code);
  for (int j = 0; j < count; ++j) {
    text += ExactNumber(f.c[j] / std::pow(f.scale, j));
    if (j + 1 < count) text += "+" + u + "*(";
  }
  return text + std::string(static_cast<size_t>(count - 1), ')');
}

FitTexts FormatFitTexts(bool succeeded, const FitFunction& f, const FitQuality& quality, int digits) {
  FitTexts texts;
  const int code = f.code;
  if (!succeeded || code < FIT_LINE || code > FIT_CUBIC) return texts;
  const std::array<double, 4> own = FitModelCoefficients(f);
  for (int i = 0; i < CoefficientCount(code); ++i) {
    if (!std::isfinite(own[i])) return texts;
  }
  if (!IsFinite(quality.sse) || !IsFinite(quality.rSquared)) return texts;
  texts.function = WriteFunction(code, own, digits);
  const double rSquared = quality.rSquared;
  if (std::fabs(rSquared) <= 1e-6) {
    texts.rSquared = "0";
  } else if (rSquared > 0.0) {
    AppendG(texts.rSquared, quality.rSquared);
  }
  AppendG(texts.sse, quality.sse);
  return texts;
}
