#include "spectroscopy/refeditor.h"

void SetEnglishListButtons(VDialog& dialog, int editGroupId, int eraseId) {
  dialog.SetDlgItemText(editGroupId, "Edit list box");
  dialog.SetDlgItemText(10173, "Before");
  dialog.SetDlgItemText(10174, "After");
  dialog.SetDlgItemText(10179, "Replace");
  dialog.SetDlgItemText(10144, "Delete");
  dialog.SetDlgItemText(eraseId, "Erase text");
  dialog.SetDlgItemText(IDCANCEL, "Close");
}

void ShowRecordLines(VDialog& dialog, const std::vector<std::string>& fields,
                     const std::vector<std::pair<size_t, int>>& lineFields) {
  for (const auto& [line, id] : lineFields)
    if (line >= 1 && line <= fields.size()) dialog.SetDlgItemText(id, fields[line - 1]);
}
