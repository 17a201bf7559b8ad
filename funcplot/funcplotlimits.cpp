// The function-plot window's limit fields and the mouse zoom that hands
// its band over to them: reading the four fields into the plot's limits,
// showing the limits a paint drew, and the rubber band from press to
// release.
#include <algorithm>
#include <string>

#include "core/elements.h"
#include "core/numscan.h"
#include "funcplot/datapipeline.h"
#include "funcplot/funcplot.h"
#include "funcplot/plotstate.h"
#include "funcplot/plotzoom.h"

using namespace funcplot;

namespace {

// As the heading above the four fields names them, in both languages.
const char* const kLimitNames[4] = {"X-min", "X-max", "Y-min", "Y-max"};

}  // namespace

bool Cwm_FUNCPLOTDlg::ReadLimitField(int i, float& value, bool quiet) {
  const std::string text = GetDlgItemText(PlotLimitField(i));
  if (text.find_first_not_of(" \t") == std::string::npos) {
    value = 0.0f;
    return true;
  }
  double read = 0.0;
  if (!ReadTypedNumber(text, read, NUMBER_SCAN_FLOAT_VALUE)) {
    if (!quiet) RefuseLimitField(i);
    return false;
  }
  value = static_cast<float>(read);
  return true;
}

void Cwm_FUNCPLOTDlg::RefuseLimitField(int i) {
  limitsHeld_ = true;
  RefuseNumberField(this, PlotLimitField(i), kLimitNames[i], EditionCaption(IsEnglish()),
                    NUMBER_SCAN_FLOAT_VALUE);
}

void Cwm_FUNCPLOTDlg::ShowLimit(int i, const std::string& text) {
  if (limitsHeld_) return;
  SetDlgItemText(PlotLimitField(i), text);
}

void Cwm_FUNCPLOTDlg::ReadAxisLimitsAndReplot() {
  float limits[4];
  for (int i = 0; i < 4; ++i) {
    if (ReadLimitField(i, limits[i])) continue;
    // Read as the number it starts with, "1,5" would be a limit of 1 that
    // nobody typed. Refused, the action draws nothing new, and until the
    // limits read again no paint writes over what the user typed in any of
    // the four fields: the user mends the one field and the rest stand.
    return;
  }
  limitsHeld_ = false;
  g_PlotScaleState = g_PlotScaleState == SCALE_VIEW_CHANGED ? SCALE_KEEP : SCALE_AUTO;
  for (int i = 0; i < 4; ++i) {
    g_PlotLimits[i] = limits[i];
    if (g_PlotLimits[i] != g_PrevPlotLimits[i]) g_PlotScaleState = SCALE_KEEP;
  }
  InvalidatePlot();
}

void Cwm_FUNCPLOTDlg::CalculatePlot() {
  // Data that make the plot drop every point are refused before anything
  // is drawn: a word that is no number (named by line and column), a line
  // of a table that holds half a pair ("3 NaN"), values further apart than
  // an axis can span.
  const bool english = IsEnglish();
  const std::string data = GetDlgItemText(IDC_FP_DATA).substr(0, PLOT_DATA_TEXT_MAX);
  const DataFault fault = FirstDataFault(data, english);
  switch (fault.kind) {
    case DataFault::Kind::Word:
      RefuseTableNumber(this, IDC_FP_DATA, "Data(X Y), " + TablePlaceAt(data, fault.offset, english),
                        fault.word, EditionCaption(english), NUMBER_SCAN_FLOAT_VALUE);
      return;
    case DataFault::Kind::OddLine:
      ShowNumberErrorBox(this, "Data(X Y), " + fault.text, EditionCaption(english));
      return;
    case DataFault::Kind::Wide:
      ShowNumberErrorBox(this, "Data(X Y): " + fault.text, EditionCaption(english));
      return;
    case DataFault::Kind::None: break;
  }
  ReadAxisLimitsAndReplot();
}

void Cwm_FUNCPLOTDlg::InvalidatePlot() {
  const int* r = g_PlotInvalidRect;
  InvalidateRect(VRect{r[0], r[1], r[2], r[3]});
}

void Cwm_FUNCPLOTDlg::RedrawKeepingLimits() {
  g_PlotScaleState = SCALE_VIEW_CHANGED;
  ReadAxisLimitsAndReplot();
}

// ---- Cursor and mouse zoom ------------------------------------------------------------

void Cwm_FUNCPLOTDlg::OnSetCursor() {
  const ControlId id = CursorControlId();
  g_CursorOverOtherControl = id == kNoControl || id == IDC_FP_DATA ? 0 : 1;
  CSimModalDlg::OnSetCursor();
}

void Cwm_FUNCPLOTDlg::OnMouseMove(unsigned, int x, int y) { ZoomMouseMove(x, y); }
void Cwm_FUNCPLOTDlg::OnLButtonDown(unsigned, int x, int y) { ZoomButtonDown(x, y); }
void Cwm_FUNCPLOTDlg::OnLButtonUp(unsigned, int x, int y) { ZoomButtonUp(x, y); }
void Cwm_FUNCPLOTDlg::OnRButtonDown(unsigned, int x, int y) { ZoomButtonDown(x, y); }
void Cwm_FUNCPLOTDlg::OnRButtonUp(unsigned, int x, int y) { ZoomButtonUp(x, y); }

void Cwm_FUNCPLOTDlg::ZoomButtonDown(int x, int y) {
  g_ZoomAnchor = {x, y};
  g_ZoomCorner = {x, y};
  g_ZoomButtonDown = 1;
  if (InsidePlotFrame(x, y)) {
    if (g_ZoomActive == 0) {
      for (int i = 0; i < 4; ++i) g_ZoomSavedLimits[i] = g_PlotLimits[i];
    }
    g_ZoomCrossCursor = 1;
    g_ZoomBandDrawn = 1;
  }
}

void Cwm_FUNCPLOTDlg::DrawZoomBand() {
  const VRect band{std::min(g_ZoomAnchor.x, g_ZoomCorner.x), std::min(g_ZoomAnchor.y, g_ZoomCorner.y),
                   std::max(g_ZoomAnchor.x, g_ZoomCorner.x), std::max(g_ZoomAnchor.y, g_ZoomCorner.y)};
  DrawFocusRectOnWindow(band);
}

void Cwm_FUNCPLOTDlg::ZoomMouseMove(int x, int y) {
  // Nothing to zoom: no data point and no function.
  if (!(g_PlotPoints[0][1] > 0.0f || g_HaveFunction == 1)) return;
  const bool inside = InsidePlotFrame(x, y);
  SetCursorShape(inside ? VCursor::Cross : VCursor::Arrow);
  g_ZoomCrossCursor = inside ? 1 : 0;
  if (inside && InsidePlotFrame(g_ZoomAnchor.x, g_ZoomAnchor.y) && g_ZoomButtonDown == 1) {
    DrawZoomBand();
    g_ZoomCorner = {x, y};
    DrawZoomBand();
    g_ZoomBandDrawn = 1;
  }
  if (!inside && g_ZoomButtonDown == 1 && g_ZoomBandDrawn == 1) {
    // Leaving the frame with the button held zooms to the last corner inside.
    FinishZoom();
    g_ZoomBandDrawn = 0;
    g_ZoomButtonDown = 0;
    g_ZoomCrossCursor = 0;
  }
}

void Cwm_FUNCPLOTDlg::ZoomButtonUp(int x, int y) {
  if (g_ZoomButtonDown == 1 && InsidePlotFrame(x, y) && (g_ZoomBandDrawn == 1 || g_ZoomActive == 1)) {
    FinishZoom();
  }
  g_ZoomBandDrawn = 0;
  g_ZoomButtonDown = 0;
}

void Cwm_FUNCPLOTDlg::FinishZoom() {
  const ZoomResult zoom = ComputeZoom(g_ZoomAnchor, g_ZoomCorner, g_PlotLimits, g_ZoomSavedLimits);
  for (int i = 0; i < 4; ++i) SetDlgItemText(PlotLimitField(i), zoom.limits[i]);
  if (!zoom.zoomed) g_PlotScaleState = SCALE_VIEW_CHANGED;
  ReadAxisLimitsAndReplot();
}
