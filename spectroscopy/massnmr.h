// The NMR shift reference editor ("MASSNMR"): keeps the proton or carbon
// environments that the peak assignment reads, each with a tolerance and up
// to 45 shifts in ppm. The spectroscopy window's H1 and C13 buttons set
// g_SpectroReferenceKind (3 or 4) before opening it, which picks the file:
// enhnmr.dat/nohnmr.dat or encnmr.dat/nocnmr.dat by the language.
//
// Record, the lines after the "\" marker: 1 assignment (the key, compared
// without regard to case), 2 comment, 3 tolerance, 4 to 48 shifts 1 to 45,
// 49 empty.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_MNM_LABEL_NAME{100};
inline constexpr ControlId IDC_MNM_LABEL_COMMENT{105};
inline constexpr ControlId IDC_MNM_RANGE_GROUP{112};
inline constexpr ControlId IDC_MNM_EDIT_GROUP{113};
inline constexpr ControlId IDC_MNM_ADD_GROUP{114};
inline constexpr ControlId IDC_MNM_LABEL_TOLERANCE{116};
inline constexpr ControlId IDC_MNM_FIRST_SHIFT{118};  // 118 to 162: shifts 1 to 45
constexpr ControlId NmrShiftField(int k) { return ControlIdAfter(IDC_MNM_FIRST_SHIFT, k); }  // k 0 to 44
inline constexpr ControlId IDC_MNM_LIST{10120};
inline constexpr ControlId IDC_MNM_DELETE{10144};
inline constexpr ControlId IDC_MNM_NAME{10167};
inline constexpr ControlId IDC_MNM_BEFORE{10173};
inline constexpr ControlId IDC_MNM_AFTER{10174};
inline constexpr ControlId IDC_MNM_ERASE{10176};
inline constexpr ControlId IDC_MNM_REPLACE{10179};
inline constexpr ControlId IDC_MNM_COMMENT{10321};
inline constexpr ControlId IDC_MNM_TOLERANCE{10344};

// The file of kind 3 (1H) or 4 (13C) in the current language.
RecordEditorConfig NmrShiftEditorConfig(int kind);

class Cwm_MASSNMRBaseDlg : public CSimModalDlg {
 public:
  Cwm_MASSNMRBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  CUserEdit m_Edits[48];  // name, comment, tolerance, the 45 shifts
  CUserStatic m_Labels[3];
  CUserButton m_Buttons[9];
};

class Cwm_MASSNMRDlg : public Cwm_MASSNMRBaseDlg {
 public:
  Cwm_MASSNMRDlg(const char* templateName, VWindow* parent);
  ~Cwm_MASSNMRDlg() override;

  int UserInit() override;

 private:
  void AddNmrShiftGroup(RecordOperation op);
  bool CheckShifts();
  void ShowNmrShiftGroup();
  void EraseNmrShiftFields();

  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
