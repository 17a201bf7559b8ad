/*
 * Runs the shared print-or-copy flow: the question, the tool's temporary values, a drawing into a
 * white bitmap, then printer or clipboard. An ExportEnd object undoes the changes on every return.
 */
#include "shell/plotexport.h"

#include "core/elements.h"
#include "core/settings.h"
#include "platform/app.h"

namespace {

// Everything a way out must undo, undone when the export ends however it ends.
struct ExportEnd {
  int* printMode;
  ExportSavedValues saved;
  bool waitCursor = false;
  // Restores the tool's values first, then the cursor, then sets the print flag back to 0.
  ~ExportEnd() {
    saved.RestoreAll();
    if (waitCursor) SetCursorShape(VCursor::Arrow);
    if (printMode) *printMode = 0;
  }
};

}  // namespace

double PlotExportScale(double normal, double best) { return g_PrintQuality == 3 ? best : normal; }

PlotExportResult RunPlotExport(const PlotExport& job) {
  // Built before the question, so that even a Cancel sets printMode back to 0.
  ExportEnd end{job.printMode, {}};
  // A null printMode means a clipboard copy.
  const bool toPrinter = job.printMode && *job.printMode == 1;
  const bool norwegian = g_LanguageCode == kLanguageNorwegian;
  const PlotExportTexts& t = job.texts;
  const char* caption = toPrinter ? (norwegian ? t.printCaptionNo : t.printCaptionEn)
                                  : (norwegian ? t.copyCaptionNo : t.copyCaptionEn);
  const char* text =
      toPrinter ? (norwegian ? t.printTextNo : t.printTextEn) : (norwegian ? t.copyTextNo : t.copyTextEn);
  if (ShowMessageBox(job.owner, text, caption, MB_OKCANCEL) != IDOK) return PlotExportResult::Cancelled;

  if (job.prepare) job.prepare(end.saved);
  SetCursorShape(VCursor::Wait);
  // Set only once the wait cursor is on, so an early return does not touch the cursor.
  end.waitCursor = true;

  // A side of zero or less becomes one pixel.
  VBitmap picture(job.size.cx > 0 ? job.size.cx : 1, job.size.cy > 0 ? job.size.cy : 1, 0xFFFFFF);
  {
    // The drawing context goes out of scope before the picture is printed or copied.
    VImageDC dc(picture);
    if (job.draw) job.draw(dc);
  }

  if (toPrinter) {
    switch (PrintBitmap(picture, "VALDRO.IMG", job.keepProportions)) {
      case PrintOutcome::Printed: return PlotExportResult::Printed;
      case PrintOutcome::Failed: return PlotExportResult::PrintFailed;
      case PrintOutcome::NoPrinter: break;
    }
    // No owner window, and the text is in English only.
    ShowMessageBox(nullptr, "No printer found!", "VALDRO", MB_OK);
    return PlotExportResult::NoPrinter;
  }
  if (SetClipboardImage(picture)) return PlotExportResult::Copied;
  ShowMessageBox(job.owner, norwegian ? t.clipboardFailTextNo : t.clipboardFailTextEn,
                 norwegian ? t.clipboardFailCaptionNo : t.clipboardFailCaptionEn, MB_OK);
  return PlotExportResult::ClipboardFailed;
}
