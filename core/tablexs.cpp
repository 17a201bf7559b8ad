#include "core/tablexs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr std::uint32_t kLimbBase = 1000000000u;
// The largest whole number every double below it holds exactly: 2^53.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;
// Digits of a row that lies between two decimals: far more than a double
// tells apart, then one digit more for what is left.
constexpr int kRowDigits = 40;

// A finite number as the shortest decimal that reads back to it: digits
// times ten to the exponent, e.g. -0.3 as -3 and -1, 0.01f as 1 and -2.
template <typename Number>
void ShortestDecimal(Number value, std::int64_t& digits, int& exponent) {
  char text[64];
  const auto made = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  const char* p = text;
  const bool negative = *p == '-';
  if (negative) ++p;
  digits = 0;
  int count = 0;
  for (; p < made.ptr && *p != 'e'; ++p) {
    if (*p == '.') continue;
    digits = digits * 10 + (*p - '0');
    ++count;
  }
  exponent = 0;
  if (p < made.ptr) std::from_chars(p + 1 + (p[1] == '+'), made.ptr, exponent);
  exponent -= count - 1;
  if (negative) digits = -digits;
}

}  // namespace

// ---- Whole numbers of any size ----

namespace {

using Limbs = std::vector<std::uint32_t>;

void Trim(Limbs& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

int CompareMagnitudes(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

void MultiplySmall(Limbs& a, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : a) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    a.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
  Trim(a);
}

// a / divisor, the remainder returned.
std::uint32_t DivideSmall(Limbs& a, std::uint32_t divisor) {
  std::uint64_t rest = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t part = rest * kLimbBase + a[i];
    a[i] = static_cast<std::uint32_t>(part / divisor);
    rest = part % divisor;
  }
  Trim(a);
  return static_cast<std::uint32_t>(rest);
}

Limbs FromMagnitude(std::uint64_t m) {
  Limbs a;
  for (; m != 0; m /= kLimbBase) a.push_back(static_cast<std::uint32_t>(m % kLimbBase));
  return a;
}

std::string DecimalDigits(const Limbs& a) {
  if (a.empty()) return "0";
  std::string text = std::to_string(a.back());
  for (std::size_t i = a.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(a[i]);
    text.append(9 - limb.size(), '0');
    text += limb;
  }
  return text;
}

}  // namespace

// ---- The rows ----

namespace {

using Whole = TableXsWhole;

Whole MakeWhole(std::int64_t digits, int shift) {
  Whole w;
  w.negative = digits < 0;
  w.limbs =
      FromMagnitude(digits < 0 ? 0 - static_cast<std::uint64_t>(digits) : static_cast<std::uint64_t>(digits));
  for (; shift >= 9; shift -= 9) w.limbs.insert(w.limbs.begin(), 0u);
  for (; shift > 0; --shift) MultiplySmall(w.limbs, 10);
  Trim(w.limbs);
  if (w.limbs.empty()) w.negative = false;
  return w;
}

Whole Add(const Whole& a, const Whole& b) {
  Whole sum;
  if (a.negative == b.negative) {
    sum.negative = a.negative;
    const Limbs& longer = a.limbs.size() >= b.limbs.size() ? a.limbs : b.limbs;
    const Limbs& shorter = a.limbs.size() >= b.limbs.size() ? b.limbs : a.limbs;
    std::uint32_t carry = 0;
    for (std::size_t i = 0; i < longer.size(); ++i) {
      std::uint32_t s = longer[i] + carry + (i < shorter.size() ? shorter[i] : 0u);
      carry = s >= kLimbBase ? 1u : 0u;
      sum.limbs.push_back(s - carry * kLimbBase);
    }
    if (carry != 0) sum.limbs.push_back(carry);
  } else {
    const int order = CompareMagnitudes(a.limbs, b.limbs);
    if (order == 0) return sum;
    const Whole& larger = order > 0 ? a : b;
    const Whole& smaller = order > 0 ? b : a;
    sum.negative = larger.negative;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < larger.limbs.size(); ++i) {
      std::int64_t d =
          std::int64_t{larger.limbs[i]} - borrow - (i < smaller.limbs.size() ? smaller.limbs[i] : 0);
      borrow = d < 0 ? 1 : 0;
      sum.limbs.push_back(static_cast<std::uint32_t>(d + borrow * kLimbBase));
    }
  }
  Trim(sum.limbs);
  if (sum.limbs.empty()) sum.negative = false;
  return sum;
}

// 10^k for k from 0 to 18, or 0 beyond.
std::int64_t PowerOfTen(int k) {
  if (k < 0 || k > 18) return 0;
  std::int64_t p = 1;
  while (k-- > 0) p *= 10;
  return p;
}

}  // namespace

TableXs TableXs::ByStep(double start, double step, int rows) {
  std::int64_t a = 0, b = 0;
  int ea = 0, eb = 0;
  if (!std::isfinite(start) || !std::isfinite(step)) return TableXs(start, step, rows);
  ShortestDecimal(start, a, ea);
  ShortestDecimal(step, b, eb);
  return TableXs(a, ea, b, eb, false, rows);
}

TableXs TableXs::Between(double start, double stop, int rows) {
  if (rows <= 1) return ByStep(stop, 0.0, rows);
  if (!std::isfinite(start) || !std::isfinite(stop)) return TableXs(start, (stop - start) / (rows - 1), rows);
  std::int64_t a = 0, b = 0;
  int ea = 0, eb = 0;
  ShortestDecimal(start, a, ea);
  ShortestDecimal(stop, b, eb);
  return TableXs(a, ea, b, eb, true, rows);
}

TableXs TableXs::BetweenSingle(float start, float stop, int rows) {
  if (!std::isfinite(start) || !std::isfinite(stop)) return Between(double{start}, double{stop}, rows);
  std::int64_t a = 0, b = 0;
  int ea = 0, eb = 0;
  ShortestDecimal(rows <= 1 ? stop : start, a, ea);
  ShortestDecimal(stop, b, eb);
  if (rows <= 1) return TableXs(a, ea, 0, ea, false, rows);
  return TableXs(a, ea, b, eb, true, rows);
}

TableXs::TableXs(double start, double step, int rows)
    : rows_(std::max(rows, 0)), plain_(true), plainStart_(start), plainStep_(step) {}

TableXs::TableXs(std::int64_t startDigits, int startExponent, std::int64_t otherDigits, int otherExponent,
                 bool between, int rows)
    : rows_(std::max(rows, 0)) {
  exponent_ = std::min(startExponent, otherExponent);
  const Whole start = MakeWhole(startDigits, startExponent - exponent_);
  const Whole other = MakeWhole(otherDigits, otherExponent - exponent_);
  Whole first = start, delta = other;
  if (between) {
    denominator_ = static_cast<std::uint32_t>(rows_ - 1);
    MultiplySmall(first.limbs, denominator_);
    Whole minusStart = start;
    minusStart.negative = !start.negative && !start.limbs.empty();
    delta = Add(other, minusStart);
  }
  first_ = first;
  delta_ = delta;

  // Both fit in 63 bits with room for a row count's multiple: the usual
  // table, done in 64-bit arithmetic.
  const auto small = [](const Whole& w, std::int64_t& out) {
    if (w.limbs.size() > 2) return false;
    std::int64_t m = 0;
    for (std::size_t i = w.limbs.size(); i-- > 0;) m = m * kLimbBase + w.limbs[i];
    out = w.negative ? -m : m;
    return true;
  };
  const std::int64_t power = PowerOfTen(exponent_ < 0 ? -exponent_ : exponent_);
  if (power != 0 && small(first, smallFirst_) && small(delta, smallDelta_)) {
    if (exponent_ <= 0) {
      // denominator * 10^-exponent exact in a double.
      if (power <= kExactInDouble / denominator_) {
        divisor_ = static_cast<double>(power * static_cast<std::int64_t>(denominator_));
        small_ = true;
      }
    } else {
      multiplier_ = power;
      divisor_ = denominator_;
      small_ = true;
    }
  }
}

double TableXs::At(int row) const {
  if (plain_) return plainStart_ + row * plainStep_;
  if (small_) {
    std::int64_t n = 0;
    if (!__builtin_mul_overflow(smallDelta_, static_cast<std::int64_t>(row), &n) &&
        !__builtin_add_overflow(n, smallFirst_, &n) && !__builtin_mul_overflow(n, multiplier_, &n) &&
        n <= kExactInDouble && n >= -kExactInDouble)
      return static_cast<double>(n) / divisor_;
  }
  return AtSlowly(row);
}

// The exact row as decimal text, which strtod turns into the nearest double:
// all its digits when it is a decimal. A row between two decimals (a third)
// is never exactly halfway between two doubles; its first kRowDigits digits
// and a last 1 for the rest round as it does, unless it lies within a part
// in 1E40 of such a halfway point.
double TableXs::AtSlowly(int row) const {
  Whole product = delta_;
  MultiplySmall(product.limbs, static_cast<std::uint32_t>(row));
  if (product.limbs.empty()) product.negative = false;
  Whole n = Add(first_, product);
  const std::uint32_t rest0 = DivideSmall(n.limbs, denominator_);
  // The sign is the exact row's, also where its whole part is 0.
  std::string text = n.negative ? "-" : "";
  const std::string whole = DecimalDigits(n.limbs);
  text += whole;
  int exponent = exponent_;
  int significant = n.limbs.empty() ? 0 : static_cast<int>(whole.size());
  std::uint64_t rest = rest0;
  while (rest != 0 && significant < kRowDigits) {
    rest *= 10;
    const std::uint64_t digit = rest / denominator_;
    rest %= denominator_;
    text += static_cast<char>('0' + digit);
    --exponent;
    if (significant > 0 || digit != 0) ++significant;
  }
  if (rest != 0) {
    text += '1';
    --exponent;
  }
  text += 'e' + std::to_string(exponent);
  return std::strtod(text.c_str(), nullptr);
}
