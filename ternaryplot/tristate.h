// The whole state of the ternary plot. It lives in the process, not in the
// dialog object: every opening runs Initialize, which re-reads the settings
// (the options of settings lines 68 to 98 live in core/settings) and resets
// all of this, so only the settings survive from one opening to the next.
//
// Units. Data points are compositions in percent (A and B typed, C the
// rest). Curves, seeds and the triangle itself live in a plane of internal
// units, integers with 200 units per percent of A up the height and of B
// along the base; the triangle box has centre (18300, 16600) and half size
// 10000, so C is at (8300, 26600), B at (28300, 26600) and A at the apex
// (18300, 6600). A pixel is the internal coordinate times the scale factor
// taken twice (0.1592 squared in x, 0.148 squared in y); the export changes
// the factors while it draws.
#pragma once

#include "plots/plotdata.h"

namespace ternary {

constexpr int CURVE_COUNT = 30;
constexpr int CURVE_SLOTS = 50;
constexpr int CURVE_MAX_POINTS = 49;
constexpr int SEED_COUNT = 60;
constexpr int CROSS_BOX_COUNT = 3;  // AB, AC, BC
constexpr int LABEL_HEIGHT_COUNT = 5;
constexpr int TEXT_FIELD = 256;  // title, corner names, axis and legend texts

// A user-drawn curve, points in internal units.
struct PlotCurve {
  int X[CURVE_SLOTS];
  int Y[CURVE_SLOTS];
  int Count;    // 0..49
  int Connect;  // 1: closed back to its first point
  int Width;    // pen width 1..6
  int Color;    // colour table index
  int Poly;     // 1: straight segments instead of a spline
};

// A flood-fill seed in internal units; X = -1 marks a free seed.
struct FillSeed {
  int X;
  int Y;
  int Color;
};

struct TernaryCrossPlotBox {
  int Left, Top, Width, Height;  // pixels
};

// ---- Data sets ----
extern PlotPointTable g_TernaryPoints;              // X = A %, Y = B %; parsed at every paint
extern int g_TernarySetSymbolMode[PLOT_SET_COUNT];  // 0 symbol, 1 symbol and line, 2 line
extern int g_TernarySetPrevSymbolMode[PLOT_SET_COUNT];
extern int g_TernarySetFillColor[PLOT_SET_COUNT];
extern int g_TernarySetInterpolation[PLOT_SET_COUNT];  // 0 off, 1 natural cubic spline
extern int g_TernarySetInterpColor[PLOT_SET_COUNT];
extern int g_TernarySetInterpWidth[PLOT_SET_COUNT];
extern char g_TernaryLegendTexts[PLOT_SET_COUNT][TEXT_FIELD];

// ---- Curves, seeds, editing ----
extern PlotCurve g_TernaryCurves[CURVE_COUNT];
extern FillSeed g_TernaryFillSeeds[SEED_COUNT];
extern int g_TernaryEditMode;  // 0 curves ("spline/poly mode"), 1 fill seeds
extern int g_TernaryCurrentCurve;
extern int g_TernaryCurrentSeed;

// ---- Mouse interaction (transient, never saved) ----
extern int g_TernaryButtonState;  // 0 none, 1 left down, 2 right down
extern int g_TernaryPickState;    // 0, 1 added, 2 held, 3 deleted
extern int g_TernaryHeldIndex, g_TernaryHeldPoint;
extern int g_TernaryGrabDX, g_TernaryGrabDY;
extern int g_TernaryLegendDrag;
extern int g_TernaryLegendDragMouseX, g_TernaryLegendDragMouseY;
extern int g_TernaryLegendDragStartX, g_TernaryLegendDragStartY;
extern int g_TernaryBoxDrag;  // 0 none, else box index + 1
extern int g_TernaryBoxDragDX, g_TernaryBoxDragDY;
extern unsigned char g_TernaryInsideTriangle;
extern unsigned char g_TernarySizeCursor;
extern int g_TernaryMouseX, g_TernaryMouseY;
// Clears every field above (Initialize and a move over the non-client area).
void ResetTernaryInteraction();

// ---- Boxes, legend, texts, flags ----
extern TernaryCrossPlotBox g_TernaryCrossBoxes[CROSS_BOX_COUNT];
extern int g_TernaryLegendX, g_TernaryLegendY, g_TernaryLegendWidth;
extern int g_TernaryLegendRows;                   // 1 + the sets with a visible legend text
extern char g_TernaryAxisTexts[3][TEXT_FIELD];    // A, B, C
extern char g_TernaryCornerNames[3][TEXT_FIELD];  // A, B, C
extern char g_TernaryTitleText[TEXT_FIELD];
extern int g_TernaryCalculateRequested;
extern int g_TernaryPrintMode;  // 1 while the export prints, 0 while it copies

// ---- Layout parameters (Initialize sets them) ----
extern float g_TernaryScaleX, g_TernaryScaleY;  // pixel factors, each applied twice
extern float g_TernaryEdgeSlope;
extern float g_TernaryFontRefScale;
extern float g_TernaryCentreX, g_TernaryCentreY, g_TernaryHalfSize;
extern int g_TernarySeedMarkSize;
extern int g_TernaryPointMarkSize;
extern float g_TernaryTitleHeight;
extern int g_TernaryTitleTop;
extern int g_TernaryCrossLabelHeight, g_TernaryCrossPenWidth;
extern float g_TernaryPrintScaleX, g_TernaryPrintScaleY;
extern int g_TernarySymbolUnit;
extern int g_TernarySymbolBitmapSize;
extern int g_TernaryLegendMinWidthNo, g_TernaryLegendMinWidthEn, g_TernaryLegendMargin;
extern int g_TernaryLegendRowHeight;
extern int g_TernaryMarkFontHeight;
extern int g_TernaryScaleFontHeight;
extern int g_TernaryLabelHeights[LABEL_HEIGHT_COUNT];
extern int g_TernaryAxisTextMax, g_TernaryCornerNameMax;
extern int g_TernaryCornerFontHeight, g_TernaryAxisFontHeight;

// The plot rectangle every handler invalidates (client pixels).
constexpr int PLOT_RECT_RIGHT = 930;
constexpr int PLOT_RECT_BOTTOM = 691;

// Initialize's reset of the single values and layout parameters.
void ResetTernaryLayout();
// Curves emptied with the given connect flag and width g_TernaryThinLineAll,
// colour 0 and poly 0.
void ResetTernaryCurves(int connect);
void ResetTernaryCrossBoxes();
void ResetTernarySeeds();
// The data sets' styles, legend texts, labels and texts of Initialize.
void ResetTernaryDataSets();

// Values of the settings that index a table, checked where they index it.
int TernaryCurrentSetIndex();            // g_TernaryCurrentSet, 0 outside 0..5
int TernaryColorIndex(int colourIndex);  // 0 outside 0..22

}  // namespace ternary
