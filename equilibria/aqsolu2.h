// The solubility data editor ("AQSOLU2"), opened from the solubility curves
// window: the salts of enaqsol.dat in file order, one salt's formula and
// data table (rows "Celsius w/w%") in two fields, a preview of the curve,
// the conversion of rows in g per 100 g of water to mass percent, and
// Before, After, Replace and Delete on the shared record-list editor.
//
// Record of dats\datfiles\atomdata\enaqsol.dat, the lines after the "\"
// marker: 1 empty, 2 the formula (the key, blanks removed), 3 the data
// table with BEL for each line break, 4 to 19 empty. The last record is
// followed by a lone "\" line.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_AQ2_DATA{101};
inline constexpr ControlId IDC_AQ2_GROUP_DATA{102};
inline constexpr ControlId IDC_AQ2_HEADING{103};
inline constexpr ControlId IDC_AQ2_GROUP_FORMULA{104};
inline constexpr ControlId IDC_AQ2_CONVERT{105};
inline constexpr ControlId IDC_AQ2_LIST{10502};
inline constexpr ControlId IDC_AQ2_FORMULA{10503};
inline constexpr ControlId IDC_AQ2_BEFORE{10505};
inline constexpr ControlId IDC_AQ2_AFTER{10506};
inline constexpr ControlId IDC_AQ2_REPLACE{10507};
inline constexpr ControlId IDC_AQ2_DELETE{10508};
inline constexpr ControlId IDC_AQ2_GROUP_CURVE{10693};
inline constexpr ControlId IDC_AQ2_DRAW{10728};
inline constexpr ControlId IDC_AQ2_ERASE{10754};

int RunSolubilityDataDialog(VWindow* parent);

// The record layout of enaqsol.dat for the shared list editor.
RecordEditorConfig SolubilityEditorConfig();

class Cwm_AQSOLU2BaseDlg : public CSimModalDlg {
 public:
  Cwm_AQSOLU2BaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserButton m_GroupCurve, m_Draw, m_GroupData;
  CUserStatic m_Heading;
  CUserEdit m_Data;
  CUserButton m_Convert, m_GroupFormula;
  CUserEdit m_Formula;
  CUserListBox m_List;
  CUserButton m_Before, m_After, m_Replace, m_Delete, m_Erase, m_Close;
};

class Cwm_AQSOLU2Dlg : public Cwm_AQSOLU2BaseDlg {
 public:
  Cwm_AQSOLU2Dlg(const char* templateName, VWindow* parent);

  int UserInit() override;
  void OnPaint(VDC& dc, const VRect& update) override;

  void LoadSolubilityDataRecord();
  void RedrawSolubilityPreview();
  void ConvertToMassPercent();
  void EraseSolubilityDataFields();

 private:
  void CheckSolubilityDataRecord(RecordOperation op);
  void RewriteSolubilityData();
  void NoteRewrite(RecordEditResult result);
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
