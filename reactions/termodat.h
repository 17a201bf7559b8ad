// The thermochemical data editor ("TERMODATA"): keeps thermody.dat, the
// standard values of substances at 25 degrees C that the thermochemistry
// tool sums. Opened only by the thermochemistry tool.
//
// thermody.dat record, the lines after the "\" marker:
//   1 empty
//   2 formula with its state symbol ("(g)", "(l)", "(s)", "(aq)" or
//     "(satp)"), no blanks ("H2O(l)", "Na+(aq)", "H2O(satp)"): the key (a key
//     beginning with '"' is a comment entry that no species matches, kept
//     with its words as typed)
//   3 English name
//   4 Norwegian name
//   5 "1"
//   6 standard enthalpy of formation, kJ/mol
//   7 standard Gibbs energy of formation, kJ/mol
//   8 standard entropy, J/(K mol)
//   9 heat capacity at constant pressure, J/(K mol)
// An empty value line is a missing value. The last record is followed by a
// lone "\" line.
#pragma once

#include <string>

#include "core/controlid.h"
#include "reactions/thermoengine.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_TDAT_LABEL_NAME{115};
inline constexpr ControlId IDC_TDAT_LABEL_NAME2{116};
inline constexpr ControlId IDC_TDAT_LABEL_FORMULA{121};
inline constexpr ControlId IDC_TDAT_GROUP_EDIT{125};
inline constexpr ControlId IDC_TDAT_TEMP{130};
inline constexpr ControlId IDC_TDAT_TEMP_C{131};
inline constexpr ControlId IDC_TDAT_TEMP_DEGREE{132};
inline constexpr ControlId IDC_TDAT_GROUP_ADD{133};
// Parts of the four value labels.
inline constexpr ControlId IDC_TDAT_H_DELTA{140};
inline constexpr ControlId IDC_TDAT_H_F{141};
inline constexpr ControlId IDC_TDAT_H_H{142};
inline constexpr ControlId IDC_TDAT_H_O{143};
inline constexpr ControlId IDC_TDAT_G_DELTA{144};
inline constexpr ControlId IDC_TDAT_G_F{145};
inline constexpr ControlId IDC_TDAT_G_G{146};
inline constexpr ControlId IDC_TDAT_G_O{147};
inline constexpr ControlId IDC_TDAT_S_S{148};
inline constexpr ControlId IDC_TDAT_S_O{149};
inline constexpr ControlId IDC_TDAT_UNIT_H{150};
inline constexpr ControlId IDC_TDAT_UNIT_G{151};
inline constexpr ControlId IDC_TDAT_UNIT_S{152};
inline constexpr ControlId IDC_TDAT_CP_C{153};
inline constexpr ControlId IDC_TDAT_CP_P{154};
inline constexpr ControlId IDC_TDAT_UNIT_CP{155};
inline constexpr ControlId IDC_TDAT_LIST{10120};
inline constexpr ControlId IDC_TDAT_DELETE{10144};
inline constexpr ControlId IDC_TDAT_FILEWRITE{10148};  // hidden, disabled
inline constexpr ControlId IDC_TDAT_FORMULA{10165};
inline constexpr ControlId IDC_TDAT_NAME{10166};
inline constexpr ControlId IDC_TDAT_NAME2{10167};
inline constexpr ControlId IDC_TDAT_ENTHALPY{10168};
inline constexpr ControlId IDC_TDAT_GIBBS{10169};
inline constexpr ControlId IDC_TDAT_ENTROPY{10170};
inline constexpr ControlId IDC_TDAT_HEATCAP{10171};
inline constexpr ControlId IDC_TDAT_BEFORE{10173};
inline constexpr ControlId IDC_TDAT_AFTER{10174};
inline constexpr ControlId IDC_TDAT_ERASE{10176};
inline constexpr ControlId IDC_TDAT_REPLACE{10179};
inline constexpr ControlId IDC_TDAT_CALTOJ{10279};

// The record layout and messages of thermody.dat for the record-list editor.
RecordEditorConfig ThermoDataEditorConfig();

// Texts of the editor's own boxes in the current language.
std::string ThermoCommentQuestionText(bool english);
std::string ThermoCommentQuestionCaption(bool english);

// Opens the editor modally over the parent; -1 (after "Cannot create dialog
// box TERMODATA") when it cannot be created.
int RunThermochemicalDataDialog(VWindow* parent);

class Cwm_TERMODATABaseDlg : public CSimModalDlg {
 public:
  Cwm_TERMODATABaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserStatic m_LabelName;
  CUserEdit m_Name;
  CUserStatic m_LabelName2;
  CUserEdit m_Name2;
  CUserStatic m_LabelFormula;
  CUserEdit m_Formula;
  CUserEdit m_Values[4];
  CUserGraphicButton m_DeltaH;
  CUserGraphicButton m_DeltaG;
  CUserStatic m_LabelParts[10];  // f H o, f G o, S o, C p
  CUserStatic m_Units[4];
  CUserStatic m_Temp;
  CUserStatic m_TempDegree;
  CUserStatic m_TempC;
  CUserButton m_CalToJ;
  CUserButton m_Erase;
  CUserListBox m_List;
  CUserButton m_GroupEdit;
  CUserButton m_GroupAdd;
  CUserButton m_Before;
  CUserButton m_After;
  CUserButton m_Replace;
  CUserButton m_Delete;
  CUserButton m_Close;
  CUserButton m_FileWrite;
};

class Cwm_TERMODATADlg : public Cwm_TERMODATABaseDlg {
 public:
  Cwm_TERMODATADlg(const char* templateName, VWindow* parent);

  int UserInit() override;

  // Handlers.
  void CheckThermoDataRecordBefore();
  void CheckThermoDataRecordAfter();
  void CheckThermoDataRecordReplace();
  void WriteThermoDataDelete();
  void LoadThermoDataRecord();
  void ConvertCaloriesToJoules();
  void EraseThermoDataFields();

 private:
  void CheckThermoDataRecord(RecordOperation op);
  // The formula, state-symbol and number checks; may turn the key into a
  // comment key.
  bool CheckFormulaAndNumbers(std::string& key);
  bool CheckNumbers();
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_{ThermoDataEditorConfig(), view_};
};
