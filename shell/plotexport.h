// Printing and copying a plot picture: the one set of mechanics that every
// tool putting a picture on paper or on the clipboard shares. The tool says
// what the picture is (its size, how to draw it, which of its values must be
// set while it is drawn); the mechanics ask the question, draw the picture
// on a white off-screen image, deliver it and tidy up:
//
//   PlotExport job;
//   job.owner = this;
//   job.printMode = &g_PrintToPrinter;          // 1: printer, else clipboard
//   job.size = {trunc(930 * s), trunc(691 * s)};
//   job.prepare = [&](ExportSavedValues& v) { v.Set(g_ScaleX, s); };
//   job.draw = [&](VDC& dc) { Paint(dc); };
//   RunPlotExport(job);
#pragma once

#include <functional>
#include <vector>

#include "platform/dc.h"
#include "platform/types.h"

class VWindow;

// The texts of the question and of the clipboard failure. The defaults are
// the plots'; a tool with other words replaces the ones that differ.
struct PlotExportTexts {
  const char* copyCaptionEn = "Clipboard";
  const char* copyTextEn = "Copy a high-quality image to the clipboard?";
  const char* copyCaptionNo = "Utklippstavle";
  const char* copyTextNo = "Kopiere bilde til utklippstavlen?";
  const char* printCaptionEn = "Printer";
  const char* printTextEn = "Print image?";
  const char* printCaptionNo = "Utskrift av bilde";
  const char* printTextNo = "Skrive ut bilde?";
  // Clipboard failure: the short word is the text, the sentence the caption.
  const char* clipboardFailTextEn = "Clipboard";
  const char* clipboardFailCaptionEn = "Clipboard will not open";
  const char* clipboardFailTextNo = "Utklippstavlen";
  const char* clipboardFailCaptionNo = "Utklippstavlen lot seg ikke \xE5pne";
};

// Values a tool changes for the picture only. Set saves a variable's value
// before it sets the new one; RestoreAll (also run when the object goes)
// puts every saved value back, the latest first.
class ExportSavedValues {
 public:
  ExportSavedValues() = default;
  ExportSavedValues(const ExportSavedValues&) = delete;
  ExportSavedValues& operator=(const ExportSavedValues&) = delete;
  ~ExportSavedValues() { RestoreAll(); }
  template <class T>
  void Set(T& variable, T value) {
    restore_.push_back([&variable, old = variable] { variable = old; });
    variable = value;
  }
  void RestoreAll() {
    while (!restore_.empty()) {
      restore_.back()();
      restore_.pop_back();
    }
  }

 private:
  std::vector<std::function<void()>> restore_;
};

struct PlotExport {
  VWindow* owner = nullptr;  // owns the question and the clipboard box
  // The tool's target flag: 1 prints, any other value copies. It is 0 again
  // on every way out, so the next export copies unless asked otherwise.
  int* printMode = nullptr;
  VSize size;  // the picture in pixels
  PlotExportTexts texts;
  // The printed page keeps the picture's proportions also where the page
  // is too low for its full width (a landscape page); else it fills it.
  bool keepProportions = false;
  // After OK, before anything is drawn: sets the tool's values for the
  // picture through the saver; they are back on every way out.
  std::function<void(ExportSavedValues&)> prepare;
  // Draws onto the picture, which is white when this begins.
  std::function<void(VDC&)> draw;
};

enum class PlotExportResult { Cancelled, Copied, Printed, ClipboardFailed, NoPrinter, PrintFailed };

// The question (OK and Cancel, in the language of g_LanguageCode: 47
// Norwegian, any other English); anything but OK ends here with nothing
// drawn. Then the wait cursor, the picture, and either the clipboard (its
// failure box when it will not take the picture) or one page "VALDRO.IMG"
// on the default printer ("No printer found!" when there is none; a page
// the printer rejects is not reported). The arrow cursor comes back.
PlotExportResult RunPlotExport(const PlotExport& job);

// The export scale the print-quality setting asks for: best when it is 3.
double PlotExportScale(double normal, double best);
