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

// The other controls: the equations written out around the fields, a
// symbol and its index each, and the group boxes.
enum : int {
  // The ideal gas law.
  IDC_GAS_IDEAL_FORMULA = 142,
  IDC_GAS_R_FRACTION_LINE = 135,
  IDC_GAS_R_DENOMINATOR = 138,
  IDC_GAS_IDEAL_TIMES = 139,
  IDC_GAS_IDEAL_KELVIN = 140,  // hidden
  // The combined gas law.
  IDC_GAS_COMBINED_GROUP = 164,
  IDC_GAS_P1_SYMBOL = 143,
  IDC_GAS_P1_INDEX = 144,
  IDC_GAS_V1_SYMBOL = 145,
  IDC_GAS_V1_INDEX = 146,
  IDC_GAS_P2_SYMBOL = 147,
  IDC_GAS_P2_INDEX = 148,
  IDC_GAS_V2_SYMBOL = 149,
  IDC_GAS_V2_INDEX = 150,
  IDC_GAS_T1_SYMBOL = 151,
  IDC_GAS_T1_INDEX = 152,
  IDC_GAS_T2_SYMBOL = 153,
  IDC_GAS_T2_INDEX = 154,
  IDC_GAS_COMBINED_EQUALS = 155,
  IDC_GAS_P1_UNIT = 156,
  IDC_GAS_V1_UNIT = 157,
  IDC_GAS_V1_EXPONENT = 158,
  IDC_GAS_T1_UNIT = 159,
  IDC_GAS_P2_UNIT = 160,
  IDC_GAS_V2_UNIT = 161,
  IDC_GAS_V2_EXPONENT = 162,
  IDC_GAS_T2_UNIT = 163,
  // Graham's law.
  IDC_GAS_GRAHAM_GROUP = 196,
  IDC_GAS_SPEED1_SYMBOL = 165,
  IDC_GAS_SPEED1_INDEX = 166,
  IDC_GAS_SPEED2_SYMBOL = 167,
  IDC_GAS_SPEED2_INDEX = 168,
  IDC_GAS_SPEED1_UNIT = 169,
  IDC_GAS_SPEED2_UNIT = 171,
  IDC_GAS_MASS2_SYMBOL = 173,
  IDC_GAS_MASS2_INDEX = 174,
  IDC_GAS_DENSITY2_SYMBOL = 175,
  IDC_GAS_DENSITY2_INDEX = 176,
  IDC_GAS_MASS1_SYMBOL = 177,
  IDC_GAS_MASS1_INDEX = 178,
  IDC_GAS_DENSITY1_SYMBOL = 179,
  IDC_GAS_DENSITY1_INDEX = 180,
  IDC_GAS_GRAHAM_ROOT = 195,
  IDC_GAS_GRAHAM_EQUALS = 197,
  // The kinetic energy.
  IDC_GAS_KINETIC_GROUP = 208,
  IDC_GAS_KINETIC_SPEED_SYMBOL = 170,
  IDC_GAS_ENERGY_UNIT = 185,
  IDC_GAS_KINETIC_HALF = 186,
  IDC_GAS_MASS_UNIT = 187,
  IDC_GAS_ENERGY_SYMBOL = 188,
  IDC_GAS_KINETIC_EQUALS = 189,
  IDC_GAS_SPEED_UNIT = 190,
  IDC_GAS_KINETIC_FORMULA = 192,
  IDC_GAS_ENERGY_INDEX = 193,
  IDC_GAS_KINETIC_SQUARE = 194,
  // The Maxwell speeds, hidden.
  IDC_GAS_MAXWELL_GROUP = 234,
  IDC_GAS_MAXWELL_PROBABLE = 217,
  IDC_GAS_MAXWELL_TEMPERATURE = 218,
  IDC_GAS_MAXWELL_MOLAR_MASS = 219,
  IDC_GAS_MAXWELL_MEAN = 220,
  IDC_GAS_MAXWELL_RMS = 221,
  IDC_GAS_MAXWELL_ROOT = 172,
  IDC_GAS_MAXWELL_RMS_UNIT = 181,
  IDC_GAS_MAXWELL_KELVIN = 182,
  IDC_GAS_MAXWELL_RMS_FORMULA = 183,
  IDC_GAS_MAXWELL_MEAN_UNIT = 184,
  IDC_GAS_MAXWELL_MOLAR_MASS_UNIT = 191,
  IDC_GAS_MAXWELL_PROBABLE_UNIT = 215,
  IDC_GAS_MAXWELL_PROBABLE_INDEX = 216,
  IDC_GAS_MAXWELL_R = 222,
  IDC_GAS_MAXWELL_MOLAR_MASS_LABEL = 223,
  IDC_GAS_MAXWELL_PROBABLE_FORMULA = 224,
  IDC_GAS_MAXWELL_MEAN_FORMULA = 225,
  IDC_GAS_MAXWELL_R_UNIT = 226,
  IDC_GAS_MAXWELL_TEMPERATURE_LABEL = 235,
  // The fields run from IDC_GAS_PRESSURE to here, and on from
  // IDC_GAS_MAXWELL_PROBABLE to IDC_GAS_MAXWELL_RMS; those no equation uses
  // (105 and 119 to 130) are hidden.
  IDC_GAS_LAST_FIELD = 130,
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

  int temperatureUnit_ = 0;  // the unit of T as last picked
};
