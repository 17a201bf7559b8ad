// Printing and copying the ternary plot: the picture drawn again at about
// two or three times the screen's resolution through the shared mechanics.
#include <cmath>

#include "plots/plotdata.h"
#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"
#include "shell/plotexport.h"
#include "ternaryplot/tripaint.h"
#include "ternaryplot/triplot.h"
#include "ternaryplot/tristate.h"

using namespace ternary;

void Cwm_TRIPLOTDlg::PrintTernaryPlot() {
  g_TernaryPrintMode = 1;
  TernaryPlotPrintOrCopy();
}

namespace ternary {

void PrepareTernaryExport(ExportSavedValues& v, float s) {
  const float screenX = g_TernaryScaleX, screenY = g_TernaryScaleY;
  v.Set(g_TernaryPrintScaleX, s);
  v.Set(g_TernaryPrintScaleY, s);
  // Every position mapped through the squared factors grows by s.
  v.Set(g_TernaryScaleX, std::sqrt(screenX * screenX * s));
  v.Set(g_TernaryScaleY, std::sqrt(screenY * screenY * s));
  v.Set(g_TernarySymbolUnit, static_cast<int>(s * 6.0 * 1.02));
  v.Set(g_TernarySymbolBitmapSize, 64);
  // What the drawing writes back (corners, the legend's layout) belongs to
  // the screen.
  v.Set(g_TernaryFrame, g_TernaryFrame);
  v.Set(g_TernaryLegendX, g_TernaryLegendX);
  v.Set(g_TernaryLegendY, g_TernaryLegendY);
  v.Set(g_TernaryLegendWidth, g_TernaryLegendWidth);
  v.Set(g_TernaryLegendRows, g_TernaryLegendRows);
}

void DrawTernaryExport(VDC& dc, float s, float screenScaleX, float screenScaleY) {
  ParsePlotTable(0, 0, g_TernaryPoints);
  TernaryDrawOptions options;
  options.exportScale = s;
  options.screenScaleX = screenScaleX;
  options.screenScaleY = screenScaleY;
  DrawTernaryPlot(dc, options);
}

}  // namespace ternary

void Cwm_TRIPLOTDlg::TernaryPlotPrintOrCopy() {
  const float s = static_cast<float>(PlotExportScale(1.99, 2.99));
  const float screenX = g_TernaryScaleX, screenY = g_TernaryScaleY;
  PlotExport job;
  job.owner = this;
  job.printMode = &g_TernaryPrintMode;
  job.size = {static_cast<int>(PLOT_RECT_RIGHT * static_cast<double>(s)),
              static_cast<int>(PLOT_RECT_BOTTOM * static_cast<double>(s))};
  job.prepare = [s](ExportSavedValues& v) { PrepareTernaryExport(v, s); };
  job.draw = [=](VDC& dc) { DrawTernaryExport(dc, s, screenX, screenY); };
  // A page the printer rejected is said, not dropped in silence.
  if (RunPlotExport(job) == PlotExportResult::PrintFailed) {
    ShowMessageBox(this,
                   g_LanguageCode == kLanguageNorwegian ? "Bildet kunne ikke skrives ut."
                                                        : "The image could not be printed.",
                   "VALDRO", MB_OK);
  }
}
