// The binary plot window's saved experiments: the plots' shared experiment
// list over list 10502, with the record's lines from the codec.
#include "binaryplot/binary.h"
#include "binaryplot/binexperiment.h"

using namespace binaryplot;

namespace {

constexpr size_t kSetTextMax = 252;  // legend and f(x) texts read from their controls

// Truncates to at most max characters; a shorter text comes back unchanged.
std::string Cut(std::string text, size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

// snprintf writes at most kTextSize bytes including the terminator, so a longer text is cut and
// the field still ends in a null.
void CopyText(char* field, const std::string& text) { std::snprintf(field, kTextSize, "%s", text.c_str()); }

}  // namespace

// Describes this window's list to the shared experiment code: the list, name field and
// before/after/replace/delete buttons, the two record files and the text limit.
PlotExperimentLayout Cwm_binaryDlg::ExperimentLayout() {
  PlotExperimentLayout layout{IDC_BP_EXPERIMENTS,
                              IDC_BP_EXPERIMENT_NAME,
                              IDC_BP_BEFORE,
                              IDC_BP_AFTER,
                              IDC_BP_REPLACE,
                              IDC_BP_DELETE_EXPERIMENT,
                              "dats\\datfiles\\atomdata\\enbiplot.dat",
                              "dats\\datfiles\\atomdata\\nobiplot.dat",
                              kExperimentTextMax};
  layout.caption = RecordCaption::Edition;
  // The record line at which the option string sits, for the shared code.
  layout.optionLine = 62;  // the option string
  return layout;
}

// Builds the work text from the same record lines a save writes, so it reflects the controls as
// they stand.
std::string Cwm_binaryDlg::WorkSnapshot() { return BinaryRecordWork(ExperimentRecordLines()); }

std::vector<std::string> Cwm_binaryDlg::ExperimentRecordLines() {
  // The current set's data, legend and function are copied from their controls into the shared
  // per-set arrays before the lines are built, so unsaved edits in those controls are included.
  const int k = BinaryCurrentSetIndex();
  g_PlotDataText[k] = Cut(GetDlgItemText(IDC_BP_DATA), PLOT_TEXT_READ);
  // Legend and function are cut to 252 characters, then again to the field size by CopyText.
  CopyText(g_BinaryLegendTexts[k], Cut(GetDlgItemText(IDC_BP_LEGEND_TEXT), kSetTextMax));
  CopyText(g_BinaryFunctionTexts[k], Cut(GetDlgItemText(IDC_BP_FUNCTION), kSetTextMax));
  BinaryRecordTexts texts;
  texts.name = GetDlgItemText(IDC_BP_EXPERIMENT_NAME);
  texts.title = GetDlgItemText(IDC_BP_TITLE);
  texts.xAxis = GetDlgItemText(IDC_BP_XTEXT);
  texts.yAxis = GetDlgItemText(IDC_BP_YTEXT);
  for (int i = 0; i < 4; ++i) texts.limits[i] = GetDlgItemText(BinaryLimitField(i));
  return BinaryRecordLines(texts);
}

void Cwm_binaryDlg::LoadBinaryPlotRecord() {
  // Zoom returns to 1 on every load, whether or not a record is fetched.
  g_BinaryZoomX = g_BinaryZoomY = 1.0f;
  std::vector<std::string> lines;
  // When nothing is fetched, the name, title, axis and limit fields keep their contents, but the
  // set controls below are still refreshed from the shared arrays.
  const bool loaded = experiments_.FetchSelected(lines);
  if (loaded) {
    BinaryRecordTexts texts;
    ApplyBinaryRecord(lines, texts);
    SetDlgItemText(IDC_BP_EXPERIMENT_NAME, texts.name);
    SetDlgItemText(IDC_BP_TITLE, texts.title);
    SetDlgItemText(IDC_BP_XTEXT, texts.xAxis);
    SetDlgItemText(IDC_BP_YTEXT, texts.yAxis);
    for (int i = 0; i < 4; ++i) SetDlgItemText(BinaryLimitField(i), texts.limits[i]);
  }
  const int k = BinaryCurrentSetIndex();
  // The colour lists show curve 0's values, matching the reset to the first curve further down.
  GetDlgItem(IDC_BP_CURVE_COLOUR)->SetCurSel(g_BinaryCurves[0].colour);
  GetDlgItem(IDC_BP_INTERPOLATION_COLOUR)->SetCurSel(g_BinaryInterpolationColours[0]);
  SetDlgItemText(IDC_BP_DATA, g_PlotDataText[k]);
  SetDlgItemText(IDC_BP_LEGEND_TEXT, g_BinaryLegendTexts[k]);
  SetDlgItemText(IDC_BP_FUNCTION, g_BinaryFunctionTexts[k]);
  SetDlgItemText(IDC_BP_STATUS, "");
  SyncBinaryPlotControls();
  // The editing starts afresh on the first curve, in curve mode.
  g_BinaryEditMode = g_BinaryCurrentCurve = g_BinaryCurrentSeed = 0;
  GetDlgItem(IDC_BP_EDIT_MODE)->SetCurSel(0);
  GetDlgItem(IDC_BP_CURVE_LIST)->SetCurSel(0);
  SetBinaryEditMode();
  GetDlgItem(IDC_BP_INTERPOLATION)->SetCurSel(g_BinaryInterpolationModes[k]);
  ShowSymbolModePictures();
  RedrawPlot();
  // Only a fetched record marks the work saved; a failed fetch leaves the saved state unchanged.
  if (loaded) MarkWorkSaved();
}
