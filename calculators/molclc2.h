// The named-formula editor: the user's list of names and formulas that the
// molecular calculator offers, kept in a record file per language. Every
// Before, After, Replace and Delete rewrites the whole file at once (through
// the shared record-list editor) and sets g_DataFileChanged, so that the
// calculator reloads its list when it is activated again.
//
// Record layout (the marker line counted as line 0): line 2 the name, line 6
// the formula, lines 1, 3 to 5 and 7 to 9 empty.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

// The named-formula file of the current language (system name).
std::string NamedFormulaFileName();
// Lines of a named-formula record after its marker, and where the name and
// the formula are among them (field numbers from 1).
constexpr int kNamedFormulaRecordFields = 9;
constexpr int kNamedFormulaNameField = 2;
constexpr int kNamedFormulaFormulaField = 6;

// Control ids of the editor.
inline constexpr ControlId IDC_MOLCLC2_NAME{10167};
inline constexpr ControlId IDC_MOLCLC2_FORMULA{10165};
inline constexpr ControlId IDC_MOLCLC2_LIST{10120};
inline constexpr ControlId IDC_MOLCLC2_ERASE{10176};
inline constexpr ControlId IDC_MOLCLC2_BEFORE{10173};
inline constexpr ControlId IDC_MOLCLC2_AFTER{10174};
inline constexpr ControlId IDC_MOLCLC2_REPLACE{10179};
inline constexpr ControlId IDC_MOLCLC2_DELETE{10144};
inline constexpr ControlId IDC_MOLCLC2_ADD_GROUP{110};
inline constexpr ControlId IDC_MOLCLC2_EDIT_LIST_GROUP{109};
inline constexpr ControlId IDC_MOLCLC2_NAME_LABEL{111};
inline constexpr ControlId IDC_MOLCLC2_FORMULA_LABEL{112};
// Hidden and disabled.
inline constexpr ControlId IDC_MOLCLC2_UNUSED_EDIT{10166};
inline constexpr ControlId IDC_MOLCLC2_WRITE_FILE{10175};

class Cwm_MOLCLC2BaseDlg : public CSimModalDlg {
 public:
  Cwm_MOLCLC2BaseDlg(const char* name, VWindow* parent) : CSimModalDlg(name, parent) {}

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserEdit m_Name;
  CUserEdit m_Formula;
  CUserStatic m_NameLabel;
  CUserStatic m_FormulaLabel;
  CUserListBox m_List;
  CUserButton m_Erase;
  CUserButton m_Before;
  CUserButton m_After;
  CUserButton m_Replace;
  CUserButton m_Delete;
  CUserButton m_EditGroup;
  CUserButton m_AddGroup;
  CUserEdit m_Unused;
  CUserButton m_WriteFile;
  CUserButton m_Close;
};

class Cwm_MOLCLC2Dlg : public Cwm_MOLCLC2BaseDlg {
 public:
  Cwm_MOLCLC2Dlg(const char* name, VWindow* parent);
  int UserInit() override;

  void AddBefore();
  void AddAfter();
  void ReplaceSelected();
  void DeleteSelected();
  void EraseText();
  void LoadSelectedNamedFormula();

 private:
  void AddNamedFormula(RecordOperation op);
  // The formula must be one the engine accepts; else the "FORMULA ERROR" box.
  bool FormulaAccepted();
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};

// Opens the editor modally over the calculator; the modal result, -1 when it
// could not be created (then reported).
int RunNamedFormulaDialog(VWindow* parent);
