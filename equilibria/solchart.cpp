/*
 * Binds and styles the chart dialog's controls, reloads the chart data in the face's language when
 * the dialog starts, and on each left click writes the notes of the cell under the click into the
 * notes box.
 */
#include "equilibria/solchart.h"

#include "core/datafile.h"
#include "core/elements.h"
#include "equilibria/solgrid.h"
#include "shell/looks.h"

void Cwm_solchartBaseDlg::BindControls() {
  m_Close.SubclassDlgItem(IDC_CANCEL, this);
  m_Chart.SubclassDlgItem(IDC_SOL_CHART, this);
  m_Flame.SubclassDlgItem(IDC_SOL_FLAME, this);
  m_FlameFrame.SubclassDlgItem(IDC_SOL_FLAME_FRAME, this);
  m_Notes.SubclassDlgItem(IDC_SOL_NOTES, this);
}

void Cwm_solchartBaseDlg::StyleControls() {
  m_Chart.SetBackgroundImage("ANALYSE", 1, 2);
  m_Flame.SetBackgroundImage("FLAME", 1, 1);
  StyleStandardBold(m_FlameFrame);
  ArialBold(m_Notes);
}

int Cwm_solchartDlg::UserInit() {
  LoadSolubilityChart();
  return 1;
}

// The file is read first in either language, so the notes match it; only the English face then
// replaces the window and button captions.
void Cwm_solchartDlg::LoadSolubilityChart() {
  LoadSolubilityChartFile(DataPath(kSolubilityChartFile), IsEnglish());
  if (!IsEnglish()) return;
  SetWindowText("VALDRO Studio - SOLUBILITY CHART");
  SetDlgItemText(IDC_CANCEL, "Close");
  SetDlgItemText(IDC_SOL_FLAME_FRAME, "Flame Test");
}

void Cwm_solchartDlg::ShowSolubilityChartCell(int x, int y) {
  SetDlgItemText(IDC_SOL_NOTES, SolubilityChartCellText(g_SolubilityChart, x, y));
}

// The notes are shown before the base handler gets the click.
void Cwm_solchartDlg::OnLButtonDown(unsigned flags, int x, int y) {
  ShowSolubilityChartCell(x, y);
  Cwm_solchartBaseDlg::OnLButtonDown(flags, x, y);
}

VALDRO_REGISTER_DIALOG(Cwm_solchartDlg, "SOLCHART");
