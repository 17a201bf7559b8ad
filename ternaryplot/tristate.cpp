/*
 * Defines the storage for every ternary plot global declared in the header, with start values, and
 * the functions that return groups of it to those values. ResetTernaryLayout clears the mouse
 * state first and then restores the single values and layout parameters. Its values repeat the
 * initializers, except that the box centre moves to (18300, 16600). The curve, cross box, seed and
 * data set resets each cover one array group. The two index helpers clamp stored values before
 * they index a table.
 */
#include "ternaryplot/tristate.h"

#include <cstring>

#include "plots/plotgeom.h"
#include "core/settings.h"

namespace ternary {

// Only the point labels are cleared here, by ResetTernaryDataSets; counts and coordinates are not
// touched.
PlotPointTable g_TernaryPoints;
int g_TernarySetSymbolMode[PLOT_SET_COUNT];
int g_TernarySetPrevSymbolMode[PLOT_SET_COUNT];
int g_TernarySetFillColor[PLOT_SET_COUNT];
int g_TernarySetInterpolation[PLOT_SET_COUNT];
int g_TernarySetInterpColor[PLOT_SET_COUNT];
int g_TernarySetInterpWidth[PLOT_SET_COUNT];
char g_TernaryLegendTexts[PLOT_SET_COUNT][TEXT_FIELD];

PlotCurve g_TernaryCurves[CURVE_COUNT];
FillSeed g_TernaryFillSeeds[SEED_COUNT];
int g_TernaryEditMode;
int g_TernaryCurrentCurve;
int g_TernaryCurrentSeed;

int g_TernaryButtonState;
int g_TernaryPickState;
int g_TernaryHeldIndex, g_TernaryHeldPoint;
int g_TernaryGrabDX, g_TernaryGrabDY;
int g_TernaryLegendDrag;
int g_TernaryLegendDragMouseX, g_TernaryLegendDragMouseY;
int g_TernaryLegendDragStartX, g_TernaryLegendDragStartY;
int g_TernaryBoxDrag;
int g_TernaryBoxDragDX, g_TernaryBoxDragDY;
unsigned char g_TernaryInsideTriangle;
unsigned char g_TernarySizeCursor;
int g_TernaryMouseX, g_TernaryMouseY;

TernaryCrossPlotBox g_TernaryCrossBoxes[CROSS_BOX_COUNT];
int g_TernaryLegendX = 400, g_TernaryLegendY = 60, g_TernaryLegendWidth;
int g_TernaryLegendRows;
char g_TernaryAxisTexts[3][TEXT_FIELD];
char g_TernaryCornerNames[3][TEXT_FIELD];
char g_TernaryTitleText[TEXT_FIELD];
int g_TernaryCalculateRequested;
int g_TernaryPrintMode;

// These start values are repeated in ResetTernaryLayout, so a change to one must be made in both
// places.
float g_TernaryScaleX = 0.1592f, g_TernaryScaleY = 0.148f;
float g_TernaryEdgeSlope = 0.578f;
float g_TernaryFontRefScale = 0.145f;
// The box before the first Initialize; Initialize moves it right.
float g_TernaryCentreX = 15000.0f, g_TernaryCentreY = 16000.0f, g_TernaryHalfSize = 10000.0f;
int g_TernarySeedMarkSize = 6;
int g_TernaryPointMarkSize = 50;
float g_TernaryTitleHeight = 26.0f;
int g_TernaryTitleTop = 4;
int g_TernaryCrossLabelHeight = 20, g_TernaryCrossPenWidth = 1;
float g_TernaryPrintScaleX = 1.0f, g_TernaryPrintScaleY = 1.0f;
int g_TernarySymbolUnit = 7;
int g_TernarySymbolBitmapSize = 7;
int g_TernaryLegendMinWidthNo = 94, g_TernaryLegendMinWidthEn = 42, g_TernaryLegendMargin = 24;
int g_TernaryLegendRowHeight = 15;
int g_TernaryMarkFontHeight = 12;
int g_TernaryScaleFontHeight = 14;
// The same five heights are copied again from a local array in ResetTernaryLayout.
int g_TernaryLabelHeights[LABEL_HEIGHT_COUNT] = {100, 80, 200, 250, 150};
int g_TernaryAxisTextMax = 54, g_TernaryCornerNameMax = 20;
int g_TernaryCornerFontHeight = 19, g_TernaryAxisFontHeight = 19;

// Touches only the mouse, drag and cursor fields; curves, seeds and layout keep their values.
void ResetTernaryInteraction() {
  g_TernaryButtonState = 0;
  g_TernaryPickState = 0;
  g_TernaryHeldIndex = g_TernaryHeldPoint = 0;
  g_TernaryGrabDX = g_TernaryGrabDY = 0;
  g_TernaryLegendDrag = 0;
  g_TernaryLegendDragMouseX = g_TernaryLegendDragMouseY = 0;
  g_TernaryLegendDragStartX = g_TernaryLegendDragStartY = 0;
  g_TernaryBoxDrag = 0;
  g_TernaryBoxDragDX = g_TernaryBoxDragDY = 0;
  g_TernaryInsideTriangle = 0;
  g_TernarySizeCursor = 0;
  g_TernaryMouseX = g_TernaryMouseY = 0;
}

// Leaves g_TernaryCurrentCurve, g_TernaryLegendRows, the cross boxes and all texts as they are.
// Those are handled by the other resets or by the caller.
void ResetTernaryLayout() {
  ResetTernaryInteraction();
  g_TernaryScaleX = 0.1592f;
  g_TernaryScaleY = 0.148f;
  g_TernaryEdgeSlope = 0.578f;
  g_TernaryFontRefScale = 0.145f;
  g_TernaryPrintMode = 0;
  g_TernaryCurrentSeed = 0;
  g_TernaryEditMode = 0;
  g_TernarySeedMarkSize = 6;
  g_TernaryCentreX = 18300.0f;
  g_TernaryCentreY = 16600.0f;
  g_TernaryHalfSize = 10000.0f;
  g_TernaryPointMarkSize = 50;
  g_TernaryCalculateRequested = 0;
  g_TernaryTitleHeight = 26.0f;
  g_TernaryTitleTop = 4;
  g_TernaryLegendX = 400;
  g_TernaryLegendY = 60;
  g_TernaryCrossLabelHeight = 20;
  g_TernaryCrossPenWidth = 1;
  g_TernaryPrintScaleX = g_TernaryPrintScaleY = 1.0f;
  g_TernarySymbolUnit = 7;
  g_TernaryLegendWidth = 0;
  g_TernaryLegendMinWidthNo = 94;
  g_TernaryLegendMinWidthEn = 42;
  g_TernaryLegendMargin = 24;
  g_TernarySymbolBitmapSize = 7;
  g_TernaryMarkFontHeight = 12;
  g_TernaryScaleFontHeight = 14;
  const int labelHeights[LABEL_HEIGHT_COUNT] = {100, 80, 200, 250, 150};
  // The size comes from the local array, which has the same LABEL_HEIGHT_COUNT length as the
  // global, so all five entries are replaced.
  std::memcpy(g_TernaryLabelHeights, labelHeights, sizeof labelHeights);
  g_TernaryLegendRowHeight = 15;
  g_TernaryAxisTextMax = 54;
  g_TernaryCornerNameMax = 20;
  g_TernaryCornerFontHeight = g_TernaryAxisFontHeight = 19;
}

// Count 0 empties each curve; its X and Y points stay in memory but lie beyond Count. The width is
// whatever g_TernaryThinLineAll holds at the time of the call.
void ResetTernaryCurves(int connect) {
  for (PlotCurve& c : g_TernaryCurves) {
    c.Count = 0;
    c.Connect = connect;
    c.Poly = 0;
    c.Width = g_TernaryThinLineAll;
    c.Color = 0;
  }
}

void ResetTernaryCrossBoxes() {
  // Stacks the boxes 110 pixels apart: each is 90 by 90 at left 4, with tops 14, 124 and 234.
  for (int i = 0; i < CROSS_BOX_COUNT; ++i) g_TernaryCrossBoxes[i] = {4, 14 + 110 * i, 90, 90};
}

void ResetTernarySeeds() {
  // X = -1 frees the seed; Y is set to -1 and the colour to 0 as well.
  for (FillSeed& s : g_TernaryFillSeeds) s = {-1, -1, 0};
}

// memset zeroes whole arrays, so every axis text, corner name and legend text becomes empty.
void ResetTernaryDataSets() {
  std::memset(g_TernaryAxisTexts, 0, sizeof g_TernaryAxisTexts);
  std::memset(g_TernaryCornerNames, 0, sizeof g_TernaryCornerNames);
  std::memset(g_TernaryLegendTexts, 0, sizeof g_TernaryLegendTexts);
  for (int k = 0; k < PLOT_SET_COUNT; ++k) {
    g_TernarySetSymbolMode[k] = 0;
    g_TernarySetPrevSymbolMode[k] = 0;
    g_PlotDataText[k].clear();
    // Set k gets colour index k by default, so set 0 uses colour 0 and set 5 uses colour 5.
    g_TernarySetInterpColor[k] = k;
    g_TernarySetInterpolation[k] = 0;
    g_TernarySetInterpWidth[k] = 2;
    // Writing the first character makes each label an empty string; the rest of the buffer is
    // left.
    for (int i = 0; i < PLOT_POINT_SLOTS; ++i) g_TernaryPoints.Label[k][i][0] = '\0';
  }
  for (int& c : g_TernarySetFillColor) c = 0;
}

int TernaryCurrentSetIndex() {
  // A set number outside the table maps to set 0; for example, 7 and -1 both give 0.
  return g_TernaryCurrentSet >= 0 && g_TernaryCurrentSet < PLOT_SET_COUNT ? g_TernaryCurrentSet : 0;
}

int TernaryColorIndex(int colourIndex) {
  // Any index outside the colour table gives 0; for example, 23 or -1 gives 0.
  return colourIndex >= 0 && colourIndex < PLOT_COLOR_COUNT ? colourIndex : 0;
}

}  // namespace ternary
