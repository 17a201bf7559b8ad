/*
 * Converts among ten linked quantities of one solution held in the shared g_ConcState, using
 * density tables and natural cubic splines built from the substance's w/w% table.
 * BuildConcentrationTables derives the w/v% and Molar tables from the w/w% pairs, fits the three
 * splines and sets the density range through ScanDensitySpline. ConcConvert turns one typed
 * concentration into the others, inverting the density spline by scanning when a density is typed.
 * ChooseDrivingFields picks the driving pair, and ConcAmountConvert and ComputeAmountFields tie
 * the amount fields to the concentrations through it. FormatConcentrationResults and
 * BuildDilutionProcedure turn the values and codes into texts, so the tables must be built before
 * any conversion.
 */
#include "calculators/concengine.h"

#include <cmath>
#include <cstdio>

#include "core/elements.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/textutil.h"

// The one record every function here reads and writes; the dialog also sets formulaMass,
// pairCount, active, stock and stockUnit in it directly.
ConcentrationState g_ConcState;

namespace {

ConcentrationState& S() { return g_ConcState; }
// Indexes values by quantity number; callers pass 1..10, and nothing here checks the range.
float& Value(int q) { return g_ConcState.values[q]; }

// A derived value whose divisor is 0 is left out: it becomes 0 (its field
// stays empty) instead of an infinity or a NaN.
double Quotient(double numerator, double denominator) {
  return denominator != 0.0 ? numerator / denominator : 0.0;
}
void SetQuotient(float& target, double numerator, double denominator) {
  target = static_cast<float>(Quotient(numerator, denominator));
}

const float* X(const PointList& p) { return p.data(); }
// A point list holds all x values from index 0 and the densities from SPLINE_STRIDE on, so Y is
// the density half.
const float* Y(const PointList& p) { return p.data() + SPLINE_STRIDE; }

// The cubic of interval k at value v.
double CubicAt(const SplineCoefficients& c, const PointList& points, int k, double v) {
  // The coefficients lie in four blocks of SPLINE_STRIDE (constant, linear, quadratic, cubic), and
  // t is measured from the interval's left knot: at v = x[k] + 0.5 the result is c0 + c1*0.5 +
  // c2*0.25 + c3*0.125.
  const double t = v - X(points)[k];
  return c[k] + c[SPLINE_STRIDE + k] * t + c[2 * SPLINE_STRIDE + k] * std::pow(t, 2) +
         c[3 * SPLINE_STRIDE + k] * std::pow(t, 3);
}

bool InTableRange(const PointList& points, int n, double v) {
  // Needs at least three pairs, as the splines do, and v between the first and last knot
  // inclusive; this assumes the table is sorted ascending.
  return n >= 3 && v >= X(points)[0] && v <= X(points)[n - 1];
}

// Molal and mole fraction from a w/w% p.
void SetMolal(double p) {
  const double m = S().formulaMass;
  // At p w/w%, p g of solute sit in 100 - p g of water, so 100/(100-p) - 1 is grams of solute per
  // gram of water; times 1000 and divided by m this gives mol/kg. For p = 20 and m = 40: 0.25 *
  // 1000 / 40 = 6.25. At p = 100 there is no water, and the old value is kept.
  if (p != 100.0) SetQuotient(Value(CQ_MOLAL), (100.0 / (100.0 - p) - 1.0) * 1000.0, m);
}
void SetMoleFraction(double p) {
  const double m = S().formulaMass;
  // This is (p/m) / (p/m + (100-p)/mw) multiplied through by m. For p = 20 and m = 40 the divisor
  // is about 222.03 + 20 - 44.41 = 197.62, so x is about 0.101.
  SetQuotient(Value(CQ_FRACTION), p, 100.0 * m / kWaterMolarMass + p - p * m / kWaterMolarMass);
}

// Fine scan of a window with one interval's cubic: the point nearest the
// target density.
void FineScan(float lo, float hi, int k, float target, float& wBest, float& dBest) {
  const ConcentrationTables& t = S().tables;
  // Starting from lo means a window with hi below lo still returns a point and its density.
  wBest = lo;
  dBest = static_cast<float>(CubicAt(t.wwSpline, t.ww, k, lo));
  double best = 1e300;
  // Steps of 0.0001 w/w% across a window about 0.2 wide, roughly 2000 evaluations, all with
  // interval k's cubic.
  for (float w = lo; w <= hi; w += 0.0001f) {
    const float d = static_cast<float>(CubicAt(t.wwSpline, t.ww, k, w));
    const double diff = std::fabs(static_cast<double>(d) - target);
    // The strict comparison keeps the lowest w among equally close points.
    if (diff < best) {
      best = diff;
      wBest = w;
      dBest = d;
    }
  }
}

}  // namespace

double ConcSplineAt(const PointList& points, const SplineCoefficients& spline, int n, double v,
                    int* interval) {
  // Example with x = {0, 10, 20, 30, 40} and n = 5: v = 15 stops at i = 1 because x[2] = 20 > 15,
  // so k = 1; v = 45 finds no such i and keeps k = 3, the last interval.
  int k = n - 2;
  for (int i = 0; i <= n - 3; ++i) {
    if (X(points)[i + 1] > v) {
      k = i;
      break;
    }
  }
  // k is negative only when n is below 2, and this keeps the coefficient index at 0.
  if (k < 0) k = 0;
  if (interval) *interval = k;
  return CubicAt(spline, points, k, v);
}

int ParseFieldValue(std::string& text, int q) {
  // The whole text is one number, as the window's number box reads the
  // field: read by the number it starts with, "1e" would be 1 and "2x" 2.
  // Its blanks go first, so "1 5" (or "1 000") is the one number typed.
  RemoveChars(text, " \t");
  float& value = Value(q);
  // Zeroing first means an empty or unreadable text leaves 0, which the engine reads as no value.
  value = 0.0f;
  if (text.empty()) return 0;
  double read = 0.0;
  // A negative number is refused like a malformed one: code 1, value left at 0.
  if (!ReadTypedNumber(text, read, NUMBER_SCAN_SINGLE) || read < 0.0) return 1;
  value = static_cast<float>(read);
  return 0;
}

void ResetConcentrationState(int full) {
  ConcentrationState& s = S();
  s.partner = s.last = 0;
  // The loop starts at 0, so the unused slot 0 is cleared as well.
  for (int q = 0; q <= 10; ++q) {
    s.status[q] = 0;
    s.values[q] = 0.0f;
    s.results[q].clear();
  }
  // The stock goes back to the empty marker, so BuildDilutionProcedure reports nothing until the
  // stock field is read again.
  s.stock = kConcEmptyStock;
  s.secondMatch = -1.0f;
  // Only a full reset drops the tables and the density range; pairCount and formulaMass are left
  // to the caller.
  if (full == 1) {
    s.densityLow = s.densityHigh = 0.0f;
    s.tables = ConcentrationTables{};
  }
}

void BuildConcentrationTables() {
  ConcentrationState& s = S();
  ConcentrationTables& t = s.tables;
  const int n = s.pairCount;
  // A count outside the list's capacity counts as no table at all.
  if (n < 0 || n > NUMBER_LIST_MAX_PAIRS) {
    s.pairCount = 0;
    return;
  }
  float* wvX = t.wv.data();
  float* molarX = t.molar.data();
  // w/v% is w/w% times density (grams per 100 mL), and Molar is w*d*10/m because w*d g per 100 mL
  // is w*d*10 g per litre. For w = 10, d = 1.1 and m = 40: w/v% = 11, Molar = 110/40 = 2.75. Every
  // derived table keeps the same density column against its new x.
  for (int k = 0; k < n; ++k) {
    const double w = X(t.ww)[k], d = Y(t.ww)[k];
    wvX[k] = static_cast<float>(w * d);
    wvX[SPLINE_STRIDE + k] = static_cast<float>(d);
    // Without a formula mass the Molar table stays as the reset left it.
    if (s.formulaMass > 0.0f) {
      molarX[k] = static_cast<float>(w * d * 10.0 / s.formulaMass);
      molarX[SPLINE_STRIDE + k] = static_cast<float>(d);
    }
  }
  // With fewer than three pairs the derived tables are filled, but no spline or density range is
  // made; ConcConvert then returns 5.
  if (n < 3) return;
  // A malformed table would give a spline interval of zero width or a
  // density scan over no sensible range: it counts as no pairs.
  for (int k = 0; k < n; ++k) {
    const float w = X(t.ww)[k];
    bool bad = !(w >= 0.0f && w <= 100.0f);
    if (k > 0) {
      bad = bad || X(t.ww)[k] == X(t.ww)[k - 1] || X(t.wv)[k] == X(t.wv)[k - 1] ||
            (s.formulaMass > 0.0f && X(t.molar)[k] == X(t.molar)[k - 1]);
    }
    if (bad) {
      s.pairCount = 0;
      return;
    }
  }
  // Each spline spans its own table's first and last x, which the sorted w/w% order makes
  // ascending in all three tables.
  CubicSplineCoefficients(SPLINE_NATURAL, t.ww, t.wwSpline, n, X(t.ww)[0], X(t.ww)[n - 1]);
  CubicSplineCoefficients(SPLINE_NATURAL, t.wv, t.wvSpline, n, X(t.wv)[0], X(t.wv)[n - 1]);
  CubicSplineCoefficients(SPLINE_NATURAL, t.molar, t.molarSpline, n, X(t.molar)[0], X(t.molar)[n - 1]);
  // SCAN_RANGE mode only sets densityLow and densityHigh; it writes no concentration.
  ScanDensitySpline(SCAN_RANGE);
}

void ChooseDrivingFields(int q) {
  ConcentrationState& s = S();
  // Quantities 1..6 form group 0, 7..8 group 1, and 9..10 group 2.
  auto group = [](int k) { return k <= 6 ? 0 : k <= 8 ? 1 : 2; };
  int& p = s.partner;
  int& l = s.last;
  // The field typed before becomes the partner only if it still holds a value and lies in another
  // group than q. For example, w/w% typed and then volume gives partner 1 and last 9.
  if (l >= 1 && l <= 10 && s.values[l] > 0.0f && group(l) != group(q)) p = l;
  l = q;
  // With no valid partner, the field pairs with itself.
  if (p < 1 || p > 10 || s.values[p] <= 0.0f) p = q;
  // Volume and solution mass never pair with each other, and a zero partner is replaced by the
  // field just typed.
  if ((p == 9 && l == 10) || (p == 10 && l == 9) || p == 0) p = l;
  // Two concentrations never pair, since any one of them fixes the other five.
  if (p >= 1 && p <= 6 && l >= 1 && l <= 6) p = l;
  if ((p == 7 && l == 8) || (p == 8 && l == 7)) p = l;
  // An amount field that becomes the partner loses its old status code.
  if (p >= 7 && p <= 10) s.status[p] = 0;
}

int ConcConvert(std::string& text, int parse, int q) {
  ConcentrationState& s = S();
  int code = 0;
  // The text is parsed before the other checks, so the value is read even when no table is loaded.
  if (parse == 1 && ParseFieldValue(text, q)) code = 4;
  // The order of these checks sets the reported code: a missing formula mass comes before too few
  // pairs, and that comes before a malformed number.
  if (s.formulaMass <= 0.0f) return 3;
  if (s.pairCount < 3) return 5;
  if (code != 0) return code;
  // An empty text leaves the other values as they are.
  if (text.empty()) return 0;

  const ConcentrationTables& t = s.tables;
  const int n = s.pairCount;
  const double m = s.formulaMass;
  const double mw = kWaterMolarMass;
  // A typed concentration clears the other five, so a branch that cannot set one of them leaves it
  // empty rather than stale. Density clears nothing, because the inversion scan rewrites the
  // others itself.
  if (q != CQ_DENSITY) {
    for (int k : {CQ_WW, CQ_WV, CQ_MOLAR, CQ_MOLAL, CQ_FRACTION})
      if (k != q) Value(k) = 0.0f;
  }
  const double given = Value(q);
  if (given >= 0.0) {
    switch (q) {
      case CQ_WW: {
        const double p = given;
        // The density is rounded to float precision, as the field stores it, before anything is
        // derived from it.
        const double d = static_cast<float>(ConcSplineAt(t.ww, t.wwSpline, n, p));
        Value(CQ_DENSITY) = static_cast<float>(d);
        Value(CQ_WV) = static_cast<float>(d * p);
        Value(CQ_MOLAR) = static_cast<float>(p * d * 10.0 / m);
        SetMoleFraction(p);
        SetMolal(p);
        break;
      }
      case CQ_WV: {
        // The w/v% spline gives the density directly, and w/w% is w/v% divided by it: 11 w/v% at d
        // = 1.1 gives 10 w/w%.
        const double d = static_cast<float>(ConcSplineAt(t.wv, t.wvSpline, n, given));
        Value(CQ_DENSITY) = static_cast<float>(d);
        SetQuotient(Value(CQ_WW), given, d);
        const double p = Value(CQ_WW);
        Value(CQ_MOLAR) = static_cast<float>(p * d * 10.0 / m);
        SetMolal(p);
        SetMoleFraction(p);
        break;
      }
      case CQ_MOLAR: {
        const double d = static_cast<float>(ConcSplineAt(t.molar, t.molarSpline, n, given));
        Value(CQ_DENSITY) = static_cast<float>(d);
        // With a zero density no w/w% can be derived, and the other concentrations stay cleared.
        if (d * 10.0 / m > 0.0) {
          Value(CQ_WW) = static_cast<float>(given / (d * 10.0 / m));
          const double p = Value(CQ_WW);
          SetMolal(p);
          SetMoleFraction(p);
          Value(CQ_WV) = static_cast<float>(d * p);
        }
        break;
      }
      case CQ_DENSITY: ScanDensitySpline(SCAN_INVERSION); break;
      case CQ_MOLAL: {
        // mm is grams of solute per gram of water, and w/w% is mm/(1+mm)*100. With m = 40 and
        // molal 6.25: mm = 0.25, and 25/1.25 = 20, the reverse of SetMolal's example.
        const double mm = m * given / 1000.0;
        Value(CQ_WW) = static_cast<float>(mm * 100.0 / (mm + 1.0));
        const double p = Value(CQ_WW);
        const double d = static_cast<float>(ConcSplineAt(t.ww, t.wwSpline, n, p));
        Value(CQ_DENSITY) = static_cast<float>(d);
        Value(CQ_MOLAR) = static_cast<float>(p * d * 10.0 / m);
        Value(CQ_WV) = static_cast<float>(d * p);
        SetMoleFraction(p);
        break;
      }
      case CQ_FRACTION: {
        // This inverts the mole-fraction formula. At x = 1 the w/w% is 100, so no density-based
        // value is computed.
        const double denominator = given * m / mw + 1.0 - given;
        if (denominator != 0.0) {
          Value(CQ_WW) = static_cast<float>(given * 100.0 * m / mw / denominator);
          const double p = Value(CQ_WW);
          if (p != 100.0) {
            const double d = static_cast<float>(ConcSplineAt(t.ww, t.wwSpline, n, p));
            Value(CQ_DENSITY) = static_cast<float>(d);
            Value(CQ_MOLAR) = static_cast<float>(p * d * 10.0 / m);
            Value(CQ_MOLAL) = static_cast<float>(p / (100.0 - p) * 1000.0 / m);
            Value(CQ_WV) = static_cast<float>(d * p);
          }
        }
        break;
      }
      default: break;
    }
  }
  const float p = Value(CQ_WW);
  const float d = Value(CQ_DENSITY);
  // Code 1 marks a w/w% outside the table; code 2, a density outside the scanned range, overrides
  // it.
  if (p < X(t.ww)[0] || p > X(t.ww)[n - 1]) code = 1;
  if (d < s.densityLow || d > s.densityHigh) code = 2;
  // A zero w/w% also clears the density.
  if (p <= 0.0f) Value(CQ_DENSITY) = 0.0f;
  // Amounts are recomputed only for a typed field (parse 1) with an amount partner. The calls from
  // ConcAmountConvert pass 0, so they never come back here.
  if (code == 0 && parse == 1 && s.partner >= 7 && s.partner <= 10) ComputeAmountFields();
  return code;
}

// Finds the density range of the w/w% spline and, in inversion mode, the w/w% whose density
// matches the typed one. A curve that rises and then falls can match one density at two mass
// fractions; the second pass looks for the other one.
int ScanDensitySpline(int mode) {
  ConcentrationState& s = S();
  const ConcentrationTables& t = s.tables;
  const int n = s.pairCount;
  const double m = s.formulaMass;
  // Both the spline and a formula mass are needed; without them the result is 0 and no value or
  // range changes.
  if (n <= 2 || m <= 0.0) return 0;
  const float* x = X(t.ww);
  const float* y = Y(t.ww);
  const float target = Value(CQ_DENSITY);

  s.secondMatch = -1.0f;
  float high = y[0], low = y[0];
  int highK = 1, lowK = 1;

  // Coarse scan in two passes of 0.1 w/w%: the best match, then the best
  // one outside the first match's window.
  float match[2] = {-1.0f, -1.0f};
  int matchK[2] = {0, 0};
  float windowLo[2] = {0.0f, 0.0f}, windowHi[2] = {0.0f, 0.0f};
  // The end lies one step past the last knot, and points beyond it are clamped to the knot, so the
  // last knot is scanned despite the float steps.
  const float end = x[n - 1] + 0.1f;
  for (int pass = 0; pass < 2; ++pass) {
    const float m1 = pass == 0 ? -1.0f : match[0];
    double best = 1e30;
    for (float w = x[0]; w <= end; w += 0.1f) {
      const float point = w > x[n - 1] ? x[n - 1] : w;
      int k = 0;
      const float d = static_cast<float>(ConcSplineAt(t.ww, t.wwSpline, n, point, &k));
      const double diff = std::fabs(static_cast<double>(target) - d);
      // On the first pass m1 is -1, and every point, all of them at least 0, counts as outside. On
      // the second pass the band of 0.1 around the first match is excluded.
      const bool outside = point < m1 - 0.1f || point > m1 + 0.1f;
      if (diff < best && outside) {
        best = diff;
        match[pass] = point;
        matchK[pass] = k;
        windowLo[pass] = point - 0.1f;
        windowHi[pass] = point + 0.1f;
      }
      // The highest and lowest sampled densities, with their intervals, are taken from the first
      // pass only.
      if (pass == 0) {
        if (d > high) {
          high = d;
          highK = k;
        }
        if (d < low) {
          low = d;
          lowK = k;
        }
      }
    }
  }
  windowLo[0] = std::fmax(windowLo[0], x[0]);
  windowHi[0] = std::fmin(windowHi[0], x[n - 1]);

  int extremum = -1;
  // Densities that rise at the start and fall at the end have an interior maximum, found in the
  // interval where the scan saw its highest density; the reverse case gives a minimum.
  if (y[0] < y[1] && y[n - 2] > y[n - 1])
    extremum = highK;
  else if (y[0] > y[1] && y[n - 2] < y[n - 1])
    extremum = lowK;

  bool two = false;
  if (extremum >= 0) {
    const float y0 = y[0], y1 = y[1], yn = y[n - 1];
    // Two matches exist when the target lies beyond both end densities on the side of the
    // extremum. Example: rising start and y0 <= yn with a target at or above yn crosses the curve
    // once before the maximum and once after it.
    two = (y0 <= yn && y0 <= y1 && target >= yn) || (y0 >= yn && y0 <= y1 && target >= y0) ||
          (y0 >= yn && y0 >= y1 && target <= yn) || (y0 <= yn && y0 >= y1 && target <= y0);
  }
  if (two) {
    windowLo[1] = std::fmax(windowLo[1], x[0]);
    windowHi[1] = std::fmin(windowHi[1], x[n - 1]);
    const SplineCoefficients& c = t.wwSpline;
    const double a = c[extremum], b = c[SPLINE_STRIDE + extremum];
    const double cc = c[2 * SPLINE_STRIDE + extremum], e = c[3 * SPLINE_STRIDE + extremum];
    // Stationary points of a + bt + cc*t^2 + e*t^3 solve b + 2cc*t + 3e*t^2 = 0, so t = (-2cc ±
    // sqrt(4cc^2 - 12eb)) / (6e).
    const double radicand = (2.0 * cc) * (2.0 * cc) - 12.0 * e * b;
    // Without a cubic term or a real stationary point the scanned range stays.
    if (e != 0.0 && radicand >= 0.0) {
      const double r = std::sqrt(radicand);
      const double t1 = (r - 2.0 * cc) / (6.0 * e);
      const double t2 = (-2.0 * cc - r) / (6.0 * e);
      auto cubic = [&](double tt) { return a + b * tt + cc * tt * tt + e * tt * tt * tt; };
      const double value = (t2 >= x[0] && t2 <= x[n - 1]) ? cubic(t2) : cubic(t1);
      // A maximum is rounded down and a minimum up to four decimals, so the bound never lies
      // beyond the computed extreme.
      const float rounded = static_cast<float>(extremum == highK ? std::floor(value * 10000.0) / 10000.0
                                                                 : std::ceil(value * 10000.0) / 10000.0);
      // The value is accepted only if it lies beyond both end densities, as an interior extreme
      // does.
      if (rounded > y[0] && rounded > y[n - 1]) high = rounded;
      if (rounded < y[0] && rounded < y[n - 1]) low = rounded;
    }
  }
  // The table's own densities can widen the range as well.
  for (int k = 0; k < n; ++k) {
    if (y[k] > high) high = y[k];
    if (y[k] < low) low = y[k];
  }

  float w1 = 0.0f, d1 = 0.0f, w2 = 0.0f, d2 = 0.0f;
  FineScan(windowLo[0], windowHi[0], matchK[0], target, w1, d1);
  if (two) FineScan(windowLo[1], windowHi[1], matchK[1], target, w2, d2);

  s.densityLow = low;
  s.densityHigh = high;
  // An out-of-range target returns 1 before any value is written, so the concentrations stay as
  // they were.
  if (target > high || target < low) return 1;
  if (mode == SCAN_RANGE) return 0;

  // The lower w/w% becomes the value shown, and the higher one goes to secondMatch for the
  // caption.
  if (two && w2 < w1) {
    std::swap(w1, w2);
    std::swap(d1, d2);
  }
  Value(CQ_WW) = w1;
  if (two) s.secondMatch = w2;
  const double p = w1, d = d1;
  Value(CQ_WV) = static_cast<float>(p * d);
  Value(CQ_MOLAR) = static_cast<float>(p * d * 10.0 / m);
  // The same formula as SetMolal, but at 100 w/w% it gives 0 instead of keeping the old value.
  Value(CQ_MOLAL) = p != 100.0 ? static_cast<float>((100.0 / (100.0 - p) - 1.0) * 1000.0 / m) : 0.0f;
  SetMoleFraction(p);
  return 0;
}

int ConcAmountConvert(std::string& text, int q) {
  ConcentrationState& s = S();
  const int partner = s.partner;
  if (partner >= 7 && partner <= 10) s.status[partner] = 0;
  // A malformed amount gives 14 even when no formula mass is loaded.
  if (ParseFieldValue(text, q)) return 14;
  if (s.formulaMass <= 0.0f) return 11;
  const double m = s.formulaMass;
  float& g = Value(CQ_SOLUTE_MASS);
  float& nMol = Value(CQ_SOLUTE_MOL);
  float& v = Value(CQ_VOLUME);
  float& solution = Value(CQ_SOLUTION_MASS);
  const bool concentration = partner >= 1 && partner <= 6;
  int r = 0;
  switch (q) {
    case CQ_SOLUTE_MASS:
    case CQ_SOLUTE_MOL:
      // Mass and moles convert through the formula mass; the one typed sets the other.
      if (q == CQ_SOLUTE_MASS)
        nMol = static_cast<float>(g / m);
      else
        g = static_cast<float>(static_cast<double>(nMol) * m);
      // With volume as partner: Molar = n / (V/1000), so 0.5 mol in 250 mL gives 2 M; the full
      // conversion then runs from Molar, and the solution mass follows as V times density.
      if (partner == CQ_VOLUME) {
        SetQuotient(Value(CQ_MOLAR), nMol, v / 1000.0);
        r = ConcConvert(text, 0, CQ_MOLAR);
        solution = static_cast<float>(static_cast<double>(v) * Value(CQ_DENSITY));
      } else if (partner == CQ_SOLUTION_MASS) {
        // With solution mass as partner, w/w% is solute mass * 100 / solution mass.
        SetQuotient(Value(CQ_WW), g * 100.0, solution);
        r = ConcConvert(text, 0, CQ_WW);
        SetQuotient(v, solution, Value(CQ_DENSITY));
      } else if (concentration) {
        // With a concentration partner: 20 g at 10 w/w% gives 200 g of solution, which at d = 1.1
        // is about 181.8 mL.
        SetQuotient(solution, g * 100.0, Value(CQ_WW));
        SetQuotient(v, solution, Value(CQ_DENSITY));
      }
      break;
    case CQ_VOLUME:
      if (partner == CQ_SOLUTE_MASS || partner == CQ_SOLUTE_MOL) {
        SetQuotient(Value(CQ_MOLAR), nMol, v * 0.001);
        r = ConcConvert(text, 0, CQ_MOLAR);
        solution = static_cast<float>(static_cast<double>(v) * Value(CQ_DENSITY));
      } else if (concentration) {
        // The solute mass is V * w/v% / 100, since w/v% is grams per 100 mL.
        g = static_cast<float>(static_cast<double>(v) * Value(CQ_WV) / 100.0);
        nMol = static_cast<float>(g / m);
        SetQuotient(solution, g * 100.0, Value(CQ_WW));
      }
      break;
    case CQ_SOLUTION_MASS:
      if (partner == CQ_SOLUTE_MASS || partner == CQ_SOLUTE_MOL) {
        SetQuotient(Value(CQ_WW), g * 100.0, solution);
        r = ConcConvert(text, 0, CQ_WW);
        SetQuotient(v, solution, Value(CQ_DENSITY));
      } else if (concentration) {
        SetQuotient(v, solution, Value(CQ_DENSITY));
        g = static_cast<float>(static_cast<double>(v) * Value(CQ_WV) / 100.0);
        nMol = static_cast<float>(g / m);
      }
      break;
    default: break;
  }
  // Only a nested conversion yields a nonzero code.
  return r > 0 ? r : 0;
}

// After a typed concentration changes, this recomputes the amounts from whichever amount field is
// the partner and still holds a positive value.
void ComputeAmountFields() {
  ConcentrationState& s = S();
  const double m = s.formulaMass;
  const double d = Value(CQ_DENSITY), p = Value(CQ_WW);
  float& g = Value(CQ_SOLUTE_MASS);
  float& nMol = Value(CQ_SOLUTE_MOL);
  float& v = Value(CQ_VOLUME);
  float& solution = Value(CQ_SOLUTION_MASS);
  if (v > 0.0f && s.partner == CQ_VOLUME) {
    // V*d grams of solution, of which p% is solute: d = 1.1, p = 10 and V = 200 give 22 g.
    g = static_cast<float>(d * p * v / 100.0);
    nMol = static_cast<float>(d * p / 100.0 * v / m);
    solution = static_cast<float>(v * d);
  } else if (solution > 0.0f && s.partner == CQ_SOLUTION_MASS) {
    SetQuotient(v, solution, d);
    g = static_cast<float>(d * p * v / 100.0);
    nMol = static_cast<float>(d * p / 100.0 * v / m);
  } else if (g > 0.0f && (s.partner == CQ_SOLUTE_MASS || s.partner == CQ_SOLUTE_MOL)) {
    // The inverse: V = g*100 / (p*d), and the solution mass is g*100/p.
    SetQuotient(v, g * 100.0, p * d);
    SetQuotient(solution, g * 100.0, p);
  }
}

// ---- Result texts and dilution ----------------------------------------------------------

namespace {

// One message set per language, picked at each call by Texts. line2 and line4 are printf formats
// taking, in order, the water, the stock amount, the name and the total.
struct ConcTexts {
  const char* ok;
  const char* fallback;
  const char* missing;
  const char* notPicked;
  const char* range;
  const char* illegal;
  const char* fewPoints;
  const char* caption;
  const char* doubleMatch;
  const char* badStock;
  const char* noSubstance;
  const char* weakStock;
  const char* stockRange;
  const char* line1;
  const char* line2;
  const char* line3;
  const char* line4;
};

const ConcTexts kEnglish = {
    "Calculation status: OK",
    "Calculation status: ERROR",
    "Calculation status: MISSING SUBSTANCE",
    "Calculation status: NAME NOT PICKED FROM LIST",
    "Calculation status: OUT OF RANGE",
    "Calculation status: ILLEGAL NUMBER",
    "Calculation status: TO FEW POINTS",
    "Concentration",
    "Double density match:",
    "Illegal number!",
    "ERROR - Missing substance!",
    "Stock concentration to low!",
    "Stock concentration outside valid range!",
    "      ******** Dilution by volume ********",
    "Put about %g mL of water into a flask and add %g mL %s stock conc. Add water until %g mL",
    "       ******** Dilution by mass ********",
    "Put about %g g of water into a flask and add %g g of %s stock conc. Add water until %g g",
};

const ConcTexts kNorwegian = {
    "Beregningsstatus: OK",
    "Beregningsstatus: FEIL",
    "Beregningsstatus: MANGLENDE FORBINDELSE",
    "Beregningsstatus: NAVN IKKE VALGT FRA LISTEN",
    "Beregningsstatus: UTENFOR BEREGNINGSOMR\xC5"
    "DE",
    "Beregningsstatus: UGYLDIG TALL",
    "Beregningsstatus: FOR F\xC5 PUNKTER",
    "Konsentrasjon",
    "To kons. samme tetthet: ",
    "Ugyldig tall!",
    "FEIL - Manglende stoff!",
    "Konsentratkonsentrasjon for lav!",
    "Konsentratkonsentrasjon er utenfor gyldig omr\xE5"
    "de!",
    "      ******** Volumfortynning ********",
    "Overf\xF8r omtrent %g mL vann til en m\xE5lekolbe og tilsett %g mL %s konsentrat. Tilsett vann til %g mL",
    "       ******** Massefortynning ********",
    "Overf\xF8r omtrent %g g vann til en kolbe og tilsett %g g %s konsentrat. Tilsett vann til %g g",
};

const ConcTexts& Texts() { return g_LanguageCode == kLanguageNorwegian ? kNorwegian : kEnglish; }

// 80 per cent of a difference, cut down to one significant digit.
double OneDigitDown(double difference) {
  // Example: a difference of 173.6 gives u = 138.88, e = 100 and a result of 100; 7.3 gives 5.84,
  // e = 1 and a result of 5.
  const double u = 0.8 * difference;
  // Zero, negative or NaN gives 0, which the caller treats as no usable amount of water.
  if (!(u > 0.0)) return 0.0;
  const double e = std::pow(10.0, std::floor(std::log10(u)));
  return std::floor(u / e) * e;
}

std::string Instruction(const char* format, double water, double stock, const std::string& name,
                        double total) {
  char buffer[600];
  // The name is cut to 95 characters; snprintf also cuts the result to the buffer.
  std::snprintf(buffer, sizeof buffer, format, water, stock, name.substr(0, 95).c_str(), total);
  return buffer;
}

}  // namespace

int BuildDilutionProcedure(std::string& dilution, const std::string& substanceName) {
  const ConcentrationState& s = S();
  const ConcTexts& texts = Texts();
  const ConcentrationTables& t = s.tables;
  const int n = s.pairCount;
  const double m = s.formulaMass;
  const double mw = kWaterMolarMass;
  const double v = s.values[CQ_VOLUME], d = s.values[CQ_DENSITY];
  int code = 0;
  dilution.clear();
  double stock = s.stock;
  // The markers compare exactly with the constants that the dialog stores for an empty or
  // unreadable stock text.
  if (s.stock == kConcEmptyStock) {
    // nothing to report
  } else if (s.stock == kConcBadStock) {
    code = 3;
    dilution = texts.badStock;
  } else if (m <= 0.0 && stock > 0.0) {
    code = 4;
    dilution = texts.noSubstance;
  } else {
    double ds = 0.0, c = 0.0, vs = 0.0, ms = 0.0;
    // The Molar stock density comes from the Molar table, and C1V1 = C2V2 gives the stock volume:
    // 0.5 M in 250 mL from a 2 M stock needs 62.5 mL; the stock mass is that volume times its
    // density.
    if (s.stockUnit == STOCK_MOLAR) {
      if (!InTableRange(t.molar, n, stock)) {
        code = 1;
      } else {
        ds = static_cast<float>(ConcSplineAt(t.molar, t.molarSpline, n, stock));
        c = s.values[CQ_MOLAR];
        vs = Quotient(c * v, stock);
        ms = vs * ds;
      }
    } else {
      // The other units compare as w/w%: a molality or mole fraction is
      // turned into one first, a w/v% after its density is known.
      const PointList* table = &t.ww;
      const SplineCoefficients* spline = &t.wwSpline;
      double at = stock;
      // Molal to w/w%: 100b/(b + 1000/m). With b = 6.25 and m = 40 this is 625/31.25 = 20.
      if (s.stockUnit == STOCK_MOLAL) at = Quotient(stock, (stock / 1000.0 + Quotient(1.0, m)) * 10.0);
      if (s.stockUnit == STOCK_FRACTION) at = Quotient(stock * 100.0 * m / mw, stock * m / mw + 1.0 - stock);
      if (s.stockUnit == STOCK_WV) {
        table = &t.wv;
        spline = &t.wvSpline;
      }
      if (!InTableRange(*table, n, at)) {
        code = 1;
      } else {
        ds = static_cast<float>(ConcSplineAt(*table, *spline, n, at));
        c = s.values[CQ_WW];
        // A w/v% stock becomes w/w% by dividing by its own density, since every unit except Molar
        // is then compared as w/w%.
        stock = s.stockUnit == STOCK_WV ? Quotient(stock, ds) : static_cast<float>(at);
      }
    }
    // A recipe needs a positive stock, target and volume, no range error, and a solution density
    // inside the scanned range.
    if (stock > 0.0 && c > 0.0 && v > 0.0 && code == 0 && d >= s.densityLow && d <= s.densityHigh) {
      if (s.stockUnit != STOCK_MOLAR) {
        // By mass, the stock mass is the solution mass * c / stock: V = 200, d = 1.1, c = 10 and
        // stock 40 give 55 g, and dividing by the stock density gives the volume.
        ms = v * d * c / stock;
        vs = Quotient(ms, ds);
      }
      // The stock must be at least as strong as the target (within a millionth of it), and neither
      // its volume nor its mass may exceed the solution's.
      const bool usable = stock >= c - c / 1000000.0 && vs <= v && d * v >= ms;
      // The water is 80% of the difference cut to one digit, so the text says to put in less than
      // is needed and then fill up to the total.
      const double water = usable ? OneDigitDown(v - vs) : 0.0;
      const double waterMass = usable ? OneDigitDown(d * v - ms) : 0.0;
      if (usable && water > 0.0001 && water < 3.402823466e38) {
        dilution = std::string(texts.line1) + "\r\n" + Instruction(texts.line2, water, vs, substanceName, v) +
                   "\r\n" + texts.line3 + "\r\n" +
                   Instruction(texts.line4, waterMass, ms, substanceName, d * v);
      } else {
        code = 2;
        dilution = texts.weakStock;
      }
    }
    // The out-of-range message replaces any other text, but only when a formula mass is loaded.
    if (code == 1 && m > 0.0) dilution = texts.stockRange;
  }
  // If any of the six concentrations is missing, no recipe is shown, though the code stays.
  for (int q = 1; q <= 6; ++q)
    if (!(s.values[q] > 0.0f)) dilution.clear();
  return code;
}

void FormatConcentrationResults(const std::string& substanceName, std::string& dilution, std::string& status,
                                std::string& caption, bool nameNotPicked) {
  ConcentrationState& s = S();
  const ConcTexts& texts = Texts();
  dilution.clear();
  const int p = s.partner, l = s.last;
  auto valid = [](int q) { return q >= 1 && q <= 10; };
  // When partner and last are the same field, only its group's values are kept: a lone
  // concentration keeps all six, a lone volume or solution mass only itself, and a lone solute
  // amount keeps 7 and 8.
  if (p == l && valid(l)) {
    for (int q = 1; q <= 10; ++q) {
      bool keep;
      if (l <= 6)
        keep = q <= 6;
      else if (l == 9 || l == 10)
        keep = q == l;
      else
        keep = q == 7 || q == 8;
      if (!keep) s.values[q] = 0.0f;
    }
  }
  const int sp = valid(p) ? s.status[p] : 0;
  const int sl = valid(l) ? s.status[l] : 0;
  // Under a name other than the loaded substance's nothing computed from
  // the loaded tables is shown, as when no substance is loaded; the values
  // stay, so the loaded substance's name brings the results back.
  const bool shown = sp == 0 && sl == 0 && !nameNotPicked;
  // Every field but the one last typed gets a text, and a zero value gets an empty text.
  if (shown) {
    for (int q = 1; q <= 10; ++q)
      if (q != l) s.results[q] = s.values[q] > 0.0f ? FiniteResultText("%g", s.values[q]) : std::string();
  }
  // If the last field holds no value, or results are hidden, every field outside the pair is
  // emptied.
  if (!(valid(l) && s.values[l] > 0.0f) || !shown) {
    for (int q = 1; q <= 10; ++q)
      if (q != p && q != l) s.results[q].clear();
  }
  // The partner's group is then written again from its values, after the clearing above.
  if (shown && valid(p) && s.values[p] > 0.0f) {
    if (p == 7 || p == 8) {
      const int other = p == 7 ? 8 : 7;
      s.results[other] = FiniteResultText("%g", s.values[other]);
    } else if (p <= 6) {
      for (int q = 1; q <= 6; ++q)
        if (q != p) s.results[q] = FiniteResultText("%g", s.values[q]);
    }
  }
  if (!nameNotPicked) BuildDilutionProcedure(dilution, substanceName);
  status = texts.ok;
  // Any nonzero code first gives the general error line; the checks below refine it.
  if (valid(l) && (sp > 0 || sl > 0)) status = texts.fallback;
  caption = texts.caption;
  // The second match appears only when density was the field last typed and the scan found two
  // w/w%.
  if (l == 4 && s.secondMatch >= 0.0f)
    caption = texts.doubleMatch + FiniteResultText("w/w%%(2)=%g", s.secondMatch);
  if (sp > 0 || sl > 0) {
    auto either = [&](int code) { return sp == code || sl == code; };
    if (either(1) || either(2))
      status = texts.range;
    else if (either(3) || either(11))
      status = texts.missing;
    else if (either(4) || either(14))
      status = texts.illegal;
    else if (either(5))
      status = texts.fewPoints;
  }
  if (nameNotPicked) status = texts.notPicked;
  // Cleared here, so a later refresh that runs no density scan no longer shows it.
  s.secondMatch = -1.0f;
}
