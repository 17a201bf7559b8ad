// Quicksort with a companion array, number lists, and the cubic spline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/numeric.h"
#include "core/numscan.h"

namespace {

// ---- SortByKey ----

TEST(SortByKey, CompanionFollowsTheKeys) {
  float keys[] = {3, 1, 2};
  std::int32_t companion[] = {0, 1, 2};
  // The bounds are inclusive indices, so 0..2 covers all three keys. Each companion entry moves
  // with its key: the 1 (companion 1) comes first and the 3 (companion 0) last, giving {1, 2, 0}.
  SortByKey(keys, companion, 0, 2);
  EXPECT_EQ(std::vector<float>(keys, keys + 3), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(std::vector<std::int32_t>(companion, companion + 3), (std::vector<std::int32_t>{1, 2, 0}));
}

// A range whose low bound equals the high bound (one element) or exceeds it (reversed) must leave
// both arrays exactly as they were.
TEST(SortByKey, EmptyOrReversedRangeIsLeftAlone) {
  float keys[] = {3, 1, 2};
  std::int32_t companion[] = {0, 1, 2};
  SortByKey(keys, companion, 2, 2);
  SortByKey(keys, companion, 2, 0);
  EXPECT_EQ(std::vector<float>(keys, keys + 3), (std::vector<float>{3, 1, 2}));
  EXPECT_EQ(std::vector<std::int32_t>(companion, companion + 3), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(SortByKey, OnlyTheGivenRangeIsSorted) {
  float keys[] = {9, 5, 4, 3, 0};
  float companion[] = {90, 50, 40, 30, 0};
  // Only indices 1..3 are sorted, so {5, 4, 3} becomes {3, 4, 5} while 9 and 0 at the ends stay
  // put. The companion here is a float array, not int32, and it follows the keys in the same way.
  SortByKey(keys, companion, 1, 3);
  EXPECT_EQ(std::vector<float>(keys, keys + 5), (std::vector<float>{9, 3, 4, 5, 0}));
  EXPECT_EQ(std::vector<float>(companion, companion + 5), (std::vector<float>{90, 30, 40, 50, 0}));
}

// Each round starts with the same key values, then sorts them ascending in round 1 and descending
// in round 2, so presorted orders are covered alongside random ones.
TEST(SortByKey, RandomAndSortedInputsWithDuplicates) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(-50, 50);
  for (int round = 0; round < 3; ++round) {
    std::vector<float> keys(1003);
    // Quarter steps in [-12.5, 12.5] are exact in float and give only 101 distinct values among
    // 1003 keys. This forces many duplicates and lets EXPECT_EQ compare floats exactly.
    for (float& k : keys) k = static_cast<float>(pick(random)) / 4.0f;
    if (round == 1) std::sort(keys.begin(), keys.end());    // already sorted
    if (round == 2) std::sort(keys.rbegin(), keys.rend());  // reversed
    std::vector<float> original = keys;
    std::vector<std::int32_t> index(keys.size());
    for (std::size_t k = 0; k < index.size(); ++k) index[k] = static_cast<std::int32_t>(k);

    // The high bound is the last index (size - 1), not the size, because the range is inclusive.
    SortByKey(keys.data(), index.data(), 0, static_cast<int>(keys.size()) - 1);

    std::vector<float> expected = original;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
    // Sorting a copy of the companion must give back 0..n-1, which proves no index was lost or
    // doubled.
    std::vector<std::int32_t> seen = index;  // a permutation that carries every key along
    std::sort(seen.begin(), seen.end());
    for (std::size_t k = 0; k < index.size(); ++k) {
      ASSERT_EQ(seen[k], static_cast<std::int32_t>(k));
      // Each key must still sit beside the index of the place it came from.
      ASSERT_EQ(original[index[k]], keys[k]);
    }
  }
}

TEST(SortByKey, PartitionPlacesThePivot) {
  float keys[] = {5, 8, 2, 5, 1, 9};
  std::int32_t companion[] = {0, 1, 2, 3, 4, 5};
  // On the range 0..5, the pivot is the first key, 5, as companion 0 ending at p shows. Exactly
  // two keys (2 and 1) are smaller, so the pivot lands at index 2. The other 5 goes to the right
  // side.
  const int p = PartitionByKey(keys, companion, 0, 5);
  EXPECT_EQ(p, 2);
  EXPECT_EQ(keys[2], 5.0f);
  EXPECT_EQ(companion[2], 0);
  for (int k = 0; k < p; ++k) EXPECT_LT(keys[k], 5.0f);
  for (int k = p + 1; k < 6; ++k) EXPECT_GE(keys[k], 5.0f);  // equal keys stay right
}

// ---- ParseNumberList ----

struct ListCase {
  const char* text;
  // Nonzero asks ParseNumberList to order the pairs by x before returning.
  int sort;
  // The number of complete (x, y) pairs the call is expected to return.
  int count;
  std::vector<float> x;  // stored x values, including a trailing one
  // The y values, read from the second row of the list at SPLINE_STRIDE + k.
  std::vector<float> y;
};

TEST(ParseNumberList, TokensPairsAndFailures) {
  // Any non-digit character splits tokens: "1;2;3" yields the pair (1, 2), with the odd 3 stored
  // as a trailing x. A word such as "x" is skipped. A malformed number such as "3e", "3E+" or
  // "3-4" makes the whole call return 0.
  const ListCase cases[] = {
      {"1 2\r\n3 4", 0, 2, {1, 3}, {2, 4}},
      {"1;2;3", 0, 1, {1, 3}, {2}},
      {"1,5 2", 0, 1, {1, 2}, {5}},
      {"1 2 x 3 4", 0, 2, {1, 3}, {2, 4}},
      {"\t-1.5\t2.5E2\n", 0, 1, {-1.5f}, {250}},
      {"1 2 3e 4", 0, 0, {}, {}},
      {"1E+5 2", 0, 1, {1e5f}, {2}},  // the exponent's sign stays with it
      {"20 3.6E+1\r\n40 36.6", 0, 2, {20, 40}, {36, 36.6f}},
      {"1e+02 +5", 0, 1, {100}, {5}},  // a leading '+' is a separator, its number the same
      {"1 2 3E+ 4", 0, 0, {}, {}},
      {"1 2 3+4 5", 0, 2, {1, 3, 5}, {2, 4}},  // a '+' after a digit parts two numbers
      {"1 2 3-4 5", 0, 0, {}, {}},
      {"", 0, 0, {}, {}},
      {"3 30 1 10 2 20", 1, 3, {1, 2, 3}, {10, 20, 30}},
      {"3 30 1 10 2 20", 0, 3, {3, 1, 2}, {30, 10, 20}},
      {"2 5 1 4 0", 1, 2, {1, 2, 0}, {4, 5}},  // the trailing x is not sorted in
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.text);
    auto points = std::make_unique<PointList>();
    // Filling with -7 means every expected value must have been written by the parser. A leftover
    // slot from an earlier case or the initial state would not match.
    points->fill(-7.0f);
    // The parser takes its text by non-const reference and can shorten it, so each case gets its
    // own copy.
    std::string text = c.text;
    EXPECT_EQ(ParseNumberList(c.sort, text, *points), c.count);
    for (std::size_t k = 0; k < c.x.size(); ++k) EXPECT_FLOAT_EQ((*points)[k], c.x[k]);
    // x values occupy the first row from index 0, and y values the second row starting at
    // SPLINE_STRIDE.
    for (std::size_t k = 0; k < c.y.size(); ++k) EXPECT_FLOAT_EQ((*points)[SPLINE_STRIDE + k], c.y[k]);
  }
}

// What the data editors' check stores, the curves read: every table of
// lines of two numbers that NumberPairLineFault passes gives the same pairs
// here, each the float nearest the C library's reading of its text.
TEST(ParseNumberList, ReadsEveryTableThePairCheckPasses) {
  const char* const mantissas[] = {"7", "36", "3.6", ".5", "-2.25", "+801", "1500", "-0.0015"};
  // Eight mantissas times nine exponent suffixes give 72 tokens, covering signs, leading points,
  // both E cases, signed exponents and padded exponents.
  const char* const exponents[] = {"", "E1", "e1", "E+1", "e+01", "E-1", "e-3", "E+0", "E+03"};
  std::vector<std::string> tokens;
  for (const char* m : mantissas)
    for (const char* e : exponents) tokens.push_back(std::string(m) + e);
  auto points = std::make_unique<PointList>();
  // The shifts are 1, 8, 15, ..., 71, which makes 11 tables. Each one pairs token k with token (k
  // + shift) mod 72, so every token serves as both an x and a y against varying partners.
  for (std::size_t shift = 1; shift < tokens.size(); shift += 7) {
    std::string table;
    for (std::size_t k = 0; k < tokens.size(); ++k)
      table += tokens[k] + (k % 2 ? "\t" : " ") + tokens[(k + shift) % tokens.size()] + "\r\n";
    std::vector<NumberPairLine> checked;
    // An empty string means no line was faulted, and checked then holds the pairs the check read.
    ASSERT_EQ(NumberPairLineFault(table, true, &checked), "") << table;
    std::string text = table;
    ASSERT_EQ(ParseNumberList(0, text, *points), static_cast<int>(tokens.size()));
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      const std::string& x = tokens[k];
      const std::string& y = tokens[(k + shift) % tokens.size()];
      EXPECT_EQ((*points)[k], std::strtof(x.c_str(), nullptr)) << x;
      EXPECT_EQ((*points)[SPLINE_STRIDE + k], std::strtof(y.c_str(), nullptr)) << y;
      // The check reads in double, so its values are narrowed to float before comparing with the
      // stored ones.
      EXPECT_EQ((*points)[k], static_cast<float>(checked[k].x)) << x;
      EXPECT_EQ((*points)[SPLINE_STRIDE + k], static_cast<float>(checked[k].y)) << y;
    }
  }
}

TEST(ParseNumberList, StopsAtTheCapacity) {
  std::string text;
  for (int k = 0; k < 1010; ++k) text += std::to_string(k) + " " + std::to_string(2 * k) + "\n";
  auto points = std::make_unique<PointList>();
  // 1010 lines are offered, but the count stops at the cap.
  EXPECT_EQ(ParseNumberList(0, text, *points), NUMBER_LIST_MAX_PAIRS);
  EXPECT_EQ((*points)[1002], 1002.0f);
  EXPECT_EQ((*points)[SPLINE_STRIDE + 1002], 2004.0f);
  // The list comes value-initialized from make_unique. Pair 1002 is the last one written, and slot
  // 1003 keeps its zero.
  EXPECT_EQ((*points)[1003], 0.0f);  // nothing stored past the last pair
}

TEST(ParseNumberList, LongTextIsCutAndLongTokenEndsTheReading) {
  auto points = std::make_unique<PointList>();
  // Characters from index 28108 on are not read: "3" at 28106 is the last token.
  std::string text = "1 2 " + std::string(28102, ' ') + "3 4 5 6";
  EXPECT_EQ(ParseNumberList(0, text, *points), 1);
  EXPECT_EQ((*points)[1], 3.0f);
  // The call shortens the caller's string in place to the cut length. That length equals 4 + 28102
  // + 2, which makes "4" at index 28108 the first character dropped.
  EXPECT_EQ(text.size(), static_cast<std::size_t>(NUMBER_LIST_TEXT_CUT));

  text = "1 2 3 4 " + std::string(36, '1') + " 7 8";
  // A 36-character token ends the reading, and the two pairs before it are kept.
  EXPECT_EQ(ParseNumberList(0, text, *points), 2);
  text = "1 2 " + std::string(35, '1') + " 8";  // 35 characters reach the scanner, which refuses them
  // Unlike the 36-character case, the refusal of a 35-character token makes the whole call return
  // 0, as a malformed number does.
  EXPECT_EQ(ParseNumberList(0, text, *points), 0);
}

// ---- CubicSplineCoefficients ----

struct Segment {
  // The coefficients of one segment, evaluated as a + b*u + c*u^2 + d*u^3 with u = t - x_i.
  float a, b, c, d;
};

Segment SegmentOf(const SplineCoefficients& k, int i) {
  // The coefficient array holds four rows of SPLINE_STRIDE entries, in the order a, b, c, d.
  return {k[i], k[SPLINE_STRIDE + i], k[2 * SPLINE_STRIDE + i], k[3 * SPLINE_STRIDE + i]};
}

// The point list is zero-filled, then x goes in the first row and y in the second.
std::unique_ptr<PointList> Points(const std::vector<double>& x, const std::vector<double>& y) {
  auto p = std::make_unique<PointList>();
  p->fill(0.0f);
  for (std::size_t k = 0; k < x.size(); ++k) {
    (*p)[k] = static_cast<float>(x[k]);
    (*p)[SPLINE_STRIDE + k] = static_cast<float>(y[k]);
  }
  return p;
}

std::unique_ptr<SplineCoefficients> Spline(int mode, const std::vector<double>& x,
                                           const std::vector<double>& y, float slope0 = 0, float slopeN = 0,
                                           float curv0 = 0, float curvN = 0) {
  auto p = Points(x, y);
  auto k = std::make_unique<SplineCoefficients>();
  // Prefilling with 123 lets tests show which entries the call overwrote and which it cleared.
  k->fill(123.0f);
  // The first and last x are passed as the range ends. The call must return 0 for every use in
  // these tests.
  EXPECT_EQ(CubicSplineCoefficients(mode, *p, *k, static_cast<int>(x.size()), static_cast<float>(x.front()),
                                    static_cast<float>(x.back()), slope0, slopeN, curv0, curvN),
            0);
  return k;
}

TEST(CubicSpline, StraightSegments) {
  // For (0,0), (1,2), (3,3), the slopes are 2/1 and 1/2 per segment. Their curvature terms must be
  // exactly zero, not merely small.
  auto k = Spline(SPLINE_STRAIGHT, {0, 1, 3}, {0, 2, 3});
  const Segment s0 = SegmentOf(*k, 0), s1 = SegmentOf(*k, 1);
  EXPECT_FLOAT_EQ(s0.a, 0);
  EXPECT_FLOAT_EQ(s0.b, 2);
  EXPECT_FLOAT_EQ(s1.a, 2);
  EXPECT_FLOAT_EQ(s1.b, 0.5);
  EXPECT_EQ(s0.c, 0);
  EXPECT_EQ(s0.d, 0);
  EXPECT_EQ(s1.c, 0);
  EXPECT_EQ(s1.d, 0);
}

TEST(CubicSpline, NaturalByHand) {
  // (0,0), (1,1), (2,0): S1 = 6(-1 - 1)/(2(1 + 1)) = -3.
  auto k = Spline(SPLINE_NATURAL, {0, 1, 2}, {0, 1, 0});
  const Segment s0 = SegmentOf(*k, 0), s1 = SegmentOf(*k, 1);
  // With M0 = 0, M1 = -3, M2 = 0 and h = 1, segment 0 has c = M0/2 = 0, d = (M1 - M0)/6 = -0.5 and
  // b = 1 - h(2*M0 + M1)/6 = 1.5. Segment 1 has c = -1.5, d = 0.5 and b = -1 + 1 = 0.
  EXPECT_FLOAT_EQ(s0.a, 0);
  EXPECT_FLOAT_EQ(s0.b, 1.5);
  EXPECT_FLOAT_EQ(s0.c, 0);
  EXPECT_FLOAT_EQ(s0.d, -0.5);
  EXPECT_FLOAT_EQ(s1.a, 1);
  EXPECT_NEAR(s1.b, 0, 1e-6);
  EXPECT_FLOAT_EQ(s1.c, -1.5);
  EXPECT_FLOAT_EQ(s1.d, 0.5);

  // Two points: the straight line.
  k = Spline(SPLINE_NATURAL, {1, 3}, {2, 6});
  // Two points have no interior second derivatives, so the result is the chord slope (6 - 2)/(3 -
  // 1) = 2.
  EXPECT_FLOAT_EQ(SegmentOf(*k, 0).b, 2);
  EXPECT_EQ(SegmentOf(*k, 0).c, 0);
}

TEST(CubicSpline, NaturalOnALineHasNoCurvature) {
  const std::vector<double> x = {-2, -0.5, 0, 1.25, 4, 7};
  std::vector<double> y;
  // All points lie on y = 3 - 0.75x at uneven spacing. Every second derivative must therefore
  // vanish, leaving slope -0.75 in each of the five segments.
  for (double v : x) y.push_back(3 - 0.75 * v);
  auto k = Spline(SPLINE_NATURAL, x, y);
  for (int i = 0; i < 5; ++i) {
    const Segment s = SegmentOf(*k, i);
    EXPECT_FLOAT_EQ(s.a, static_cast<float>(y[i]));
    EXPECT_NEAR(s.b, -0.75, 1e-6);
    EXPECT_NEAR(s.c, 0, 1e-6);
    EXPECT_NEAR(s.d, 0, 1e-6);
  }
}

// A natural cubic spline computed here on its own: second derivatives M from
// the full (dense) system solved by Gaussian elimination with partial
// pivoting, in double precision, then evaluated from the textbook form
// y = M_k (x_(k+1) - t)^3/(6h) + M_(k+1) (t - x_k)^3/(6h)
//     + (y_k/h - M_k h/6)(x_(k+1) - t) + (y_(k+1)/h - M_(k+1) h/6)(t - x_k).
double ReferenceNaturalSpline(const std::vector<double>& x, const std::vector<double>& y, double t) {
  const int n = static_cast<int>(x.size());
  // This builds an augmented n by (n+1) matrix whose last column holds the right-hand sides.
  std::vector<std::vector<double>> a(n, std::vector<double>(n + 1, 0.0));
  // The first and last rows pin M_0 and M_(n-1) to zero, which is the natural end condition.
  a[0][0] = 1;
  a[n - 1][n - 1] = 1;
  // Each interior row requires the slopes on both sides of x_i to match: h0/6*M_(i-1) +
  // (h0+h1)/3*M_i + h1/6*M_(i+1) equals the jump in chord slope.
  for (int i = 1; i < n - 1; ++i) {
    const double h0 = x[i] - x[i - 1], h1 = x[i + 1] - x[i];
    a[i][i - 1] = h0 / 6;
    a[i][i] = (h0 + h1) / 3;
    a[i][i + 1] = h1 / 6;
    a[i][n] = (y[i + 1] - y[i]) / h1 - (y[i] - y[i - 1]) / h0;
  }
  // Gauss-Jordan elimination clears column c from every other row, above as well as below. The
  // matrix ends diagonal, so each M is a single division.
  for (int c = 0; c < n; ++c) {
    // Swapping in the row with the largest entry in column c keeps the divisor away from zero.
    int best = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[best][c])) best = r;
    std::swap(a[c], a[best]);
    for (int r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (int j = c; j <= n; ++j) a[r][j] -= f * a[c][j];
    }
  }
  std::vector<double> m(n);
  for (int i = 0; i < n; ++i) m[i] = a[i][n] / a[i][i];
  int k = 0;
  while (k < n - 2 && t > x[k + 1]) ++k;
  const double h = x[k + 1] - x[k];
  const double l = x[k + 1] - t, r = t - x[k];
  return m[k] * l * l * l / (6 * h) + m[k + 1] * r * r * r / (6 * h) + (y[k] / h - m[k] * h / 6) * l +
         (y[k + 1] / h - m[k + 1] * h / 6) * r;
}

double Evaluate(const SplineCoefficients& k, const std::vector<double>& x, double t) {
  int i = 0;
  while (i < static_cast<int>(x.size()) - 2 && t > x[i + 1]) ++i;
  const Segment s = SegmentOf(k, i);
  const double u = t - x[i];
  // u is measured from the segment's left knot, matching how the coefficients are stored.
  return s.a + s.b * u + s.c * u * u + s.d * u * u * u;
}

TEST(CubicSpline, NaturalMatchesAnIndependentSpline) {
  // Uneven spacing: a solubility-like curve and a wavy data set.
  const std::vector<std::vector<double>> xs = {
      {0, 10, 20, 30, 40, 60, 80, 100},
      {-3, -2.2, -1, 0.1, 0.5, 2, 2.3, 4, 5.5, 6},
  };
  const std::vector<std::vector<double>> ys = {
      {35.7, 35.8, 36.0, 36.3, 36.6, 37.3, 38.4, 39.8},
      {1, -0.5, 2, 0.3, 0.8, -1.2, 0, 3, 2.5, -1},
  };
  for (std::size_t set = 0; set < xs.size(); ++set) {
    const auto& x = xs[set];
    const auto& y = ys[set];
    auto k = Spline(SPLINE_NATURAL, x, y);
    // 201 evenly spaced samples span the whole range, including both end knots and points between
    // the uneven knots.
    const double span = x.back() - x.front();
    for (int step = 0; step <= 200; ++step) {
      const double t = x.front() + span * step / 200.0;
      const double expected = ReferenceNaturalSpline(x, y, t);
      // The tolerance grows with the value, since the coefficients are floats and the first set's
      // values lie near 36.
      EXPECT_NEAR(Evaluate(*k, x, t), expected, 2e-4 * (1 + std::fabs(expected)))
          << "set " << set << " at " << t;
    }
    // The curve passes through the points, with zero curvature at both ends.
    const int last = static_cast<int>(x.size()) - 2;
    const Segment end = SegmentOf(*k, last);
    const double h = x[last + 1] - x[last];
    EXPECT_NEAR(SegmentOf(*k, 0).c, 0, 1e-7);
    // The second derivative at the right end of the last segment, 2c + 6d*h, must be zero for a
    // natural spline.
    EXPECT_NEAR(2 * end.c + 6 * end.d * h, 0, 1e-4);
    // Evaluating the last segment at u = h must land on the final y value.
    EXPECT_NEAR(end.a + end.b * h + end.c * h * h + end.d * h * h * h, y.back(), 1e-3);
  }
}

// The end conditions, each checked on data it reproduces exactly: the
// coefficients of a polynomial p on segment k are its Taylor coefficients at
// x_k: a = p, b = p', c = p''/2, d = p'''/6.
double Cubic(double t) { return t * t * t - 2 * t + 1; }
double CubicSlope(double t) { return 3 * t * t - 2; }
double CubicCurvature(double t) { return 6 * t; }

void ExpectTaylor(const SplineCoefficients& k, const std::vector<double>& x, double (*p)(double),
                  double (*dp)(double), double (*ddp)(double), double dddp) {
  for (int i = 0; i + 1 < static_cast<int>(x.size()); ++i) {
    SCOPED_TRACE(i);
    const Segment s = SegmentOf(k, i);
    // For each segment, the coefficients are compared with the polynomial's Taylor terms at its
    // left knot.
    EXPECT_NEAR(s.a, p(x[i]), 1e-5);
    EXPECT_NEAR(s.b, dp(x[i]), 2e-4);
    EXPECT_NEAR(s.c, ddp(x[i]) / 2, 2e-4);
    EXPECT_NEAR(s.d, dddp / 6, 2e-4);
  }
}

TEST(CubicSpline, EndConditionsReproduceWhatTheyShould) {
  const std::vector<double> x = {-1.5, -0.5, 0, 1, 1.75, 2.5};
  std::vector<double> y;
  for (double v : x) y.push_back(Cubic(v));
  // On these knots the slopes are 3*2.25 - 2 = 4.75 at -1.5 and 3*6.25 - 2 = 16.75 at 2.5. The
  // curvatures are -9 and 15.
  const float slope0 = static_cast<float>(CubicSlope(x.front()));
  const float slopeN = static_cast<float>(CubicSlope(x.back()));
  const float curv0 = static_cast<float>(CubicCurvature(x.front()));
  const float curvN = static_cast<float>(CubicCurvature(x.back()));

  {
    SCOPED_TRACE("given end slopes");
    ExpectTaylor(*Spline(SPLINE_END_SLOPES, x, y, slope0, slopeN), x, Cubic, CubicSlope, CubicCurvature, 6);
  }
  {
    SCOPED_TRACE("given end curvatures");
    ExpectTaylor(*Spline(SPLINE_END_CURVATURES, x, y, 0, 0, curv0, curvN), x, Cubic, CubicSlope,
                 CubicCurvature, 6);
  }
  {
    SCOPED_TRACE("curvature extrapolated linearly");
    // The cubic's curvature 6t is a straight line, so extending the interior curvature linearly to
    // the ends reproduces it exactly.
    ExpectTaylor(*Spline(SPLINE_EXTRAPOLATED, x, y), x, Cubic, CubicSlope, CubicCurvature, 6);
  }
  {
    SCOPED_TRACE("parabolic run-out on a parabola");
    std::vector<double> q;
    for (double v : x) q.push_back(2 * v * v - v + 3);
    // A parabola's curvature is the constant 4, so c = 2 and d = 0 in every segment.
    ExpectTaylor(
        *Spline(SPLINE_PARABOLIC_RUNOUT, x, q), x, [](double t) { return 2 * t * t - t + 3; },
        [](double t) { return 4 * t - 1; }, [](double) { return 4.0; }, 0);
  }
}

TEST(CubicSpline, PreviousContentsAreReplacedAndBadCountsAreRefused) {
  auto k = Spline(SPLINE_NATURAL, {0, 1, 2}, {0, 1, 0});
  // Entries past the last of the two segments are zero, though Spline prefilled them with 123, so
  // the call clears the array beyond what it computes.
  EXPECT_EQ((*k)[2], 0.0f);  // beyond the last segment
  EXPECT_EQ((*k)[3 * SPLINE_STRIDE + 2], 0.0f);

  auto p = Points({0, 1}, {0, 1});
  auto untouched = std::make_unique<SplineCoefficients>();
  untouched->fill(5.0f);
  // One point and SPLINE_STRIDE + 1 points are both refused. The return value is still 0, so only
  // the untouched contents show the refusal.
  EXPECT_EQ(CubicSplineCoefficients(SPLINE_NATURAL, *p, *untouched, 1, 0, 1), 0);
  EXPECT_EQ(CubicSplineCoefficients(SPLINE_NATURAL, *p, *untouched, SPLINE_STRIDE + 1, 0, 1), 0);
  EXPECT_EQ((*untouched)[0], 5.0f);

  // Too few points for the chosen end condition: the natural spline.
  for (int mode : {SPLINE_END_SLOPES, SPLINE_PARABOLIC_RUNOUT}) {
    auto two = Spline(mode, {0, 2}, {1, 5});
    // With two points, both modes give the straight line (5 - 1)/(2 - 0) = 2 with no curvature.
    EXPECT_FLOAT_EQ(SegmentOf(*two, 0).b, 2) << mode;
    EXPECT_EQ(SegmentOf(*two, 0).c, 0) << mode;
  }
  auto three = Spline(SPLINE_EXTRAPOLATED, {0, 1, 2}, {0, 1, 0});
  // Three points give the same b = 1.5 as the natural spline on this data in NaturalByHand.
  EXPECT_FLOAT_EQ(SegmentOf(*three, 0).b, 1.5);
}

}  // namespace
