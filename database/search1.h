// The compound editor ("SEARCHINO2"): the catalogue of inorganic compounds
// (database/compoundsearch.h) on the shared record-list editor. A compound is
// only added or replaced when its formula is one the formula engine accepts;
// the formula is stored without blanks and the formula weight is computed
// from it at every write. The editor sets g_EditorDataChanged to 1 when it
// opens and to 2 at every rewrite, on which the search window reloads.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_SI2_LIST{10502};
inline constexpr ControlId IDC_SI2_BEFORE{10505};
inline constexpr ControlId IDC_SI2_AFTER{10506};
inline constexpr ControlId IDC_SI2_REPLACE{10507};
inline constexpr ControlId IDC_SI2_DELETE{10508};
inline constexpr ControlId IDC_SI2_ERASE{10754};
inline constexpr ControlId IDC_SI2_NAME{10734};
inline constexpr ControlId IDC_SI2_FORMULA{10661};
inline constexpr ControlId IDC_SI2_FORMULA_WEIGHT{10733};
inline constexpr ControlId IDC_SI2_GROUP_LIST{10774};
inline constexpr ControlId IDC_SI2_GROUP_NUMERIC{10772};
inline constexpr ControlId IDC_SI2_GROUP_SAVE{10762};
inline constexpr ControlId IDC_SI2_GROUP_EDIT_LIST{10763};
// The signs and units beside the fields (whose labels have the search
// window's ids, IDC_COMPOUND_LABEL_... in database/searchin.h).
inline constexpr ControlId IDC_SI2_UNIT_FORMULA_WEIGHT{115};
inline constexpr ControlId IDC_SI2_DEGREE_MELTING{118};
inline constexpr ControlId IDC_SI2_CELSIUS_MELTING{119};
inline constexpr ControlId IDC_SI2_DEGREE_BOILING{116};
inline constexpr ControlId IDC_SI2_CELSIUS_BOILING{117};
inline constexpr ControlId IDC_SI2_UNIT_DENSITY{114};
inline constexpr ControlId IDC_SI2_UNIT_SOLUBILITY{120};

// The record layout of eninordb.dat for the shared list editor.
RecordEditorConfig CompoundEditorConfig();

// The formula weight that the editor stores for a formula already without
// blanks: the engine's molar mass as "%g", or "" when the engine refuses the
// formula or it carries an amount prefix (such as 2gNaCl).
std::string CompoundFormulaWeight(const std::string& formula);

// True when the engine accepts the formula as it will be stored (blanks
// removed, whole, at most 77 characters).
bool CompoundFormulaAccepted(const std::string& typed);

class Cwm_SEARCHINO2BaseDlg : public CSimModalDlg {
 public:
  Cwm_SEARCHINO2BaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  CUserEdit m_Fields[12];
  CUserButton m_Buttons[6];  // Before, After, Replace, Delete, Erase text, Close
  CUserButton m_Groups[4];
  CUserStatic m_Labels[19];  // the fields' (kCompoundFieldLabels), then the others
};

class Cwm_SEARCHINO2Dlg : public Cwm_SEARCHINO2BaseDlg {
 public:
  Cwm_SEARCHINO2Dlg(const char* templateName, VWindow* parent);

  int UserInit() override;

  void LoadCompoundEditorList();
  void ShowCompoundForEdit();
  void AddCompoundBefore();
  void AddCompoundAfter();
  void AddCompoundReplace();
  void WriteCompoundFile();  // Delete
  void EraseCompoundFields();

 private:
  void AddCompound(RecordOperation op);
  // Before a write: the formula without blanks back into its field and the
  // formula weight computed from it.
  void FillFormulaWeight();
  // The record layout with the signal and the formula weight of every write.
  RecordEditorConfig EditorConfig();

  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
