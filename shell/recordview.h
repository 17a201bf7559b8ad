// The record-list editor's view over a dialog: the list box of keys, the
// dialog's fields by control id and its message boxes. Every tool dialog that
// edits a record file holds one and hands it to its RecordListEditor:
//
//   class Cwm_REDOXDATDlg : public Cwm_REDOXDATBaseDlg {
//     DialogRecordListView view_{*this, m_List};
//     RecordListEditor editor_{RedoxEditorConfig(), view_};
//   };
#pragma once

#include "shell/recordeditor.h"
#include "shell/service.h"

class DialogRecordListView : public RecordListView {
 public:
  DialogRecordListView(CSimDialog& dialog, CSimListBox& list) : dialog_(dialog), list_(list) {}

  void SetListEntries(const std::vector<std::string>& keys) override;
  void SelectListEntry(int index) override;
  int ListSelection() override;
  std::string FieldText(ControlId controlId) override;
  void SetFieldText(ControlId controlId, const std::string& text) override;
  int ShowMessage(const std::string& text, const std::string& caption, unsigned flags) override;
  // As a double-click on the list: the tool's own way of opening a record.
  void ShowSelectedRecord() override;

 private:
  CSimDialog& dialog_;
  CSimListBox& list_;
};
