// The function plot's mouse zoom without a window: its process-wide state
// and the arithmetic that turns a rubber band on the plot frame into the
// four limit texts, or refuses it and returns to the limits from before the
// first zoom of a series.
#pragma once

#include <string>

namespace funcplot {

// Largest accepted magnification per axis against the unzoomed span.
constexpr double ZOOM_MAX_RATIO = 2000.0;

struct ZoomPoint {
  int x = 0;
  int y = 0;
};

extern float g_ZoomSavedLimits[4];
extern unsigned char g_ZoomActive;
extern ZoomPoint g_ZoomAnchor;
extern ZoomPoint g_ZoomCorner;
extern unsigned char g_ZoomButtonDown;
extern unsigned char g_ZoomCrossCursor;
extern unsigned char g_ZoomBandDrawn;

// Ends every zoom series (Initialize, a loaded named plot).
void ResetZoomState();

// Inside the plot frame g_PlotFrame, all four edges included.
bool InsidePlotFrame(int x, int y);

// The limit texts (LimitText) that a release writes into the fields X-min,
// X-max, Y-min, Y-max: the band from anchor to corner over limits, or, for a
// click (a band at most 1 pixel wide or high) or a zoom beyond
// ZOOM_MAX_RATIO on either axis, the saved limits. Sets g_ZoomActive to 1
// for an accepted zoom, else 0.
struct ZoomResult {
  std::string limits[4];
  bool zoomed = false;
};
ZoomResult ComputeZoom(ZoomPoint anchor, ZoomPoint corner, const float limits[4], const float saved[4]);

}  // namespace funcplot
