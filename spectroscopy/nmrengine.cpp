#include "spectroscopy/nmrengine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

NmrWorkspace g_NmrWorkspace;

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr double kPi = 3.14159265358979323846;

// What the transform of one size needs, made at its first use and kept: the
// bit reversal of every index and one twiddle factor per butterfly block.
// The transform runs its butterflies in natural order on blocks that halve
// at each stage; block k of any stage turns by e^(-2 pi i rev(2k) / n).
struct FftTables {
  std::vector<int> rev;
  std::vector<double> cosine, sine;  // of block k, k < n / 2
  std::vector<double> scratch[2];    // the reordering's copy of the data
};

FftTables& TablesFor(int n) {
  static FftTables tables[32];
  int m = 0;
  while ((1 << m) < n) ++m;
  FftTables& t = tables[m];
  if (!t.rev.empty()) return t;
  t.rev.resize(static_cast<size_t>(n));
  t.rev[0] = 0;
  for (int i = 1; i < n; ++i) t.rev[i] = (t.rev[i >> 1] >> 1) | ((i & 1) << (m - 1));
  t.cosine.resize(static_cast<size_t>(n / 2));
  t.sine.resize(static_cast<size_t>(n / 2));
  for (int k = 0; k < n / 2; ++k) {
    const double angle = t.rev[2 * k] * 2.0 * kPi / n;
    t.cosine[k] = std::cos(angle);
    t.sine[k] = std::sin(angle);
  }
  for (auto& s : t.scratch) s.resize(static_cast<size_t>(n));
  return t;
}

// One stage on the block of 2 * half points from first, turned by (c, d):
// the lower point gains the turned upper one, the upper keeps the difference.
inline void Stage(double* re, double* im, int first, int half, double c, double d) {
  for (int j = first; j < first + half; ++j) {
    const double tr = re[j + half] * c + im[j + half] * d;
    const double ti = im[j + half] * c - re[j + half] * d;
    re[j + half] = re[j] - tr;
    im[j + half] = im[j] - ti;
    re[j] += tr;
    im[j] += ti;
  }
}

// Two stages at once on the block of 4 * quarter points from first, block
// number k: the pairs (j, j + 2 quarter) turned by block k, then (j, j +
// quarter) by block 2k and the upper pair by block 2k + 1. Each point is read
// and written once for both stages; every sum is the one of two separate
// stages, so the results are the same to the bit.
inline void TwoStages(double* re, double* im, int first, int quarter, int k, const FftTables& t) {
  const double c1 = t.cosine[k], d1 = t.sine[k];
  const double c2 = t.cosine[2 * k], d2 = t.sine[2 * k];
  const double c3 = t.cosine[2 * k + 1], d3 = t.sine[2 * k + 1];
  double* r0 = re + first;
  double* i0 = im + first;
  double* r1 = r0 + quarter;
  double* i1 = i0 + quarter;
  double* r2 = r1 + quarter;
  double* i2 = i1 + quarter;
  double* r3 = r2 + quarter;
  double* i3 = i2 + quarter;
  for (int j = 0; j < quarter; ++j) {
    double ar = r0[j], ai = i0[j], br = r1[j], bi = i1[j];
    double cr = r2[j], ci = i2[j], dr = r3[j], di = i3[j];
    double tr = cr * c1 + ci * d1, ti = ci * c1 - cr * d1;
    cr = ar - tr;
    ci = ai - ti;
    ar += tr;
    ai += ti;
    tr = dr * c1 + di * d1;
    ti = di * c1 - dr * d1;
    dr = br - tr;
    di = bi - ti;
    br += tr;
    bi += ti;
    tr = br * c2 + bi * d2;
    ti = bi * c2 - br * d2;
    r1[j] = ar - tr;
    i1[j] = ai - ti;
    r0[j] = ar + tr;
    i0[j] = ai + ti;
    tr = dr * c3 + di * d3;
    ti = di * c3 - dr * d3;
    r3[j] = cr - tr;
    i3[j] = ci - ti;
    r2[j] = cr + tr;
    i2[j] = ci + ti;
  }
}

// Points that fit the nearest cache together: a block this small goes
// through all its remaining stages before the next block is touched.
constexpr int kCacheBlock = 2048;

// Every remaining stage of the block of size points from first, block
// number k. Large blocks split depth first, so that the later stages run on
// data still in the cache; the arithmetic is the same as stage by stage.
void Butterflies(double* re, double* im, int size, int k, const FftTables& t, int first = 0) {
  if (size > kCacheBlock) {
    const int quarter = size / 4;
    TwoStages(re, im, first, quarter, k, t);
    for (int part = 0; part < 4; ++part)
      Butterflies(re, im, quarter, 4 * k + part, t, first + part * quarter);
    return;
  }
  int blocks = 1;
  for (; size >= 4; size /= 4, k *= 4, blocks *= 4)
    for (int b = 0; b < blocks; ++b) TwoStages(re, im, first + b * size, size / 4, k + b, t);
  if (size == 2)
    for (int b = 0; b < blocks; ++b) Stage(re, im, first + 2 * b, 1, t.cosine[k + b], t.sine[k + b]);
}

// Puts point rev(i ^ flip) = rev(i) ^ rev(flip) at i. The copy is read in
// tiles of 8 x 8 points whose rows and columns each fill a cache line,
// instead of one line per point.
void Reorder(double* re, double* im, int n, int revFlip, FftTables& t) {
  double* const copy[2] = {t.scratch[0].data(), t.scratch[1].data()};
  std::copy(re, re + n, copy[0]);
  std::copy(im, im + n, copy[1]);
  const int* rev = t.rev.data();
  int m = 0;
  while ((1 << m) < n) ++m;
  constexpr int kBits = 3, kTile = 1 << kBits;
  if (m < 2 * kBits) {
    for (int i = 0; i < n; ++i) {
      re[i] = copy[0][rev[i] ^ revFlip];
      im[i] = copy[1][rev[i] ^ revFlip];
    }
    return;
  }
  // i = (a, b, c) with a and c of kBits bits each; for a fixed middle b the
  // tile reads rev(c), rev(b), rev(a): a cache line per c.
  const int middle = 1 << (m - 2 * kBits);
  for (int b = 0; b < middle; ++b) {
    for (int a = 0; a < kTile; ++a) {
      const int row = (a << (m - kBits)) | (b << kBits);
      for (int c = 0; c < kTile; ++c) {
        const int from = rev[row | c] ^ revFlip;
        re[row | c] = copy[0][from];
        im[row | c] = copy[1][from];
      }
    }
  }
}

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
    b.spectrum = false;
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
  if (n == 1) return;
  FftTables& t = TablesFor(n);
  Butterflies(re, im, n, 0, t);
  // The butterflies leave point k at the bit reversal of k; the final
  // reordering of the mode is one more exchange of index bits: mode 0 flips
  // the top bit (the halves change places), mode 1 all the others (each
  // half reversed).
  const int flip = mode == 0 ? n / 2 : mode == 1 ? n / 2 - 1 : 0;
  Reorder(re, im, n, t.rev[flip], t);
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
