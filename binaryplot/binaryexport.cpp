// Printing and copying the binary plot: the picture drawn again at about two
// or three times the screen's resolution through the shared mechanics.
#include "binaryplot/binary.h"
#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"
#include "shell/plotexport.h"

using namespace binaryplot;

void Cwm_binaryDlg::PrintBinaryPlot() {
  g_BinaryPrintMode = 1;
  BinaryPlotPrintOrCopy();
}

void Cwm_binaryDlg::BinaryPlotPrintOrCopy() {
  // The picture is drawn with the typed limits: one that is no number is
  // refused before anything is printed or copied.
  if (!CheckBinaryLimitFields()) {
    g_BinaryPrintMode = 0;
    return;
  }
  int set = BinaryCurrentSetIndex();
  g_PlotDataText[set] = GetDlgItemText(IDC_BP_DATA).substr(0, PLOT_TEXT_READ);
  if (ParsePlotTable(1, g_BinaryLogMode, g_BinaryPoints) != 0) {
    ShowMessageBox(this, "log <=0 ERROR\n\nOnly positive logarithmic values(greater than zero) are allowed.",
                   EditionCaption(true), MB_OK);
    g_BinaryPrintMode = 0;
    return;
  }
  float s = static_cast<float>(PlotExportScale(1.99, 2.99));
  PlotExport job;
  job.owner = this;
  job.printMode = &g_BinaryPrintMode;
  job.keepProportions = true;  // a landscape page must not squeeze the plot
  job.size = {static_cast<int>(930 * static_cast<double>(s)), static_cast<int>(691 * static_cast<double>(s))};
  job.prepare = [s](ExportSavedValues& saved) {
    saved.Set(g_BinaryPrintScaleX, s);
    saved.Set(g_BinaryPrintScaleY, s);
  };
  job.draw = [this](VDC& dc) { RenderBinaryPlot(dc, true); };
  // A page the printer rejected is said, not dropped in silence.
  if (RunPlotExport(job) == PlotExportResult::PrintFailed) {
    ShowMessageBox(this,
                   g_LanguageCode == kLanguageNorwegian ? "Bildet kunne ikke skrives ut."
                                                        : "The image could not be printed.",
                   EditionCaption(true), MB_OK);
  }
}
