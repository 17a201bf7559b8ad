// The FT-NMR engine: the transform against a plain DFT, its final
// reorderings, phase correction by hand and automatic, statistics, window
// functions, shifting and zero filling.
#include "spectroscopy/nmrengine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "capturedoutput.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct NmrFixture : ::testing::Test {
  NmrFixture() {
    g_NmrWorkspace = NmrWorkspace();  // the scalar settings outlive InitNmrWorkspace
    InitNmrWorkspace();
  }
  ~NmrFixture() override { FreeNmrWorkspace(); }
  // The current buffer holding these points (imaginary 0 unless given).
  NmrBuffer& Fill(const std::vector<double>& re, const std::vector<double>& im = {}) {
    NmrBuffer& b = g_NmrWorkspace.Current();
    b.size[0] = b.size[1] = static_cast<int>(re.size());
    AllocateBufferArrays();
    for (size_t i = 0; i < re.size(); ++i) {
      b.data[0][i] = re[i];
      b.data[1][i] = i < im.size() ? im[i] : 0.0;
    }
    return b;
  }
  static std::vector<double> Channel(const NmrBuffer& b, int c) {
    return std::vector<double>(b.data[c].begin(), b.data[c].begin() + b.size[c]);
  }
};

TEST(FftTest, MatchesAPlainDftForEveryPowerOfTwo) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int n = 2; n <= 1024; n *= 2) {
    std::vector<double> re(n), im(n);
    for (int i = 0; i < n; ++i) {
      re[i] = u(rng);
      im[i] = u(rng);
    }
    std::vector<std::complex<double>> expected(n);
    double scale = 0;
    for (int k = 0; k < n; ++k) {
      std::complex<double> sum = 0;
      for (int j = 0; j < n; ++j)
        sum += std::complex<double>(re[j], im[j]) * std::polar(1.0, -2 * kPi * j * k / n);
      expected[k] = sum;
      scale = std::max(scale, std::abs(sum));
    }
    std::vector<double> r = re, i2 = im;
    Fft(r.data(), i2.data(), n, 2);  // no final reordering
    for (int k = 0; k < n; ++k) {
      EXPECT_NEAR(r[k], expected[k].real(), 1e-12 * scale) << n << " " << k;
      EXPECT_NEAR(i2[k], expected[k].imag(), 1e-12 * scale) << n << " " << k;
    }
    // Parseval: sum |x|^2 = sum |X|^2 / n.
    double before = 0, after = 0;
    for (int k = 0; k < n; ++k) {
      before += re[k] * re[k] + im[k] * im[k];
      after += r[k] * r[k] + i2[k] * i2[k];
    }
    EXPECT_NEAR(before, after / n, 1e-10 * before);
  }
}

TEST(FftTest, ImpulseConstantAndModes) {
  for (int mode : {0, 1}) {
    std::vector<double> re(8, 0.0), im(8, 0.0);
    re[0] = 1;
    Fft(re.data(), im.data(), 8, mode);
    for (int k = 0; k < 8; ++k) {
      EXPECT_NEAR(re[k], 1.0, 1e-15);
      EXPECT_NEAR(im[k], 0.0, 1e-15);
    }
    std::vector<double> one(8, 1.0), zero(8, 0.0);
    Fft(one.data(), zero.data(), 8, mode);
    const int peak = mode == 0 ? 4 : 3;  // n/2 after mode 0, n/2 - 1 after mode 1
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(one[k], k == peak ? 8.0 : 0.0, 1e-12) << mode << k;
  }
  // Not a power of two, or too long: nothing changes, and a line says why.
  std::vector<double> re = {1, 2, 3}, im = {0, 0, 0};
  CapturedOutput printed;
  Fft(re.data(), im.data(), 3, 0);
  EXPECT_EQ(re, (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(printed.Take(), "FFT: 3 points is no power of two up to 131072\n");
}

// The textbook radix-2 loop the transform is built to equal: every stage
// over the whole array, twiddles from sine and cosine, swaps at the end.
void PlainRadix2(std::vector<double>& re, std::vector<double>& im, int mode) {
  const int n = static_cast<int>(re.size());
  int m = 0;
  while ((1 << m) < n) ++m;
  std::vector<int> rev(n);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < m; ++k) rev[i] |= ((i >> k) & 1) << (m - 1 - k);
  for (int q = 1; q <= m; ++q) {
    const int half = n >> q;
    for (int b = 0; b < n; b += 2 * half) {
      const double angle = rev[b / half] * 2.0 * kPi / n;
      const double c = std::cos(angle), d = std::sin(angle);
      for (int j = b; j < b + half; ++j) {
        const double tr = re[j + half] * c + im[j + half] * d;
        const double ti = im[j + half] * c - re[j + half] * d;
        re[j + half] = re[j] - tr;
        im[j + half] = im[j] - ti;
        re[j] += tr;
        im[j] += ti;
      }
    }
  }
  for (int i = 0; i < n; ++i)
    if (rev[i] > i) {
      std::swap(re[i], re[rev[i]]);
      std::swap(im[i], im[rev[i]]);
    }
  if (mode == 0) {
    std::rotate(re.begin(), re.begin() + n / 2, re.end());
    std::rotate(im.begin(), im.begin() + n / 2, im.end());
  } else if (mode == 1) {
    std::reverse(re.begin(), re.begin() + n / 2);
    std::reverse(re.begin() + n / 2, re.end());
    std::reverse(im.begin(), im.begin() + n / 2);
    std::reverse(im.begin() + n / 2, im.end());
  }
}

// Every size and final reordering, twice per size (the second call runs on
// the kept tables), within 1e-15 of the largest output of the plain loop.
TEST(FftTest, EqualsThePlainRadix2LoopAtEverySize) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int n = 1; n <= NMR_FFT_MAX_POINTS; n *= 2) {
    for (int call = 0; call < 2; ++call) {
      for (int mode : {0, 1, 2}) {
        std::vector<double> re(n), im(n);
        for (int i = 0; i < n; ++i) {
          re[i] = u(rng);
          im[i] = u(rng) * (call + 1);
        }
        std::vector<double> wantRe = re, wantIm = im;
        PlainRadix2(wantRe, wantIm, mode);
        Fft(re.data(), im.data(), n, mode);
        double scale = 0, worst = 0;
        for (int k = 0; k < n; ++k) scale = std::max(scale, std::hypot(wantRe[k], wantIm[k]));
        for (int k = 0; k < n; ++k)
          worst = std::max({worst, std::abs(re[k] - wantRe[k]), std::abs(im[k] - wantIm[k])});
        EXPECT_LE(worst, 1e-15 * scale) << n << " points, mode " << mode;
      }
    }
  }
}

TEST(FftTest, ToneOnAnExactBinOfTheLargestTransform) {
  const int n = NMR_FFT_MAX_POINTS;
  const int bin = 1000;
  std::vector<double> re(n), im(n);
  for (int j = 0; j < n; ++j) {
    re[j] = std::cos(2 * kPi * bin * j / n);
    im[j] = std::sin(2 * kPi * bin * j / n);
  }
  Fft(re.data(), im.data(), n, 0);
  // e^(+i w j) lands on bin 1000, moved by n/2 in mode 0.
  int best = 0;
  for (int k = 1; k < n; ++k)
    if (std::hypot(re[k], im[k]) > std::hypot(re[best], im[best])) best = k;
  EXPECT_EQ(best, bin + n / 2);
  EXPECT_NEAR(re[best], n, 1e-6 * n);
  EXPECT_LT(std::hypot(re[best + 1], im[best + 1]), 1e-6 * n);
}

TEST_F(NmrFixture, PhaseCorrection) {
  NmrBuffer& b = Fill({1, 1, 1, 1});
  g_NmrWorkspace.pendingPh0 = 90;
  ApplyPhaseCorrection();
  EXPECT_NEAR(b.data[0][0], 0.0, 1e-15);
  EXPECT_NEAR(b.data[1][0], -1.0, 1e-15);
  EXPECT_EQ(b.ph0Total, 90);
  EXPECT_EQ(g_NmrWorkspace.pendingPh0, 0);
  // ph1 360 piv 0: point i turns by 360 i / N degrees.
  Fill({1, 1, 1, 1});
  g_NmrWorkspace.pendingPh1 = 360;
  g_NmrWorkspace.pendingPiv = 0;
  b.piv = 0;
  ApplyPhaseCorrection();
  EXPECT_NEAR(b.data[0][0], 1.0, 1e-15);
  EXPECT_NEAR(b.data[0][2], -1.0, 1e-15);  // 180 degrees
  EXPECT_NEAR(b.data[1][1], -1.0, 1e-15);  // 90 degrees
  EXPECT_EQ(b.ph1Total, 360);
}

TEST_F(NmrFixture, AutoPhaseTurnsSharpPointsPositive) {
  // Sharp points (0, 1) on a flat line: 90 degrees makes them real and positive.
  std::vector<double> re(64, 0.0), im(64, 0.0);
  for (int p : {10, 30, 50}) {
    im[p] = 1.0;
    re[p] = 0.0;
  }
  // Sharpness is measured on the real channel: give the real channel the
  // same spikes turned away, as a spectrum 90 degrees off would.
  NmrBuffer& b = Fill(re, im);
  for (int p : {10, 30, 50}) b.data[0][p] = 1e-9;
  AutoPhase();
  EXPECT_EQ(b.ph0Total, 90);
  EXPECT_NEAR(b.data[0][30], 1.0, 1e-6);
  // Constant data: no sharp point, 0 wins.
  NmrBuffer& c = Fill(std::vector<double>(16, 1.0));
  AutoPhase();
  EXPECT_EQ(c.ph0Total, 0);
}

TEST_F(NmrFixture, TraceStatistics) {
  std::vector<double> v;
  for (int i = 1; i <= 16; ++i) v.push_back(i);
  NmrBuffer& b = Fill(v);
  b.traceMax[1] = 7;
  ComputeTraceStatistics();
  EXPECT_EQ(b.traceMax[0], 16);
  EXPECT_EQ(b.traceMin[0], 1);
  EXPECT_EQ(b.traceTailMean[0], 15.5f);  // points 14 and 15
  EXPECT_EQ(b.traceMax[1], 7);           // not displayed, not measured
}

TEST_F(NmrFixture, ShiftsAndZeroFilling) {
  struct Case {
    int mode, count;
    std::vector<double> expected;
  } cases[] = {
      {2, 1, {2, 3, 4, 1}}, {0, 1, {2, 3, 4, 0}}, {1, 1, {0, 1, 2, 3}}, {0, 9, {0, 0, 0, 0}},  // clamped to N
      {7, 1, {1, 2, 3, 4}},  // unknown direction: skipped
  };
  for (const Case& c : cases) {
    NmrBuffer& b = Fill({1, 2, 3, 4}, {1, 2, 3, 4});
    ShiftFid(c.mode, c.count);
    EXPECT_EQ(Channel(b, 0), c.expected) << c.mode;
    EXPECT_EQ(Channel(b, 1), c.expected) << c.mode;
  }
  NmrBuffer& b = Fill({1, 2, 3, 4});
  ZeroFill(8);
  EXPECT_EQ(Channel(b, 0), (std::vector<double>{1, 2, 3, 4, 0, 0, 0, 0}));
  ZeroFill(2);
  EXPECT_EQ(Channel(b, 0), (std::vector<double>{1, 2}));
  EXPECT_FALSE(ZeroFill(-1));
  EXPECT_FALSE(ZeroFill(NMR_FFT_MAX_POINTS + 1));
  EXPECT_EQ(b.Points(), 2);
}

// Zero filling keeps the dwell time: 4096 points over 0.8192 s (5000 Hz)
// become 8192 points over 1.6384 s, and a Gaussian line broadening of 2 Hz
// still weights point i by exp(-(pi lb i / sw)^2 / (4 ln 2)).
TEST_F(NmrFixture, ZeroFillingKeepsTheDwellTimeForTheGaussianWindow) {
  NmrBuffer& b = Fill(std::vector<double>(4096, 1.0), std::vector<double>(4096, 0.0));
  b.sw = 5000;
  b.acquisitionTime = 4096 / 5000.0;
  b.lb = 2;
  ASSERT_TRUE(ZeroFill(8192));
  EXPECT_DOUBLE_EQ(b.acquisitionTime, 1.6384);
  ApplyGaussianWindow();
  const double pi = 3.14159265358979323846;
  for (int i : {0, 1000, 4095}) {
    const double t = i / 5000.0;
    EXPECT_NEAR(b.data[0][i], std::exp(-(pi * 2 * t) * (pi * 2 * t) / (4 * std::log(2.0))), 1e-9) << i;
  }
  EXPECT_EQ(b.data[0][4096], 0.0);
  ASSERT_TRUE(ZeroFill(2048));  // cutting keeps it too
  EXPECT_DOUBLE_EQ(b.acquisitionTime, 0.4096);
}

TEST_F(NmrFixture, RaisedPointCountGrowsTheArraysWithZeros) {
  NmrBuffer& b = Fill({1, 1, 1, 1});
  b.size[0] = b.size[1] = 16;  // "si 16" touches no array
  Fft(b.data[0].data(), b.data[1].data(), 4, 0);
  ReverseOrInvert(0);
  ASSERT_GE(b.data[0].size(), 16u);
  EXPECT_EQ(b.data[0][15], 0.0);
  ReverseOrInvert(1);
  MagnitudeOrPower(0);
  EXPECT_GE(b.data[0][0], 0.0);
}

TEST_F(NmrFixture, WindowFunctions) {
  // gexp 256 100 on 256 ones: re[i] = e^(-i/100); imaginary stays 1.
  NmrBuffer& b = Fill(std::vector<double>(256, 1.0), std::vector<double>(256, 1.0));
  g_NmrWorkspace.decayAmplitude = 256;
  g_NmrWorkspace.decayConstant = 100;
  ApplyExponentialDecay();
  for (int i : {0, 1, 100, 255}) {
    EXPECT_NEAR(b.data[0][i], std::exp(-i / 100.0), 1e-15);
    EXPECT_EQ(b.data[1][i], 1.0);
  }
  // Sine bell with one cycle over the buffer.
  Fill(std::vector<double>(256, 1.0), std::vector<double>(256, 1.0));
  g_NmrWorkspace.sineAmplitude = 1;
  g_NmrWorkspace.sineFrequency = 1;
  g_NmrWorkspace.sinePhase = 0;
  {
    CapturedOutput printed;  // the bell's angle step (2 pi / 256), amplitude and phase
    ApplySineBell();
    EXPECT_EQ(printed.Take(), "0.024544  1.000000  0.000000 \n");
  }
  EXPECT_NEAR(b.data[0][64], 1.0, 1e-12);
  EXPECT_NEAR(b.data[1][128], -1.0, 1e-12);
  // Exponential line broadening of 10 Hz at 1000 Hz: g = e^(-i/200); it
  // starts from fresh preview copies and applied twice gives the same.
  Fill(std::vector<double>(512, 2.0));
  b.lb = 10;
  b.sw = 1000;
  ApplyExponentialWindow();
  ApplyExponentialWindow();
  EXPECT_NEAR(b.data[0][200], 2.0 * std::exp(-1.0), 1e-12);
  EXPECT_NEAR(g_NmrWorkspace.windowCurve[0][0], 2.0, 1e-12);
  // Gaussian: g = e^(-(pi lb t)^2 / (4 ln 2)).
  Fill(std::vector<double>(512, 1.0));
  g_NmrWorkspace.previewOwned = false;
  b.lb = 1;
  b.acquisitionTime = 0.512;
  ApplyGaussianWindow();
  const double t = 256 * 0.001;
  EXPECT_NEAR(b.data[0][256], std::exp(-(kPi * t) * (kPi * t) / (4 * std::log(2.0))), 1e-12);
}

}  // namespace
