// Where the rows of a value table stand.
//
// A pupil reads each x of a table as the decimal that the typed start and
// step (or stop) make: from -0.3 by 0.1 the fourth row is 0, not the
// 5.55112E-17 that start + 3 * step gives in binary, and from -0.01 to 1.99
// in 1000 steps the sixth is 0, not the 2.70084E-10 of the two limits widened
// from single precision. So each bound counts as the shortest decimal that
// reads back to the number its field holds (a double, or a float where the
// field is kept in single precision: 0.01f is 0.01), row r is computed from
// those decimals exactly, in whole numbers, and its x is the double nearest
// that exact value. A row between two decimals (from 0 to 1 in 3 steps) is
// the double nearest its exact value too. Every value table (the
// calculator's, the binary plot's Generate, the function plot's table of
// g) places its rows here.
#pragma once

#include <cstdint>
#include <vector>

// A whole number of any size: its sign and its digits in base 10^9, the
// lowest first (no limbs for 0). TableXs's own arithmetic.
struct TableXsWhole {
  bool negative = false;
  std::vector<std::uint32_t> limbs;
};

class TableXs {
 public:
  // rows rows at start, start + step, start + 2 step, ...: the last at
  // start + (rows - 1) step.
  static TableXs ByStep(double start, double step, int rows);
  // rows rows from start to stop in equal steps, the last at stop (a single
  // row at stop).
  static TableXs Between(double start, double stop, int rows);
  // The same for bounds kept in single precision, each the shortest decimal
  // a float reads back to.
  static TableXs BetweenSingle(float start, float stop, int rows);

  int Rows() const { return rows_; }
  // The x of row r (from 0), the double nearest the decimal value.
  double At(int row) const;

 private:
  // Row r is (first + r * delta) / denominator * 10^exponent, all exact.
  TableXs(std::int64_t startDigits, int startExponent, std::int64_t otherDigits, int otherExponent,
          bool between, int rows);
  // A bound that is no finite number: start + r * step as they stand.
  TableXs(double start, double step, int rows);
  double AtSlowly(int row) const;

  int rows_ = 0;
  int exponent_ = 0;
  std::uint32_t denominator_ = 1;
  TableXsWhole first_;  // the start times the denominator
  TableXsWhole delta_;  // the step times the denominator
  // The same in 64 bits when they fit, for the usual tables: row r is then
  // (smallFirst_ + r * smallDelta_) * multiplier_ / divisor_, a product that
  // is whole and exact in a double divided by a divisor exact in a double,
  // which one division rounds to the nearest double.
  bool small_ = false;
  std::int64_t smallFirst_ = 0;
  std::int64_t smallDelta_ = 0;
  std::int64_t multiplier_ = 1;
  double divisor_ = 1.0;
  bool plain_ = false;
  double plainStart_ = 0.0;
  double plainStep_ = 0.0;
};
