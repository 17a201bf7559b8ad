// The weak acid and base calculator ("SYREBASE"): the dissociation of a weak
// acid (formula + H2O = conjugate base + H3O+) or base (formula + H2O =
// conjugate acid + OH-), typed or picked from acconst.dat, the quantities that
// are known (concentrations, K, pH, a common ion), and Calculate, which fills
// in the others and checks the equation.
//
// Record of dats\datfiles\atomdata\acconst.dat, the lines after the "\"
// marker: 1 formula (the key), 2 English name, 3 Norwegian name, 4 and 5
// empty, 6 "H3O+" or "OH-", 7 the conjugate, 8 K, 9 temperature in degrees
// Celsius. The last record is followed by a lone "\" line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "shell/service.h"

inline constexpr ControlId IDC_AB_DATA_OPEN{100};
// The example buttons "1" to "6".
inline constexpr ControlId IDC_AB_EXAMPLE_1{160};  // acetic acid from its concentration
inline constexpr ControlId IDC_AB_EXAMPLE_2{161};  // acetic acid from the H3O+ concentration
inline constexpr ControlId IDC_AB_EXAMPLE_3{162};  // acetic acid from the pH
inline constexpr ControlId IDC_AB_EXAMPLE_4{163};  // acetic acid with added acetate (a buffer)
inline constexpr ControlId IDC_AB_EXAMPLE_5{164};  // acetic acid at pH 7
inline constexpr ControlId IDC_AB_EXAMPLE_6{165};  // HCN with a little H3O+ given
inline constexpr ControlId IDC_AB_ERASE{167};
inline constexpr ControlId IDC_AB_FORMULA{10193};
inline constexpr ControlId IDC_AB_NAME_EN{10194};
inline constexpr ControlId IDC_AB_NAME_NO{10195};
inline constexpr ControlId IDC_AB_ION{10196};
inline constexpr ControlId IDC_AB_CONJUGATE{10197};
inline constexpr ControlId IDC_AB_K{10198};
inline constexpr ControlId IDC_AB_TEMPERATURE{10199};
inline constexpr ControlId IDC_AB_EXPR_ION{10257};
inline constexpr ControlId IDC_AB_EXPR_CONJUGATE{10258};
inline constexpr ControlId IDC_AB_EXPR_FORMULA{10259};
inline constexpr ControlId IDC_AB_CALCULATE{10260};
inline constexpr ControlId IDC_AB_ION_CONC{10261};
inline constexpr ControlId IDC_AB_CONJUGATE_CONC{10262};
inline constexpr ControlId IDC_AB_UNDISSOCIATED{10263};
inline constexpr ControlId IDC_AB_PH{10264};
inline constexpr ControlId IDC_AB_ADDED_ION{10265};
inline constexpr ControlId IDC_AB_ADDED_CONJUGATE{10266};
inline constexpr ControlId IDC_AB_RESULT_PH{10267};
inline constexpr ControlId IDC_AB_RESULT_ION{10268};
inline constexpr ControlId IDC_AB_RESULT_CONJUGATE{10269};
inline constexpr ControlId IDC_AB_RESULT_UNDISSOCIATED{10270};
inline constexpr ControlId IDC_AB_RESULT_K{10271};
inline constexpr ControlId IDC_AB_RESULT_PK{10277};

// Labels, group boxes and the brackets of the equations: the common ions,
// the concentrations, the K expression and the results.
inline constexpr ControlId IDC_AB_NAME_EN_LABEL{101};
inline constexpr ControlId IDC_AB_NAME_NO_LABEL{102};
inline constexpr ControlId IDC_AB_TEMPERATURE_LABEL{103};
inline constexpr ControlId IDC_AB_DEGREE_LABEL{104};
inline constexpr ControlId IDC_AB_CELSIUS_LABEL{105};
inline constexpr ControlId IDC_AB_EQUALS_LABEL{106};
inline constexpr ControlId IDC_AB_PLUS_ION_LABEL{107};
inline constexpr ControlId IDC_AB_WATER_H_LABEL{108};
inline constexpr ControlId IDC_AB_WATER_2_LABEL{109};
inline constexpr ControlId IDC_AB_WATER_O_LABEL{110};
inline constexpr ControlId IDC_AB_PLUS_WATER_LABEL{111};
inline constexpr ControlId IDC_AB_RESULT_EQUALS_LABEL{115};
inline constexpr ControlId IDC_AB_EXPR_K_LABEL{116};
inline constexpr ControlId IDC_AB_FORMULA_LABEL{117};
inline constexpr ControlId IDC_AB_EXPR_EQUALS_LABEL{118};
inline constexpr ControlId IDC_AB_EXPR_CONJUGATE_OPEN{119};
inline constexpr ControlId IDC_AB_EXPR_ION_CLOSE{120};
inline constexpr ControlId IDC_AB_EXPR_CONJUGATE_CLOSE{121};
inline constexpr ControlId IDC_AB_EXPR_FORMULA_CLOSE{122};
inline constexpr ControlId IDC_AB_EXPR_ION_OPEN{123};
inline constexpr ControlId IDC_AB_EXPR_FORMULA_OPEN{124};
inline constexpr ControlId IDC_AB_K_EQUALS_LABEL{128};
inline constexpr ControlId IDC_AB_ION_CONC_OPEN{129};
inline constexpr ControlId IDC_AB_ION_CONC_CLOSE{130};
inline constexpr ControlId IDC_AB_CONJUGATE_CONC_OPEN{131};
inline constexpr ControlId IDC_AB_UNDISSOCIATED_OPEN{132};
inline constexpr ControlId IDC_AB_UNDISSOCIATED_CLOSE{133};
inline constexpr ControlId IDC_AB_CONJUGATE_CONC_CLOSE{134};
inline constexpr ControlId IDC_AB_RESULT_PH_LABEL{135};
inline constexpr ControlId IDC_AB_PH_LABEL{137};
inline constexpr ControlId IDC_AB_ADDED_CONJUGATE_OPEN{140};
inline constexpr ControlId IDC_AB_ADDED_CONJUGATE_CLOSE{141};
inline constexpr ControlId IDC_AB_ADDED_ION_CLOSE{142};
inline constexpr ControlId IDC_AB_ADDED_ION_OPEN{143};
inline constexpr ControlId IDC_AB_COMMON_GROUP{144};
inline constexpr ControlId IDC_AB_RESULT_ION_OPEN{150};
inline constexpr ControlId IDC_AB_RESULT_UNDISSOCIATED_OPEN{151};
inline constexpr ControlId IDC_AB_RESULT_CONJUGATE_OPEN{152};
inline constexpr ControlId IDC_AB_RESULT_ION_CLOSE{153};
inline constexpr ControlId IDC_AB_RESULT_UNDISSOCIATED_CLOSE{154};
inline constexpr ControlId IDC_AB_RESULT_CONJUGATE_CLOSE{155};
inline constexpr ControlId IDC_AB_RESULT_GROUP{156};
inline constexpr ControlId IDC_AB_RESULT_PK_LABEL{158};
inline constexpr ControlId IDC_AB_EXAMPLES_LABEL{159};
inline constexpr ControlId IDC_AB_BEFORE_DISSOCIATION_LABEL{166};
inline constexpr ControlId IDC_AB_EQUATION_GROUP{169};
inline constexpr ControlId IDC_AB_ION_LABEL{170};

class Cwm_SYREBASEBaseDlg : public CSimModalDlg {
 public:
  Cwm_SYREBASEBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserComboBox m_Formula;
  std::vector<std::unique_ptr<CUserEdit>> m_Inputs, m_Displays;
  std::vector<std::unique_ptr<CUserStatic>> m_Labels, m_Signs, m_Brackets;
  std::vector<std::unique_ptr<CUserButton>> m_Groups, m_Buttons;
};

class Cwm_SYREBASEDlg : public Cwm_SYREBASEBaseDlg {
 public:
  Cwm_SYREBASEDlg(const char* templateName, VWindow* parent);

  int UserInit() override;

  void FillAcidBaseList();
  void LoadAcidBaseRecord();
  void CalculateWeakAcidBase();
  void ShowWeakAcidBaseExample(int n);
  void EraseWeakAcidBaseInputs();

 private:
  void Message(const std::string& text);
  bool unreadableSaid_ = false;  // the data file's read error was shown
  bool listCutSaid_ = false;     // the box of a cut list was shown
};
