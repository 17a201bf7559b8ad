// The gas-equations calculator: four equations laid out as written, each
// solved on Enter for the one field of the group last entered that holds
// no number (the engine is gaslaws.h). A check box switches the ideal gas
// law to SI units (g_GasSiUnits, in memory only) and a list chooses its
// temperature unit. Entering a field empties it, so it is typed afresh.
#pragma once

#include "shell/service.h"

enum : int {
  IDC_GAS_CALCULATE = 10260,
  IDC_GAS_SI = 10964,
  IDC_GAS_TEMPERATURE_UNIT = 10965,
};

// The equation group (1..5) of the field that last had the focus; 0 before.
extern int g_ActiveGasGroup;

class Cwm_GASEQ1BaseDlg : public CSimModalDlg {
 public:
  Cwm_GASEQ1BaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserEdit m_Fields[35];
  CUserStatic m_Labels[72];
  CUserButton m_Buttons[9];  // OK, Close, Calculate, SI units and the five group boxes
  CUserComboBox m_TemperatureUnit;
};

class Cwm_GASEQ1Dlg : public Cwm_GASEQ1BaseDlg {
 public:
  Cwm_GASEQ1Dlg(const char* name, VWindow* parent);
  int UserInit() override;

  void OnGasFieldFocus(int id);
  void SelectGasTemperatureUnit();
  void ToggleGasSiUnits();
  void GasEquationsCalculate();

 private:
  void ShowGasUnitLabels();
};
