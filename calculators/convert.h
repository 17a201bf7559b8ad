// The unit conversions: a number typed into one of 42 unit fields is shown,
// on Enter, in every other unit of its group (the engine is unitconv.h).
// Entering a field blanks the other fields of its group and makes it the
// active field, which stays so for the rest of the program run.
#pragma once

#include "shell/service.h"

// The group boxes, in screen order.
enum : int {
  IDC_CONVERT_TEMPERATURE_GROUP = 100,
  IDC_CONVERT_PRESSURE_GROUP = 146,
  IDC_CONVERT_ENERGY_GROUP = 166,
  IDC_CONVERT_POWER_GROUP = 186,
  IDC_CONVERT_FORCE_GROUP = 188,
  IDC_CONVERT_LENGTH_GROUP = 207,
  IDC_CONVERT_MASS_GROUP = 219,
};

// The label to the right of each unit field (named in calculators/unitconv.h).
enum : int {
  IDC_CONVERT_KELVIN_LABEL = 106,
  IDC_CONVERT_CELSIUS_LABEL = 107,
  IDC_CONVERT_FAHRENHEIT_LABEL = 108,
  IDC_CONVERT_PASCAL_LABEL = 126,
  IDC_CONVERT_PDL_PER_FT2_LABEL = 128,
  IDC_CONVERT_LBF_PER_FT2_LABEL = 130,
  IDC_CONVERT_MMHG_LABEL = 132,
  IDC_CONVERT_IN_H2O_LABEL = 133,
  IDC_CONVERT_FT_H2O_LABEL = 135,
  IDC_CONVERT_IN_HG_LABEL = 137,
  IDC_CONVERT_PSI_LABEL = 138,
  IDC_CONVERT_BAR_LABEL = 140,
  IDC_CONVERT_ATMOSPHERE_LABEL = 141,
  IDC_CONVERT_TONF_PER_FT2_LABEL = 142,
  IDC_CONVERT_TONF_PER_IN2_LABEL = 144,
  IDC_CONVERT_JOULE_LABEL = 165,
  IDC_CONVERT_ERG_LABEL = 158,
  IDC_CONVERT_HP_HOUR_LABEL = 159,
  IDC_CONVERT_THERMIE_LABEL = 160,
  IDC_CONVERT_THERM_LABEL = 161,
  IDC_CONVERT_CALORIE_LABEL = 162,
  IDC_CONVERT_BTU_LABEL = 163,
  IDC_CONVERT_KWH_LABEL = 164,
  IDC_CONVERT_WATT_LABEL = 178,
  IDC_CONVERT_HP_LABEL = 179,
  IDC_CONVERT_METRIC_HP_LABEL = 180,
  IDC_CONVERT_NEWTON_LABEL = 181,
  IDC_CONVERT_DYNE_LABEL = 182,
  IDC_CONVERT_POUNDAL_LABEL = 183,
  IDC_CONVERT_OUNCE_FORCE_LABEL = 184,
  IDC_CONVERT_POUND_FORCE_LABEL = 185,
  IDC_CONVERT_KILOGRAM_FORCE_LABEL = 187,
  IDC_CONVERT_TON_FORCE_LABEL = 189,
  IDC_CONVERT_METRE_LABEL = 206,
  IDC_CONVERT_INCH_LABEL = 202,
  IDC_CONVERT_FOOT_LABEL = 203,
  IDC_CONVERT_YARD_LABEL = 204,
  IDC_CONVERT_MILE_LABEL = 205,
  IDC_CONVERT_KILOGRAM_LABEL = 215,
  IDC_CONVERT_GRAIN_LABEL = 216,
  IDC_CONVERT_OUNCE_LABEL = 217,
  IDC_CONVERT_POUND_LABEL = 218,
  IDC_CONVERT_PASCAL_SYMBOL = 10382,  // "(Pa)" after the pascal label
  IDC_CONVERT_PSI_SYMBOL = 139,       // "(psi)" after the psi label
};

// The degree signs, squares and the 2 of H2O: small labels of their own, raised
// (or lowered) beside their unit label.
enum : int {
  IDC_CONVERT_CELSIUS_DEGREE = 109,
  IDC_CONVERT_FAHRENHEIT_DEGREE = 110,
  IDC_CONVERT_PASCAL_SQUARE = 127,
  IDC_CONVERT_PDL_PER_FT2_SQUARE = 129,
  IDC_CONVERT_LBF_PER_FT2_SQUARE = 131,
  IDC_CONVERT_IN_H2O_TWO = 134,
  IDC_CONVERT_FT_H2O_TWO = 136,
  IDC_CONVERT_TONF_PER_FT2_SQUARE = 143,
  IDC_CONVERT_TONF_PER_IN2_SQUARE = 145,
  IDC_CONVERT_PSI_SQUARE = 220,
};

// Hidden, disabled edit fields that no unit uses, by group.
enum : int {
  IDC_CONVERT_TEMPERATURE_SPARE1 = 104,
  IDC_CONVERT_TEMPERATURE_SPARE2 = 105,
  IDC_CONVERT_PRESSURE_SPARE1 = 123,
  IDC_CONVERT_PRESSURE_SPARE2 = 124,
  IDC_CONVERT_PRESSURE_SPARE3 = 125,
  IDC_CONVERT_ENERGY_SPARE1 = 155,
  IDC_CONVERT_ENERGY_SPARE2 = 156,
  IDC_CONVERT_ENERGY_SPARE3 = 157,
  IDC_CONVERT_POWER_SPARE1 = 170,
  IDC_CONVERT_LENGTH_SPARE1 = 176,
  IDC_CONVERT_LENGTH_SPARE2 = 177,
  IDC_CONVERT_FORCE_SPARE1 = 197,
  IDC_CONVERT_FORCE_SPARE2 = 198,
  IDC_CONVERT_FORCE_SPARE3 = 199,
  IDC_CONVERT_FORCE_SPARE4 = 200,
  IDC_CONVERT_FORCE_SPARE5 = 201,
  IDC_CONVERT_MASS_SPARE1 = 212,
  IDC_CONVERT_MASS_SPARE2 = 213,
  IDC_CONVERT_MASS_SPARE3 = 214,
};

enum : int { IDC_CONVERT_CALCULATE = 10380 };  // the hidden default button: Enter

// The control id of the unit field last entered; 0 before any.
extern int g_ActiveUnitField;

class Cwm_CONVERTBaseDlg : public CSimModalDlg {
 public:
  Cwm_CONVERTBaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserEdit m_Fields[61];     // the 42 unit fields and 19 spare ones
  CUserStatic m_Labels[54];   // the unit labels
  CUserButton m_Buttons[10];  // OK, Close, Calculate and the seven group boxes
};

class Cwm_CONVERTDlg : public Cwm_CONVERTBaseDlg {
 public:
  Cwm_CONVERTDlg(const char* name, VWindow* parent);
  int UserInit() override;

  void OnUnitFieldFocus(int id);
  void ConvertUnits();
};
