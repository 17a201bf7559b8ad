// The unit conversions: a number typed into one of 42 unit fields is shown,
// on Enter, in every other unit of its group (the engine is unitconv.h).
// Entering a field blanks the other fields of its group and makes it the
// active field, which stays so for the rest of the program run.
#pragma once

#include "core/controlid.h"
#include "shell/service.h"

// The group boxes, in screen order.
inline constexpr ControlId IDC_CONVERT_TEMPERATURE_GROUP{100};
inline constexpr ControlId IDC_CONVERT_PRESSURE_GROUP{146};
inline constexpr ControlId IDC_CONVERT_ENERGY_GROUP{166};
inline constexpr ControlId IDC_CONVERT_POWER_GROUP{186};
inline constexpr ControlId IDC_CONVERT_FORCE_GROUP{188};
inline constexpr ControlId IDC_CONVERT_LENGTH_GROUP{207};
inline constexpr ControlId IDC_CONVERT_MASS_GROUP{219};

// The label to the right of each unit field (named in calculators/unitconv.h).
inline constexpr ControlId IDC_CONVERT_KELVIN_LABEL{106};
inline constexpr ControlId IDC_CONVERT_CELSIUS_LABEL{107};
inline constexpr ControlId IDC_CONVERT_FAHRENHEIT_LABEL{108};
inline constexpr ControlId IDC_CONVERT_PASCAL_LABEL{126};
inline constexpr ControlId IDC_CONVERT_PDL_PER_FT2_LABEL{128};
inline constexpr ControlId IDC_CONVERT_LBF_PER_FT2_LABEL{130};
inline constexpr ControlId IDC_CONVERT_MMHG_LABEL{132};
inline constexpr ControlId IDC_CONVERT_IN_H2O_LABEL{133};
inline constexpr ControlId IDC_CONVERT_FT_H2O_LABEL{135};
inline constexpr ControlId IDC_CONVERT_IN_HG_LABEL{137};
inline constexpr ControlId IDC_CONVERT_PSI_LABEL{138};
inline constexpr ControlId IDC_CONVERT_BAR_LABEL{140};
inline constexpr ControlId IDC_CONVERT_ATMOSPHERE_LABEL{141};
inline constexpr ControlId IDC_CONVERT_TONF_PER_FT2_LABEL{142};
inline constexpr ControlId IDC_CONVERT_TONF_PER_IN2_LABEL{144};
inline constexpr ControlId IDC_CONVERT_JOULE_LABEL{165};
inline constexpr ControlId IDC_CONVERT_ERG_LABEL{158};
inline constexpr ControlId IDC_CONVERT_HP_HOUR_LABEL{159};
inline constexpr ControlId IDC_CONVERT_THERMIE_LABEL{160};
inline constexpr ControlId IDC_CONVERT_THERM_LABEL{161};
inline constexpr ControlId IDC_CONVERT_CALORIE_LABEL{162};
inline constexpr ControlId IDC_CONVERT_BTU_LABEL{163};
inline constexpr ControlId IDC_CONVERT_KWH_LABEL{164};
inline constexpr ControlId IDC_CONVERT_WATT_LABEL{178};
inline constexpr ControlId IDC_CONVERT_HP_LABEL{179};
inline constexpr ControlId IDC_CONVERT_METRIC_HP_LABEL{180};
inline constexpr ControlId IDC_CONVERT_NEWTON_LABEL{181};
inline constexpr ControlId IDC_CONVERT_DYNE_LABEL{182};
inline constexpr ControlId IDC_CONVERT_POUNDAL_LABEL{183};
inline constexpr ControlId IDC_CONVERT_OUNCE_FORCE_LABEL{184};
inline constexpr ControlId IDC_CONVERT_POUND_FORCE_LABEL{185};
inline constexpr ControlId IDC_CONVERT_KILOGRAM_FORCE_LABEL{187};
inline constexpr ControlId IDC_CONVERT_TON_FORCE_LABEL{189};
inline constexpr ControlId IDC_CONVERT_METRE_LABEL{206};
inline constexpr ControlId IDC_CONVERT_INCH_LABEL{202};
inline constexpr ControlId IDC_CONVERT_FOOT_LABEL{203};
inline constexpr ControlId IDC_CONVERT_YARD_LABEL{204};
inline constexpr ControlId IDC_CONVERT_MILE_LABEL{205};
inline constexpr ControlId IDC_CONVERT_KILOGRAM_LABEL{215};
inline constexpr ControlId IDC_CONVERT_GRAIN_LABEL{216};
inline constexpr ControlId IDC_CONVERT_OUNCE_LABEL{217};
inline constexpr ControlId IDC_CONVERT_POUND_LABEL{218};
inline constexpr ControlId IDC_CONVERT_PASCAL_SYMBOL{10382};  // "(Pa)" after the pascal label
inline constexpr ControlId IDC_CONVERT_PSI_SYMBOL{139};       // "(psi)" after the psi label

// The degree signs, squares and the 2 of H2O: small labels of their own, raised
// (or lowered) beside their unit label.
inline constexpr ControlId IDC_CONVERT_CELSIUS_DEGREE{109};
inline constexpr ControlId IDC_CONVERT_FAHRENHEIT_DEGREE{110};
inline constexpr ControlId IDC_CONVERT_PASCAL_SQUARE{127};
inline constexpr ControlId IDC_CONVERT_PDL_PER_FT2_SQUARE{129};
inline constexpr ControlId IDC_CONVERT_LBF_PER_FT2_SQUARE{131};
inline constexpr ControlId IDC_CONVERT_IN_H2O_TWO{134};
inline constexpr ControlId IDC_CONVERT_FT_H2O_TWO{136};
inline constexpr ControlId IDC_CONVERT_TONF_PER_FT2_SQUARE{143};
inline constexpr ControlId IDC_CONVERT_TONF_PER_IN2_SQUARE{145};
inline constexpr ControlId IDC_CONVERT_PSI_SQUARE{220};

// Hidden, disabled edit fields that no unit uses, by group.
inline constexpr ControlId IDC_CONVERT_TEMPERATURE_SPARE1{104};
inline constexpr ControlId IDC_CONVERT_TEMPERATURE_SPARE2{105};
inline constexpr ControlId IDC_CONVERT_PRESSURE_SPARE1{123};
inline constexpr ControlId IDC_CONVERT_PRESSURE_SPARE2{124};
inline constexpr ControlId IDC_CONVERT_PRESSURE_SPARE3{125};
inline constexpr ControlId IDC_CONVERT_ENERGY_SPARE1{155};
inline constexpr ControlId IDC_CONVERT_ENERGY_SPARE2{156};
inline constexpr ControlId IDC_CONVERT_ENERGY_SPARE3{157};
inline constexpr ControlId IDC_CONVERT_POWER_SPARE1{170};
inline constexpr ControlId IDC_CONVERT_LENGTH_SPARE1{176};
inline constexpr ControlId IDC_CONVERT_LENGTH_SPARE2{177};
inline constexpr ControlId IDC_CONVERT_FORCE_SPARE1{197};
inline constexpr ControlId IDC_CONVERT_FORCE_SPARE2{198};
inline constexpr ControlId IDC_CONVERT_FORCE_SPARE3{199};
inline constexpr ControlId IDC_CONVERT_FORCE_SPARE4{200};
inline constexpr ControlId IDC_CONVERT_FORCE_SPARE5{201};
inline constexpr ControlId IDC_CONVERT_MASS_SPARE1{212};
inline constexpr ControlId IDC_CONVERT_MASS_SPARE2{213};
inline constexpr ControlId IDC_CONVERT_MASS_SPARE3{214};

// the hidden default button: Enter
inline constexpr ControlId IDC_CONVERT_CALCULATE{10380};

// The control id of the unit field last entered; 0 before any.
extern ControlId g_ActiveUnitField;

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

  void OnUnitFieldFocus(ControlId id);
  void ConvertUnits();
};
