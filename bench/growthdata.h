// Pasted data of the function plot's benchmarks: noisy growth, positive so
// that every model fits.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

// n points, x from 0.1 up to 10.1, y = 3 exp(0.2 x) with 3 % noise, one
// "x y" line each.
inline std::string NoisyGrowthText(int n) {
  std::mt19937 rng(7);
  std::normal_distribution<double> noise(0.0, 0.03);
  std::string text;
  char line[64];
  for (int k = 0; k < n; ++k) {
    const double x = 0.1 + 10.0 * k / n;
    std::snprintf(line, sizeof line, "%g %g\r\n", x, 3.0 * std::exp(0.2 * x) * (1.0 + noise(rng)));
    text += line;
  }
  return text;
}
