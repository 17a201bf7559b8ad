// What a value table of "x" shows, made from the digits alone: row r of a
// table from first by step (both whole numbers of 10^-scale) stands at
// (first + r step) 10^-scale exactly, computed here in whole numbers, and a
// pupil reads it as that decimal: "-0.3", "0", "0.25". A test compares the
// table a window shows with it as text, so that a binary rounding error of
// a row (5.55112E-17 where 0 is due) cannot hide in a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// The decimal units * 10^-scale as "%G" writes a value of at most six
// significant digits and no less than 1E-4 (the only ones these tables
// hold): no exponent, no trailing zeros, no point without digits after it.
inline std::string DecimalText(long long units, int scale) {
  if (units == 0) return "0";
  std::string digits = std::to_string(std::llabs(units));
  std::string significant = digits;
  while (significant.back() == '0') significant.pop_back();
  // At most six significant digits, from 1E-4 to below 1E6.
  if (significant.size() > 6 || static_cast<int>(digits.size()) - scale < -3 ||
      static_cast<int>(digits.size()) - scale > 6)
    ADD_FAILURE() << "no plain %G text: " << units << "E-" << scale;
  if (static_cast<int>(digits.size()) <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  std::string text = digits.substr(0, digits.size() - scale);
  std::string fraction = digits.substr(digits.size() - scale);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return (units < 0 ? "-" : "") + text;
}

// A value as a table shows it: "%G", the exponent without its '+' and
// leading zeros ("5.55112E-17", "1.5E-5", "1E20").
inline std::string ShownG(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%G", v);
  std::string s = text;
  const std::size_t e = s.find('E');
  if (e != std::string::npos) {
    std::size_t digits = e + 1;
    if (s[digits] == '+')
      s.erase(digits, 1);
    else if (s[digits] == '-')
      ++digits;
    while (digits + 1 < s.size() && s[digits] == '0') s.erase(digits, 1);
  }
  return s;
}

// The rows of a table from first by step, rows rows: x padded with blanks
// to ten characters, a blank, the value, CR LF. The value is x itself, or
// with f the value f takes at the double nearest x's decimal (what strtod
// makes of its digits).
inline std::string DecimalRows(long long first, long long step, int scale, int rows,
                               double (*f)(double) = nullptr) {
  std::string table;
  for (int r = 0; r < rows; ++r) {
    const std::string x = DecimalText(first + r * step, scale);
    std::string row = x;
    if (row.size() < 10) row.append(10 - row.size(), ' ');
    table += row + " " + (f ? ShownG(f(std::strtod(x.c_str(), nullptr))) : x) + "\r\n";
  }
  return table;
}
