/*
 * Defines the process-wide binary plot globals declared in the header and their starting values,
 * plus three helpers over them. PlotTableColour and BinaryCurrentSetIndex turn possibly
 * out-of-range indices into usable ones. ResetBinaryDrawingState puts the legend, text-size and
 * mouse-editing globals back to the values their definitions give here, so the two lists must be
 * kept in step.
 */
#include "binaryplot/binarystate.h"

#include <cstring>

#include "core/settings.h"

namespace binaryplot {

unsigned char g_BinaryTickModeX = 0, g_BinaryTickModeY = 0;
int g_BinarySymbolModes[PLOT_SET_COUNT];
int g_BinaryInterpolationModes[PLOT_SET_COUNT];
int g_BinaryInterpolationWidths[PLOT_SET_COUNT];
int g_BinaryInterpolationColours[PLOT_SET_COUNT];
int g_BinaryFillColours[PLOT_SET_COUNT];
char g_BinaryLegendTexts[PLOT_SET_COUNT][kTextSize];
char g_BinaryFunctionTexts[PLOT_SET_COUNT][kTextSize];
PlotCurve g_BinaryCurves[kCurveCount];
FillSeed g_BinaryFillSeeds[kSeedCount];
int g_BinaryCurrentCurve = 0;
int g_BinaryCurrentSeed = 0;
int g_BinaryEditMode = 0;
int g_BinaryLegendX = 370, g_BinaryLegendY = 420;
float g_BinaryZoomX = 1.0f, g_BinaryZoomY = 1.0f;
float g_BinaryOriginalView[4];
int g_BinaryPlotRect[4] = {0, 0, 930, 691};
// With g_BinaryFrameY, the four frame corners in order: (130,80), (880,80), (880,600), (130,600).
float g_BinaryFrameX[4] = {130, 880, 880, 130};
float g_BinaryFrameY[4] = {80, 80, 600, 600};
int g_BinaryCalculated = 0;
unsigned char g_BinaryLimitsEdited = 0;
int g_BinaryAutoScale = 0;
int g_BinaryGenerateOnCalculate = 0;
int g_BinaryPrintMode = 0;
int g_BinaryEditedText = 0;
// Starts with the 0 % margin, so the view box equals the data box until a margin is chosen.
float g_BinaryMarginDivisor = BINARY_NO_MARGIN;
int g_BinarySyncingControls = 0;
int g_BinarySymbolPixels = 14;
// Reset together with g_BinarySymbolPixels so the two stay one apart.
int g_BinarySymbolPixelsLess = 13;
char g_BinaryPropertyNames[kPropertyEntries][50];

float g_BinaryPrintScaleX = 1.0f, g_BinaryPrintScaleY = 1.0f;
float g_BinaryViewBox[4];
int g_BinaryZoomDrag = 0;
int g_BinaryLimitsFromData = 0;
char g_BinaryTitleText[kTextSize], g_BinaryXAxisText[kTextSize], g_BinaryYAxisText[kTextSize];
int g_BinaryScaleTextHeight = 16, g_BinaryTitleHeight = 26, g_BinaryAxisTextHeight = 24;
int g_BinaryMouseX = 0, g_BinaryMouseY = 0;
int g_BinaryLegendCount = 0, g_BinaryLegendRowHeight = 18, g_BinaryLegendWidth = 0;
PlotPointTable g_BinaryPoints;

int g_BinaryMouseButton = 0;
int g_BinaryHitState = 0;
int g_BinaryGrabItem = 0, g_BinaryGrabPoint = 0;
float g_BinaryGrabOffset[2];
int g_BinaryLegendDragging = 0;
int g_BinaryLegendDragStart[4];
int g_BinaryZoomCorners[4];

ColorRef PlotTableColour(int index) {
  // Out-of-range entries fall back to entry 0; for example, -1 or PLOT_COLOR_COUNT both give entry
  // 0's colour.
  if (index < 0 || index >= PLOT_COLOR_COUNT) index = 0;
  const PlotColor& c = g_PlotColorTable[index];
  return MakeRgb(c.r, c.g, c.b);
}

int BinaryCurrentSetIndex() {
  // A stored value of 6 or -1 yields index 0, so callers can index the PLOT_SET_COUNT arrays
  // directly.
  return g_BinaryCurrentSet >= 0 && g_BinaryCurrentSet < PLOT_SET_COUNT ? g_BinaryCurrentSet : 0;
}

// Leaves untouched the mouse position, print scales, view box, zoom factors, curves, seeds and
// per-set styles.
void ResetBinaryDrawingState() {
  g_BinaryLegendX = 370;
  g_BinaryLegendY = 420;
  g_BinarySymbolPixels = 14;
  g_BinarySymbolPixelsLess = 13;
  g_BinaryScaleTextHeight = 16;
  g_BinaryTitleHeight = 26;
  g_BinaryAxisTextHeight = 24;
  g_BinaryLegendRowHeight = 18;
  g_BinaryLegendCount = 0;
  g_BinaryLegendWidth = 0;
  g_BinaryLimitsFromData = 0;
  g_BinaryZoomDrag = 0;
  g_BinaryMouseButton = 0;
  g_BinaryHitState = 0;
  g_BinaryGrabItem = 0;
  g_BinaryGrabPoint = 0;
  g_BinaryGrabOffset[0] = g_BinaryGrabOffset[1] = 0;
  g_BinaryLegendDragging = 0;
  std::memset(g_BinaryLegendDragStart, 0, sizeof g_BinaryLegendDragStart);
  std::memset(g_BinaryZoomCorners, 0, sizeof g_BinaryZoomCorners);
}

}  // namespace binaryplot
