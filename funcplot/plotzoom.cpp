#include "funcplot/plotzoom.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "funcplot/datapipeline.h"
#include "funcplot/plotstate.h"

namespace funcplot {

float g_ZoomSavedLimits[4] = {0, 0, 0, 0};
unsigned char g_ZoomActive = 0;
ZoomPoint g_ZoomAnchor;
ZoomPoint g_ZoomCorner;
unsigned char g_ZoomButtonDown = 0;
unsigned char g_ZoomCrossCursor = 0;
unsigned char g_ZoomBandDrawn = 0;

namespace {

// Accepted when the saved span is less than ZOOM_MAX_RATIO times the new
// one (read back from its texts); a saved span of 0 always is.
bool WithinRatio(const std::string& a, const std::string& b, float savedLo, float savedHi) {
  const double span = std::fabs(std::atof(b.c_str()) - std::atof(a.c_str()));
  return ZOOM_MAX_RATIO * span > static_cast<double>(savedHi) - savedLo;
}

}  // namespace

void ResetZoomState() {
  g_ZoomActive = 0;
  g_ZoomButtonDown = 0;
  g_ZoomCrossCursor = 0;
  g_ZoomBandDrawn = 0;
}

bool InsidePlotFrame(int x, int y) {
  const int left = g_PlotFrame[FRAME_LEFT];
  const int bottom = g_PlotFrame[FRAME_BOTTOM];
  return x >= left && x <= left + g_PlotFrame[FRAME_WIDTH] && y >= bottom - g_PlotFrame[FRAME_HEIGHT] &&
         y <= bottom;
}

ZoomResult ComputeZoom(ZoomPoint anchor, ZoomPoint corner, const float limits[4], const float saved[4]) {
  ZoomResult result;
  const double left = g_PlotFrame[FRAME_LEFT];
  const double bottom = g_PlotFrame[FRAME_BOTTOM];
  const double width = g_PlotFrame[FRAME_WIDTH];
  const double height = g_PlotFrame[FRAME_HEIGHT];
  bool zoomed = std::abs(corner.x - anchor.x) > 1 && std::abs(anchor.y - corner.y) > 1;
  if (zoomed) {
    const double x0 = limits[0], x1 = limits[1], y0 = limits[2], y1 = limits[3];
    const double xa = (x1 - x0) * (anchor.x - left) / width + x0;
    const double xb = (x1 - x0) * (corner.x - left) / width + x0;
    const double ya = (y1 - y0) * (bottom - corner.y) / height + y0;
    const double yb = (y1 - y0) * (bottom - anchor.y) / height + y0;
    result.limits[0] = LimitText(xa, xb - xa);
    result.limits[1] = LimitText(xb, xb - xa);
    result.limits[2] = LimitText(ya, yb - ya);
    result.limits[3] = LimitText(yb, yb - ya);
    // Both axes or none: a refused axis returns the whole view.
    zoomed = WithinRatio(result.limits[0], result.limits[1], saved[0], saved[1]) &&
             WithinRatio(result.limits[2], result.limits[3], saved[2], saved[3]);
  }
  if (!zoomed) {
    // As the limit fields showed them when the series began.
    for (int i = 0; i < 4; ++i)
      result.limits[i] = LimitText(saved[i], static_cast<double>(saved[i | 1]) - saved[i & 2]);
  }
  result.zoomed = zoomed;
  g_ZoomActive = zoomed ? 1 : 0;
  return result;
}

}  // namespace funcplot
