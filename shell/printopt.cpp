#include "shell/printopt.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "core/elements.h"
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
  // The field's own "Automatisk" and a blank field ask for the automatic
  // count; else the count is read whole ("1e3" is no 1), and a text that
  // is not a whole number is refused in the number box, the count and the
  // text kept.
  const std::string text = GetDlgItemText(IDC_PRINTOPT_POINTS);
  if (text == "Automatisk") {
    g_PrintPointsX = 0;
    return;
  }
  bool blank = false;
  long points = 0;
  if (!ReadWholeNumberField(this, IDC_PRINTOPT_POINTS, "Antall utskriftspunkter i X-retning", points,
                            LONG_MIN, LONG_MAX, EditionCaption(IsEnglish()), &blank))
    return;
  g_PrintPointsX =
      blank ? 0
            : static_cast<int>(std::clamp(points, static_cast<long>(INT_MIN), static_cast<long>(INT_MAX)));
  ShowPrintPoints();
}
