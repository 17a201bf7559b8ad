// The binary plot the paint benchmarks draw: six sets of labelled points
// with the four kinds of interpolation, curves standing across the plot,
// each fill seed between two of them, the coordinate readout on.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "binaryplot/binary.h"
#include "core/settings.h"

// Opens dlg with the scene of the benchmark's arguments (points a set,
// curves, fills); false, with the benchmark skipped, when it cannot.
inline bool OpenBinaryPlotScene(benchmark::State& state, Cwm_binaryDlg& dlg) {
  using namespace binaryplot;
  const int points = static_cast<int>(state.range(0));
  const int curves = static_cast<int>(state.range(1));
  const int fills = static_cast<int>(state.range(2));
  if (!dlg.CreateForTest()) {
    state.SkipWithError("no BINARY template");
    return false;
  }
  g_BinarySymbolSize = 1;
  g_BinaryLabelSize = 1;
  g_BinaryShowFills = 1;
  g_BinaryShowCurves = 1;
  g_BinaryViewCoordinates = 1;
  for (int s = 0; s < PLOT_SET_COUNT; ++s) {
    std::string text;
    for (int i = 0; i < points; ++i)
      text +=
          std::to_string(i) + " " + std::to_string((i * (s + 3)) % 97) + " P" + std::to_string(i) + "\r\n";
    g_PlotDataText[s] = text;
    g_BinaryInterpolationModes[s] = s % 4 + 1;
  }
  dlg.SetDlgItemText(IDC_BP_DATA, g_PlotDataText[0]);
  for (int c = 0; c < curves; ++c) {
    PlotCurve& curve = g_BinaryCurves[c];
    curve.count = 5;
    for (int i = 0; i < 5; ++i) {
      curve.x[i] = (c + 0.5f) * points / curves + (i % 2);
      curve.y[i] = -10.0f + 30.0f * i;
    }
    curve.width = 1;
    curve.colour = c % 23;
  }
  for (int f = 0; f < fills; ++f) {
    int between = f % curves;
    g_BinaryFillSeeds[f] = {(between + 1.0f) * points / curves, 10.0f + f % 70, f % 23, 1};
  }
  g_BinaryAutoScale = 1;
  g_BinaryMouseX = 400;
  g_BinaryMouseY = 300;
  return true;
}
