// The ternary plot's picture: one renderer that draws the whole plot from
// the state of ternaryplot/tristate.h into the drawing context it is given.
// The screen paint and the export both use it; the export changes only the
// scale fields (the pixel factors, the drawing scales zX and zY, the symbol
// unit and picture size) and the few differences its options name.
#pragma once

#include "platform/dc.h"

namespace ternary {

// The triangle's corners in pixels, recomputed from the box and the pixel
// factors by the renderer and by the mouse handlers: left and right corner
// x, apex x, base y, apex y.
struct TernaryFrame {
  float xL, xR, xA, yB, yA;
};
extern TernaryFrame g_TernaryFrame;
TernaryFrame ComputeTernaryFrame();
// A composition (A %, B %) in pixels of g_TernaryFrame and the factors.
float TernaryPixelX(float a, float b);
float TernaryPixelY(float a);

// Font and placement state that the paint writes at its start from the size
// options; the export reads what the last screen paint left.
struct TernaryPlacement {
  // Scale numbers: right x, right y, base x, base y, left x, left y.
  float scale[6];
  float cornerLeft, cornerRight;  // corner-name y factors
  int scaleLevel;                 // the level these rows belong to
  int cornerLevel;
};
extern TernaryPlacement g_TernaryPlacement;
// Step 1 of the paint: base heights and placement factors of the current
// size levels (a level outside 0..3 keeps the previous values).
void SetTernarySizeLevels();
// (sy/r)^2 in single precision: the factor of the derived font heights.
float TernaryFontFactor();

// What differs between a screen paint and an export. The export sets the
// scale fields of the state for its scale and names here the scale and the
// screen's pixel factors (its fills are made at screen resolution); it
// draws no markers, no readout and gives no warning.
struct TernaryDrawOptions {
  float exportScale = 0.0f;  // 0: the screen
  float screenScaleX = 0.0f, screenScaleY = 0.0f;
};

// Draws the plot (steps 4 and 6 to 19 of the paint) from the parsed points
// in g_TernaryPoints and the texts in the state. Returns true when the
// current set holds more values than a plot takes and a Calculate asked for
// the check (the caller shows the warning).
bool DrawTernaryPlot(VDC& dc, const TernaryDrawOptions& options);

// The composition text of a label: the label up to its first style tag.
std::string TernaryShownLabel(const char* label);

}  // namespace ternary
