// The gas-equations calculator: four equations laid out as written, each
// solved on Enter for the one field of the group last entered that holds
// no number (the engine is gaslaws.h). A check box switches the ideal gas
// law to SI units (g_GasSiUnits, in memory only) and a list chooses its
// temperature unit. Entering a field empties it, so it is typed afresh.
#pragma once

#include "core/controlid.h"
#include "shell/service.h"

// The ideal gas law: P * V = n * R * T.
inline constexpr ControlId IDC_GAS_PRESSURE{101};
inline constexpr ControlId IDC_GAS_VOLUME{102};
inline constexpr ControlId IDC_GAS_MOLES{103};
inline constexpr ControlId IDC_GAS_TEMPERATURE{104};
// The combined gas law: P1 * V1 / T1 = P2 * V2 / T2.
inline constexpr ControlId IDC_GAS_P1{106};
inline constexpr ControlId IDC_GAS_V1{107};
inline constexpr ControlId IDC_GAS_T1{108};
inline constexpr ControlId IDC_GAS_P2{109};
inline constexpr ControlId IDC_GAS_V2{110};
inline constexpr ControlId IDC_GAS_T2{111};
// Graham's law: v1 / v2 = (m2 / m1)^(1/2).
inline constexpr ControlId IDC_GAS_SPEED1{112};
inline constexpr ControlId IDC_GAS_SPEED2{113};
inline constexpr ControlId IDC_GAS_MASS2{114};
inline constexpr ControlId IDC_GAS_MASS1{115};
// The kinetic energy: E = 1/2 * m * v^2.
inline constexpr ControlId IDC_GAS_ENERGY{116};
inline constexpr ControlId IDC_GAS_MASS{117};
inline constexpr ControlId IDC_GAS_SPEED{118};
// The ideal gas law's unit labels, which the SI switch changes.
inline constexpr ControlId IDC_GAS_PRESSURE_UNIT{131};
inline constexpr ControlId IDC_GAS_VOLUME_UNIT{132};
inline constexpr ControlId IDC_GAS_VOLUME_EXPONENT{133};
inline constexpr ControlId IDC_GAS_R_VALUE{134};
inline constexpr ControlId IDC_GAS_R_UNIT{136};
inline constexpr ControlId IDC_GAS_R_EXPONENT{137};
inline constexpr ControlId IDC_GAS_IDEAL_GROUP{141};
inline constexpr ControlId IDC_GAS_CALCULATE{10260};
inline constexpr ControlId IDC_GAS_SI{10964};
inline constexpr ControlId IDC_GAS_TEMPERATURE_UNIT{10965};

// The other controls: the equations written out around the fields, a
// symbol and its index each, and the group boxes.
// The ideal gas law.
inline constexpr ControlId IDC_GAS_IDEAL_FORMULA{142};
inline constexpr ControlId IDC_GAS_R_FRACTION_LINE{135};
inline constexpr ControlId IDC_GAS_R_DENOMINATOR{138};
inline constexpr ControlId IDC_GAS_IDEAL_TIMES{139};
inline constexpr ControlId IDC_GAS_IDEAL_KELVIN{140};  // hidden
// The combined gas law.
inline constexpr ControlId IDC_GAS_COMBINED_GROUP{164};
inline constexpr ControlId IDC_GAS_P1_SYMBOL{143};
inline constexpr ControlId IDC_GAS_P1_INDEX{144};
inline constexpr ControlId IDC_GAS_V1_SYMBOL{145};
inline constexpr ControlId IDC_GAS_V1_INDEX{146};
inline constexpr ControlId IDC_GAS_P2_SYMBOL{147};
inline constexpr ControlId IDC_GAS_P2_INDEX{148};
inline constexpr ControlId IDC_GAS_V2_SYMBOL{149};
inline constexpr ControlId IDC_GAS_V2_INDEX{150};
inline constexpr ControlId IDC_GAS_T1_SYMBOL{151};
inline constexpr ControlId IDC_GAS_T1_INDEX{152};
inline constexpr ControlId IDC_GAS_T2_SYMBOL{153};
inline constexpr ControlId IDC_GAS_T2_INDEX{154};
inline constexpr ControlId IDC_GAS_COMBINED_EQUALS{155};
inline constexpr ControlId IDC_GAS_P1_UNIT{156};
inline constexpr ControlId IDC_GAS_V1_UNIT{157};
inline constexpr ControlId IDC_GAS_V1_EXPONENT{158};
inline constexpr ControlId IDC_GAS_T1_UNIT{159};
inline constexpr ControlId IDC_GAS_P2_UNIT{160};
inline constexpr ControlId IDC_GAS_V2_UNIT{161};
inline constexpr ControlId IDC_GAS_V2_EXPONENT{162};
inline constexpr ControlId IDC_GAS_T2_UNIT{163};
// Graham's law.
inline constexpr ControlId IDC_GAS_GRAHAM_GROUP{196};
inline constexpr ControlId IDC_GAS_SPEED1_SYMBOL{165};
inline constexpr ControlId IDC_GAS_SPEED1_INDEX{166};
inline constexpr ControlId IDC_GAS_SPEED2_SYMBOL{167};
inline constexpr ControlId IDC_GAS_SPEED2_INDEX{168};
inline constexpr ControlId IDC_GAS_SPEED1_UNIT{169};
inline constexpr ControlId IDC_GAS_SPEED2_UNIT{171};
inline constexpr ControlId IDC_GAS_MASS2_SYMBOL{173};
inline constexpr ControlId IDC_GAS_MASS2_INDEX{174};
inline constexpr ControlId IDC_GAS_DENSITY2_SYMBOL{175};
inline constexpr ControlId IDC_GAS_DENSITY2_INDEX{176};
inline constexpr ControlId IDC_GAS_MASS1_SYMBOL{177};
inline constexpr ControlId IDC_GAS_MASS1_INDEX{178};
inline constexpr ControlId IDC_GAS_DENSITY1_SYMBOL{179};
inline constexpr ControlId IDC_GAS_DENSITY1_INDEX{180};
inline constexpr ControlId IDC_GAS_GRAHAM_ROOT{195};
inline constexpr ControlId IDC_GAS_GRAHAM_EQUALS{197};
// The kinetic energy.
inline constexpr ControlId IDC_GAS_KINETIC_GROUP{208};
inline constexpr ControlId IDC_GAS_KINETIC_SPEED_SYMBOL{170};
inline constexpr ControlId IDC_GAS_ENERGY_UNIT{185};
inline constexpr ControlId IDC_GAS_KINETIC_HALF{186};
inline constexpr ControlId IDC_GAS_MASS_UNIT{187};
inline constexpr ControlId IDC_GAS_ENERGY_SYMBOL{188};
inline constexpr ControlId IDC_GAS_KINETIC_EQUALS{189};
inline constexpr ControlId IDC_GAS_SPEED_UNIT{190};
inline constexpr ControlId IDC_GAS_KINETIC_FORMULA{192};
inline constexpr ControlId IDC_GAS_ENERGY_INDEX{193};
inline constexpr ControlId IDC_GAS_KINETIC_SQUARE{194};
// The Maxwell speeds, hidden.
inline constexpr ControlId IDC_GAS_MAXWELL_GROUP{234};
inline constexpr ControlId IDC_GAS_MAXWELL_PROBABLE{217};
inline constexpr ControlId IDC_GAS_MAXWELL_TEMPERATURE{218};
inline constexpr ControlId IDC_GAS_MAXWELL_MOLAR_MASS{219};
inline constexpr ControlId IDC_GAS_MAXWELL_MEAN{220};
inline constexpr ControlId IDC_GAS_MAXWELL_RMS{221};
inline constexpr ControlId IDC_GAS_MAXWELL_ROOT{172};
inline constexpr ControlId IDC_GAS_MAXWELL_RMS_UNIT{181};
inline constexpr ControlId IDC_GAS_MAXWELL_KELVIN{182};
inline constexpr ControlId IDC_GAS_MAXWELL_RMS_FORMULA{183};
inline constexpr ControlId IDC_GAS_MAXWELL_MEAN_UNIT{184};
inline constexpr ControlId IDC_GAS_MAXWELL_MOLAR_MASS_UNIT{191};
inline constexpr ControlId IDC_GAS_MAXWELL_PROBABLE_UNIT{215};
inline constexpr ControlId IDC_GAS_MAXWELL_PROBABLE_INDEX{216};
inline constexpr ControlId IDC_GAS_MAXWELL_R{222};
inline constexpr ControlId IDC_GAS_MAXWELL_MOLAR_MASS_LABEL{223};
inline constexpr ControlId IDC_GAS_MAXWELL_PROBABLE_FORMULA{224};
inline constexpr ControlId IDC_GAS_MAXWELL_MEAN_FORMULA{225};
inline constexpr ControlId IDC_GAS_MAXWELL_R_UNIT{226};
inline constexpr ControlId IDC_GAS_MAXWELL_TEMPERATURE_LABEL{235};
// The fields run from IDC_GAS_PRESSURE to here, and on from
// IDC_GAS_MAXWELL_PROBABLE to IDC_GAS_MAXWELL_RMS; those no equation uses
// (105 and 119 to 130) are hidden.
inline constexpr ControlId IDC_GAS_LAST_FIELD{130};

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

  void OnGasFieldFocus(ControlId id);
  void SelectGasTemperatureUnit();
  void ToggleGasSiUnits();
  void GasEquationsCalculate();

 private:
  void ShowGasUnitLabels();

  int temperatureUnit_ = 0;  // the unit of T as last picked
};
