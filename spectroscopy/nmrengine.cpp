#include "spectroscopy/nmrengine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

NmrWorkspace g_NmrWorkspace;

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;

// Bit-reversal table of the transform, rebuilt for every transform.
std::vector<int> g_FftTable;

// Rotates point i of the current buffer by phi0 + phi1 * (i - piv) / N degrees.
void Rotate(NmrBuffer& b, double phi0, double phi1) {
  const int n = b.Points();
  double* re = b.data[0].data();
  double* im = b.data[1].data();
  for (int i = 0; i < n; ++i) {
    double theta = (phi0 + phi1 * (i - b.piv) / n) * kDegree;
    double c = std::cos(theta), s = std::sin(theta);
    double r = re[i];
    re[i] = r * c + im[i] * s;
    im[i] = im[i] * c - r * s;
  }
}

// Fresh preview copies of the current buffer when there are none or their
// size differs from the point count.
void EnsurePreview(NmrBuffer& b) {
  NmrWorkspace& w = g_NmrWorkspace;
  const size_t n = static_cast<size_t>(b.Points());
  if (w.previewOwned && w.previewSource[0].size() == n && w.previewSource[1].size() == n) return;
  try {
    for (int c = 0; c < 2; ++c) w.previewSource[c].assign(b.data[c].begin(), b.data[c].begin() + n);
    w.previewOwned = true;
  } catch (const std::bad_alloc&) {
    w.previewOwned = false;
  }
}

}  // namespace

// ---- Workspace ----------------------------------------------------------------

void InitNmrWorkspace() {
  NmrWorkspace& w = g_NmrWorkspace;
  w.workIndex = 0;
  w.displayMode = 0;
  for (int c = 0; c < 2; ++c) {
    w.scf[c][0] = 0.49f;
    w.scf[c][1] = 0.49f;
    w.scf[c][2] = 0.3f;
  }
  w.previewOwned = false;
  for (NmrBuffer& b : w.buffers) {
    b.size[0] = b.size[1] = 0;
    b.owned[0] = b.owned[1] = 0;
    b.resi = 0;
    b.ph0Total = b.ph1Total = b.piv = b.lb = b.sw = 0;
    b.acquisitionTime = 0;
    b.zoomFrom = b.zoomTo = 0;
    const int base[2][3] = {{267, 267, 177}, {267, 267, 400}};
    for (int c = 0; c < 2; ++c) {
      for (int m = 0; m < 3; ++m) b.baselineY[c][m] = base[c][m];
      b.plotLeft[c] = 0.02;
      b.plotRight[c] = 0.98;
    }
  }
}

void FreeNmrWorkspace() {
  NmrWorkspace& w = g_NmrWorkspace;
  for (NmrBuffer& b : w.buffers)
    for (int c = 0; c < 2; ++c)
      if (b.owned[c]) std::vector<double>().swap(b.data[c]);
  if (w.previewOwned)
    for (auto& p : w.previewSource) std::vector<double>().swap(p);
}

bool AllocateBufferArrays() {
  NmrBuffer& b = g_NmrWorkspace.Current();
  try {
    std::vector<double> fresh[2] = {std::vector<double>(std::max(b.size[0], 0)),
                                    std::vector<double>(std::max(b.size[1], 0))};
    for (int c = 0; c < 2; ++c) {
      b.data[c].swap(fresh[c]);
      b.owned[c] = 1;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void LoadBufferParameters() {
  NmrWorkspace& w = g_NmrWorkspace;
  const NmrBuffer& b = w.Current();
  w.pendingPh0 = b.ph0Total;
  w.pendingPh1 = b.ph1Total;
  w.pendingPiv = b.piv;
  w.pendingLb = b.lb;
}

void ScaleAndOffset(double* re, double* im, double factor, double offset, int first, int end) {
  for (int i = first; i < end; ++i) {
    re[i] = re[i] * factor + offset;
    im[i] = im[i] * factor + offset;
  }
}

bool EnsureBufferArrays() {
  NmrBuffer& b = g_NmrWorkspace.Current();
  const size_t n = static_cast<size_t>(std::max(b.Points(), 0));
  // A count raised by "si" grows an array only up to the longest transform.
  for (int c = 0; c < 2; ++c)
    if (n > b.data[c].size() && n > static_cast<size_t>(NMR_FFT_MAX_POINTS)) return false;
  try {
    for (int c = 0; c < 2; ++c)
      if (b.data[c].size() < n) b.data[c].resize(n, 0.0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int c = 0; c < 2; ++c) b.owned[c] = 1;
  return true;
}

// ---- Processing ---------------------------------------------------------------

double RoundHalfAway(double x) { return std::trunc(x + (x < 0 ? -0.5 : 0.5)); }

void Fft(double* re, double* im, int n, int mode) {
  if (n < 1 || n > NMR_FFT_MAX_POINTS || (n & (n - 1)) != 0) {
    std::printf("FFT: %d points is no power of two up to %d\n", n, NMR_FFT_MAX_POINTS);
    return;
  }
  const int m = static_cast<int>(RoundHalfAway(std::log(static_cast<double>(n)) / std::log(2.0)));
  g_FftTable.resize(static_cast<size_t>(n));
  int* rev = g_FftTable.data();
  for (int i = 0; i < n; ++i) {
    int r = 0;
    for (int k = 0; k < m; ++k) r |= ((i >> k) & 1) << (m - 1 - k);
    rev[i] = r;
  }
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
  for (int i = 0; i < n; ++i) {
    if (rev[i] > i) {
      std::swap(re[i], re[rev[i]]);
      std::swap(im[i], im[rev[i]]);
    }
  }
  if (mode == 0) {
    for (int i = 0; i < n / 2; ++i) {
      std::swap(re[i], re[i + n / 2]);
      std::swap(im[i], im[i + n / 2]);
    }
  } else if (mode == 1) {
    for (int l = 1; l <= n / 4; ++l) {
      std::swap(re[n / 2 - l], re[l - 1]);
      std::swap(im[n / 2 - l], im[l - 1]);
      std::swap(re[n / 2 + l - 1], re[n - l]);
      std::swap(im[n / 2 + l - 1], im[n - l]);
    }
  }
}

void ApplyPhaseCorrection() {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (!EnsureBufferArrays()) return;
  Rotate(b, w.pendingPh0, w.pendingPh1);
  b.ph0Total += w.pendingPh0;
  b.ph1Total += w.pendingPh1;
  w.pendingPh0 = w.pendingPh1 = 0;
  b.piv = w.pendingPiv;
}

void AutoPhase() {
  NmrBuffer& b = g_NmrWorkspace.Current();
  if (!EnsureBufferArrays()) return;
  const int n = b.Points();
  const double* re = b.data[0].data();
  const double* im = b.data[1].data();
  // The 64 sharpest points, largest first, built by insertion.
  constexpr int kRanks = 64;
  double sharp[kRanks] = {};
  int index[kRanks];
  std::fill(index, index + kRanks, -1);
  long steps = 0;
  for (int p = 1; p < n - 1 && steps < 100000; ++p) {
    double s = std::fabs(re[p - 1] - re[p]) + std::fabs(re[p] - re[p + 1]);
    if (!(s > sharp[kRanks - 1])) continue;
    int k = kRanks - 1;
    while (k > 0 && s > sharp[k - 1]) {
      sharp[k] = sharp[k - 1];
      index[k] = index[k - 1];
      --k;
      ++steps;
    }
    sharp[k] = s;
    index[k] = p;
  }
  int r = kRanks;
  for (int k = 0; k < kRanks; ++k) {
    if (sharp[k] <= sharp[0] / 20.0) {
      r = k;
      break;
    }
  }
  const int used = r > 1 ? r - 1 : kRanks;
  int best = 0;
  double bestSum = 0;
  for (int phi = 0; phi < 360; ++phi) {
    const double c = std::cos(phi * kDegree), s = std::sin(phi * kDegree);
    double sum = 0;
    for (int k = 0; k < used; ++k)
      if (index[k] >= 0) sum += re[index[k]] * c + im[index[k]] * s;
    if (phi == 0 || sum > bestSum) {
      best = phi;
      bestSum = sum;
    }
  }
  b.ph0Total = best;
  // A pure zero-order correction: the first-order term is 0.
  Rotate(b, best, 0.0);
}

void ComputeTraceStatistics() {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (!EnsureBufferArrays()) return;
  for (int c = 0; c < 2; ++c) {
    if (!(w.displayMode == c || w.displayMode == 2)) continue;
    const int n = std::min(b.size[c], static_cast<int>(b.data[c].size()));
    if (n <= 0) continue;
    const double* x = b.data[c].data();
    int t = static_cast<int>(n - 0.1 * n);
    if (t >= n) t = n - 1;
    double mx = x[0], mn = x[0], tail = 0;
    for (int i = 0; i < n; ++i) {
      mx = std::max(mx, x[i]);
      mn = std::min(mn, x[i]);
    }
    for (int i = t; i < n; ++i) tail += x[i];
    b.traceMax[c] = static_cast<float>(mx);
    b.traceMin[c] = static_cast<float>(mn);
    b.traceTailMean[c] = static_cast<float>(tail / (n - t));
  }
}

void ApplySineBell() {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (!EnsureBufferArrays()) return;
  const int n = b.Points();
  const double om = n > 0 ? 2 * kPi * w.sineFrequency / n : 0.0;
  std::printf("%f  %f  %f \n", om, w.sineAmplitude, w.sinePhase);
  for (int i = 0; i < n; ++i) {
    const double a = i * om + w.sinePhase * kDegree;
    b.data[0][i] = std::sin(a) * w.sineAmplitude * b.data[0][i];
    b.data[1][i] = std::cos(a) * w.sineAmplitude * b.data[1][i];
  }
}

void ApplyExponentialDecay() {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (!EnsureBufferArrays()) return;
  const int n = b.Points();
  for (int i = 0; i < n; ++i)
    b.data[0][i] = std::exp(-i / w.decayConstant) * (w.decayAmplitude / n) * b.data[0][i];
}

void ApplyExponentialWindow() {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (!EnsureBufferArrays()) return;
  EnsurePreview(b);
  if (!w.previewOwned) return;
  const int n = b.Points();
  if (n <= 0) return;
  double maxRe = b.data[0][0], maxIm = b.data[1][0];
  for (int i = 0; i < n; ++i) {
    maxRe = std::max(maxRe, b.data[0][i]);
    maxIm = std::max(maxIm, b.data[1][i]);
    const double g = std::exp(-i * b.lb / (2 * b.sw));
    b.data[0][i] = g * w.previewSource[0][i];
    b.data[1][i] = g * w.previewSource[1][i];
  }
  for (int j = 0; j < 256; ++j) {
    const long k = (-static_cast<long>(j) * n) / 256;
    const double e = std::exp(k * b.lb / (2 * b.sw));
    w.windowCurve[0][j] = e * maxRe;
    w.windowCurve[1][j] = e * maxIm;
  }
}

void ApplyGaussianWindow() {
  NmrWorkspace& w = g_NmrWorkspace;
  NmrBuffer& b = w.Current();
  if (!EnsureBufferArrays()) return;
  EnsurePreview(b);
  if (!w.previewOwned) return;
  const int n = b.Points();
  if (n <= 0) return;
  const double a = kPi * b.lb, c = 4 * std::log(2.0), dt = b.acquisitionTime / n;
  double maxRe = b.data[0][0], maxIm = b.data[1][0];
  double t = 0;
  for (int i = 0; i < n; ++i) {
    const double g = std::exp(-(a * t) * (a * t) / c);
    b.data[0][i] = g * w.previewSource[0][i];
    b.data[1][i] = g * w.previewSource[1][i];
    maxRe = std::max(maxRe, b.data[0][i]);
    maxIm = std::max(maxIm, b.data[1][i]);
    t += dt;
  }
  for (int j = 0; j < 256; ++j) {
    const double tj = j * b.acquisitionTime * 0.00390625;
    const double g = std::exp(-(a * tj) * (a * tj) / c);
    w.windowCurve[0][j] = g * maxRe;
    w.windowCurve[1][j] = g * maxIm;
  }
}

void ReverseOrInvert(int mode) {
  NmrBuffer& b = g_NmrWorkspace.Current();
  if (!EnsureBufferArrays()) return;
  const int n = b.Points();
  for (int c = 0; c < 2; ++c) {
    double* x = b.data[c].data();
    if (mode == 0)
      for (int i = 0; i < n / 2; ++i) std::swap(x[i], x[n - 1 - i]);
    else if (mode == 1)
      for (int i = 0; i < n; ++i) x[i] = -x[i];
  }
}

void MagnitudeOrPower(int mode) {
  NmrBuffer& b = g_NmrWorkspace.Current();
  if (!EnsureBufferArrays()) return;
  const int n = b.Points();
  for (int c = 0; c < 2; ++c)
    for (int i = 0; i < n; ++i) {
      double& x = b.data[c][i];
      x = x * x;
      if (mode == 0) x = std::sqrt(x);
    }
}

void ShiftFid(int mode, int count) {
  if (mode < 0 || mode > 2) return;
  NmrBuffer& b = g_NmrWorkspace.Current();
  if (!EnsureBufferArrays()) return;
  for (int c = 0; c < 2; ++c) {
    if (!b.owned[c]) continue;
    const int n = std::min(b.size[c], static_cast<int>(b.data[c].size()));
    if (n <= 0) continue;
    const int k = std::clamp(count, 0, n);
    std::vector<double> scratch;
    try {
      scratch.assign(static_cast<size_t>(n), 0.0);
    } catch (const std::bad_alloc&) {
      return;
    }
    const double* x = b.data[c].data();
    for (int i = 0; i < n; ++i) {
      if (mode == 0)
        scratch[i] = i < n - k ? x[i + k] : 0.0;
      else if (mode == 1)
        scratch[i] = i >= k ? x[i - k] : 0.0;
      else
        scratch[i] = x[(i + k) % n];
    }
    std::copy(scratch.begin(), scratch.end(), b.data[c].begin());
  }
}

bool ZeroFill(int count) {
  if (count < 0 || count > NMR_FFT_MAX_POINTS) return false;
  NmrBuffer& b = g_NmrWorkspace.Current();
  if (!EnsureBufferArrays()) return false;
  const int before = b.Points();
  std::vector<double> fresh[2];
  try {
    for (int c = 0; c < 2; ++c) {
      if (!b.owned[c]) continue;
      fresh[c].assign(static_cast<size_t>(count), 0.0);
      const int keep = std::min({count, b.size[c], static_cast<int>(b.data[c].size())});
      std::copy(b.data[c].begin(), b.data[c].begin() + std::max(keep, 0), fresh[c].begin());
    }
  } catch (const std::bad_alloc&) {
    return false;  // the buffer stays as it was
  }
  for (int c = 0; c < 2; ++c) {
    if (!b.owned[c]) continue;
    b.data[c].swap(fresh[c]);
    b.size[c] = count;
  }
  // The dwell time stays: the decay now lasts the new count of dwells.
  if (before > 0) b.acquisitionTime = b.acquisitionTime / before * b.Points();
  return true;
}
