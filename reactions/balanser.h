// The balance tool ("BALANSERE"): the user types an equation, Calculate
// balances it with the matrix balancer (balanced equation, table of amounts
// and masses, matrix report) and falls back to the trial balancer for ions,
// electrons and equations the matrix cannot solve. Beside it the dialog keeps
// a list of named equations with tutorial texts in enbaltxt.dat (English) or
// nobaltxt.dat (Norwegian).
//
// Saved-equation record (both files), the lines after the "\" marker:
//   1 name (the list key, at most 251 characters)
//   2 unbalanced equation
//   3 tutorial text, one line, BEL (LINE_BREAK_MARK) for each line break
//   4 table of amounts and masses, one line, BEL for each line break
//   5 balanced equation
//   6 to 9 empty
// The last record is followed by a lone "\" line.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

// Control ids of the template.
inline constexpr ControlId IDC_BAL_CALCULATE{100};
inline constexpr ControlId IDC_BAL_LABEL_EQUATION{101};
inline constexpr ControlId IDC_BAL_LABEL_BALANCED{102};
inline constexpr ControlId IDC_BAL_HEADINGS{103};
inline constexpr ControlId IDC_BAL_EXAMPLE1{104};  // 104 to 109: hidden example buttons
inline constexpr ControlId IDC_BAL_LABEL_EXAMPLES{110};
inline constexpr ControlId IDC_BAL_LABEL_NAME{111};
inline constexpr ControlId IDC_BAL_GROUP_SAVE{112};
inline constexpr ControlId IDC_BAL_INVISIBLE{114};
inline constexpr ControlId IDC_BAL_GROUP_EDIT{115};
inline constexpr ControlId IDC_BAL_BALANCED{10003};
inline constexpr ControlId IDC_BAL_TABLE{10112};
inline constexpr ControlId IDC_BAL_LIST{10120};
inline constexpr ControlId IDC_BAL_DELETE{10145};
inline constexpr ControlId IDC_BAL_BEFORE{10146};
inline constexpr ControlId IDC_BAL_FILEWRITE{10148};  // hidden
inline constexpr ControlId IDC_BAL_AFTER{10149};
inline constexpr ControlId IDC_BAL_HIDDEN_EDIT{10154};
inline constexpr ControlId IDC_BAL_REPLACE{10179};
inline constexpr ControlId IDC_BAL_TUTORIAL{11045};
inline constexpr ControlId IDC_BAL_LABEL_MATRIX{11046};
inline constexpr ControlId IDC_BAL_LABEL_TUTORIAL{11047};
inline constexpr ControlId IDC_BAL_EQUATION{11048};
inline constexpr ControlId IDC_BAL_NAME{11049};
inline constexpr ControlId IDC_BAL_REPORT{11050};
inline constexpr ControlId IDC_BAL_CLEAR{11051};
inline constexpr ControlId IDC_BAL_HELP{11052};

// Background of the three result fields (red, green and blue 200).
constexpr ColorRef BAL_RESULT_GREY = 0xC8C8C8;

// The three fixed errors of Calculate (English in both languages).
extern const char* const kBalanceIsotopeError;
extern const char* const kBalanceSameCompoundError;
extern const char* const kBalanceIllegalCharError;

// Column headings over the table.
std::string BalanceTableHeadings(bool english);
// The text of the help box in the current language.
std::string BalanceHelpText(bool english);
// The record layout of the saved-equation files for one language.
RecordEditorConfig SavedEquationEditorConfig(bool english);

class Cwm_BalansereBaseDlg : public CSimModalDlg {
 public:
  Cwm_BalansereBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;
  // Colour hooks: the three result fields and the four input fields.
  int ColorHook(ControlId id, VControlColors* answer) override;

  // Control objects, in binding order.
  CUserStatic m_LabelEquation;
  CUserEdit m_Equation;
  CUserStatic m_LabelBalanced;
  CUserEdit m_Balanced;
  CUserButton m_Calculate;
  CUserStatic m_Headings;
  CUserEdit m_Table;
  CUserStatic m_LabelMatrix;
  CUserEdit m_Report;
  CUserStatic m_LabelTutorial;
  CUserEdit m_Tutorial;
  CUserStatic m_LabelName;
  CUserEdit m_Name;
  CUserListBox m_SavedList;
  CUserButton m_GroupEdit;
  CUserButton m_GroupSave;
  CUserButton m_Before;
  CUserButton m_After;
  CUserButton m_Replace;
  CUserButton m_Delete;
  CUserButton m_Clear;
  CUserButton m_Help;
  CUserButton m_Close;
  CUserButton m_Examples[6];
  CUserStatic m_LabelExamples;
  CUserStatic m_Invisible;
  CUserButton m_FileWrite;
  CUserEdit m_HiddenEdit;
};

class Cwm_BalansereDlg : public Cwm_BalansereBaseDlg {
 public:
  Cwm_BalansereDlg(const char* templateName, VWindow* parent);
  ~Cwm_BalansereDlg() override;

  int UserInit() override;
  int ColorHook(ControlId id, VControlColors* answer) override;
  void OnClose() override;
  void OnDestroy() override;

  // Handlers.
  void BalanceEquation();
  void LoadSavedEquation();
  void CheckSavedEquationBefore();
  void CheckSavedEquationAfter();
  void CheckSavedEquationReplace();
  void RewriteEquationListDelete();
  void ClearBalanceFields();
  void ShowBalanceHelp();

  bool HasGreyBrush() const { return greyBrush_; }

 private:
  void CheckSavedEquation(RecordOperation op);
  void ReleaseGreyBrush();
  DialogRecordListView view_{*this, m_SavedList};
  std::unique_ptr<RecordListEditor> editor_;
  bool greyBrush_ = false;  // the solid grey brush of the result fields
};
