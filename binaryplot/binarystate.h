// The binary plot's whole state. It lives for the process, not in the
// dialog object: every opening starts with Initialize, which reads the
// settings file again and empties data sets, texts, curves and seeds. The
// options kept in the settings file are in core/settings (lines 99 to 128).
#pragma once

#include "plots/plotdata.h"
#include "plots/plotgeom.h"
#include "platform/types.h"

namespace binaryplot {

constexpr int kCurveCount = 30;
constexpr int kCurvePoints = 50;  // slots; a curve holds at most 49 points
constexpr int kCurveMaxPoints = 49;
constexpr int kSeedCount = 60;
constexpr int kTextSize = 256;
constexpr int kPropertyEntries = 45;

// One free curve, in axis units (log10 on a logarithmic axis).
struct PlotCurve {
  int count;
  float x[kCurvePoints];
  float y[kCurvePoints];
  int connect;  // 1: closed back to its first point
  int width;    // 1..8
  int colour;   // index into g_PlotColorTable
  int poly;     // 1: straight segments
};

// One flood-fill seed, in axis units.
struct FillSeed {
  float x, y;
  int colour;
  int placed;
};

// ---- Per-plot state ----
extern unsigned char g_BinaryTickModeX, g_BinaryTickModeY;
extern int g_BinarySymbolModes[PLOT_SET_COUNT];         // 0 symbols, 1 both, 2 line
extern int g_BinaryInterpolationModes[PLOT_SET_COUNT];  // 0 off .. 4 drop lines
extern int g_BinaryInterpolationWidths[PLOT_SET_COUNT];
extern int g_BinaryInterpolationColours[PLOT_SET_COUNT];
extern int g_BinaryFillColours[PLOT_SET_COUNT];
extern char g_BinaryLegendTexts[PLOT_SET_COUNT][kTextSize];
extern char g_BinaryFunctionTexts[PLOT_SET_COUNT][kTextSize];
extern PlotCurve g_BinaryCurves[kCurveCount];
extern FillSeed g_BinaryFillSeeds[kSeedCount];
extern int g_BinaryCurrentCurve;
extern int g_BinaryCurrentSeed;
extern int g_BinaryEditMode;  // 0 curves, 1 fill seeds
extern int g_BinaryLegendX, g_BinaryLegendY;
extern float g_BinaryZoomX, g_BinaryZoomY;
extern float g_BinaryOriginalView[4];
extern int g_BinaryPlotRect[4];
extern float g_BinaryFrameX[4], g_BinaryFrameY[4];
extern int g_BinaryCalculated;
extern unsigned char g_BinaryLimitsEdited;
extern int g_BinaryAutoScale;
extern int g_BinaryGenerateOnCalculate;
extern int g_BinaryPrintMode;
extern int g_BinaryEditedText;
extern float g_BinaryMarginDivisor;
// The divisor of the 0 % margin: the view box is the data box itself.
constexpr float BINARY_NO_MARGIN = 3.4e38f;
extern int g_BinarySyncingControls;
extern int g_BinarySymbolPixels;
extern int g_BinarySymbolPixelsLess;  // g_BinarySymbolPixels - 1
extern char g_BinaryPropertyNames[kPropertyEntries][50];

// ---- Renderer state ----
extern float g_BinaryPrintScaleX, g_BinaryPrintScaleY;
extern float g_BinaryViewBox[4];
extern int g_BinaryZoomDrag;
extern int g_BinaryLimitsFromData;
extern char g_BinaryTitleText[kTextSize], g_BinaryXAxisText[kTextSize], g_BinaryYAxisText[kTextSize];
extern int g_BinaryScaleTextHeight, g_BinaryTitleHeight, g_BinaryAxisTextHeight;
extern int g_BinaryMouseX, g_BinaryMouseY;
extern int g_BinaryLegendCount, g_BinaryLegendRowHeight, g_BinaryLegendWidth;
constexpr ColorRef kBinaryMarkColor = MakeRgb(100, 150, 100);
// The binary plot's parsed data sets.
extern PlotPointTable g_BinaryPoints;

// ---- Mouse editing ----
extern int g_BinaryMouseButton;  // 0 none, 1 left, 2 right
extern int g_BinaryHitState;     // 0 nothing, 1 added, 2 grabbed, 3 deleted
extern int g_BinaryGrabItem, g_BinaryGrabPoint;
extern float g_BinaryGrabOffset[2];
extern int g_BinaryLegendDragging;
extern int g_BinaryLegendDragStart[4];
extern int g_BinaryZoomCorners[4];

// The colour of a table entry; an index outside the table counts as 0.
ColorRef PlotTableColour(int index);

// The current set as an index of the six sets: a value outside 0..5 (from
// the settings file) counts as set 1, since slot 6 is the experiment files' scratch.
int BinaryCurrentSetIndex();

// Resets what Initialize resets of the drawing and mouse state.
void ResetBinaryDrawingState();

}  // namespace binaryplot
