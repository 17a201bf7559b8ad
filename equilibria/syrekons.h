// The editor of the acid and base constants ("SYREKONST"), opened from the
// weak acid and base calculator: the records of acconst.dat (layout in
// syrebase.h) with K and its pK, the dissociation in water checked before a
// record is stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/controlid.h"
#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

inline constexpr ControlId IDC_AK_LIST{10120};
inline constexpr ControlId IDC_AK_DELETE{10144};
inline constexpr ControlId IDC_AK_FORMULA{10165};
inline constexpr ControlId IDC_AK_NAME_NO{10166};
inline constexpr ControlId IDC_AK_NAME_EN{10167};
inline constexpr ControlId IDC_AK_BEFORE{10173};
inline constexpr ControlId IDC_AK_AFTER{10174};
inline constexpr ControlId IDC_AK_ERASE{10176};
inline constexpr ControlId IDC_AK_REPLACE{10179};
inline constexpr ControlId IDC_AK_ION{10189};
inline constexpr ControlId IDC_AK_CONJUGATE{10190};
inline constexpr ControlId IDC_AK_TEMPERATURE{10191};
inline constexpr ControlId IDC_AK_K{10192};
inline constexpr ControlId IDC_AK_PK{10254};
inline constexpr ControlId IDC_AK_CONVERT{10255};
// Labels and group boxes.
inline constexpr ControlId IDC_AK_NAME_EN_LABEL{100};
inline constexpr ControlId IDC_AK_NAME_NO_LABEL{101};
inline constexpr ControlId IDC_AK_FORMULA_LABEL{102};
inline constexpr ControlId IDC_AK_EDIT_LIST_GROUP{103};
inline constexpr ControlId IDC_AK_EQUATION_GROUP{104};
inline constexpr ControlId IDC_AK_EQUALS_LABEL{106};
inline constexpr ControlId IDC_AK_PLUS_ION_LABEL{107};
inline constexpr ControlId IDC_AK_TEMPERATURE_LABEL{108};
inline constexpr ControlId IDC_AK_DEGREE_LABEL{111};
inline constexpr ControlId IDC_AK_CELSIUS_LABEL{112};
inline constexpr ControlId IDC_AK_K_LABEL{113};
inline constexpr ControlId IDC_AK_PK_LABEL{117};
inline constexpr ControlId IDC_AK_PLUS_WATER_LABEL{130};
inline constexpr ControlId IDC_AK_WATER_H_LABEL{131};
inline constexpr ControlId IDC_AK_WATER_2_LABEL{132};
inline constexpr ControlId IDC_AK_WATER_O_LABEL{133};
inline constexpr ControlId IDC_AK_ADD_GROUP{134};
inline constexpr ControlId IDC_AK_ION_LABEL{135};

int RunAcidBaseDataDialog(VWindow* parent);

// The record layout of acconst.dat for the shared list editor.
RecordEditorConfig AcidBaseEditorConfig();

class Cwm_SYREKONSTBaseDlg : public CSimModalDlg {
 public:
  Cwm_SYREKONSTBaseDlg(const char* templateName, VWindow* parent);

 protected:
  void BindControls() override;
  void StyleControls() override;

  CUserListBox m_List;
  std::vector<std::unique_ptr<CUserEdit>> m_Fields;
  std::vector<std::unique_ptr<CUserStatic>> m_Labels;
  std::vector<std::unique_ptr<CUserButton>> m_Buttons, m_Groups;
};

class Cwm_SYREKONSTDlg : public Cwm_SYREKONSTBaseDlg {
 public:
  Cwm_SYREKONSTDlg(const char* templateName, VWindow* parent);

  int UserInit() override;
  // No default button: Enter in a field stores nothing.
  void OnOK() override {}

  void LoadAcidBaseDataRecord();
  void ConvertKAndPk();
  void EraseAcidBaseDataFields();

 private:
  void CheckAcidBaseDataRecord(RecordOperation op);
  DialogRecordListView view_{*this, m_List};
  RecordListEditor editor_;
};
