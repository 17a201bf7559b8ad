// The print-points dialog of the function plot: the number of print points
// in the X direction, or "Automatisk". Norwegian texts only.
#pragma once

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_PRINTOPT_POINTS{100};
inline constexpr ControlId IDC_PRINTOPT_POINTS_GROUP{101};

class Cwm_PRINTOPTBaseDlg : public CSimModalDlg {
 public:
  Cwm_PRINTOPTBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;
  CUserButton m_Group;
};

class Cwm_PRINTOPTDlg : public Cwm_PRINTOPTBaseDlg {
 public:
  Cwm_PRINTOPTDlg(const char* name, VWindow* parent);
  int UserInit() override;
  void StorePrintPoints();

 private:
  void ShowPrintPoints();
};

int RunPrintPointsDialog(VWindow* parent);
