// The thermochemistry tool ("TERMODYNAMIKK"): the user types an equation
// whose species carry state symbols ("H2(g) + O2(g) > H2O(l)"); Calculate
// balances it with the trial balancer in its thermodynamic mode, which looks
// every species up in thermody.dat, and shows the balanced equation with its
// heat term, a table of each species' enthalpy of formation and one chosen
// quantity, and the reaction enthalpy and entropy. Beside it the dialog keeps
// the stored equations of thermequ.dat (one equation per line, nothing else)
// and opens the thermochemical data editor.
//
// The tool is opened by RunThermochemistryDialog (shell/runfuncs.h).
#pragma once

#include <string>
#include <vector>

#include "core/controlid.h"
#include "reactions/thermoengine.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_THERMO_CALCULATE{100};
inline constexpr ControlId IDC_THERMO_LABEL_EQUATION{101};
inline constexpr ControlId IDC_THERMO_HEAD_COMPOUND{102};
inline constexpr ControlId IDC_THERMO_S_S{103};
inline constexpr ControlId IDC_THERMO_LABEL_LIST{104};
inline constexpr ControlId IDC_THERMO_HEAD_DELTA{105};
inline constexpr ControlId IDC_THERMO_HEAD_H{106};
inline constexpr ControlId IDC_THERMO_HEAD_F{107};
inline constexpr ControlId IDC_THERMO_HEAD_O{108};
inline constexpr ControlId IDC_THERMO_H_H{109};
inline constexpr ControlId IDC_THERMO_H_O{110};
inline constexpr ControlId IDC_THERMO_H_EQ{111};
inline constexpr ControlId IDC_THERMO_H_DELTA{112};
inline constexpr ControlId IDC_THERMO_HEAD_KJ{114};
inline constexpr ControlId IDC_THERMO_LABEL_BALANCED{115};
inline constexpr ControlId IDC_THERMO_S_O{116};
inline constexpr ControlId IDC_THERMO_GROUP_EDIT{117};
inline constexpr ControlId IDC_THERMO_S_DELTA{118};
inline constexpr ControlId IDC_THERMO_S_EQ{120};
inline constexpr ControlId IDC_THERMO_SATP_ADD{121};
inline constexpr ControlId IDC_THERMO_SATP_REPLACE{122};  // hidden, disabled
inline constexpr ControlId IDC_THERMO_BALANCED{10003};
inline constexpr ControlId IDC_THERMO_EQUATION{10006};
inline constexpr ControlId IDC_THERMO_TABLE{10112};
inline constexpr ControlId IDC_THERMO_LIST{10120};
inline constexpr ControlId IDC_THERMO_DELETE{10145};
inline constexpr ControlId IDC_THERMO_BEFORE{10146};
inline constexpr ControlId IDC_THERMO_FILEWRITE{10148};  // hidden
inline constexpr ControlId IDC_THERMO_AFTER{10149};
inline constexpr ControlId IDC_THERMO_HIDDEN_EDIT{10154};  // hidden
inline constexpr ControlId IDC_THERMO_GROUP_ADD{10163};
inline constexpr ControlId IDC_THERMO_DH{10164};
inline constexpr ControlId IDC_THERMO_DATA{10172};
inline constexpr ControlId IDC_THERMO_QUANTITY{10178};
inline constexpr ControlId IDC_THERMO_REPLACE{10179};
inline constexpr ControlId IDC_THERMO_DS{10182};

// The quantity list's entries in the current language.
std::vector<std::string> ThermoQuantityEntries(bool english);

// The record-list editor's layout of thermequ.dat.
RecordEditorConfig ThermoEquationEditorConfig();

class Cwm_TERMODYNAMIKKBaseDlg : public CSimModalDlg {
 public:
  Cwm_TERMODYNAMIKKBaseDlg(const char* templateName, VWindow* parent);

  // Button "Thermochemical data" (handled by the base).
  void OpenThermochemicalData();

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserStatic m_LabelEquation;
  CUserEdit m_Equation;
  CUserButton m_SatpAdd;
  CUserButton m_SatpReplace;
  CUserButton m_Calculate;
  CUserStatic m_LabelBalanced;
  CUserEdit m_Balanced;
  CUserStatic m_HeadCompound;
  CUserGraphicButton m_HeadDelta;
  CUserStatic m_HeadParts[4];  // H f o (kJ)
  CUserComboBox m_Quantity;
  CUserEdit m_Table;
  CUserGraphicButton m_DeltaH;
  CUserStatic m_HParts[3];  // H o =
  CUserStatic m_ResultH;
  CUserGraphicButton m_DeltaS;
  CUserStatic m_SParts[3];  // S o =
  CUserStatic m_ResultS;
  CUserStatic m_LabelList;
  CUserListBox m_List;
  CUserButton m_GroupEdit;
  CUserButton m_GroupAdd;
  CUserButton m_Before;
  CUserButton m_After;
  CUserButton m_Replace;
  CUserButton m_Delete;
  CUserButton m_Data;
  CUserButton m_Close;
  CUserButton m_FileWrite;
  CUserEdit m_HiddenEdit;
};

class Cwm_TERMODYNAMIKKDlg : public Cwm_TERMODYNAMIKKBaseDlg {
 public:
  Cwm_TERMODYNAMIKKDlg(const char* templateName, VWindow* parent);

  int UserInit() override;
  void OnSetCursor() override;

  // Handlers.
  void CalculateReactionThermochemistry();
  void SelectThermoEquation();
  void SelectThermoQuantity();
  void ToggleSatpAdd();
  void ToggleSatpReplace();
  void CheckThermoEquationBefore();
  void CheckThermoEquationAfter();
  void CheckThermoEquationReplace();
  void WriteThermoEquationListDelete();

  bool RecalculationPending() const { return recalcPending_; }

 private:
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_{ThermoEquationEditorConfig(), view_};
  bool recalcPending_ = false;
  bool dataUnreadableSaid_ = false;  // thermody.dat's read error was shown
};
