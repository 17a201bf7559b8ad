// Fifty readings taken at X = first, first + 1, ... and their least-squares
// fits, with first 1, 2000 (years) and 100000 (a logger's seconds). The
// expected fits were worked out apart from the code, in exact rational
// arithmetic over the readings as the plot holds them (single precision),
// the logarithm to 60 digits: the polynomials about the readings' mean X,
// where their coefficients are the same for every offset.
#pragma once

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "funcplot/fitcurve.h"

namespace offsetreadings {

// 20 + 0.3u - 0.004u^2 + 0.00005u^3 plus a fixed scatter, u = 0 .. 49, to
// three decimals.
constexpr double kY[50] = {19.935, 20.283, 20.623, 20.813, 21.139, 21.458, 21.628, 21.934, 22.235, 22.386,
                           22.676, 22.818, 23.097, 23.373, 23.501, 23.769, 24.033, 24.151, 24.409, 24.664,
                           24.774, 25.025, 25.131, 25.379, 25.626, 25.729, 25.975, 26.22,  26.323, 26.568,
                           26.815, 26.92,  27.168, 27.276, 27.528, 27.783, 27.897, 28.157, 28.42,  28.543,
                           28.813, 29.087, 29.222, 29.505, 29.65,  29.943, 30.242, 30.403, 30.714, 31.03};
constexpr int kCount = 50;
constexpr double kFirstXs[3] = {1, 2000, 100000};

struct Reference {
  int code;
  double firstX;
  // The polynomials: coefficients of (X - centre)^j, centre = firstX + 24.5.
  // The exponential and the power model: A and B of A*exp(B*(X - centre))
  // and A*(X/centre)^B (A eliminated, the residual sum minimised over B at
  // 60 digits). The others: the model's own A, B, C.
  std::array<long double, 4> c;
  double sse;
  double rSquared;
};

constexpr std::array<long double, 4> kLine = {25.615819969177246094L, 0.21293363894019521871L};
constexpr std::array<long double, 4> kQuadratic = {25.685519626599091750L, 0.21293363894019521871L,
                                                   -0.00033469223251786629616L};
constexpr std::array<long double, 4> kExponential = {25.435565829177372547L, 0.0082724764785384569881L};
constexpr std::array<long double, 4> kCubic = {25.685519626599091750L, 0.19351370276234254240L,
                                               -0.00033469223251786629616L, 0.000051834875691585950382L};

const Reference kReferences[] = {
    {FIT_LINE, 1, kLine, 1.02388825997, 0.997835945761},
    {FIT_LINE, 2000, kLine, 1.02388825997, 0.997835945761},
    {FIT_LINE, 100000, kLine, 1.02388825997, 0.997835945761},
    {FIT_QUADRATIC, 1, kQuadratic, 0.829799849516, 0.998246164203},
    {FIT_QUADRATIC, 2000, kQuadratic, 0.829799849516, 0.998246164203},
    {FIT_QUADRATIC, 100000, kQuadratic, 0.829799849516, 0.998246164203},
    {FIT_CUBIC, 1, kCubic, 0.0843118438191, 0.999821801450},
    {FIT_CUBIC, 2000, kCubic, 0.0843118438191, 0.999821801450},
    {FIT_CUBIC, 100000, kCubic, 0.0843118438191, 0.999821801450},
    {FIT_LOGARITHM, 1, {16.043087522470642395L, 3.2236248709936204670L}, 70.5617747113, 0.850863113032},
    {FIT_LOGARITHM, 2000, {-3256.3309304906587566L, 431.09471459981713787L}, 0.967185696367, 0.997955790306},
    {FIT_LOGARITHM, 100000, {-245188.89093803014719L, 21298.608264757994720L}, 1.02265551593, 0.997838551245},
    {FIT_RECIPROCAL, 1, {26.680397266751918574L, -11.830725845132851430L}, 302.337079837, 0.360990974413},
    {FIT_RECIPROCAL, 2000, {456.72134008482515654L, -872728.77804525259357L}, 0.919568451218, 0.998056432442},
    {FIT_RECIPROCAL,
     100000,
     {21324.251586268545324L, -2130385348.8626655899L},
     1.02142649229,
     0.997841148866},
    // The rational model is fitted on its linear form Y = A + B*X - C*X*Y.
    {FIT_RATIONAL,
     1,
     {20.059870967982685966L, 0.25510467821426151154L, 0.0013607979270865592215L},
     0.824400086431,
     0.998257576953},
    {FIT_RATIONAL,
     2000,
     {46.860759601803157959L, -0.023784143904153107039L, -0.00051838552155017638252L},
     7.17961758604,
     0.984825412615},
    {FIT_RATIONAL,
     100000,
     {53.197868301482175166L, -0.00053218514220418581171L, -0.000010010523993906636429L},
     3.63304921841,
     0.992321314864},
    {FIT_EXPONENTIAL, 1, kExponential, 3.31661960530929834, 0.992990109373},
    {FIT_EXPONENTIAL, 2000, kExponential, 3.31661960530929834, 0.992990109373},
    {FIT_EXPONENTIAL, 100000, kExponential, 3.31661960530929834, 0.992990109373},
    {FIT_POWER, 1, {26.419974642016520460L, 0.14456168989736908256L}, 47.2798058867810400, 0.900071064039},
    {FIT_POWER, 2000, {25.446089917414289759L, 16.761742131614164918L}, 3.11512931522466446, 0.993415972168},
    {FIT_POWER,
     100000,
     {25.435778578377047826L, 827.46508128436408634L},
     3.31245889105130938,
     0.992998903312},
};

inline double X(double firstX, int i) { return firstX + i; }

// The expected fit's value at x.
inline long double Value(const Reference& r, long double x) {
  const auto& c = r.c;
  switch (r.code) {
    case FIT_LINE:
    case FIT_QUADRATIC:
    case FIT_CUBIC: {
      const long double u = x - (r.firstX + 24.5L);
      return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
    }
    case FIT_EXPONENTIAL: return c[0] * std::exp(c[1] * (x - (r.firstX + 24.5L)));
    case FIT_POWER: return c[0] * std::pow(x / (r.firstX + 24.5L), c[1]);
    case FIT_LOGARITHM: return c[0] + c[1] * std::log(x);
    case FIT_RECIPROCAL: return c[0] + c[1] / x;
    default: return (c[0] + c[1] * x) / (1 + c[2] * x);
  }
}

// The readings as the plot's data text.
inline std::string DataText(double firstX) {
  std::string text;
  char line[64];
  for (int i = 0; i < kCount; ++i) {
    std::snprintf(line, sizeof line, "%.0f %.3f\r\n", X(firstX, i), kY[i]);
    text += line;
  }
  return text;
}

// Growth by calendar year: forty readings at X = first, first + 1, ...,
// doubling every five years with a fixed scatter of up to 0.9 %, and the
// least-squares fits of the exponential and power models over them (exact
// to the digits given: A eliminated, the residual sum minimised over B at
// 60 digits). The fitted functions are given about the readings' mean X,
// A being their value there.
constexpr int kGrowthCount = 40;
constexpr double kGrowthY[kGrowthCount] = {115,  131,  153,  174,   201,   228,   264,   306,   346,   401,
                                           456,  531,  606,  700,   795,   927,   1052,  1215,  1380,  1610,
                                           1840, 2103, 2445, 2766,  3210,  3668,  4252,  4811,  5599,  6394,
                                           7418, 8394, 9720, 11087, 12877, 14659, 16957, 19227, 22464, 25600};

struct GrowthFit {
  int code;
  double firstX;
  bool falling;  // the readings in reverse order: halving every five years
  double a, b;   // A*exp(B*(X - mean)) or A*(X/mean)^B
  double sse;
};

const GrowthFit kGrowthFits[] = {
    {FIT_EXPONENTIAL, 2001, false, 1713.1749718387529855, 0.13872733682385435585, 88153.161525588181076},
    {FIT_EXPONENTIAL, 2001, true, 1713.1749718387529855, -0.13872733682385435585, 88153.161525588181076},
    {FIT_EXPONENTIAL, 100001, false, 1713.1749718387529855, 0.13872733682385435585, 88153.161525588181076},
    {FIT_POWER, 2001, false, 1705.1226701622068295, 282.07071464622180757, 92064.716607900974191},
    {FIT_POWER, 100001, false, 1713.0117449258873586, 13877.349903710725155, 88192.599489632202562},
};

inline double GrowthY(const GrowthFit& f, int i) { return kGrowthY[f.falling ? kGrowthCount - 1 - i : i]; }

inline double GrowthMean(const GrowthFit& f) { return f.firstX + (kGrowthCount - 1) / 2.0; }

inline double GrowthValue(const GrowthFit& f, double x) {
  const double mean = GrowthMean(f);
  return f.code == FIT_EXPONENTIAL ? f.a * std::exp(f.b * (x - mean)) : f.a * std::pow(x / mean, f.b);
}

inline std::string GrowthText(const GrowthFit& f) {
  std::string text;
  char line[64];
  for (int i = 0; i < kGrowthCount; ++i) {
    std::snprintf(line, sizeof line, "%.0f %.0f\r\n", f.firstX + i, GrowthY(f, i));
    text += line;
  }
  return text;
}

}  // namespace offsetreadings
