#include "core/numeric.h"

#include <algorithm>
#include <vector>

#include "core/numscan.h"
#include "core/tabletokens.h"

namespace {

template <typename Companion>
void SwapPair(float* keys, Companion* companion, int i, int j) {
  std::swap(keys[i], keys[j]);
  std::swap(companion[i], companion[j]);
}

template <typename Companion>
int Partition(float* keys, Companion* companion, int lo, int hi) {
  const float pivot = keys[lo];
  int m = lo;
  for (int i = lo + 1; i <= hi; ++i) {
    if (keys[i] < pivot) {
      ++m;
      SwapPair(keys, companion, m, i);
    }
  }
  SwapPair(keys, companion, lo, m);
  return m;
}

// Recursing into the shorter part and looping over the longer one keeps the
// stack shallow even for keys that are already sorted; the exchanges are the
// same as those of the plain recursion, since the parts are independent.
template <typename Companion>
void Sort(float* keys, Companion* companion, int lo, int hi) {
  while (hi > lo) {
    const int p = Partition(keys, companion, lo, hi);
    if (p - lo < hi - p) {
      Sort(keys, companion, lo, p - 1);
      lo = p + 1;
    } else {
      Sort(keys, companion, p + 1, hi);
      hi = p - 1;
    }
  }
}

// Characters below this index are cleaned into blanks and read; a token
// that reaches it is not read.
constexpr std::size_t kNumberListReadEnd = 28108;
// A token of this many characters ends the reading.
constexpr std::size_t kNumberListMaxToken = 36;

}  // namespace

void SortByKey(float* keys, std::int32_t* companion, int lo, int hi) { Sort(keys, companion, lo, hi); }
void SortByKey(float* keys, float* companion, int lo, int hi) { Sort(keys, companion, lo, hi); }

int PartitionByKey(float* keys, std::int32_t* companion, int lo, int hi) {
  return Partition(keys, companion, lo, hi);
}
int PartitionByKey(float* keys, float* companion, int lo, int hi) {
  return Partition(keys, companion, lo, hi);
}

void SwapKeyPair(float* keys, std::int32_t* companion, int i, int j) { SwapPair(keys, companion, i, j); }
void SwapKeyPair(float* keys, float* companion, int i, int j) { SwapPair(keys, companion, i, j); }

int ParseNumberList(int sortFlag, std::string& text, PointList& points, NumberListPlaces* places) {
  if (text.size() > static_cast<std::string::size_type>(NUMBER_LIST_TEXT_CUT)) {
    text.resize(NUMBER_LIST_TEXT_CUT);
  }
  // A '+' right after an exponent mark stays: "3.6E+1" is 36, as the data
  // editors' check reads it before they store a table ("3.6E" and "1"
  // would end the reading with no pair at all).
  TableTokenReader reader(text, {TableSeparators::NonNumber, NUMBER_SCAN_DOUBLE, kNumberListReadEnd});
  int count = 0;
  bool failed = false;
  bool expectX = true;
  NumberListPlaces unused;
  NumberListPlaces& at = places ? *places : unused;
  at = NumberListPlaces{};
  for (TableToken t; count < NUMBER_LIST_MAX_PAIRS && reader.Next(t);) {
    const int start = static_cast<int>(t.offset);
    // A token this long ends the reading; one cut by its end is not read.
    if (t.text.size() >= kNumberListMaxToken) {
      at.failed = start;
      at.failedCode = 6;
      break;
    }
    if (t.atLimit) break;
    if (t.code > 0) {
      at.failed = start;
      at.failedCode = t.code;
      failed = true;
      break;
    }
    if (expectX) {
      points[count] = static_cast<float>(t.value);
      at.offsets[count] = start;
    } else {
      points[SPLINE_STRIDE + count] = static_cast<float>(t.value);
      at.offsets[SPLINE_STRIDE + count] = start;
      ++count;
    }
    expectX = !expectX;
  }
  BlankNonNumberCharacters(text, kNumberListReadEnd);
  if (failed) return 0;
  if (!expectX && at.failed < 0) at.loneX = at.offsets[count];

  if (sortFlag != 0 && count > 1) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) order[k] = k;
    SortByKey(points.data(), order.data(), 0, count - 1);
    std::vector<float> y(points.begin() + SPLINE_STRIDE, points.begin() + SPLINE_STRIDE + count);
    for (int k = 0; k < count; ++k) points[SPLINE_STRIDE + k] = y[order[k]];
    if (places) {
      const NumberListPlaces read = *places;
      for (int k = 0; k < count; ++k) {
        places->offsets[k] = read.offsets[order[k]];
        places->offsets[SPLINE_STRIDE + k] = read.offsets[SPLINE_STRIDE + order[k]];
      }
    }
  }
  return count;
}

int CubicSplineCoefficients(int endMode, const PointList& points, SplineCoefficients& coeffs, int n,
                            float /*firstX*/, float /*lastX*/, float slope0, float slopeN, float curvature0,
                            float curvatureN) {
  if (n < 2 || n > SPLINE_STRIDE) return 0;
  // Modes that need interior points fall back to the natural spline.
  if ((endMode == SPLINE_END_SLOPES || endMode == SPLINE_PARABOLIC_RUNOUT) && n < 3) {
    endMode = SPLINE_NATURAL;
  }
  if (endMode == SPLINE_EXTRAPOLATED && n < 4) endMode = SPLINE_NATURAL;

  const float* x = points.data();
  const float* y = points.data() + SPLINE_STRIDE;
  std::vector<float> h(n), s(n), lower(n), diag(n), upper(n), rhs(n), S(n, 0.0f);
  for (int k = 0; k <= n - 2; ++k) {
    h[k] = x[k + 1] - x[k];
    s[k] = (y[k + 1] - y[k]) / h[k];
  }
  for (int k = 1; k <= n - 2; ++k) {
    lower[k] = h[k - 1];
    diag[k] = 2.0f * (h[k - 1] + h[k]);
    upper[k] = h[k];
    rhs[k] = 6.0f * (s[k] - s[k - 1]);
  }

  const int last = n - 2;  // last interior row
  if (n >= 3) {
    switch (endMode) {
      case SPLINE_END_SLOPES:
        diag[1] -= h[0] / 2.0f;
        rhs[1] -= 3.0f * (s[0] - slope0);
        diag[last] -= h[n - 2] / 2.0f;
        rhs[last] -= 3.0f * (slopeN - s[n - 2]);
        break;
      case SPLINE_EXTRAPOLATED:
        diag[1] += h[0] + h[0] * h[0] / h[1];
        upper[1] -= h[0] * h[0] / h[1];
        diag[last] += h[n - 2] + h[n - 2] * h[n - 2] / h[n - 3];
        lower[last] -= h[n - 2] * h[n - 2] / h[n - 3];
        break;
      case SPLINE_PARABOLIC_RUNOUT:
        diag[1] += h[0];
        diag[last] += h[n - 2];
        break;
      case SPLINE_END_CURVATURES:
        rhs[1] -= h[0] * curvature0;
        rhs[last] -= h[n - 2] * curvatureN;
        break;
      default: break;
    }
    for (int k = 2; k <= last; ++k) {
      const float r = lower[k] / diag[k - 1];
      diag[k] -= r * upper[k - 1];
      rhs[k] -= r * rhs[k - 1];
    }
    S[last] = rhs[last] / diag[last];
    for (int k = last - 1; k >= 1; --k) S[k] = (rhs[k] - upper[k] * S[k + 1]) / diag[k];
  }

  switch (endMode) {
    case SPLINE_END_SLOPES:
      S[0] = 3.0f * (s[0] - slope0) / h[0] - S[1] / 2.0f;
      S[n - 1] = 3.0f * (slopeN - s[n - 2]) / h[n - 2] - S[n - 2] / 2.0f;
      break;
    case SPLINE_EXTRAPOLATED:
      S[0] = S[1] - (S[2] - S[1]) * h[0] / h[1];
      S[n - 1] = S[n - 2] + (S[n - 2] - S[n - 3]) * h[n - 2] / h[n - 3];
      break;
    case SPLINE_PARABOLIC_RUNOUT:
      S[0] = S[1];
      S[n - 1] = S[n - 2];
      break;
    case SPLINE_END_CURVATURES:
      S[0] = curvature0;
      S[n - 1] = curvatureN;
      break;
    default:
      S[0] = 0.0f;
      S[n - 1] = 0.0f;
      break;
  }

  // The array's previous contents do not survive a call.
  coeffs.fill(0.0f);
  for (int k = 0; k <= n - 2; ++k) {
    coeffs[k] = y[k];
    if (endMode == SPLINE_STRAIGHT) {
      coeffs[SPLINE_STRIDE + k] = s[k];
      continue;
    }
    coeffs[SPLINE_STRIDE + k] = s[k] - h[k] * (2.0f * S[k] + S[k + 1]) / 6.0f;
    coeffs[2 * SPLINE_STRIDE + k] = S[k] / 2.0f;
    coeffs[3 * SPLINE_STRIDE + k] = (S[k + 1] - S[k]) / (6.0f * h[k]);
  }
  return 0;
}
