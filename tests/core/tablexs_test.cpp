// Where a value table's rows stand: at the decimals the typed bounds make,
// each the double nearest its exact value.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "core/expr.h"
#include "core/tablexs.h"
#include "decimalrows.h"

namespace {

double Read(const std::string& typed) { return std::strtod(typed.c_str(), nullptr); }

// What lies beyond the 16th decimal place of x's double, times 1E16.
double Beyond16thPlace(double x) { return 1e16 * x - std::floor(1e16 * x); }

// Every start from -3.0 to 3.0 by 0.1, by each of the steps a pupil types,
// across 6 units: each row as the decimal its digits make, 0 as "0", by a
// step and between a start and a stop alike.
TEST(TableXs, EveryRowIsTheDecimalTheTypedStartAndStepMake) {
  const long long steps[] = {10, 20, 25, 5};  // hundredths: 0.1, 0.2, 0.25, 0.05
  int zeros = 0;
  for (long long step : steps) {
    const int rows = static_cast<int>(600 / step) + 1;
    for (long long tenths = -30; tenths <= 30; ++tenths) {
      const long long first = tenths * 10;
      const std::string start = DecimalText(first, 2), by = DecimalText(step, 2);
      const std::string stop = DecimalText(first + (rows - 1) * step, 2);
      const std::string expected = DecimalRows(first, step, 2, rows);
      std::string out;
      ASSERT_EQ(ExprTable(out, "x", TableXs::ByStep(Read(start), Read(by), rows), 28112), 0);
      EXPECT_EQ(out, expected) << "from " << start << " by " << by;
      ASSERT_EQ(ExprTable(out, "x", TableXs::Between(Read(start), Read(stop), rows), 28112), 0);
      EXPECT_EQ(out, expected) << "from " << start << " to " << stop;
      // Where the steps pass through 0, the row shows "0".
      const bool passesZero = first <= 0 && -first % step == 0;
      EXPECT_EQ(
          out.find("\r\n0          0\r\n") != std::string::npos || out.rfind("0          0\r\n", 0) == 0,
          passesZero)
          << "from " << start << " by " << by;
      // The value at each row is taken at that decimal: the digits from the
      // 16th place on tell one double from the next.
      ASSERT_EQ(ExprTable(out, "1E16*x-floor(1E16*x)", TableXs::ByStep(Read(start), Read(by), rows), 28112),
                0);
      EXPECT_EQ(out, DecimalRows(first, step, 2, rows, Beyond16thPlace)) << "from " << start << " by " << by;
      zeros += passesZero;
    }
  }
  // 0.1 and 0.05 from each of the 31 starts up to 0, 0.2 from the 16 even
  // tenths, 0.25 from the 7 halves.
  EXPECT_EQ(zeros, 31 + 16 + 7 + 31);
}

// The function plot's limits are floats: -0.01 as a float is no -0.01 as a
// double, yet the table over it counts it as the -0.01 that was typed, and
// its sixth row of 1001 is 0, not 2.70084E-10.
TEST(TableXs, SinglePrecisionBoundsCountAsTheDecimalsTyped) {
  std::string out;
  ASSERT_EQ(
      ExprTable(out, "x",
                TableXs::BetweenSingle(std::strtof("-0.01", nullptr), std::strtof("1.99", nullptr), 1001),
                30006),
      0);
  EXPECT_EQ(out, DecimalRows(-100, 20, 4, 1001));
  EXPECT_NE(out.find("\r\n0          0\r\n"), std::string::npos);
  // Every start from -3.0 to 3.0 by 0.1, over spans of 1, 2, 2.5 and 0.5:
  // steps of 0.001, 0.002, 0.0025 and 0.0005.
  const long long spans[] = {10, 20, 25, 5};  // in tenths
  for (long long span : spans)
    for (long long tenths = -30; tenths <= 30; ++tenths) {
      const float xmin = std::strtof(DecimalText(tenths, 1).c_str(), nullptr);
      const float xmax = std::strtof(DecimalText(tenths + span, 1).c_str(), nullptr);
      ASSERT_EQ(ExprTable(out, "x", TableXs::BetweenSingle(xmin, xmax, 1001), 30006), 0);
      EXPECT_EQ(out, DecimalRows(tenths * 1000, span, 4, 1001))
          << DecimalText(tenths, 1) << " to " << DecimalText(tenths + span, 1);
    }
  // One row stands at the stop.
  EXPECT_EQ(TableXs::BetweenSingle(-0.01f, 1.99f, 1).At(0), 1.99);
}

// Each row is the double nearest its exact value, compared bit for bit with
// what strtod makes of the row's decimal digits, written out here from
// whole numbers: random starts and steps of up to 13 digits and exponents
// from 1E5 down to 1E-12, by a step and between a start and a stop.
TEST(TableXs, EachRowIsTheDoubleNearestItsExactValue) {
  std::mt19937_64 random(144);
  for (int i = 0; i < 4000; ++i) {
    const long long a = static_cast<long long>(random() % 2000000000001ull) - 1000000000000ll;
    const long long b = static_cast<long long>(random() % 2000000001ull) - 1000000000ll;
    const int k = static_cast<int>(random() % 18) - 5;
    const int rows = 2 + static_cast<int>(random() % 60);
    const auto decimal = [&](long long units) { return std::to_string(units) + "e" + std::to_string(-k); };
    const TableXs byStep = TableXs::ByStep(Read(decimal(a)), Read(decimal(b)), rows);
    const TableXs between = TableXs::Between(Read(decimal(a)), Read(decimal(a + (rows - 1) * b)), rows);
    ASSERT_EQ(byStep.Rows(), rows);
    for (int r = 0; r < rows; ++r) {
      const double exact = Read(decimal(a + r * b));
      ASSERT_EQ(byStep.At(r), exact) << decimal(a) << " by " << decimal(b) << " row " << r;
      ASSERT_EQ(between.At(r), exact) << decimal(a) << " by " << decimal(b) << " row " << r;
      ASSERT_FALSE(std::signbit(byStep.At(r)) && byStep.At(r) == 0) << "a 0 row is no -0";
    }
  }

  // Rows between two decimals: thirds and sevenths, the nearest double of
  // each one division makes.
  const TableXs thirds = TableXs::Between(0.0, 1.0, 4);
  EXPECT_EQ(thirds.At(1), 1.0 / 3.0);
  EXPECT_EQ(thirds.At(2), 2.0 / 3.0);
  EXPECT_EQ(thirds.At(3), 1.0);
  const TableXs sevenths = TableXs::Between(-1.0, 2.0, 8);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(sevenths.At(r), (3.0 * r - 7.0) / 7.0) << r;

  // Bounds far apart in size, whose rows take more digits than 64 bits
  // hold.
  const TableXs wide = TableXs::ByStep(1e20, 0.1, 3);
  EXPECT_EQ(wide.At(1), Read("100000000000000000000.1"));
  EXPECT_EQ(wide.At(2), Read("100000000000000000000.2"));
  const TableXs fine = TableXs::ByStep(0.1, 1e-20, 3);
  EXPECT_EQ(fine.At(2), Read("0.10000000000000000002"));
  EXPECT_EQ(TableXs::ByStep(1e300, 1e-300, 2).At(1), 1e300);
  EXPECT_EQ(TableXs::Between(-1e-300, 1e300, 3).At(1), Read("5e299"));
  EXPECT_EQ(TableXs::Between(0.0, 1e30, 4).At(1),
            Read("333333333333333333333333333333.33333333333333333333"));
  EXPECT_EQ(TableXs::Between(0.0, -1e30, 4).At(2),
            Read("-666666666666666666666666666666.66666666666666666666"));
  EXPECT_EQ(TableXs::Between(0.0, 1e-30, 4).At(1), Read("3.3333333333333333333333333333e-31"));
  // A single row stands at the stop.
  EXPECT_EQ(TableXs::Between(0.0, 1e20, 1).At(0), 1e20);
  EXPECT_EQ(TableXs::ByStep(30.0, 30.0, 1).At(0), 30.0);
}

}  // namespace
