/*
 * Parses the field texts of one equation group and checks them in a fixed order. Temperatures come
 * first, then the value floors, then the count of known fields. It then solves for the single
 * empty field, or computes the three Maxwell speeds, and formats each result as text. Ideal-gas
 * temperatures are converted to kelvin before solving and back to the chosen unit afterwards.
 * Every failure is reported as a GasOutcome, which the dialog turns into its message.
 */
#include "calculators/gaslaws.h"

#include <cmath>
#include <cstdio>

#include "calculators/unitconv.h"
#include "core/errors.h"
#include "core/numscan.h"
#include "core/textutil.h"

// The dialog's temperature unit is passed straight to AbsoluteZeroIn, which takes the SCALE_
// values, so the two enumerations must keep the same numbers.
static_assert(int{GAS_KELVIN} == int{SCALE_KELVIN} && int{GAS_CELSIUS} == int{SCALE_CELSIUS} &&
              int{GAS_FAHRENHEIT} == int{SCALE_FAHRENHEIT});

namespace {

// The temperature fields of each group (-1 ends the list).
const int kTemperatureFields[6][3] = {{-1}, {3, -1}, {2, 5, -1}, {-1}, {-1}, {1, -1}};

// What a field of groups 1 to 4 may hold besides its temperatures: a
// pressure, volume, amount, mass, molar mass or density only values above
// zero; the energy and speed of the kinetic energy also zero (a body at rest).
enum Floor { kAny, kAboveZero, kNotBelowZero };
// Indexes the rows of kQuantityNames, so both lists must keep the same order.
enum Quantity { kPressure, kVolume, kAmount, kSpeed, kMolarMass, kEnergy, kMass };
struct FieldRule {
  Floor floor;
  Quantity quantity;
};
// Indexed [group][field] for groups 1 to 4, with row 0 empty. The temperature fields are kAny,
// because they are checked against absolute zero instead, so their quantity is never named.
const FieldRule kFieldRules[5][6] = {
    {},
    {{kAboveZero, kPressure}, {kAboveZero, kVolume}, {kAboveZero, kAmount}, {kAny, kPressure}},
    {{kAboveZero, kPressure},
     {kAboveZero, kVolume},
     {kAny, kPressure},
     {kAboveZero, kPressure},
     {kAboveZero, kVolume},
     {kAny, kPressure}},
    {{kAboveZero, kSpeed}, {kAboveZero, kSpeed}, {kAboveZero, kMolarMass}, {kAboveZero, kMolarMass}},
    {{kNotBelowZero, kEnergy}, {kAboveZero, kMass}, {kNotBelowZero, kSpeed}},
};
const char* const kQuantityNames[][2] = {
    {"The pressure", "Trykket"},
    {"The volume", "Volumet"},
    {"The amount", "Stoffmengden"},
    {"The speed", "Hastigheten"},
    {"The molar mass or density", "Molmassen eller tettheten"},
    {"The energy", "Energien"},
    {"The mass", "Massen"},
};

// kAboveZero is written as !(v > 0.0), so a NaN also counts as below the floor.
bool BelowFloor(Floor floor, double v) {
  return (floor == kAboveZero && !(v > 0.0)) || (floor == kNotBelowZero && v < 0.0);
}

struct Answer {
  GasOutcome outcome;
  double value;
};
Answer Value(double v) { return {GasOutcome::Solved, v}; }
Answer Quotient(double numerator, double denominator) {
  // Only an exact zero is caught; a tiny denominator still divides.
  if (denominator == 0.0) return {GasOutcome::Denominator, 0.0};
  return Value(numerator / denominator);
}
// A square root of a negative ratio has no real result.
Answer Root(double v) {
  if (v < 0.0) return {GasOutcome::FieldError, 0.0};
  return Value(std::sqrt(v));
}

// unknown is the index of the empty field in P, V, n, T order. For example, P = 1, V = 22.4 and n
// = 1 with R = 0.082057 give T = 22.4 / 0.082057 ≈ 272.98 K.
Answer IdealGas(int unknown, const double* f, double r) {
  const double p = f[0], v = f[1], n = f[2], t = f[3];
  switch (unknown) {
    case 0: return Quotient(r * n * t, v);
    case 1: return Quotient(r * n * t, p);
    case 2: return Quotient(p * v, r * t);
    default: return Quotient(p * v, r * n);
  }
}

// Each case rearranges P1 V1 / T2 = P2 V2 / T2 for the field at its index. For example, P2 = 2, V2
// = 1, T1 = 300, V1 = 1 and T2 = 300 give P1 = 600 / 300 = 2.
Answer CombinedGas(int unknown, const double* f) {
  const double p1 = f[0], v1 = f[1], t1 = f[2], p2 = f[3], v2 = f[4], t2 = f[5];
  switch (unknown) {
    case 0: return Quotient(p2 * v2 * t1, v1 * t2);
    case 1: return Quotient(t1 * p2 * v2, p1 * t2);
    case 2: return Quotient(p1 * v1 * t2, p2 * v2);
    case 3: return Quotient(p1 * v1 * t2, t1 * v2);
    case 4: return Quotient(p1 * v1 * t2, t1 * p2);
    default: return Quotient(t1 * p2 * v2, p1 * v1);
  }
}

// v1 = v2 * sqrt(m2 / m1). For example, v2 = 1, m2 = 32 and m1 = 2 give v1 = 4. Cases 2 and 3
// square the speed ratio instead of taking a root.
Answer Graham(int unknown, const double* f) {
  const double v1 = f[0], v2 = f[1], m2 = f[2], m1 = f[3];
  switch (unknown) {
    case 0: {
      if (m1 == 0.0) return {GasOutcome::Denominator, 0.0};
      const Answer root = Root(m2 / m1);
      return root.outcome == GasOutcome::Solved ? Value(v2 * root.value) : root;
    }
    case 1: {
      // Solving v2 divides by the root of m2 / m1, so a zero ratio is reported as a zero
      // denominator as well.
      if (m1 == 0.0 || m2 / m1 == 0.0) return {GasOutcome::Denominator, 0.0};
      const Answer root = Root(m2 / m1);
      return root.outcome == GasOutcome::Solved ? Value(v1 / root.value) : root;
    }
    case 2: return Quotient(m1 * v1 * v1, v2 * v2);
    default: return Quotient(m2 * v2 * v2, v1 * v1);
  }
}

// A speed of 0 is allowed, so solving for the mass then fails with a zero denominator. For
// example, E = 8 and m = 4 give v = sqrt(8 / 2) = 2.
Answer Kinetic(int unknown, const double* f) {
  const double e = f[0], m = f[1], v = f[2];
  switch (unknown) {
    case 0: return Value(m * 0.5 * v * v);
    case 1: return Quotient(e, 0.5 * v * v);
    default: {
      const Answer ratio = Quotient(e, 0.5 * m);
      return ratio.outcome == GasOutcome::Solved ? Root(ratio.value) : ratio;
    }
  }
}

// The Maxwell speeds from T (index 1) and M in kg/mol (index 2), with R
// 8.3144598 J/(mol·K) built into the constants and pi taken as 3.14.
GasResult Maxwell(const bool* known, const double* f) {
  GasResult r;
  r.outcome = GasOutcome::Nothing;
  const double t = f[1], m = f[2];
  // Only T and M typed with all three speeds empty is solved; any other pair of known fields
  // returns Nothing without a message.
  if (!(known[1] && known[2] && !known[0] && !known[3] && !known[4])) return r;
  if (m <= 0.0 || t < 0.0) return r;  // no real speeds
  r.outcome = GasOutcome::Solved;
  // The results go to group indices 0, 3 and 4, which are the probable, mean and RMS speed fields
  // in the dialog's field order.
  r.writes = {{0, FiniteResultText("A%G", std::sqrt(t * 16.6289196 / m))},
              {3, FiniteResultText("B%G", std::sqrt(t * 66.5156784 / (m * 3.14)))},
              {4, FiniteResultText("C%G", std::sqrt(t * 24.9433794 / m))}};
  return r;
}

}  // namespace

// These counts must match the lengths of the dialog's kGroupFields rows, since SolveGasEquation
// rejects a text list of any other size.
int GasFieldCount(int group) {
  switch (group) {
    case GAS_IDEAL: return 4;
    case GAS_COMBINED: return 6;
    case GAS_GRAHAM: return 4;
    case GAS_KINETIC: return 3;
    case GAS_MAXWELL: return 5;
    default: return 0;
  }
}

GasResult SolveGasEquation(int group, const std::vector<std::string>& texts, int unit, int si) {
  GasResult result;
  const int count = GasFieldCount(group);
  // An unknown group or a wrong number of texts returns the default result, whose outcome is
  // Nothing.
  if (count == 0 || static_cast<int>(texts.size()) != count) return result;
  bool known[6] = {};
  double f[6] = {};
  int knownCount = 0;
  for (int i = 0; i < count; ++i) {
    known[i] = ReadTypedNumber(texts[i], f[i]);
    knownCount += known[i];
  }
  for (const int* t = kTemperatureFields[group]; *t >= 0; ++t) {
    // The ideal gas law compares against absolute zero in the chosen unit; every other temperature
    // is in kelvin. These checks run before the count of known fields, so a bad temperature is
    // reported even when too many fields are filled.
    if (known[*t] && f[*t] <= AbsoluteZeroIn(group == GAS_IDEAL ? unit : GAS_KELVIN)) {
      result.outcome = GasOutcome::BelowAbsoluteZero;
      return result;
    }
  }
  // The Maxwell group has no floor rules; its bad values end in Nothing inside Maxwell.
  if (group < GAS_MAXWELL) {
    for (int i = 0; i < count; ++i) {
      if (known[i] && BelowFloor(kFieldRules[group][i].floor, f[i])) {
        result.outcome = GasOutcome::NotPositive;
        result.field = i;
        return result;
      }
    }
  }
  if (group == GAS_IDEAL && known[3]) {
    // Converts to kelvin before solving. For example, 25 °C and 77 °F both become 298.15 K.
    if (unit == GAS_CELSIUS) f[3] += 273.15;
    if (unit == GAS_FAHRENHEIT) f[3] = (f[3] - 32.0) * 5.0 / 9.0 + 273.15;
  }
  // Every group except Maxwell needs all fields but one known; Maxwell needs exactly two.
  if (knownCount != (group == GAS_MAXWELL ? 2 : count - 1)) {
    result.outcome = GasOutcome::FieldError;
    return result;
  }
  if (group == GAS_MAXWELL) return Maxwell(known, f);

  // The count check above guarantees one field is not known, so this loop stops inside the group.
  int unknown = 0;
  while (known[unknown]) ++unknown;
  // The ideal gas law is the only group that uses R; the float constants are widened to double
  // here.
  const double r = si == 1 ? kGasRSi : kGasRLitreAtm;
  Answer a{GasOutcome::Nothing, 0.0};
  switch (group) {
    case GAS_IDEAL: a = IdealGas(unknown, f, r); break;
    case GAS_COMBINED: a = CombinedGas(unknown, f); break;
    case GAS_GRAHAM: a = Graham(unknown, f); break;
    default: a = Kinetic(unknown, f); break;
  }
  result.outcome = a.outcome;
  if (a.outcome != GasOutcome::Solved) return result;
  double value = a.value;
  if (group == GAS_IDEAL && unknown == 3) {
    if (unit == GAS_CELSIUS) value -= 273.15;
    // Converts the kelvin result back. For example, 298.15 K gives 298.15 * 9 / 5 - 459.67 = 77
    // °F.
    if (unit == GAS_FAHRENHEIT) value = value * 9.0 / 5.0 - 459.67;
    // The temperature is rounded to single precision before it is formatted.
    value = static_cast<float>(value);
  }
  result.writes = {{unknown, FiniteResultText("%G", value)}};
  return result;
}

std::string GasNotPositiveText(int group, int field, bool english) {
  // The Maxwell group and out-of-range fields get an empty text.
  if (group < GAS_IDEAL || group > GAS_KINETIC || field < 0 || field >= GasFieldCount(group)) return "";
  const FieldRule rule = kFieldRules[group][field];
  const std::string name = kQuantityNames[rule.quantity][english ? 0 : 1];
  if (rule.floor == kNotBelowZero)
    return english ? "NUMBER ERROR\n\n" + name + " cannot be below zero."
                   : "TALLFEIL\n\n" + name + " kan ikke v\xE6re under null.";
  return english ? "NUMBER ERROR\n\n" + name + " must be above zero."
                 : "TALLFEIL\n\n" + name + " m\xE5 v\xE6re over null.";
}
