// The function-plot window tests' set-up: a temporary data folder with the
// shipped atomdata, English, and every plot option at a known value that is
// given back afterwards; limits, zoom and alert start at 0.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/elements.h"
#include "core/settings.h"
#include "funcplot/fitcurve.h"
#include "funcplot/plotstate.h"
#include "funcplot/plotzoom.h"
#include "tooltest.h"

class FuncPlotFixture : public ::testing::Test {
 protected:
  FuncPlotFixture() {
    data_.CopyShippedAtomdata();
    funcplot::ResetZoomState();
    funcplot::g_LoggerAlertOn = 0;
    for (int i = 0; i < 4; ++i) funcplot::g_PlotLimits[i] = funcplot::g_PrevPlotLimits[i] = 0.0f;
  }

  TempDataFolder data_{"funcplot"};
  GlobalGuard<std::int32_t> language_{g_LanguageCode, kLanguageEnglish};
  GlobalGuard<int> model_{g_FitModelCode, FIT_NONE};
  GlobalGuard<int> show_{g_PlotShowMode, 0};
  GlobalGuard<int> deriv_{g_DerivativeMode, 0};
  GlobalGuard<int> radians_{g_UseRadians, 1};
  GlobalGuard<int> integral_{g_IntegralOff, 0};
  GlobalGuard<int> grid_{g_ShowGrid, 0};
  GlobalGuard<int> solid_{g_GridLineSolid, 1};
  GlobalGuard<int> frame_{g_ShowFrame, 1};
  GlobalGuard<int> points_{g_ShowPoints, 1};
  GlobalGuard<int> margin_{g_MarginIndex, 1};
  GlobalGuard<int> loggerOn_{g_LoggerOn, 0};
};
