// The IR reference editor ("MASSIRDAT"): keeps the functional groups of the
// IR file that the peak assignment reads, each with up to eight absorption
// ranges in cm-1. English enirdata.dat or Norwegian noirdata.dat by the
// language, chosen anew by every operation.
//
// Record, the lines after the "\" marker: 1 group name (the key, compared
// without regard to case), 2 empty, 3 comment, 4 to 19 the low and high ends
// of ranges 1 to 8.
#pragma once

#include <string>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_MIR_LABEL_NAME{100};
inline constexpr ControlId IDC_MIR_LABEL_COMMENT{105};
inline constexpr ControlId IDC_MIR_RANGE_GROUP{112};
inline constexpr ControlId IDC_MIR_EDIT_GROUP{113};
inline constexpr ControlId IDC_MIR_ADD_GROUP{114};
inline constexpr ControlId IDC_MIR_FIRST_RANGE{115};  // 115 to 130: low and high of ranges 1 to 8
constexpr ControlId IrRangeField(int k) { return ControlIdAfter(IDC_MIR_FIRST_RANGE, k); }  // k 0 to 15
// The "_" between the two numbers of ranges 1 to 8.
inline constexpr ControlId IDC_MIR_DASH_1{101};
inline constexpr ControlId IDC_MIR_DASH_2{103};
inline constexpr ControlId IDC_MIR_DASH_3{108};
inline constexpr ControlId IDC_MIR_DASH_4{111};
inline constexpr ControlId IDC_MIR_DASH_5{10371};
inline constexpr ControlId IDC_MIR_DASH_6{10372};
inline constexpr ControlId IDC_MIR_DASH_7{10373};
inline constexpr ControlId IDC_MIR_DASH_8{10374};
inline constexpr ControlId IDC_MIR_LIST{10120};
inline constexpr ControlId IDC_MIR_DELETE{10144};
inline constexpr ControlId IDC_MIR_NAME{10167};
inline constexpr ControlId IDC_MIR_BEFORE{10173};
inline constexpr ControlId IDC_MIR_AFTER{10174};
inline constexpr ControlId IDC_MIR_REPLACE{10179};
inline constexpr ControlId IDC_MIR_COMMENT{10321};
inline constexpr ControlId IDC_MIR_ERASE{10335};

// The number rule of the reference editors: a blank-free value text is a
// number error when ParseNumber refuses it, or when it gives a non-zero value
// that the standard conversion reads as zero. Gives the value.
bool IsReferenceNumberError(const std::string& blankFree, double& value);

RecordEditorConfig IrRangeEditorConfig();

class Cwm_MASSIRDATBaseDlg : public CSimModalDlg {
 public:
  Cwm_MASSIRDATBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  CUserEdit m_Edits[18];     // name, comment, the sixteen range ends
  CUserStatic m_Labels[10];  // the two captions and the eight "_"
  CUserButton m_Buttons[9];  // group boxes and buttons
};

class Cwm_MASSIRDATDlg : public Cwm_MASSIRDATBaseDlg {
 public:
  Cwm_MASSIRDATDlg(const char* templateName, VWindow* parent);
  ~Cwm_MASSIRDATDlg() override;

  int UserInit() override;

 private:
  void AddIrRangeGroup(RecordOperation op);
  bool CheckRanges();
  void ShowIrRangeGroup();
  void EraseIrRangeFields();

  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
