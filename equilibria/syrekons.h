// The editor of the acid and base constants ("SYREKONST"), opened from the
// weak acid and base calculator: the records of acconst.dat (layout in
// syrebase.h) with K and its pK, the dissociation in water checked before a
// record is stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/recordeditor.h"
#include "shell/recordview.h"
#include "shell/service.h"

enum : int {
  IDC_AK_LIST = 10120,
  IDC_AK_DELETE = 10144,
  IDC_AK_FORMULA = 10165,
  IDC_AK_NAME_NO = 10166,
  IDC_AK_NAME_EN = 10167,
  IDC_AK_BEFORE = 10173,
  IDC_AK_AFTER = 10174,
  IDC_AK_ERASE = 10176,
  IDC_AK_REPLACE = 10179,
  IDC_AK_ION = 10189,
  IDC_AK_CONJUGATE = 10190,
  IDC_AK_TEMPERATURE = 10191,
  IDC_AK_K = 10192,
  IDC_AK_PK = 10254,
  IDC_AK_CONVERT = 10255,
};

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
