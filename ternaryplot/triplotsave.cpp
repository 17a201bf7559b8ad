// The ternary plot window's saved experiments: the plots' shared experiment
// list over list 10120, with the record's lines from the codec.
#include "ternaryplot/triexperiment.h"
#include "ternaryplot/triplot.h"
#include "ternaryplot/tristate.h"

using namespace ternary;

namespace {

// Upper bound on the data text's length. A longer text is cut to this many characters before it is
// stored in the current set's slot.
constexpr size_t kDataTextMax = 30005;

}  // namespace

// Gives the shared experiment list its controls, its two list files and the record text limit. The
// option line is added after the aggregate initializer.
PlotExperimentLayout Cwm_TRIPLOTDlg::ExperimentLayout() {
  PlotExperimentLayout layout{IDC_TP_EXPERIMENTS,
                              IDC_TP_EXPERIMENT_NAME,
                              IDC_TP_BEFORE,
                              IDC_TP_AFTER,
                              IDC_TP_REPLACE,
                              IDC_TP_DELETE_EXPERIMENT,
                              "dats\\datfiles\\atomdata\\entrplot.dat",
                              "dats\\datfiles\\atomdata\\notrplot.dat",
                              EXPERIMENT_TEXT_MAX};
  layout.optionLine = 62;  // the option string
  return layout;
}

std::string Cwm_TRIPLOTDlg::WorkSnapshot() {
  // The title field too: the record holds the title as last drawn.
  return TernaryRecordWork(ExperimentRecordLines()) + GetDlgItemText(IDC_TP_TITLE);
}

// Reads the data field into the current set's slot of g_PlotDataText as a side effect. Then it
// packs the name and the three axis and corner texts through TernaryRecordLines. The data text
// itself is not among the texts passed, so the record relies on that slot. Because of the side
// effect, WorkSnapshot also refreshes the slot.
std::vector<std::string> Cwm_TRIPLOTDlg::ExperimentRecordLines() {
  std::string data = GetDlgItemText(IDC_TP_DATA);
  // For example, a 30010-character text keeps its first 30005 characters.
  if (data.size() > kDataTextMax) data.resize(kDataTextMax);
  g_PlotDataText[TernaryCurrentSetIndex()] = data;
  TernaryRecordTexts texts;
  texts.name = GetDlgItemText(IDC_TP_EXPERIMENT_NAME);
  for (int i = 0; i < 3; ++i) {
    texts.axis[i] = GetDlgItemText(TernaryAxisField(i));
    texts.corner[i] = GetDlgItemText(TernaryCornerField(i));
  }
  return TernaryRecordLines(texts);
}

// Fills the fields from the selected record only when FetchSelected succeeds. The data and legend
// fields are taken from the current set's global slots after ApplyTernaryRecord, not from texts.
// The edit state is reset either way.
void Cwm_TRIPLOTDlg::LoadTernaryPlotRecord() {
  std::vector<std::string> lines;
  const bool loaded = experiments_.FetchSelected(lines);
  if (loaded) {
    TernaryRecordTexts texts;
    ApplyTernaryRecord(lines, texts);
    SetDlgItemText(IDC_TP_EXPERIMENT_NAME, texts.name);
    SetDlgItemText(IDC_TP_TITLE, texts.title);
    for (int i = 0; i < 3; ++i) {
      SetDlgItemText(TernaryAxisField(i), texts.axis[i]);
      SetDlgItemText(TernaryCornerField(i), texts.corner[i]);
    }
    SetDlgItemText(IDC_TP_DATA, g_PlotDataText[TernaryCurrentSetIndex()]);
    SetDlgItemText(IDC_TP_LEGEND_TEXT, g_TernaryLegendTexts[TernaryCurrentSetIndex()]);
  }
  // The editing starts afresh on the first curve, in curve mode.
  g_TernaryCurrentCurve = g_TernaryCurrentSeed = g_TernaryEditMode = 0;
  GetDlgItem(IDC_TP_MODE)->SetCurSel(0);
  SelectEditMode();
  g_TernaryCurrentCurve = g_TernaryCurrentSeed = g_TernaryEditMode = 0;
  GetDlgItem(IDC_TP_CURVE)->SetCurSel(0);
  GetDlgItem(IDC_TP_INTERPOLATION)->SetCurSel(g_TernarySetInterpolation[0]);
  // The stored colour passes through TernaryColorIndex, so a value outside the table selects entry
  // 0.
  GetDlgItem(IDC_TP_INTERP_COLOR)->SetCurSel(TernaryColorIndex(g_TernarySetInterpColor[0]));
  SelectEditMode();
  SyncControlsFromSettings();
  // Only a successful load counts as saved; a failed fetch leaves the unsaved state as it was.
  if (loaded) MarkWorkSaved();
}
