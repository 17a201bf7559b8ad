// The function plot's process-wide state that is not a setting: the axis
// limits, the texts as the last paint read them, and the stores that the
// plot-data pipeline fills and that drawing, printing and the zoom read.
// The options behind settings lines 149 to 180 are the core/settings
// globals. Everything here outlives the window.
#pragma once

#include <cfloat>
#include <string>

#include "core/expr.h"

namespace funcplot {

// Store sizes: point rows, curve rows (samples at 2 .. capacity-1), ticks
// and tick-label cells.
constexpr int PLOT_POINT_CAPACITY = 1004;
constexpr int PLOT_CURVE_CAPACITY = CURVE_SAMPLE_ROW;
constexpr int PLOT_TICK_CAPACITY = 51;
constexpr int PLOT_LABEL_SIZE = 40;
// The data field holds at most this many characters.
constexpr int PLOT_DATA_TEXT_MAX = 30005;
// "Not set" in the fixed limits and the logger's condition value, and the
// pen break in the curve stores.
constexpr float PLOT_NOT_SET = FLT_MAX;

// Axis limit slots.
enum { LIMIT_XMIN = 0, LIMIT_XMAX = 1, LIMIT_YMIN = 2, LIMIT_YMAX = 3 };
// Frame slots: left, bottom, width, height in pixels (pixel y grows down).
enum { FRAME_LEFT = 0, FRAME_BOTTOM = 1, FRAME_WIDTH = 2, FRAME_HEIGHT = 3 };

// Scale states: autoscale at the next paint, keep g_PlotLimits, a view
// option changed.
constexpr int SCALE_AUTO = 0;
constexpr int SCALE_KEEP = 1;
constexpr int SCALE_VIEW_CHANGED = 2;

extern float g_PlotLimits[4];
extern float g_LoggerFixedLimits[4];  // PLOT_NOT_SET = not fixed
extern float g_PrevPlotLimits[4];
extern int g_PlotScaleState;
extern int g_HaveFunction;
extern int g_FunctionSampleStatus;
extern std::string g_PlotTitle;
extern std::string g_XAxisText;
extern std::string g_YAxisText;
extern std::string g_PlotDataText;
extern float g_AutoscaleMargin;  // per side; 0.01 at program start
extern int g_PlotFrame[4];
extern int g_PlotInvalidRect[4];
extern int g_PlotFontHeights[3];

// Points: [0][0] capacity, [0][1] and [2][1] the last index (points + 1);
// point j at 2 + j: pixel x in row 0, pixel y in row 1, data X in row 2,
// data Y in row 3.
extern float g_PlotPoints[4][PLOT_POINT_CAPACITY];
// Curve 0 (fit or interpolation) in rows 0 (x) and 1 (y), curve 1 (f(x)) in
// rows 2 and 3. [x][0] capacity, [x][1] the index of the last sample (the
// number of segments); sample k at 2 + k; x = PLOT_NOT_SET is a pen break.
extern float g_PlotCurves[4][PLOT_CURVE_CAPACITY];
// X ticks: pixel x in row 0, pixel y in row 1, [0][1] the last index; Y ticks
// in rows 2 and 3, [2][1] the last index; tick k at 2 + k; [0][0] capacity.
extern int g_PlotTicks[4][PLOT_TICK_CAPACITY];
// Labels of the X ticks ([0]) and Y ticks ([1]), cell 2 + k for tick k.
extern char g_PlotTickLabels[2][PLOT_TICK_CAPACITY][PLOT_LABEL_SIZE];
extern float g_ZeroLineY;

// The data logger's run-time flags that the window and its paint read:
// acquisition running, red alert on.
extern int g_LoggerRunning;
extern int g_LoggerAlertOn;

// 1 while a print of the plot is handled, 0 otherwise (a copy).
extern int g_PrintToPrinter;

// 1 when the pointer is over a control other than the data field, 0 over
// the data field or the window itself (the set-cursor moment writes it).
extern unsigned char g_CursorOverOtherControl;

// Empties the point, curve and tick stores (capacities set, counts 0), as
// every paint does before the pipeline runs.
void ResetPlotStores();

}  // namespace funcplot
