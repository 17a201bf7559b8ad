// Shared numeric helpers for data: a quicksort of single-precision keys with
// a companion array, a reader of x y number lists, and the cubic spline.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Point lists and spline coefficients are kept in rows of this stride.
constexpr int SPLINE_STRIDE = 1004;
// At most this many x y pairs are read by ParseNumberList.
constexpr int NUMBER_LIST_MAX_PAIRS = 1003;
// Texts given to ParseNumberList are cut at this index.
constexpr int NUMBER_LIST_TEXT_CUT = 28110;

// x values at [0 .. n-1], y values at [SPLINE_STRIDE .. SPLINE_STRIDE + n-1].
using PointList = std::array<float, 2 * SPLINE_STRIDE>;
// Segment k (x_k <= x <= x_(k+1), t = x - x_k): y = a + b t + c t^2 + d t^3,
// a at [k], b at [1004 + k], c at [2008 + k], d at [3012 + k].
using SplineCoefficients = std::array<float, 4 * SPLINE_STRIDE>;

// End conditions of CubicSplineCoefficients.
enum SplineEndMode {
  SPLINE_END_SLOPES = 1,        // given end slopes
  SPLINE_NATURAL = 2,           // zero curvature at both ends
  SPLINE_EXTRAPOLATED = 3,      // curvature extrapolated linearly to the ends
  SPLINE_PARABOLIC_RUNOUT = 4,  // end segments of constant curvature
  SPLINE_END_CURVATURES = 5,    // given end curvatures
  SPLINE_STRAIGHT = 6           // straight segments
};

// Sorts keys[lo..hi] (inclusive) ascending, applying every exchange to the
// companion array too. A range with hi <= lo is left alone. Equal keys do not
// keep their order.
void SortByKey(float* keys, std::int32_t* companion, int lo, int hi);
void SortByKey(float* keys, float* companion, int lo, int hi);
// One partition step: the first key is the pivot; smaller keys go to its left.
// Returns the pivot's final index.
int PartitionByKey(float* keys, std::int32_t* companion, int lo, int hi);
int PartitionByKey(float* keys, float* companion, int lo, int hi);
// Exchanges keys[i] with keys[j] and companion[i] with companion[j].
void SwapKeyPair(float* keys, std::int32_t* companion, int i, int j);
void SwapKeyPair(float* keys, float* companion, int i, int j);

// Reads blank-separated numbers from text as x y pairs into points (x of pair
// k at [k], y at [SPLINE_STRIDE + k]). Characters other than digits, '.',
// 'e', 'E' and '-' become blanks (in text itself), except a '+' right after
// 'e' or 'E' ("3.6E+1" is 36), so that every table NumberPairLineFault
// passes reads here as the same pairs. Returns the number of
// complete pairs (a trailing x is stored but not counted), at most 1003; 0
// when a token fails to convert. With sortFlag non-zero the pairs are sorted
// by x.
//
// places, when given, receives where in the text each number stands (offsets
// in text, laid out as points: x of pair k at [k], y at [SPLINE_STRIDE + k],
// in the pairs' final order), so that a caller can name the line of a value
// it cannot use.
struct NumberListPlaces {
  std::array<int, 2 * SPLINE_STRIDE> offsets{};
  int loneX = -1;  // offset of a last x that no y follows, -1: none
  // Offset of the token that failed to convert, or that ended the reading
  // by its length (code 6), -1: none; and ParseNumber's code for it.
  int failed = -1;
  int failedCode = 0;
};
int ParseNumberList(int sortFlag, std::string& text, PointList& points, NumberListPlaces* places = nullptr);

// Computes the cubic spline through the n points (strictly increasing x,
// 2 <= n <= 1004) with the given end mode into coeffs (segments 0 .. n-2).
// firstX and lastX do not influence the result. slope0/slopeN are the end
// slopes of mode 1, curvature0/curvatureN the end curvatures of mode 5.
// Modes 1 and 4 need n >= 3 and mode 3 n >= 4; with fewer points those
// modes fall back to the natural spline. Out-of-range n leaves coeffs alone.
// Returns 0.
int CubicSplineCoefficients(int endMode, const PointList& points, SplineCoefficients& coeffs, int n,
                            float firstX, float lastX, float slope0 = 0.0f, float slopeN = 0.0f,
                            float curvature0 = 0.0f, float curvatureN = 0.0f);
