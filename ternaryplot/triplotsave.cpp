// The ternary plot window's saved experiments: the shared record-list
// editor over list 10120, with the record's lines from the codec.
#include "core/elements.h"
#include "ternaryplot/triexperiment.h"
#include "ternaryplot/triplot.h"
#include "ternaryplot/tristate.h"

using namespace ternary;

namespace {

constexpr size_t kDataTextMax = 30005;

}  // namespace

RecordEditorConfig Cwm_TRIPLOTDlg::ExperimentConfig() {
  RecordEditorConfig c;
  c.dataPath = g_LanguageCode == kLanguageNorwegian ? "dats\\datfiles\\atomdata\\notrplot.dat"
                                                    : "dats\\datfiles\\atomdata\\entrplot.dat";
  c.keyField = 1;
  c.keyControl = IDC_TP_EXPERIMENT_NAME;
  c.keyReadLength = EXPERIMENT_TEXT_MAX;
  c.keyComparison = KeyComparison::IgnoreCase;
  c.duplicateEnglish = DuplicationWarningText(true, "element");
  c.duplicateNorwegian = DuplicationWarningText(false, "et navn");
  c.recordLines = [this] { return ExperimentRecordLines(); };
  return c;
}

void Cwm_TRIPLOTDlg::MapExperimentHandlers() {
  const std::pair<int, RecordOperation> buttons[] = {{IDC_TP_BEFORE, RecordOperation::Before},
                                                     {IDC_TP_AFTER, RecordOperation::After},
                                                     {IDC_TP_REPLACE, RecordOperation::Replace},
                                                     {IDC_TP_DELETE_EXPERIMENT, RecordOperation::Delete}};
  for (const auto& [id, op] : buttons) {
    const RecordOperation operation = op;
    MapHandler(id, NOTIFY_CLICKED, [this, operation] { SaveExperiment(operation); });
  }
  MapNotification(IDC_TP_EXPERIMENTS, NOTIFY_DBLCLK, &Cwm_TRIPLOTDlg::LoadTernaryPlotRecord);
}

RecordEditResult Cwm_TRIPLOTDlg::SaveExperiment(RecordOperation op) {
  const RecordEditResult result = experiments_.Run(op);
  // What a delete took from the file may be the only copy of the work on show.
  if (result == RecordEditResult::Written && op == RecordOperation::Delete)
    MarkWorkUnsaved();
  else if (result == RecordEditResult::Written)
    MarkWorkSaved();
  return result;
}

std::string Cwm_TRIPLOTDlg::WorkSnapshot() {
  // The title field too: the record holds the title as last drawn.
  return TernaryRecordWork(ExperimentRecordLines()) + GetDlgItemText(IDC_TP_TITLE);
}

std::vector<std::string> Cwm_TRIPLOTDlg::ExperimentRecordLines() {
  std::string data = GetDlgItemText(IDC_TP_DATA);
  if (data.size() > kDataTextMax) data.resize(kDataTextMax);
  g_PlotDataText[TernaryCurrentSetIndex()] = data;
  TernaryRecordTexts texts;
  texts.name = GetDlgItemText(IDC_TP_EXPERIMENT_NAME);
  for (int i = 0; i < 3; ++i) {
    texts.axis[i] = GetDlgItemText(IDC_TP_AXIS_A + i);
    texts.corner[i] = GetDlgItemText(IDC_TP_CORNER_A + i);
  }
  return TernaryRecordLines(texts);
}

void Cwm_TRIPLOTDlg::LoadTernaryPlotRecord() {
  std::vector<std::string> lines;
  const bool loaded = experiments_.FetchSelected(lines) >= 0;
  if (loaded) {
    TernaryRecordTexts texts;
    ApplyTernaryRecord(lines, texts);
    SetDlgItemText(IDC_TP_EXPERIMENT_NAME, texts.name);
    SetDlgItemText(IDC_TP_TITLE, texts.title);
    for (int i = 0; i < 3; ++i) {
      SetDlgItemText(IDC_TP_AXIS_A + i, texts.axis[i]);
      SetDlgItemText(IDC_TP_CORNER_A + i, texts.corner[i]);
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
  GetDlgItem(IDC_TP_INTERP_COLOR)->SetCurSel(TernaryColorIndex(g_TernarySetInterpColor[0]));
  SelectEditMode();
  SyncControlsFromSettings();
  if (loaded) MarkWorkSaved();
}
