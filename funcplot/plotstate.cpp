/*
 * Defines the plot's shared global state: limits, texts, frame and font sizes, the point, curve
 * and tick stores, and the logger and alert flags. ResetPlotStores zeroes all four stores.
 */
#include "funcplot/plotstate.h"

#include <cstring>

namespace funcplot {

float g_PlotLimits[4] = {0, 0, 0, 0};
float g_LoggerFixedLimits[4] = {PLOT_NOT_SET, PLOT_NOT_SET, PLOT_NOT_SET, PLOT_NOT_SET};
float g_PrevPlotLimits[4] = {0, 0, 0, 0};
int g_PlotScaleState = SCALE_AUTO;
int g_HaveFunction = 0;
int g_FunctionSampleStatus = 1;
std::string g_PlotTitle;
std::string g_XAxisText;
std::string g_YAxisText;
std::string g_PlotDataText;
float g_AutoscaleMargin = 0.01f;
int g_PlotFrame[4] = {130, 610, 750, 540};
int g_PlotInvalidRect[4] = {0, 0, 930, 790};
int g_PlotFontHeights[3] = {16, 24, 34};
float g_PlotPoints[4][PLOT_POINT_CAPACITY];
float g_PlotCurves[4][PLOT_CURVE_CAPACITY];
int g_PlotTicks[4][PLOT_TICK_CAPACITY];
char g_PlotTickLabels[2][PLOT_TICK_CAPACITY][PLOT_LABEL_SIZE];
float g_ZeroLineY = 0.0f;
int g_LoggerRunning = 0;
int g_LoggerAlertOn = 0;
int g_PrintToPrinter = 0;
unsigned char g_CursorOverOtherControl = 0;

void ResetPlotStores() {
  std::memset(g_PlotPoints, 0, sizeof g_PlotPoints);
  std::memset(g_PlotCurves, 0, sizeof g_PlotCurves);
  std::memset(g_PlotTicks, 0, sizeof g_PlotTicks);
  std::memset(g_PlotTickLabels, 0, sizeof g_PlotTickLabels);
  // After zeroing, the first cell of the point store, of curve rows 0 and 2, and of the tick store
  // holds that store's capacity as a number.
  g_PlotPoints[0][0] = static_cast<float>(PLOT_POINT_CAPACITY);
  g_PlotCurves[0][0] = static_cast<float>(PLOT_CURVE_CAPACITY);
  g_PlotCurves[2][0] = static_cast<float>(PLOT_CURVE_CAPACITY);
  g_PlotTicks[0][0] = PLOT_TICK_CAPACITY;
}

}  // namespace funcplot
