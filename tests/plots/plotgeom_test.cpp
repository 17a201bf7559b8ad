#include "plots/plotgeom.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Clip and clamp ---------------------------------------------------------

struct ClipCase {
  const char* what;
  int mode;
  float in[4];
  int result;
  float out[4];
};

TEST(PlotGeometry, ClipAndClamp) {
  const float rect[4] = {0, 0, 10, 10};
  const ClipCase cases[] = {
      {"inside", 1, {1, 1, 9, 9}, 0, {1, 1, 9, 9}},
      {"left of the rectangle", 1, {-5, 1, -1, 9}, -1, {-5, 1, -1, 9}},
      {"from outside to inside", 1, {-10, 0, 5, 5}, 1, {0, 10.0f / 3.0f, 5, 5}},
      {"inside to outside, reversed ends", 1, {5, 5, 15, 5 + 10.0f / 3.0f}, 1, {5, 5, 10, 5 + 5.0f / 3.0f}},
      {"horizontal across", 1, {-5, 4, 15, 4}, 1, {0, 4, 10, 4}},
      {"vertical bottom to top", 1, {3, -5, 3, 15}, 1, {3, 0, 3, 10}},
      {"vertical into the top", 1, {3, 15, 3, 5}, 1, {3, 10, 3, 5}},
      {"corner missed", 1, {-3, 8, 2, 13}, -1, {-3, 8, 2, 13}},
      {"slanted from an edge outwards", 1, {0, 5, -5, 8}, -1, {0, 5, -5, 8}},
      {"clamp below", 0, {1, 5, 2, -5}, -1, {1, 5, 2, 0}},
      {"clamp across", 0, {1, 15, 2, -5}, -1, {1, 10, 2, 0}},
      {"clamp across upwards", 0, {1, -5, 2, 15}, -1, {1, 0, 2, 10}},
      {"clamp both above", 0, {1, 12, 2, 15}, -1, {1, 12, 2, 15}},
      {"clamp x", 0, {-4, 5, 20, 6}, -1, {0, 5, 10, 6}},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.what);
    float s[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
    EXPECT_EQ(ClipSegmentToRect(c.mode, s, rect), c.result);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(s[i], c.out[i], 1e-5) << i;
  }
  // A vertical segment from above to below is nudged right and cut at both
  // edges by the general line.
  float s[4] = {3, 15, 3, -5};
  EXPECT_EQ(ClipSegmentToRect(1, s, rect), 1);
  EXPECT_FLOAT_EQ(s[1], 10.0f);
  EXPECT_FLOAT_EQ(s[3], 0.0f);
  EXPECT_GE(s[0], 3.0f);
  EXPECT_GE(s[2], 3.0f);
  EXPECT_LT(s[0], 3.0f + 10.0f / 10000.0f);
  EXPECT_LT(s[2], 3.0f + 10.0f / 10000.0f);
}

// ---- Spline -----------------------------------------------------------------

TEST(PlotGeometry, SplineSampling) {
  std::vector<float> ox(2500), oy(2500);
  {
    // Two points, 49 steps: 50 samples on the straight line between them.
    float x[2] = {1, 4}, y[2] = {2, 8};
    SampleCubicSpline(1, 49, 0, x, y, ox.data(), oy.data());
    EXPECT_FLOAT_EQ(ox[0], 1.0f);
    EXPECT_FLOAT_EQ(oy[0], 2.0f);
    EXPECT_FLOAT_EQ(ox[49], 4.0f);
    EXPECT_FLOAT_EQ(oy[49], 8.0f);
    for (int k = 0; k <= 49; ++k) EXPECT_NEAR(oy[k] - 2.0f, 2.0f * (ox[k] - 1.0f), 1e-4) << k;
  }
  {
    // Poly mode: p0, p1, p2, p2, p2.
    float x[3] = {0, 1, 2}, y[3] = {5, 6, 7};
    SampleCubicSpline(2, 2, 0, x, y, ox.data(), oy.data());
    const float ex[5] = {0, 1, 2, 2, 2}, ey[5] = {5, 6, 7, 7, 7};
    for (int k = 0; k < 5; ++k) {
      EXPECT_FLOAT_EQ(ox[k], ex[k]);
      EXPECT_FLOAT_EQ(oy[k], ey[k]);
    }
  }
  {
    // Closed through three points: slot 3 receives point 0, the loop ends
    // where it began and passes through every point.
    float x[4] = {0, 10, 5, -1}, y[4] = {0, 0, 8, -1};
    SampleCubicSpline(3, 49, 1, x, y, ox.data(), oy.data());
    EXPECT_FLOAT_EQ(x[3], 0.0f);
    EXPECT_FLOAT_EQ(y[3], 0.0f);
    EXPECT_FLOAT_EQ(ox[3 * 49], 0.0f);
    EXPECT_FLOAT_EQ(oy[3 * 49], 0.0f);
    EXPECT_NEAR(ox[49], 10.0f, 1e-4);
    EXPECT_NEAR(oy[98], 8.0f, 1e-4);
  }
  {
    // A whole data set of 1003 points, sampled into arrays sized for it.
    const int n = 1002, steps = 49;
    std::vector<float> x(n + 1), y(n + 1), sx(n * steps + 1), sy(n * steps + 1);
    for (int i = 0; i <= n; ++i) {
      x[i] = static_cast<float>(i);
      y[i] = std::sin(0.01f * i);
    }
    SampleCubicSpline(n, steps, 0, x.data(), y.data(), sx.data(), sy.data());
    EXPECT_FLOAT_EQ(sx[n * steps], static_cast<float>(n));
    EXPECT_NEAR(sy[500 * steps], std::sin(5.0f), 1e-4);
  }
}

// The clamped spline's slopes by a plain dense solve of its tridiagonal
// system (unit spacing): second derivatives S with
//   2 S0 + S1 = 6 (P1 - P0 - s0),  S(k-1) + 4 Sk + S(k+1) = 6 (P(k+1) - 2 Pk + P(k-1)),
//   S(n-1) + 2 Sn = 6 (sn - (Pn - P(n-1))).
std::vector<double> DenseSlopes(const std::vector<double>& P, double s0, double sn) {
  const int n = static_cast<int>(P.size()) - 1;
  std::vector<std::vector<double>> A(n + 1, std::vector<double>(n + 2, 0.0));
  A[0][0] = 2;
  A[0][1] = 1;
  A[0][n + 1] = 6 * (P[1] - P[0] - s0);
  for (int k = 1; k < n; ++k) {
    A[k][k - 1] = 1;
    A[k][k] = 4;
    A[k][k + 1] = 1;
    A[k][n + 1] = 6 * (P[k + 1] - 2 * P[k] + P[k - 1]);
  }
  A[n][n - 1] = 1;
  A[n][n] = 2;
  A[n][n + 1] = 6 * (sn - (P[n] - P[n - 1]));
  for (int i = 0; i <= n; ++i)  // Gauss-Jordan, the system is diagonally dominant
    for (int r = 0; r <= n; ++r) {
      if (r == i) continue;
      const double f = A[r][i] / A[i][i];
      for (int c = i; c <= n + 1; ++c) A[r][c] -= f * A[i][c];
    }
  std::vector<double> S(n + 1), slope(n + 1);
  for (int i = 0; i <= n; ++i) S[i] = A[i][n + 1] / A[i][i];
  for (int k = 1; k <= n; ++k) slope[k] = (P[k] - P[k - 1]) + (2 * S[k] + S[k - 1]) / 6;
  return slope;
}

TEST(PlotGeometry, SplineSystemAgainstAnExactSolve) {
  // e^x at 0, 1, 2, 3 with end slopes 1 and e^3: slopes 2.71016 and 7.32652
  // at x = 1 and 2 (the clamped-spline example of Burden and Faires).
  const float P[4] = {1.0f, 2.718282f, 7.389056f, 20.085537f};
  float C[4], M[4], B[4];
  SolveSplineSystem(3, 1.0f, 20.085537f, P, C, M, B);
  EXPECT_NEAR(C[1], 2.71016f, 2e-5);
  EXPECT_NEAR(C[2], 7.32652f, 2e-5);
  EXPECT_NEAR(C[3], 20.085537f, 2e-4);

  // Data whose eliminated right-hand sides are not zero, against a dense
  // solve, and the segment polynomial through both ends.
  const std::vector<double> data = {0.5, 2.0, 1.0, 4.0, 3.5, 7.0, 2.0};
  std::vector<float> p(data.begin(), data.end()), c(7), m(7), b(7);
  SolveSplineSystem(6, 0.7f, -1.3f, p.data(), c.data(), m.data(), b.data());
  const std::vector<double> slopes = DenseSlopes(data, 0.7, -1.3);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(c[k], slopes[k], 1e-4) << k;
    // At t = -1 the segment polynomial is at the previous point.
    EXPECT_NEAR(p[k] - c[k] + m[k] - b[k], p[k - 1], 1e-4) << k;
  }
}

// ---- Box and ticks ----------------------------------------------------------

struct TickCase {
  float min, max;
  int mode;
  float step;
  std::vector<std::string> labels;
};

TEST(PlotGeometry, AxisTicks) {
  const TickCase cases[] = {
      {0, 100, 0, 20, {"0", "20", "40", "60", "80", "100"}},
      {0, 100, 1, 100, {"0", "100"}},
      {0, 1, 0, 0.1f, {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"}},
      {0, 2, 0, 0.25f, {"0", "0.25", "0.5", "0.75", "1", "1.25", "1.5", "1.75", "2"}},
      {0, 5, 0, 1, {"0", "1", "2", "3", "4", "5"}},
      {0, 0.2f, 0, 0.2f, {"0", "0.2"}},
      {0, 0.19f, 0, 0.02f, {"0", "0.02", "0.04", "0.06", "0.08", "0.1", "0.12", "0.14", "0.16", "0.18"}},
      {-3, 7, 0, 2, {"-2", "0", "2", "4", "6"}},
      {-0.3f, 0.7f, 0, 0.1f, {"-0.3", "-0.2", "-0.1", "0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7"}},
      {0,
       2e6f,
       0,
       250000,
       {"0", "250000", "500000", "750000", "1E+6", "1.25E+6", "1.5E+6", "1.75E+6", "2E+6"}},
      {0, 4e-5f, 0, 5e-6f, {"0", "5E-6", "1E-5", "1.5E-5", "2E-5", "2.5E-5", "3E-5", "3.5E-5", "4E-5"}},
  };
  for (const TickCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    char labels[2][PLOT_MAX_TICKS][PLOT_TICK_LABEL_SIZE];
    float values[2][PLOT_MAX_TICKS], steps[2];
    EXPECT_EQ(PlotAxisTicks(c.mode, 0, labels, values, c.min, 0, c.max, 1, steps), 0);
    EXPECT_FLOAT_EQ(steps[0], c.step);
    std::vector<std::string> got;
    for (int i = 0; i < PLOT_MAX_TICKS && labels[0][i][0] != '\0'; ++i) {
      got.push_back(labels[0][i]);
      EXPECT_FLOAT_EQ(values[0][i], std::stof(labels[0][i]));
    }
    EXPECT_EQ(got, c.labels);
  }
  // A range with no width, reversed or infinite: no ticks, step 0.
  const float bad[][2] = {{1e20f, 1e20f + 1.0f}, {5, 1}, {0, INFINITY}, {NAN, 1}};
  for (const auto& r : bad) {
    char labels[2][PLOT_MAX_TICKS][PLOT_TICK_LABEL_SIZE];
    float values[2][PLOT_MAX_TICKS], steps[2] = {9, 9};
    PlotAxisTicks(0, 0, labels, values, r[0], 0, r[1], 1, steps);
    EXPECT_EQ(steps[0], 0.0f);
    EXPECT_EQ(labels[0][0][0], '\0');
    EXPECT_FLOAT_EQ(steps[1], 0.1f);  // the Y axis 0..1 is unaffected
  }
}

TEST(PlotGeometry, BoundingBox) {
  auto table = std::make_unique<PlotPointTable>();
  std::memset(table.get(), 0, sizeof *table);
  float box[4];
  EXPECT_EQ(PlotBoundingBox(*table, box), 0);
  EXPECT_EQ(box[0], FLT_MAX);
  EXPECT_EQ(box[2], -FLT_MAX);

  auto put = [&](int set, float x, float y, const char* label) {
    const int i = table->Count[set]++;
    table->X[set][i] = x;
    table->Y[set][i] = y;
    std::strcpy(table->Label[set][i], label);
  };
  put(0, 1, 2, "");
  put(0, 3, -1, "a");
  put(2, 2, 5, "");
  put(4, 500, 500, "far[il]");  // outside: neither moves the box nor counts
  put(4, 2, 3, "near[il]");     // inside: counts
  EXPECT_EQ(PlotBoundingBox(*table, box), 4);
  EXPECT_FLOAT_EQ(box[0], 1);
  EXPECT_FLOAT_EQ(box[1], -1);
  EXPECT_FLOAT_EQ(box[2], 3);
  EXPECT_FLOAT_EQ(box[3], 5);

  // An "[il]" point as the very first point seeds the box but is not counted.
  std::memset(table.get(), 0, sizeof *table);
  put(0, 100, 100, "[il]");
  put(0, 1, 1, "");
  EXPECT_EQ(PlotBoundingBox(*table, box), 1);
  EXPECT_FLOAT_EQ(box[0], 1);
  EXPECT_FLOAT_EQ(box[2], 100);

  // Points that share one value: a box of zero width.
  std::memset(table.get(), 0, sizeof *table);
  put(1, 7, 1, "");
  put(1, 7, 4, "");
  EXPECT_EQ(PlotBoundingBox(*table, box), 2);
  EXPECT_EQ(box[0], box[2]);
}

TEST(PlotGeometry, ColourTableKeepsPureBlackFree) {
  for (const PlotColor& c : g_PlotColorTable) EXPECT_FALSE(c.r == 0 && c.g == 0 && c.b == 0) << c.name;
  EXPECT_STREQ(g_PlotColorTable[0].name, "Black");
  EXPECT_EQ(g_PlotColorTable[0].b, 1);
  EXPECT_STREQ(g_PlotColorTable[22].name, "Brownish");
}

}  // namespace
