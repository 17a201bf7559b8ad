#include "shell/printopt.h"

#include <cstdio>
#include <string>

#include "core/numscan.h"
#include "core/settings.h"
#include "shell/looks.h"

VALDRO_REGISTER_DIALOG(Cwm_PRINTOPTDlg, "PRINTOPT");

int RunPrintPointsDialog(VWindow* parent) { return RunModalDialogOf<Cwm_PRINTOPTDlg>("PRINTOPT", parent); }

void Cwm_PRINTOPTBaseDlg::BindControls() { m_Group.SubclassDlgItem(IDC_PRINTOPT_POINTS_GROUP, this); }

void Cwm_PRINTOPTBaseDlg::StyleControls() { StyleStandard(m_Group); }

Cwm_PRINTOPTDlg::Cwm_PRINTOPTDlg(const char* name, VWindow* parent) : Cwm_PRINTOPTBaseDlg(name, parent) {
  MapNotification(IDC_PRINTOPT_POINTS, NOTIFY_KILLFOCUS, &Cwm_PRINTOPTDlg::StorePrintPoints);
}

int Cwm_PRINTOPTDlg::UserInit() {
  ShowPrintPoints();
  return 1;
}

void Cwm_PRINTOPTDlg::ShowPrintPoints() {
  if (g_PrintPointsX > 0) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", g_PrintPointsX);
    SetDlgItemText(IDC_PRINTOPT_POINTS, buf);
  } else {
    SetDlgItemText(IDC_PRINTOPT_POINTS, "Automatisk");
  }
}

void Cwm_PRINTOPTDlg::StorePrintPoints() {
  g_PrintPointsX = ParseLeadingInt(GetDlgItemText(IDC_PRINTOPT_POINTS).substr(0, 48));
  ShowPrintPoints();
}
