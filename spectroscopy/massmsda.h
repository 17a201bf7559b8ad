// The MS fragment reference editor ("MASSMSDAT"): keeps the fragment ions
// that the peak assignment looks up, each keyed by its isotope formula with
// the mass the formula engine gives it. English enmsfrag.dat or Norwegian
// nomsfrag.dat by the language.
//
// Record, the lines after the "\" marker: 1 isotope formula (the key,
// compared exactly: "CO+" and "Co+" are different fragments), 2 the mass as
// shown in the mass field ("%f"), 3 empty, 4 assignment, 5 to 9 empty.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_MMS_LABEL_FORMULA{107};
inline constexpr ControlId IDC_MMS_LABEL_NAME{108};
inline constexpr ControlId IDC_MMS_ADD_GROUP{109};
inline constexpr ControlId IDC_MMS_EDIT_GROUP{110};
inline constexpr ControlId IDC_MMS_LABEL_MASS{111};
inline constexpr ControlId IDC_MMS_LIST{10120};
inline constexpr ControlId IDC_MMS_DELETE{10144};
inline constexpr ControlId IDC_MMS_FORMULA{10165};
inline constexpr ControlId IDC_MMS_NAME{10167};
inline constexpr ControlId IDC_MMS_BEFORE{10173};
inline constexpr ControlId IDC_MMS_AFTER{10174};
inline constexpr ControlId IDC_MMS_REPLACE{10179};
inline constexpr ControlId IDC_MMS_ERASE{10337};
inline constexpr ControlId IDC_MMS_MASS{10375};

RecordEditorConfig MsFragmentEditorConfig();

class Cwm_MASSMSDATBaseDlg : public CSimModalDlg {
 public:
  Cwm_MASSMSDATBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  CUserEdit m_Edits[2];  // formula, assignment
  CUserEdit m_Mass;
  CUserStatic m_Labels[3];
  CUserButton m_Buttons[8];
};

class Cwm_MASSMSDATDlg : public Cwm_MASSMSDATBaseDlg {
 public:
  Cwm_MASSMSDATDlg(const char* templateName, VWindow* parent);
  ~Cwm_MASSMSDATDlg() override;

  int UserInit() override;

 private:
  void AddMsFragment(RecordOperation op);
  bool ComputeMass();
  void ShowMsFragment();
  void EraseMsFragmentFields();

  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
