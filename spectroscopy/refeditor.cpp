/*
 * Sets the static texts of a reference editor dialog: the English captions of the shared list
 * buttons, and the fields that show a fetched record's lines.
 */
#include "spectroscopy/refeditor.h"

void SetEnglishListButtons(VDialog& dialog, ControlId editGroupId, ControlId eraseId) {
  dialog.SetDlgItemText(editGroupId, "Edit list box");
  dialog.SetDlgItemText(IDC_REF_BEFORE, "Before");
  dialog.SetDlgItemText(IDC_REF_AFTER, "After");
  dialog.SetDlgItemText(IDC_REF_REPLACE, "Replace");
  dialog.SetDlgItemText(IDC_REF_DELETE, "Delete");
  dialog.SetDlgItemText(eraseId, "Erase text");
  dialog.SetDlgItemText(IDC_CANCEL, "Close");
}

void ShowRecordLines(VDialog& dialog, const std::vector<std::string>& fields,
                     const std::vector<std::pair<size_t, ControlId>>& lineFields) {
  for (const auto& [line, id] : lineFields)
    if (line >= 1 && line <= fields.size()) dialog.SetDlgItemText(id, fields[line - 1]);
}
