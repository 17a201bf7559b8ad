// The gas-equations calculator: four equations laid out as written, each
// solved on Enter for the one field of the group last entered that holds
// no number (the engine is gaslaws.h). A check box switches the ideal gas
// law to SI units (g_GasSiUnits, in memory only) and a list chooses its
// temperature unit. Entering a field empties it, so it is typed afresh.
#pragma once

#include "shell/service.h"

enum : int {
  // The ideal gas law: P * V = n * R * T.
  IDC_GAS_PRESSURE = 101,
  IDC_GAS_VOLUME = 102,
  IDC_GAS_MOLES = 103,
  IDC_GAS_TEMPERATURE = 104,
  // The combined gas law: P1 * V1 / T1 = P2 * V2 / T2.
  IDC_GAS_P1 = 106,
  IDC_GAS_V1 = 107,
  IDC_GAS_T1 = 108,
  IDC_GAS_P2 = 109,
  IDC_GAS_V2 = 110,
  IDC_GAS_T2 = 111,
  // Graham's law: v1 / v2 = (m2 / m1)^(1/2).
  IDC_GAS_SPEED1 = 112,
  IDC_GAS_SPEED2 = 113,
  IDC_GAS_MASS2 = 114,
  IDC_GAS_MASS1 = 115,
  // The kinetic energy: E = 1/2 * m * v^2.
  IDC_GAS_ENERGY = 116,
  IDC_GAS_MASS = 117,
  IDC_GAS_SPEED = 118,
  // The ideal gas law's unit labels, which the SI switch changes.
  IDC_GAS_PRESSURE_UNIT = 131,
  IDC_GAS_VOLUME_UNIT = 132,
  IDC_GAS_VOLUME_EXPONENT = 133,
  IDC_GAS_R_VALUE = 134,
  IDC_GAS_R_UNIT = 136,
  IDC_GAS_R_EXPONENT = 137,
  IDC_GAS_IDEAL_GROUP = 141,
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
