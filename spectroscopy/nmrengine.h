// The FT-NMR engine: one process-wide workspace of 2046 complex buffers
// (free-induction decays or spectra) and the operations that turn a decay
// into a phased spectrum: the radix-2 FFT, phase correction by hand and
// automatic, window functions, display statistics, reversal, inversion,
// magnitude and power, shifting and zero filling.
//
// Every operation works in place on the current buffer
// (g_NmrWorkspace.workIndex), on its first point-count points of both
// channels; the point count is the size of channel 0. Before any processing
// the channel arrays grow to the point count, filled with zeros, so that a
// count raised by "si" never reads past an array. The engine reports no
// failure to the user; its progress lines go to standard output.
#pragma once

#include <string>
#include <vector>

constexpr int NMR_BUFFER_COUNT = 2046;
// Longest transform: 2 to the 17th power points.
constexpr int NMR_FFT_MAX_POINTS = 131072;

struct NmrBuffer {
  int size[2] = {0, 0};               // points per channel; size[0] is the point count
  std::vector<double> data[2];        // real and imaginary points, owned
  unsigned char owned[2] = {0, 0};    // 1 once the engine gave the channel its array
  int resi = 0;                       // largest count a reader takes (0: no limit)
  double ph0Total = 0, ph1Total = 0;  // phase applied so far, degrees
  double piv = 0;                     // pivot of the first-order phase, point index
  double lb = 0;                      // line broadening, Hz
  double sw = 0;                      // sweep width, Hz
  double spectrometerFrequency = 0;   // MHz
  double acquisitionTime = 0;         // s
  double offsetFrequency = 0;         // Hz
  double headerValue460 = 0;
  double zoomFrom = 0, zoomTo = 0;  // displayed range of points
  int baselineY[2][3] = {{267, 267, 177}, {267, 267, 400}};
  double plotLeft[2] = {0.02, 0.02}, plotRight[2] = {0.98, 0.98};
  float traceMax[2] = {0, 0}, traceMin[2] = {0, 0}, traceTailMean[2] = {0, 0};
  // The points are a spectrum: a transform ran on them since they were read
  // or filled. Zero filling or shifting them as a decay would squeeze the
  // spectrum onto its frequency axis.
  bool spectrum = false;

  int Points() const { return size[0]; }
};

struct NmrWorkspace {
  std::vector<NmrBuffer> buffers = std::vector<NmrBuffer>(NMR_BUFFER_COUNT);
  int workIndex = 0;    // the current buffer, 0 to 2045
  int displayMode = 0;  // 0 real, 1 imaginary, 2 both
  bool globalPrefix = false;
  double pendingPh0 = 0, pendingPh1 = 0, pendingPiv = 0, pendingLb = 0;
  double setValue = 1.0;
  double mulValue = 0;
  double sineAmplitude = 0, sineFrequency = 0, sinePhase = 0;
  double decayAmplitude = 0, decayConstant = 0;
  float scf[2][3] = {};
  std::vector<double> previewSource[2];  // the window's copies for the apodisation preview
  bool previewOwned = false;
  double windowCurve[2][256] = {};

  NmrBuffer& Current() { return buffers[workIndex]; }
};

extern NmrWorkspace g_NmrWorkspace;

// ---- Workspace ----------------------------------------------------------------
void InitNmrWorkspace();
void FreeNmrWorkspace();
// Gives both channels of the current buffer fresh arrays of their sizes
// (zeros). False, with the buffer as it was, when memory runs out.
bool AllocateBufferArrays();
void LoadBufferParameters();
// x = x * factor + offset for points first to end - 1 of both arrays.
void ScaleAndOffset(double* re, double* im, double factor, double offset, int first, int end);
// Grows the current buffer's arrays to its point count with zeros; false
// when memory runs out or the count would grow an array beyond
// NMR_FFT_MAX_POINTS (the operation then does nothing).
bool EnsureBufferArrays();

// ---- Processing ---------------------------------------------------------------
double RoundHalfAway(double x);
// In-place unscaled forward DFT of n points (a power of two, at most
// NMR_FFT_MAX_POINTS; any other n only writes a line to standard output),
// then mode 0 exchanges the halves, mode 1 reverses each half.
void Fft(double* re, double* im, int n, int mode);
void ApplyPhaseCorrection();
void AutoPhase();
void ComputeTraceStatistics();
void ApplySineBell();
void ApplyExponentialDecay();
void ApplyExponentialWindow();
void ApplyGaussianWindow();
void ReverseOrInvert(int mode);
void MagnitudeOrPower(int mode);
void ShiftFid(int mode, int count);
// Gives the current buffer count points (zeros added or points cut); the
// acquisition time follows, as the dwell time between points stays. False,
// with the buffer as it was, for a count below 0 or above
// NMR_FFT_MAX_POINTS or when memory runs out.
bool ZeroFill(int count);
